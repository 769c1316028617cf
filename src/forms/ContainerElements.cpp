#include "ElementBuilders.h"

#include "FormAttributes.h"
#include "FormEvents.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImage.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbPanel.h"
#include "controls/TdbStringGridEx.h"
#include "platform/VclColor.h"
#include "project/Project.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

using namespace ElementSteps;
using FormAttributes::boolean;
using FormAttributes::integer;
using FormAttributes::text;

namespace {

const char *const kPageIndexProperty = "PageIndex";

// The area a page control gives its pages, as its style lays it out.
QSize pageAreaSize(QTabWidget *pages)
{
    QStyleOptionTabWidgetFrame option;
    option.initFrom(pages);
    option.rect = QRect(QPoint(0, 0), pages->size());
    option.shape = pages->tabBar()->shape();
    option.tabBarSize = pages->tabBar()->sizeHint();
    option.lineWidth = pages->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pages);
    option.midLineWidth = 0;
    return pages->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, pages).size();
}

template <typename Picture> void pictureOptions(Picture *picture, const QDomElement &e)
{
    picture->setProportional(boolean(e, QStringLiteral("Proportional")));
    picture->setStretch(boolean(e, QStringLiteral("Stretch")));
    picture->setTransparent(boolean(e, QStringLiteral("Transparent")));
}

} // namespace

QWidget *buildStringGrid(const BuildContext &context, const QDomElement &e)
{
    auto *grid = create<TdbStringGridEx>(context, e);
    bounds(grid, e);
    anchors(grid, e);
    grid->setDefaultRowHeight(integer(e, QStringLiteral("DefaultRowHeight"), 18));
    const QString style = text(e, QStringLiteral("DrawingStyle"));
    if (style == u"gdsClassic")
        grid->setDrawingStyle(gdsClassic);
    else if (style == u"gdsThemed")
        grid->setDrawingStyle(gdsThemed);
    else if (style == u"gdsGradient")
        grid->setDrawingStyle(gdsGradient);
    grid->dbGeneralTable = text(e, QStringLiteral("dbGeneralTable"));
    grid->dbListFields = text(e, QStringLiteral("dbListFields"));
    grid->dbListFieldsNames = text(e, QStringLiteral("dbListFieldsNames"));
    grid->dbFilter = text(e, QStringLiteral("dbFilter"));
    grid->dbAutoExecute = boolean(e, QStringLiteral("dbAutoExecute"));
    grid->dbSortField = text(e, QStringLiteral("dbSortField"));
    grid->dbSortAsc = boolean(e, QStringLiteral("dbSortAsc"));
    grid->dbIncremSearch = text(e, QStringLiteral("dbIncremSearch"));
    if (context.project)
        grid->dbSQLConnection = &context.project->connection();
    // Until its columns are known the grid has its five constructed columns, and each gets
    // a fifth of the width.
    if (grid->ColCount() > 0)
        grid->setDefaultColWidth(grid->ClientWidth() / grid->ColCount() - 1);
    FormEvents *events = &context.events;
    QObject::connect(grid, &TdbStringGridEx::gridClicked, grid,
                     [events, grid] { events->OnStringGridOnClick(grid); });
    return grid;
}

QWidget *buildLabel(const BuildContext &context, const QDomElement &e)
{
    auto *label = create<QLabel>(context, e);
    // A label starts from the default face, not its container's.
    label->setFont(QFont(QStringLiteral("Tahoma"), 8));
    // A caption is text, whatever it looks like; only its "&" has a meaning.
    label->setTextFormat(Qt::PlainText);
    label->setText(text(e, QStringLiteral("Caption")));
    label->move(integer(e, QStringLiteral("Left"), 0), integer(e, QStringLiteral("Top"), 0));
    label->resize(label->width(), qMax(0, integer(e, QStringLiteral("Height"), 0)));
    anchors(label, e);
    // Auto-sized: the text and font decide the size, the file's width never does. The
    // font pass sizes it once its font is set; measuring the text before would be wasted.
    return label;
}

QWidget *buildPanel(const BuildContext &context, const QDomElement &e)
{
    auto *panel = create<TdbPanel>(context, e);
    bounds(panel, e);
    anchors(panel, e);
    const int color = integer(e, QStringLiteral("Color"), -16777201);
    panel->setColor(vclColor(color, panel->palette()));
    panel->setFocusPolicy(Qt::NoFocus);
    return panel;
}

QWidget *buildGroupBox(const BuildContext &context, const QDomElement &e)
{
    auto *box = create<QGroupBox>(context, e);
    box->setTitle(text(e, QStringLiteral("Caption")));
    bounds(box, e);
    anchors(box, e);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QWidget *buildPageControl(const BuildContext &context, const QDomElement &e)
{
    auto *pages = create<QTabWidget>(context, e);
    bounds(pages, e);
    anchors(pages, e);
    return pages;
}

QWidget *buildTabSheet(const BuildContext &context, const QDomElement &e)
{
    auto *pages = qobject_cast<QTabWidget *>(context.container);
    if (!pages)
        return nullptr; // a sheet outside a page control is nothing
    auto *sheet = new QWidget(pages);
    registerComponent(context, sheet, e);
    sheet->setAutoFillBackground(false);
    pages->addTab(sheet, text(e, QStringLiteral("Caption")));
    // The sheet's contents keep their distances to its edges, so it takes the size of the
    // page area now, before they are built; a hidden page control lays itself out only
    // when shown.
    sheet->setGeometry(QRect(QPoint(0, 0), pageAreaSize(pages)));
    sheet->setProperty(kPageIndexProperty, integer(e, QStringLiteral("PageIndex"), 0));
    // Each page wanted at position i is moved there, i from the first to the last; a
    // wanted position beyond the pages never moves its sheet.
    const int count = pages->count();
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            if (pages->widget(j)->property(kPageIndexProperty).toInt() == i && j != i)
                pages->tabBar()->moveTab(j, i);
    pages->setCurrentIndex(0);
    return sheet;
}

QWidget *buildImage(const BuildContext &context, const QDomElement &e)
{
    auto *image = create<TdbImage>(context, e);
    image->dbFileName = text(e, QStringLiteral("dbFileName"));
    pictureOptions(image, e);
    bounds(image, e);
    anchors(image, e);
    return image;
}

QWidget *buildImageDataBase(const BuildContext &context, const QDomElement &e)
{
    auto *image = create<TdbImageDataBase>(context, e, context.images.pictureToolbar);
    image->dbTable = text(e, QStringLiteral("dbTable"));
    image->dbField = text(e, QStringLiteral("dbField"));
    pictureOptions(image, e);
    bounds(image, e);
    anchors(image, e);
    return image;
}

QWidget *buildFileToDatabase(const BuildContext &context, const QDomElement &e)
{
    auto *file = create<TdbFileToDatabase>(context, e);
    // The edit keeps its own height, whatever the file says.
    file->resize(file->width(), file->sizeHint().height());
    bounds(file, e, true, false);
    anchors(file, e);
    file->setButtonImages(context.images.buttonEdit);
    file->leftButton()->setVisible(true);
    file->leftButton()->setToolTip(QStringLiteral("Выбрать файл для сохранения в базу данных."));
    file->rightButton()->setVisible(true);
    file->rightButton()->setToolTip(
        QStringLiteral("Сохранение или открытие файла из базы данных."));
    file->clear();
    file->dbTable = text(e, QStringLiteral("dbTable"));
    file->dbField = text(e, QStringLiteral("dbField"));
    inputColor(file, e);
    if (const auto type = typeFileDatabaseFromName(text(e, QStringLiteral("dbType"))))
        file->dbType = *type;
    return file;
}
