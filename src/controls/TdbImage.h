#pragma once

#include "PictureBox.h"

#include <QString>

// A static picture of a form. Its picture normally comes from the project's picture archive
// at start-up, matched by form and control name.
class TdbImage : public PictureBox
{
    Q_OBJECT
public:
    explicit TdbImage(QWidget *parent = nullptr);

    // The picture's file name as the designer recorded it.
    QString dbFileName;

    // Loads a .bmp, .png, .gif, .jpg or .jpeg file (the extension compared without case).
    // A missing file or another extension leaves the picture as it was; a file that is not
    // a picture of its extension's format throws EngineError. dbFileName is not changed.
    void LoadPicture(const QString &fileName);
};
