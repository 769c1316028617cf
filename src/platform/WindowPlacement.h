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
