#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the form named formName once it is the active modal window (shown by an action
// from inside its own event loop), then returns. Gives up after a few seconds, so a story
// whose form never opens fails on its assertions instead of hanging; *opened tells whether
// it did open.
inline void whenFormShown(const QString &formName, std::function<void(QWidget *)> act,
                          bool *opened = nullptr, int attempts = 300)
{
    QTimer::singleShot(attempts == 300 ? 0 : 10, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == formName) {
            if (opened)
                *opened = true;
            act(modal);
            return;
        }
        if (attempts > 0)
            whenFormShown(formName, act, opened, attempts - 1);
    });
}
