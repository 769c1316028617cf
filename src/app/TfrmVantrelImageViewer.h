#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>

class PictureBox;

// Shows a picture of an image field full size. Not modal: the user can leave it open and
// go on working; the one window lives for the whole run and each ShowImageViewer replaces
// its picture.
class TfrmVantrelImageViewer : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVantrelImageViewer(QWidget *parent = nullptr);

    // Shows the window with a copy of Pic: at natural size in a normal window when the
    // picture fits the screen (with 20 pixels to spare each way), otherwise maximised with
    // the picture scaled down to the screen.
    void ShowImageViewer(const QImage &Pic);

    // The screen size the rule above compares with; empty means the size of the screen the
    // window is on.
    QSize screenSize;

    // The picture control filling the window: it centres its picture and, when stretching,
    // keeps its proportions.
    PictureBox *imgView = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public slots:
    // Every way the window closes (Escape, a double click, the window's close box) ends here.
    void done(int result) override;

private:
    void FormKeyUp(int key);
    void imgViewDblClick();
    void FormClose();
    QSize currentScreenSize() const;
};
