#include "TdbImageDataBase.h"

#include "DialogFolder.h"
#include "FileNames.h"
#include "ImageToolbar.h"
#include "InterfaceTexts.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "project/Project.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFileInfo>
#include <QIODevice>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <exception>

namespace {

// How far inside its edges the mouse must be for the toolbar to stay when the picture
// loses the mouse: leaving by the toolbar, which lies over the picture, is not leaving.
constexpr int ToolBarInset = 5;

Project *projectOf(const QObject *control)
{
    FormBase *form = FormBase::ownerOf(control);
    return form ? form->project() : nullptr;
}

// A toolbar click is an entry point from Qt: whatever goes wrong ends in the error box.
template <typename Action> void guarded(Project &project, QWidget *parent, Action action)
{
    try {
        action();
    } catch (const EngineError &e) {
        project.dialogs().errorBox(parent, e.message());
    } catch (const std::exception &e) {
        project.dialogs().errorBox(parent, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

TdbImageDataBase::TdbImageDataBase(QWidget *parent, const QList<QIcon> &toolbarIcons)
    : PictureBox(parent)
{
    setCenter(true);
    setCursor(Qt::PointingHandCursor);
    // The placeholder is drawn by the first resize event, which Qt sends when the control
    // is shown with the bounds the builder gave it.

    FToolBar = new ImageToolbar(parentWidget() ? parentWidget() : this, toolbarIcons);
    FToolBar->hide();
    connect(FToolBar->toolButtonOpen(), &QToolButton::clicked, this,
            &TdbImageDataBase::ToolButtonOpenClick);
    connect(FToolBar->toolButtonSave(), &QToolButton::clicked, this,
            &TdbImageDataBase::ToolButtonSaveClick);
    connect(FToolBar->toolButtonDelete(), &QToolButton::clicked, this,
            &TdbImageDataBase::ToolButtonDeleteClick);
    connect(FToolBar, &ImageToolbar::mouseLeft, this, &TdbImageDataBase::ImageMouseLeave);
}

TdbImageDataBase::~TdbImageDataBase()
{
    // The toolbar sits in the container, not in the control, so Qt would keep it.
    delete FToolBar.data();
}

ImageToolbar *TdbImageDataBase::toolBar() const
{
    return FToolBar.data();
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
    moveToolBarIntoContainer();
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

void TdbImageDataBase::ImageMouseEnter()
{
    if (!FToolBar)
        return;
    moveToolBarIntoContainer();
    updateToolButtons();
    // The hints in the interface language, which is known once the control is on its form.
    const TLang &lang = InterfaceTexts(this);
    FToolBar->toolButtonOpen()->setToolTip(lang.Select_image_to_save_in_the_database);
    FToolBar->toolButtonSave()->setToolTip(lang.Save_image_from_the_database);
    FToolBar->toolButtonDelete()->setToolTip(lang.Delete_the_image_from_the_database);
    // In the container's coordinates, like the control's own position; a control without
    // a container holds the toolbar itself.
    const QPoint origin = FToolBar->parentWidget() == this ? QPoint(0, 0) : pos();
    FToolBar->move(origin.x() + width() / 2 - FToolBar->width() / 2, origin.y() + 1);
    FToolBar->show();
    FToolBar->raise();
}

void TdbImageDataBase::ImageMouseLeave()
{
    if (FToolBar && !toolBarStaysAt(mapFromGlobal(QCursor::pos())))
        FToolBar->hide();
}

bool TdbImageDataBase::toolBarStaysAt(QPoint clientPos) const
{
    const int x = clientPos.x();
    const int y = clientPos.y();
    if (x >= ToolBarInset && x <= width() - ToolBarInset && y >= ToolBarInset &&
        y <= height() - ToolBarInset)
        return true;
    // The toolbar hangs over the top edge band, and past the sides of a narrow picture:
    // on it the mouse has not left.
    if (!FToolBar || !FToolBar->isVisible())
        return false;
    // Through the screen: the toolbar is the control's sibling, not its child.
    return FToolBar->rect().contains(FToolBar->mapFromGlobal(mapToGlobal(clientPos)));
}

void TdbImageDataBase::ImageClick()
{
    if (dbFileName.isEmpty())
        return;
    Project *project = projectOf(this);
    if (project && project->showImageViewer)
        guarded(*project, dialogParent(), [&] { project->showImageViewer(image()); });
}

void TdbImageDataBase::ToolButtonOpenClick()
{
    Project *project = projectOf(this);
    if (!project)
        return;
    QWidget *parent = dialogParent();
    guarded(*project, parent, [&] {
        const QString chosen = project->dialogs().openFileName(
            parent, QString(), DialogFilter(project->LangStrings.Open_picture_filter),
            DialogStartFolder(*project));
        const QFileInfo file(chosen);
        if (chosen.isEmpty() || !file.isFile())
            return;
        // A file the decoder refuses throws here, before anything of the control changes.
        LoadPictureFile(file.absoluteFilePath());
        RememberDialogFolder(*project, file.absoluteFilePath());
        dbFileName = file.absoluteFilePath();
        dbImageIsChanged = true;
        updateToolButtons();
    });
}

void TdbImageDataBase::ToolButtonSaveClick()
{
    Project *project = projectOf(this);
    if (dbFileName.isEmpty() || !project)
        return;
    guarded(*project, dialogParent(), [&] {
        const QString name = FileNamePart(dbFileName);
        const QString target = project->dialogs().saveFileName(
            nullptr, QString(), DialogFilter(project->LangStrings.Save_picture_filter),
            DialogStartPath(*project, name), QFileInfo(name).suffix());
        if (target.isEmpty())
            return;
        // The picture's own bytes in its own format, whatever extension the user typed.
        saveToFile(target, project->LangStrings.platform);
        RememberDialogFolder(*project, target);
    });
}

void TdbImageDataBase::ToolButtonDeleteClick()
{
    Project *project = projectOf(this);
    if (dbFileName.isEmpty() || !project)
        return;
    QWidget *parent = dialogParent();
    guarded(*project, parent, [&] {
        const TLang &lang = project->LangStrings;
        const auto answer = project->dialogs().messageBox(
            parent, lang.Confirm, lang.Are_you_sure_you_want_to_delete_the_image_from_the_database,
            DialogService::Icon::Information, DialogService::Buttons::YesNo);
        if (answer != DialogService::Answer::Yes)
            return;
        // The row keeps its picture until the record is saved.
        Clear();
        dbImageIsChanged = true;
        updateToolButtons();
    });
}

QString TdbImageDataBase::DialogFilter(const QString &vclFilter)
{
    const QStringList parts = vclFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i).trimmed();
        const QString patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ');
        const qsizetype open = name.lastIndexOf(u'(');
        if (name.endsWith(u')') && open >= 0)
            name.truncate(open);
        name = name.trimmed();
        filters.append(name + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

bool TdbImageDataBase::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        moveToolBarIntoContainer();
    return PictureBox::event(event);
}

void TdbImageDataBase::resizeEvent(QResizeEvent *event)
{
    PictureBox::resizeEvent(event);
    ImageResize();
}

void TdbImageDataBase::hideEvent(QHideEvent *event)
{
    PictureBox::hideEvent(event);
    // A sibling is not hidden with the control.
    if (FToolBar)
        FToolBar->hide();
}

void TdbImageDataBase::enterEvent(QEnterEvent *event)
{
    PictureBox::enterEvent(event);
    ImageMouseEnter();
}

void TdbImageDataBase::leaveEvent(QEvent *event)
{
    PictureBox::leaveEvent(event);
    ImageMouseLeave();
}

void TdbImageDataBase::mousePressEvent(QMouseEvent *event)
{
    PictureBox::mousePressEvent(event);
    FPressed = event->button() == Qt::LeftButton;
}

void TdbImageDataBase::mouseReleaseEvent(QMouseEvent *event)
{
    PictureBox::mouseReleaseEvent(event);
    const bool click = FPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    FPressed = false;
    if (click)
        ImageClick();
}

void TdbImageDataBase::moveToolBarIntoContainer()
{
    if (!FToolBar)
        return;
    QWidget *container = parentWidget() ? parentWidget() : this;
    if (FToolBar->parentWidget() != container) {
        // Reparenting hides a widget; the next mouse enter shows it again.
        FToolBar->setParent(container);
        FToolBar->hide();
    }
}

void TdbImageDataBase::updateToolButtons()
{
    if (!FToolBar)
        return;
    const bool hasPicture = !dbFileName.isEmpty();
    FToolBar->toolButtonOpen()->setEnabled(true);
    FToolBar->toolButtonSave()->setEnabled(hasPicture);
    FToolBar->toolButtonDelete()->setEnabled(hasPicture);
}

QWidget *TdbImageDataBase::dialogParent() const
{
    FormBase *form = FormBase::ownerOf(this);
    return form ? form->widget() : window();
}
