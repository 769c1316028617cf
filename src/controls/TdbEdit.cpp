#include "TdbEdit.h"

#include "DesktopOpen.h"
#include "platform/DialogService.h"
#include "platform/FormBase.h"
#include "project/Project.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

TdbEdit::TdbEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (FAsStored)
            // Not from inside the edit's own change: the mask goes on once it is over.
            QMetaObject::invokeMethod(this, &TdbEdit::editedAsStored, Qt::QueuedConnection);
    });
}

void TdbEdit::setEditMask(const QString &mask)
{
    const QString value = dbText();
    FEditMask = mask;
    FMask = EditMask(mask);
    FAsStored = false;
    setInputMask(FMask.inputMask());
    setDbText(value);
}

QString TdbEdit::dbText() const
{
    if (!FMask.isValid() || FAsStored)
        return text();
    return FMask.textFromDisplay(displayText());
}

void TdbEdit::putMasked(const QString &value)
{
    FAsStored = false;
    if (inputMask() != FMask.inputMask())
        setInputMask(FMask.inputMask());
    if (value.isEmpty()) {
        setText(QString());
        return;
    }
    const QString display = FMask.displayFromText(value);
    setText(display);
    if (displayText() != display) {
        // Qt's setText() cannot leave a required position blank: it moves the rest of the
        // text forward into it. Put the characters in place one by one instead.
        setText(QString());
        for (qsizetype i = 0; i < display.size(); ++i) {
            if (FMask.isInputPosition(i) && display.at(i) != FMask.blank()) {
                setCursorPosition(int(i));
                insert(display.at(i));
            }
        }
    }
}

void TdbEdit::setDbText(const QString &value)
{
    if (!FMask.isValid()) {
        setText(value);
        return;
    }
    const QString before = text();
    {
        // One change event for the whole value, as the rest of the engine expects.
        const QSignalBlocker blocker(this);
        putMasked(value);
        // Put through the mask, a value that does not fit it would read back changed (a
        // missing digit becomes a blank, a literal lands in a digit's place), and a save
        // would store what nobody typed. It is shown as it is instead.
        if (!value.isEmpty() && FMask.textFromDisplay(displayText()) != value) {
            setInputMask(QString());
            setText(value);
            FAsStored = true;
        }
    }
    if (text() != before)
        emit textChanged(text());
}

void TdbEdit::takeMask()
{
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = int(selectedText().size());
    putMasked(text());
    if (start >= 0)
        setSelection(start, length);
    else
        setCursorPosition(cursor);
}

void TdbEdit::keyPressEvent(QKeyEvent *event)
{
    if (!FAsStored || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Whether a key edits shows only by trying it; one that does not (a move, a copy, Esc
    // or Enter for the form) leaves the value as stored.
    const QString stored = text();
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = int(selectedText().size());
    {
        const QSignalBlocker blocker(this);
        QLineEdit::keyPressEvent(event);
    }
    if (text() == stored)
        return;
    // It edits: the mask comes back over the stored value, and the key acts on that.
    {
        const QSignalBlocker blocker(this);
        setText(stored);
        if (start >= 0)
            setSelection(start, length);
        else
            setCursorPosition(cursor);
        takeMask();
    }
    const QString masked = text();
    QLineEdit::keyPressEvent(event);
    if (text() == masked)
        emit textChanged(text()); // the mask alone changed what the edit holds
}

void TdbEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (FAsStored && !isReadOnly() &&
        !(event->commitString().isEmpty() && event->preeditString().isEmpty())) {
        {
            const QSignalBlocker blocker(this);
            takeMask();
        }
        const QString masked = text();
        QLineEdit::inputMethodEvent(event);
        if (text() == masked)
            emit textChanged(text());
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TdbEdit::editedAsStored()
{
    if (!FAsStored)
        return;
    const QString before = text();
    {
        const QSignalBlocker blocker(this);
        takeMask();
    }
    if (text() != before)
        emit textChanged(text());
}

void TdbEdit::EditDblClick()
{
    const QString value = dbText();
    if (!value.startsWith(QStringLiteral("http://"), Qt::CaseSensitive))
        return;
    FormBase *form = FormBase::ownerOf(this);
    if (!form || !form->project())
        return;
    DesktopOpen(*form->project(), window()).open(value);
}

void TdbEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    EditDblClick();
}
