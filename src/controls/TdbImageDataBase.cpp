#include "TdbImageDataBase.h"

#include <QIODevice>
#include <QPainter>
#include <QPalette>

TdbImageDataBase::TdbImageDataBase(QWidget *parent) : PictureBox(parent)
{
    setCenter(true);
    setCursor(Qt::PointingHandCursor);
    // The placeholder is drawn by the first resize event, which Qt sends when the control
    // is shown with the bounds the builder gave it.
}

void TdbImageDataBase::Clear()
{
    clearPicture();
    dbFileName.clear();
    ImageResize();
}

void TdbImageDataBase::LoadPictureFromStream(QIODevice &stream, const QString &fileName)
{
    const QByteArray format = formatForFileName(fileName);
    if (format.isEmpty())
        return;
    loadFromDevice(stream, format);
}

void TdbImageDataBase::LoadPictureFile(const QString &fileName)
{
    const QByteArray format = formatForFileName(fileName);
    if (format.isEmpty())
        return;
    loadFromFile(fileName, format);
}

void TdbImageDataBase::ImageResize()
{
    if (width() < 1 || height() < 1 || !dbFileName.isEmpty())
        return;
    QImage placeholder(size(), QImage::Format_RGB32);
    placeholder.fill(palette().color(QPalette::Button));
    QPainter painter(&placeholder);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
    painter.end();
    setImage(placeholder);
}

void TdbImageDataBase::resizeEvent(QResizeEvent *event)
{
    PictureBox::resizeEvent(event);
    ImageResize();
}
