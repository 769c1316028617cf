#pragma once

#include <QPlainTextEdit>
#include <QString>

// A multi-line text bound to a column. Line breaks read back as "\n" whatever the stored
// text used ("\r\n" from older databases included).
//
// Tab moves on to the next control, as in the memos of the forms this engine runs, so the
// user can walk a form with the keyboard; Ctrl+Tab types a tab character.
class TdbMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TdbMemo(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    QString dbDefaultValue;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
