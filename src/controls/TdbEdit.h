#pragma once

#include "EditMask.h"

#include <QLineEdit>
#include <QString>

// A text edit bound to a column, with the designer's edit mask.
//
// The engine reads and writes the value through dbText() / setDbText(), never through
// QLineEdit::text(): with a mask, dbText() follows the mask's save-literals flag (";1;"
// keeps the literals, ";0;" leaves them out), shows unfilled positions as spaces, and is
// empty while nothing has been typed. Without a mask both are the plain text.
class TdbEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TdbEdit(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    // The search's comparison operator for this control: "=", ">", ">=", "<", "<=", "%s%".
    QString dbFilter;
    // The text a new record starts with.
    QString dbDefaultValue;
    // Name of a search button of the same form, clicked whenever the text changes.
    QString dbIncremSearch;

    // The mask in the designer's language; empty (or one Qt cannot express) for none.
    const QString &editMask() const { return FEditMask; }
    void setEditMask(const QString &mask);
    const EditMask &mask() const { return FMask; }

    QString dbText() const;
    void setDbText(const QString &text);

    // A text that begins with "http://" is opened by the desktop's program for web
    // addresses, through the project's shell; anything else is left alone.
    void EditDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString FEditMask;
    EditMask FMask;
};
