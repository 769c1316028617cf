#include "ReportWriters.h"

#include "PageRenderer.h"
#include "platform/EngineError.h"
#include "platform/SafeFileSet.h"
#include "platform/SafeFileWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <tiffio.h>

#include <cmath>
#include <memory>

namespace report {

namespace {

[[noreturn]] void cannotWrite(const QString &path, const WriterTexts &texts)
{
    throw EngineError(texts.cannotWriteFile.arg(QFileInfo(path).absoluteFilePath()));
}

// Paper in portrait terms plus the orientation, as printers and PDF files want it.
QPageLayout pageLayout(const PreparedPage &page)
{
    QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    if (landscape)
        size.transpose();
    return QPageLayout(QPageSize(size, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Page `index` as a picture, or the error that says why it cannot be one.
QImage pagePicture(const PageRenderer &renderer, const PreparedReport &report, int index,
                   double dpi, const WriterTexts &texts)
{
    QImage image = renderer.image(index, dpi);
    if (image.isNull()) {
        const QSizeF mm = report.pages[size_t(index)].sizeMm;
        throw EngineError(texts.pageTooLarge.arg(index + 1)
                              .arg(std::lround(mm.width() / 25.4 * dpi))
                              .arg(std::lround(mm.height() / 25.4 * dpi)));
    }
    return image;
}

} // namespace

void writePdf(const PreparedReport &report, const QString &path, const WriterTexts &texts)
{
    // Made in memory and written through the safe writer: QPdfWriter writing to the path
    // itself would empty an old file first and say nothing when the disk fills up.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Vantrel"));
    if (!report.pages.empty())
        writer.setPageLayout(pageLayout(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        cannotWrite(path, texts);
    const PageRenderer renderer(report);
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(pageLayout(report.pages[i]));
            writer.newPage();
        }
        renderer.paint(painter, int(i));
    }
    if (!painter.end() || buffer.data().isEmpty())
        cannotWrite(path, texts);
    WriteFileSafely(path, buffer.data(), texts.platform);
}

QStringList jpegFileNames(const QString &path, int pageCount)
{
    if (pageCount <= 1)
        return {path};
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("jpg") : info.suffix();
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    QStringList names;
    for (int i = 1; i <= pageCount; ++i)
        names.append(QStringLiteral("%1_%2.%3").arg(base).arg(i).arg(suffix));
    return names;
}

QStringList writeJpegs(const PreparedReport &report, const QString &path, double zoom,
                       const WriterTexts &texts)
{
    const QStringList names = jpegFileNames(path, int(report.pages.size()));
    const PageRenderer renderer(report);
    // The pages are one set: every picture is on the disk before any old one is replaced,
    // so a disk that fills up on page 5 leaves the pictures of the last time, all of them.
    SafeFileSet files;
    for (int i = 0; i < int(report.pages.size()); ++i) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        if (!writer.write(pagePicture(renderer, report, i, kPictureDpi * zoom, texts)))
            cannotWrite(names[i], texts);
        files.add(names[i], buffer.data());
    }
    files.commit();
    return names;
}

namespace {

// libtiff writes to a file of its own: the pages go to one in a private temporary folder,
// and the finished file reaches `path` through the safe writer.
void writeTiffPages(const PreparedReport &report, const QString &temporary, const QString &path,
                    double zoom, const WriterTexts &texts)
{
    const std::unique_ptr<TIFF, void (*)(TIFF *)> tif(
        TIFFOpen(QFile::encodeName(temporary).constData(), "w"), [](TIFF *t) {
            if (t)
                TIFFClose(t);
        });
    if (!tif)
        cannotWrite(path, texts);
    const PageRenderer renderer(report);
    const double dpi = kPictureDpi * zoom;
    const int pages = int(report.pages.size());
    for (int i = 0; i < pages; ++i) {
        const QImage img =
            pagePicture(renderer, report, i, dpi, texts).convertToFormat(QImage::Format_RGB888);
        if (img.isNull())
            cannotWrite(path, texts);
        TIFF *t = tif.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(img.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(img.height()));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        TIFFSetField(t, TIFFTAG_XRESOLUTION, float(dpi));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, float(dpi));
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(t, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(pages));
        for (int y = 0; y < img.height(); ++y) {
            auto *line = const_cast<uchar *>(img.constScanLine(y));
            if (TIFFWriteScanline(t, line, uint32_t(y), 0) < 0)
                cannotWrite(path, texts);
        }
        if (!TIFFWriteDirectory(t))
            cannotWrite(path, texts);
    }
}

} // namespace

void writeTiff(const PreparedReport &report, const QString &path, double zoom,
               const WriterTexts &texts)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        cannotWrite(path, texts);
    const QString temporary = folder.filePath(QStringLiteral("pages.tif"));
    writeTiffPages(report, temporary, path, zoom, texts);
    CopyFileSafely(temporary, path, texts.platform);
}

void printPages(const PreparedReport &report, QPrinter &printer, int from, int to,
                const WriterTexts &texts)
{
    const int count = int(report.pages.size());
    const int first = from > 0 ? std::min(from, count) : 1;
    const int last = to > 0 ? std::min(to, count) : count;
    if (count == 0 || first > last)
        return;
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report.pages[size_t(first - 1)]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw EngineError(texts.printerCannotPrint.arg(printer.printerName()));
    const PageRenderer renderer(report);
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            printer.setPageLayout(pageLayout(report.pages[size_t(i - 1)]));
            printer.newPage();
        }
        renderer.paint(painter, i - 1);
    }
    painter.end();
}

} // namespace report
