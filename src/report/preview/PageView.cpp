#include "PageView.h"

#include "report/render/PageRenderer.h"

#include <QPainter>
#include <QWheelEvent>

#include <new>

namespace report {

namespace {
constexpr int kMargin = 10; // grey around the paper
}

PageView::PageView(const PreparedReport &report, QWidget *parent)
    : QWidget(parent), m_report(report)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
}

void PageView::showPage(int index, double zoom, const QString &highlight)
{
    if (index == m_page && zoom == m_zoom && highlight == m_highlight && !m_image.isNull())
        return;
    m_page = index;
    m_zoom = zoom;
    m_highlight = highlight;
    // Paper too large for a picture at this zoom is shown at the finest one it fits at; a
    // page the memory cannot hold shows nothing, and the window goes on.
    const PageRenderer renderer(m_report);
    try {
        m_image =
            renderer.image(index, std::min(96.0 * zoom, renderer.largestDpi(index)), highlight);
    } catch (const std::bad_alloc &) {
        m_image = QImage();
    }
    setFixedSize(sizeHint());
    update();
}

QSize PageView::sizeHint() const
{
    if (m_image.isNull())
        return QSize(200, 200);
    return m_image.size() + QSize(2 * kMargin, 2 * kMargin);
}

void PageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.fillRect(QRect(QPoint(kMargin + 3, kMargin + 3), m_image.size()), QColor(64, 64, 64));
    p.drawImage(QPoint(kMargin, kMargin), m_image);
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            emit zoomStep(steps);
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

} // namespace report
