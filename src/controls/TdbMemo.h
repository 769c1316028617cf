#pragma once

#include <QPlainTextEdit>
#include <QString>

// A multi-line text bound to a column. Line breaks read back as "\n" whatever the stored
// text used ("\r\n" from older databases included).
class TdbMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    QString dbTable;
    QString dbField;
    QString dbDefaultValue;
};
