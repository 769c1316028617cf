#include "WindowPlacement.h"

#include <QApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

QRect FrameWithinArea(const QRect &frame, const QSize &leastFrame, bool sizeable,
                      const QRect &available)
{
    QRect r = frame;
    if (sizeable) {
        r.setWidth(std::min(r.width(), std::max(available.width(), leastFrame.width())));
        r.setHeight(std::min(r.height(), std::max(available.height(), leastFrame.height())));
    }
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

namespace {

QMargins marginsOf(const QWidget &window)
{
    // The native window's own answer: a widget keeps the frame it saw first, and that may
    // be none, from before the window manager framed the window.
    if (const QWindow *handle = window.windowHandle())
        return handle->frameMargins();
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The frame around the window's client area; for a window not framed yet, the frame of a
// shown window of the program, as the window manager will give it one alike.
QMargins frameMarginsOf(const QWidget &window)
{
    const QMargins own = marginsOf(window);
    if (!own.isNull())
        return own;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other == &window || !other->isVisible())
            continue;
        const QMargins theirs = marginsOf(*other);
        if (!theirs.isNull())
            return theirs;
    }
    return {};
}

} // namespace

void KeepOnScreen(QWidget &window)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMarginsOf(window);
    const QRect client = window.geometry();
    const bool sizeable = window.minimumSize() != window.maximumSize();
    QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
    if (sizeable) {
        // Forms are kept at least at their design size, so that their anchored controls do
        // not slide over each other; on a smaller screen the screen is the limit.
        const QSize room = area.size().shrunkBy(frame);
        if (least.width() > room.width() || least.height() > room.height()) {
            least = least.boundedTo(room);
            window.setMinimumSize(window.minimumSize().boundedTo(room));
        }
    }
    const QRect fitted =
        FrameWithinArea(client.marginsAdded(frame), least.grownBy(frame), sizeable, area);
    const QRect placed = fitted.marginsRemoved(frame);
    if (placed != client)
        window.setGeometry(placed);
}
