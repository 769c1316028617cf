#include "TdbEdit.h"

#include "DesktopOpen.h"
#include "platform/DialogService.h"
#include "platform/FormBase.h"
#include "project/Project.h"

#include <QSignalBlocker>

TdbEdit::TdbEdit(QWidget *parent) : QLineEdit(parent) {}

void TdbEdit::setEditMask(const QString &mask)
{
    const QString value = dbText();
    FEditMask = mask;
    FMask = EditMask(mask);
    setInputMask(FMask.inputMask());
    setDbText(value);
}

QString TdbEdit::dbText() const
{
    if (!FMask.isValid())
        return text();
    return FMask.textFromDisplay(displayText());
}

void TdbEdit::setDbText(const QString &value)
{
    if (!FMask.isValid() || value.isEmpty()) {
        setText(value);
        return;
    }
    const QString display = FMask.displayFromText(value);
    const QString before = text();
    {
        // One change event for the whole value, as the rest of the engine expects.
        const QSignalBlocker blocker(this);
        setText(display);
        if (displayText() != display) {
            // Qt's setText() cannot leave a required position blank: it moves the rest of
            // the text forward into it. Put the characters in place one by one instead.
            setText(QString());
            for (qsizetype i = 0; i < display.size(); ++i) {
                if (FMask.isInputPosition(i) && display.at(i) != FMask.blank()) {
                    setCursorPosition(int(i));
                    insert(display.at(i));
                }
            }
        }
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
    OpenWithDesktop(*form->project(), window(), value);
}

void TdbEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    EditDblClick();
}
