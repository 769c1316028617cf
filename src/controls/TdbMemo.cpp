/*
 * A plain text editor that gives Tab to focus movement.
 */
#include "TdbMemo.h"

#include <QKeyEvent>

TdbMemo::TdbMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void TdbMemo::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Ctrl; Ctrl+Shift+Tab goes to the base class.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
