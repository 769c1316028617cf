#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window once it is shown (from inside its nested event loop), so a
// test can drive a whole story through exec(): open the form, type, click, close.
// Polls briefly until a modal widget of type T is active, runs act on it, and gives up
// silently after a few seconds so a test fails on its assertions rather than hanging.
template <typename T = QWidget>
void whenModalShown(std::function<void(T *)> act, int attempts = 500)
{
    QTimer::singleShot(0, [act, attempts] {
        QWidget *modal = QApplication::activeModalWidget();
        if (T *typed = qobject_cast<T *>(modal)) {
            act(typed);
            return;
        }
        if (attempts > 0)
            QTimer::singleShot(10, [act, attempts] { whenModalShown<T>(act, attempts - 1); });
    });
}
