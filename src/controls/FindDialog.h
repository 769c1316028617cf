#pragma once

#include <QDialog>
#include <QString>

struct TLang;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The find dialog of a result grid: the text to look for and the match-case box. The
// search always runs downwards and has no whole-word choice, so neither is offered. The
// dialog is modeless; findNext() is its Find event, and its Close event is QDialog's
// finished().
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    // Its captions are the interface texts'.
    explicit FindDialog(const TLang &texts, QWidget *parent = nullptr);

    QString findText() const;
    void setFindText(const QString &text);
    bool matchCase() const;
    void setMatchCase(bool on);

    QPushButton *findNextButton() const { return bFindNext; }

signals:
    void findNext();

private:
    QLineEdit *edFindText;
    QCheckBox *cbMatchCase;
    QPushButton *bFindNext;
    QPushButton *bCancel;
};
