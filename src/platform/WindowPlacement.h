#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of the given outer size goes on a screen's available area: centred, but
// never past its top or left edge, so a window larger than the screen starts at the
// area's top left corner and its title bar stays reachable.
QPoint CentredTopLeft(const QSize &frameSize, const QRect &available);

// Moves a top-level window to the centre of the available area of its screen for the size
// it has now. Called when the window is about to be shown, after its size is final.
void CentreOnScreen(QWidget &window);

// The frame a window takes so that all of it lies within the available area: moved in
// across any edge it crosses, the top and left edges winning when it is larger than the
// area. A window the user may resize is made smaller to fit, but never smaller than
// `leastFrame`; a fixed one keeps its size.
QRect FrameWithinArea(const QRect &frame, const QSize &leastFrame, bool sizeable,
                      const QRect &available);

// Puts a shown top-level window, frame and title bar included, within the available area of
// its screen as FrameWithinArea says; a sizeable window is never made smaller than its
// least size unless the screen itself is smaller. A window the window manager has not
// framed yet is taken to get the frame the program's other windows have.
void KeepOnScreen(QWidget &window);
