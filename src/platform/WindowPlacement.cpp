#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint CentredTopLeft(const QSize &frameSize, const QRect &available)
{
    const int x = available.left() + std::max(0, (available.width() - frameSize.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - frameSize.height()) / 2);
    return {x, y};
}

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the window manager has framed a window its frame is its client geometry; once
    // shown, the title bar and borders count as well.
    window.move(CentredTopLeft(window.frameGeometry().size(), screen->availableGeometry()));
}
