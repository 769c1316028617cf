/*
 * Shows a picture from disk only if the path is an existing file whose extension maps to a format.
 */
#include "TdbImage.h"

#include <QFileInfo>

TdbImage::TdbImage(QWidget *parent) : PictureBox(parent) {}

void TdbImage::LoadPicture(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        return;
    const QByteArray format = formatForFileName(fileName);
    if (format.isEmpty())
        return;
    loadFromFile(fileName, format);
}
