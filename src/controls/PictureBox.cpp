#include "PictureBox.h"

#include "platform/EngineError.h"
#include "platform/SafeFileWrite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::loadFromData(const QByteArray &bytes, const QByteArray &format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QImage image = reader.read();
    if (image.isNull())
        throw EngineError(QStringLiteral("The picture cannot be read as %1: %2")
                              .arg(QString::fromLatin1(format.toUpper()), reader.errorString()));
    // The reader may have recognised another format from the content.
    const QByteArray actual = reader.format().isEmpty() ? format : reader.format().toLower();
    assign(image, bytes, actual);
}

void PictureBox::loadFromDevice(QIODevice &device, const QByteArray &format)
{
    loadFromData(device.readAll(), format);
}

void PictureBox::loadFromFile(const QString &fileName, const QByteArray &format)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    loadFromData(file.readAll(), format);
}

void PictureBox::setImage(const QImage &image)
{
    assign(image, QByteArray(), image.isNull() ? QByteArray() : QByteArrayLiteral("bmp"));
}

void PictureBox::clearPicture()
{
    assign(QImage(), QByteArray(), QByteArray());
}

QByteArray PictureBox::encoded() const
{
    if (!FBytes.isEmpty() || FImage.isNull())
        return FBytes;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FImage.save(&buffer, "BMP");
    return bytes;
}

QByteArray PictureBox::encodedFormat() const
{
    return FFormat;
}

void PictureBox::saveToFile(const QString &fileName, const PlatformTexts &texts) const
{
    // A picture saved over an existing file on a full disk must not leave it emptied.
    WriteFileSafely(fileName, encoded(), texts);
}

QByteArray PictureBox::formatForFileName(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("bmp"))
        return QByteArrayLiteral("bmp");
    if (extension == QLatin1String("png"))
        return QByteArrayLiteral("png");
    if (extension == QLatin1String("gif"))
        return QByteArrayLiteral("gif");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QByteArrayLiteral("jpeg");
    return QByteArray();
}

void PictureBox::setCenter(bool center)
{
    FCenter = center;
    update();
}

void PictureBox::setStretch(bool stretch)
{
    FStretch = stretch;
    update();
}

void PictureBox::setProportional(bool proportional)
{
    FProportional = proportional;
    update();
}

void PictureBox::setTransparent(bool transparent)
{
    FTransparent = transparent;
    FDrawn = drawnImage();
    update();
}

QRect PictureBox::destRect(QSize picture, QSize client, bool stretch, bool proportional,
                           bool center)
{
    int w = picture.width();
    int h = picture.height();
    const int cw = client.width();
    const int ch = client.height();
    if (stretch || (proportional && (w > cw || h > ch))) {
        if (proportional && w > 0 && h > 0) {
            // Fit the longer side first, then the other if it still overflows.
            const double aspect = double(w) / double(h);
            if (w > h) {
                w = cw;
                h = int(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = int(ch * aspect);
                }
            } else {
                h = ch;
                w = int(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = int(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect rect(0, 0, w, h);
    if (center)
        rect.translate((cw - w) / 2, (ch - h) / 2);
    return rect;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (FImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target = destRect(FImage.size(), size(), FStretch, FProportional, FCenter);
    painter.drawImage(target, FDrawn);
}

void PictureBox::assign(const QImage &image, const QByteArray &bytes, const QByteArray &format)
{
    FImage = image;
    FBytes = bytes;
    FFormat = format;
    FDrawn = drawnImage();
    update();
    emit pictureChanged();
}

QImage PictureBox::drawnImage() const
{
    if (!FTransparent || FImage.hasAlphaChannel() || FImage.height() == 0)
        return FImage;
    QImage image = FImage.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}
