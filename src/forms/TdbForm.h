#pragma once

#include "platform/FormBase.h"

#include <QDialog>

class FormEvents;

// A secondary form of the project: created once at start-up, shown modally by actions.
class TdbForm : public QDialog, public FormBase
{
    Q_OBJECT
public:
    TdbForm(FormEvents *events, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void showModal() override { exec(); }

protected:
    void showEvent(QShowEvent *event) override;
    // Enter presses the save button and Esc the close button; without a close button Esc
    // leaves the form open, as it does on the designer's forms.
    void keyPressEvent(QKeyEvent *event) override;

private:
    FormEvents *m_events;
};
