#include "TfrmVantrelImageViewer.h"

#include "controls/PictureBox.h"
#include "project/Lang.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

TfrmVantrelImageViewer::TfrmVantrelImageViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVantrelImageViewer"));
    // In English until the interface language is chosen.
    setWindowTitle(TLang::english().Picture_viewer);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    imgView = new PictureBox(this);
    imgView->setObjectName(QStringLiteral("imgView"));
    imgView->setCenter(true);
    imgView->setProportional(true);
    // Keys reach the form whatever has the focus, as the picture control never takes it.
    imgView->installEventFilter(this);
    resize(664, 481);
}

QSize TfrmVantrelImageViewer::currentScreenSize() const
{
    const QScreen *current = screen();
    return current ? current->size() : QSize();
}

void TfrmVantrelImageViewer::ShowImageViewer(const QImage &Pic)
{
    // A modal edit form blocks every window that is not above it in the modal stack, so a
    // picture opened from one is shown modally too: it comes above the form, takes the
    // keyboard, and closing it returns to the form. Opened from the main window it stays a
    // window the user can leave open while going on working.
    const QWidget *modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != wanted) {
        // Modality only changes while the window is hidden.
        if (isVisible())
            hide();
        setWindowModality(wanted);
    }
    imgView->setImage(Pic);
    const QSize screen = screenSize.isEmpty() ? currentScreenSize() : screenSize;
    // The allowance is on top of the screen: a picture a little larger than the screen is
    // still shown at its own size rather than scaled.
    if (Pic.width() <= screen.width() + 20 && Pic.height() <= screen.height() + 20) {
        imgView->setStretch(false);
        // A maximised window ignores a new size, so it is restored first.
        setWindowState(windowState() &
                       ~(Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
        if (isVisible()) {
            resize(Pic.size());
        } else if (const QScreen *current = this->screen()) {
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Pic.size(),
                                            current->availableGeometry()));
        } else {
            resize(Pic.size());
        }
        show();
    } else {
        imgView->setStretch(true);
        showMaximized();
    }
    raise();
    activateWindow();
}

void TfrmVantrelImageViewer::keyPressEvent(QKeyEvent *event)
{
    // The dialog would close on the press; this window closes when Escape is released.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmVantrelImageViewer::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        FormKeyUp(event->key());
    QDialog::keyReleaseEvent(event);
}

bool TfrmVantrelImageViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgView) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            imgViewDblClick();
            return true;
        }
        if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat())
                FormKeyUp(key->key());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVantrelImageViewer::resizeEvent(QResizeEvent *event)
{
    imgView->setGeometry(rect());
    QDialog::resizeEvent(event);
}

void TfrmVantrelImageViewer::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmVantrelImageViewer::FormKeyUp(int key)
{
    if (key == Qt::Key_Escape)
        close();
}

void TfrmVantrelImageViewer::imgViewDblClick()
{
    close();
}

void TfrmVantrelImageViewer::FormClose()
{
    // The hidden window keeps no picture: a large one would hold its memory for nothing.
    imgView->clearPicture();
}
