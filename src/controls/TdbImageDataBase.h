#pragma once

#include "PictureBox.h"

#include <QString>

class QIODevice;

// A picture stored in an image column of a table; the name of the file it came from lives
// in the companion column named after the image column plus "_filename". The control keeps
// the picture, its file name and a change flag; the record actions move them to and from
// the database.
//
// No picture means dbFileName is empty, whatever the widget shows: without one the control
// shows its placeholder, a button-face rectangle with a dotted frame.
class TdbImageDataBase : public PictureBox
{
    Q_OBJECT
public:
    explicit TdbImageDataBase(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    // A full path when the user chose the picture, the stored name when it came from the
    // database; empty for no picture.
    QString dbFileName;
    // The user replaced or removed the picture since it was loaded or cleared.
    bool dbImageIsChanged = false;

    // Removes the picture and empties dbFileName; dbImageIsChanged is left alone.
    void Clear();
    // Decodes the picture from the device's current position by the extension of fileName
    // (.bmp .png .gif .jpg .jpeg, compared without case); another extension leaves the
    // picture unchanged. dbFileName and dbImageIsChanged stay as they are. Throws
    // EngineError when the bytes are not a picture of that format.
    void LoadPictureFromStream(QIODevice &stream, const QString &fileName);
    // The same from a file.
    void LoadPictureFile(const QString &fileName);

    // Redraws the placeholder at the control's size while there is no picture. Runs on
    // every resize event (Qt sends a hidden widget's when it is shown).
    void ImageResize();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
