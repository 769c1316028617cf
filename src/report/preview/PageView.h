#pragma once

#include "report/pages/PreparedPages.h"

#include <QImage>
#include <QWidget>

namespace report {

// Shows one prepared page at a zoom, drawn by the page renderer at the screen's 96 dots
// per inch times the zoom. Ctrl+wheel asks for another zoom.
class PageView : public QWidget
{
    Q_OBJECT

public:
    explicit PageView(const PreparedReport &report, QWidget *parent = nullptr);

    void showPage(int index, double zoom, const QString &highlight);
    int page() const { return m_page; }
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

signals:
    void zoomStep(int steps);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    const PreparedReport &m_report;
    int m_page = -1;
    double m_zoom = 1;
    QString m_highlight;
    QImage m_image;
};

} // namespace report
