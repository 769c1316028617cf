#pragma once

#include "ControlIcons.h"
#include "PictureBox.h"

#include <QIcon>
#include <QList>

#include <QPoint>
#include <QPointer>
#include <QString>

class ImageToolbar;
class QIODevice;

// A picture stored in an image column of a table; the name of the file it came from lives
// in the companion column named after the image column plus "_filename". The control keeps
// the picture, its file name and a change flag; the record actions move them to and from
// the database.
//
// No picture means dbFileName is empty, whatever the widget shows: without one the control
// shows its placeholder, a button-face rectangle with a dotted frame.
//
// While the mouse is on the picture a small toolbar (Open, Save, Delete) floats over its top
// edge. The toolbar lives in the control's container, beside the control, so that it lies
// over the picture; the control places it, shows and hides it, and deletes it with itself.
class TdbImageDataBase : public PictureBox
{
    Q_OBJECT
public:
    // The toolbar's pictures: open, save, delete.
    explicit TdbImageDataBase(QWidget *parent = nullptr,
                              const QList<QIcon> &toolbarIcons = ImageDataBaseIcons());
    ~TdbImageDataBase() override;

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

    // Moves the toolbar into the control's container and redraws the placeholder at the
    // control's size while there is no picture. Runs on every resize event (Qt sends a
    // hidden widget's when it is shown).
    void ImageResize();

    // The mouse came onto the picture: Save and Delete are enabled only with a picture, and
    // the toolbar shows centred one pixel below the control's top edge.
    void ImageMouseEnter();
    // The mouse left the picture (or the toolbar): the toolbar goes away unless the mouse
    // is still more than 5 pixels inside the control, or on the toolbar itself.
    void ImageMouseLeave();
    // Whether the toolbar stays for a mouse at this point of the control's client area.
    bool toolBarStaysAt(QPoint clientPos) const;
    // Shows the picture full size in the picture viewer; nothing without a picture.
    void ImageClick();

    // Chooses a picture file and takes it into the control.
    void ToolButtonOpenClick();
    // Writes the picture, in its own format and its own bytes, to a file the user names.
    void ToolButtonSaveClick();
    // Removes the picture after the user confirms.
    void ToolButtonDeleteClick();

    ImageToolbar *toolBar() const;

    // A "Name|*.a;*.b|..." filter (the picture dialogs' filters of the interface texts) as Qt's
    // file dialogs take it: "Name (*.a *.b);;...". A name that already ends in a pattern list in
    // parentheses has it replaced, so the list is not shown twice.
    static QString DialogFilter(const QString &vclFilter);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void moveToolBarIntoContainer();
    void updateToolButtons();
    QWidget *dialogParent() const;

    // Parented to the control's container, which may delete it first when it goes.
    QPointer<ImageToolbar> FToolBar;
    bool FPressed = false;
};
