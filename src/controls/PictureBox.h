#pragma once

#include "platform/PlatformTexts.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QIODevice;

// A picture on a form. It keeps the picture's encoded bytes and their format beside the
// decoded image, so writing the picture out (to a file or to the database) gives back the
// very bytes that were read: a JPEG is not recompressed, a GIF keeps its palette.
//
// Drawing follows the designer's rules: at its own size in the top left corner, or in the
// centre (center), scaled to the control (stretch), or scaled keeping its proportions
// (proportional: only shrunk to fit unless stretch is set too).
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    bool hasPicture() const { return !FImage.isNull(); }
    const QImage &image() const { return FImage; }
    // The bytes as read, and their format ("png", "jpeg", "gif", "bmp" ...). A picture the
    // program drew itself has no bytes until encoded() makes them.
    const QByteArray &encodedBytes() const { return FBytes; }
    const QByteArray &format() const { return FFormat; }

    // Decodes bytes in the given format (the format a file's extension names). Throws
    // EngineError, leaving the picture as it was, when they are not a picture of that
    // format.
    void loadFromData(const QByteArray &bytes, const QByteArray &format);
    void loadFromDevice(QIODevice &device, const QByteArray &format);
    void loadFromFile(const QString &fileName, const QByteArray &format);
    // A picture drawn by the program; it is written out as a bitmap.
    void setImage(const QImage &image);
    void clearPicture();

    // The picture in its own format: the original bytes when there are any, otherwise the
    // image encoded as a bitmap. Empty without a picture.
    QByteArray encoded() const;
    // The format encoded() is in.
    QByteArray encodedFormat() const;
    // Writes encoded() to a file, whatever the file's extension. Throws EngineError when
    // the file cannot be written.
    void saveToFile(const QString &fileName,
                    const PlatformTexts &texts = PlatformTexts::english()) const;

    // The picture format a file name's extension stands for, compared without case:
    // "bmp", "png", "gif" or "jpeg" (for .jpg and .jpeg); empty for any other extension.
    static QByteArray formatForFileName(const QString &fileName);

    bool center() const { return FCenter; }
    void setCenter(bool center);
    bool stretch() const { return FStretch; }
    void setStretch(bool stretch);
    bool proportional() const { return FProportional; }
    void setProportional(bool proportional);
    // Draws a picture without transparency of its own with its bottom left pixel's colour
    // left out, as bitmaps on forms have always been drawn.
    bool transparent() const { return FTransparent; }
    void setTransparent(bool transparent);

    // Where a picture of the given size is drawn in a client area of the given size.
    static QRect destRect(QSize picture, QSize client, bool stretch, bool proportional,
                          bool center);

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void assign(const QImage &image, const QByteArray &bytes, const QByteArray &format);
    QImage drawnImage() const;

    QImage FImage;
    // FImage as painted: with the transparent colour taken out when that is asked for.
    QImage FDrawn;
    QByteArray FBytes;
    QByteArray FFormat;
    bool FCenter = false;
    bool FStretch = false;
    bool FProportional = false;
    bool FTransparent = false;
};
