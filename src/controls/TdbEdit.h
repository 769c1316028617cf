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
//
// A value that does not fit the mask (stored by an older program, or typed before the mask
// was there) is shown and read back exactly as it is, with no mask, until the user edits
// it: the first key that changes it puts the mask back over the value and then acts.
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

    // The value does not fit the mask and is shown as it is, without the mask.
    bool showsValueAsStored() const { return FAsStored; }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // Puts a value in through the mask, as a masked value (no change events).
    void putMasked(const QString &value);
    // The mask back over the value shown as stored, the cursor and selection kept.
    void takeMask();
    // An edit the user made to a value shown as stored other than by a key (the context
    // menu, a drop): the edited text goes in through the mask.
    void editedAsStored();

    QString FEditMask;
    EditMask FMask;
    bool FAsStored = false;
};
