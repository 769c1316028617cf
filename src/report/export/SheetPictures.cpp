#include "report/export/SheetPictures.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kSharpDpi = 300.0;
// A whole-page picture at that resolution would take tens of megabytes: past this many
// pixels the resolution gives way.
constexpr double kMostPixels = 12e6;

} // namespace

QByteArray SheetPictures::png(int page, const SheetPicture &picture) const
{
    const PageObject &box = picture.box;
    const double squareInches = double(box.w) * box.h / (25.4 * 25.4);
    double dpi = kSharpDpi;
    if (squareInches * dpi * dpi > kMostPixels)
        dpi = std::sqrt(kMostPixels / squareInches);
    const QImage image = m_renderer.objectImage(page, box, dpi);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace report
