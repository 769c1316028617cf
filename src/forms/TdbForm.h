#pragma once

#include "platform/FormBase.h"

#include <QDialog>

class FormEvents;
class GridStatusLine;
class QStatusBar;

// A secondary form of the project: created once at start-up, shown modally by actions.
class TdbForm : public QDialog, public FormBase
{
    Q_OBJECT
public:
    TdbForm(FormEvents *events, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void showModal() override { exec(); }

    // The strip below the designed client area that shows the record count of the form's
    // grid with the focus; made when a form that holds a grid is first shown, null before
    // and on forms without grids.
    QStatusBar *statusStrip() const { return m_strip; }
    GridStatusLine *statusLine() const { return m_statusLine; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Enter presses the save button and Esc the close button; without a close button Esc
    // leaves the form open, as it does on the designer's forms.
    void keyPressEvent(QKeyEvent *event) override;
    // The main window's handler may keep the form open (changes not yet saved).
    void closeEvent(QCloseEvent *event) override;

private:
    // The form grows by the strip's height; the designed controls stay where they are and
    // keep their distances to the edges of the client area above it.
    void addStatusStrip();

    FormEvents *m_events;
    QStatusBar *m_strip = nullptr;
    GridStatusLine *m_statusLine = nullptr;
    bool m_stripChecked = false;
};
