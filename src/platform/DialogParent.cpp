#include "DialogParent.h"

#include <QApplication>
#include <QWidget>

QWidget *DialogParent(QWidget *callerWindow)
{
    // The newest modal window first: every other window is blocked while it is open.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // Activation moves on a little after a window closes; a hidden window is no parent.
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    return callerWindow ? callerWindow->window() : nullptr;
}
