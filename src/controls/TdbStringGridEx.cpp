#include "TdbStringGridEx.h"

#include "FindDialog.h"
#include "GridExecutor.h"
#include "GridFill.h"
#include "GridFind.h"
#include "GridModel.h"
#include "InterfaceTexts.h"
#include "TdbButton.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "project/Project.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QtDebug>

#include <algorithm>
#include <exception>

namespace {

// The base grid's own size before the first fill: five columns of 64 pixels, the title
// row and four blank rows of 24.
constexpr int InitialColCount = 5;
constexpr int InitialRowCount = 5;
constexpr int InitialColWidth = 64;
constexpr int InitialRowHeight = 24;

// The wait cursor while the grid is busy, taken away also when an error passes.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Draws the cells; a grid without records shows its blank row neither highlighted nor
// with the focus frame, so that it never looks like a record the user could open.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(TdbStringGridEx *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_grid->hasRecords())
            option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }

private:
    TdbStringGridEx *m_grid;
};

} // namespace

TdbStringGridEx::TdbStringGridEx(QWidget *parent) : QTableView(parent), FModel(new GridModel(this))
{
    // The model takes its first shape before the view sees it: every reset of a model the
    // view shows starts one more of the view's layout timers, and a project of many forms
    // makes thousands of grids.
    FModel->setColCount(InitialColCount);
    FModel->setDataRowCount(InitialRowCount - 1);
    setModel(FModel);
    setItemDelegate(new GridDelegate(this));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TdbStringGridEx::followHighlight);

    // No fixed column: every column shows data. The title row is the header.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(InitialRowHeight);

    QHeaderView *titles = horizontalHeader();
    // Columns are the user's to resize (and the saved layouts' to restore, at any width).
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setMinimumSectionSize(0);
    titles->setDefaultSectionSize(InitialColWidth);
    titles->setStretchLastSection(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A click on a title sorts the rows by its column; it never selects the column.
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSortIndicatorShown(false);
    titles->viewport()->installEventFilter(this);
    connect(titles, &QHeaderView::sectionClicked, this, [this](int col) {
        if (!FTitlePressWithCtrl)
            guarded([this, col] { TitleClick(col); });
    });

    // Browse options: lines everywhere, whole-row selection, no editing.
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setTabKeyNavigation(false);
    setSortingEnabled(false);

    resize(InitialColCount * InitialColWidth, InitialRowCount * InitialRowHeight);
    setDrawingStyle(gdsGradient);
    buildPopupMenu();
    setRow(1);
}

TdbStringGridEx::~TdbStringGridEx()
{
    if (FFill)
        FFill->detach();
}

void TdbStringGridEx::buildPopupMenu()
{
    // Parented by the grid, so it goes with the grid's form.
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("FPopupMenu"));
    auto addItem = [this](const char *name, const QString &caption) {
        QAction *item = FPopupMenu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        // The shortcuts are shown in the menu; the grid's own key handling runs them, so
        // they act only while the grid has the focus.
        item->setShortcutContext(Qt::WidgetShortcut);
        return item;
    };
    auto addSeparator = [this](const char *name) {
        FPopupMenu->addSeparator()->setObjectName(QLatin1String(name));
    };

    QAction *showRecord = addItem("mniShowRecord", QString());
    FPopupMenu->setDefaultAction(showRecord);
    addSeparator("mniSep22");
    QAction *copy = addItem("mniCopy", QString());
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction *copyAll = addItem("mniCopyAll", QString());
    copyAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addSeparator("mniSep23");
    QAction *find = addItem("mniFind", QString());
    retitlePopupMenu();

    connect(showRecord, &QAction::triggered, this, [this] { guarded([this] { ShowRecord(); }); });
    connect(copy, &QAction::triggered, this, [this] { guarded([this] { CopyRow(); }); });
    connect(copyAll, &QAction::triggered, this, [this] { guarded([this] { CopyAll(); }); });
    connect(find, &QAction::triggered, this, [this] { guarded([this] { OpenFind(); }); });
}

// ---- binding properties --------------------------------------------------------------

qint64 TdbStringGridEx::dbItemID() const
{
    const int row = Row();
    bool ok = false;
    const qint64 id = row >= 1 ? dbListId.toLongLong(row - 1, &ok) : 0;
    return ok ? id : -1;
}

void TdbStringGridEx::setDbItemID(qint64 id)
{
    const qsizetype rows = std::min<qsizetype>(dbListId.size(), RowCount() - 1);
    for (qsizetype i = 0; i < rows; ++i) {
        bool ok = false;
        if (dbListId.toLongLong(i, &ok) == id && ok) {
            setRow(int(i) + 1);
            return;
        }
    }
}

QString TdbStringGridEx::dbGetFKTable() const
{
    const qsizetype point = dbGeneralTable.indexOf(u'.');
    return point < 0 ? QString() : dbGeneralTable.left(point);
}

QString TdbStringGridEx::dbGetFKName() const
{
    const qsizetype point = dbGeneralTable.indexOf(u'.');
    return point < 0 ? QString() : dbGeneralTable.mid(point + 1);
}

void TdbStringGridEx::dbClear()
{
    refuseDuringFillStep();
    if (FFill) {
        FFill->detach();
        FFill = nullptr;
    }
    const int oldRow = Row();
    FModel->discardRows();
    FModel->clearRows(1);
    dbListId.clear();
    FHasRecords = false;
    endSort();
    // The current row moves up into the one row that is left.
    selectAfterChange(oldRow);
    emit rowsChanged();
}

void TdbStringGridEx::dbFillColumnsName()
{
    dbClear();
    if (dbListFieldsNames.isEmpty())
        return;
    const QStringList names = dbListFieldsNames.split(u',');
    setColCount(int(names.size()));
    for (int c = 0; c < names.size(); ++c)
        FModel->setTitle(c, names.at(c));
}

void TdbStringGridEx::dbExecute()
{
    if (FExecutor)
        FExecutor->dbExecute(*this);
}

void TdbStringGridEx::dbSQLExecute()
{
    if (FExecutor)
        FExecutor->dbSQLExecute(*this);
}

// ---- filling -------------------------------------------------------------------------

void TdbStringGridEx::refuseDuringFillStep() const
{
    if (FFill && FFill->inStep())
        throw EngineError(QStringLiteral("The grid %1 is still being filled.").arg(objectName()));
}

void TdbStringGridEx::followHighlight()
{
    // A row highlighted without moving the current cell (by an accessibility client) takes
    // the current cell along, so that the keys go on from the row the user sees.
    const QModelIndex current = currentIndex();
    const int row = Row();
    if (row < 1 || (current.isValid() && current.row() == row - 1))
        return;
    selectionModel()->setCurrentIndex(FModel->index(row - 1, std::max(current.column(), 0)),
                                      QItemSelectionModel::NoUpdate);
}

void TdbStringGridEx::selectAfterChange(int row)
{
    if (row < 1)
        return;
    setRow(std::min(row, RowCount() - 1));
}

// ---- cells and shape -----------------------------------------------------------------

QString TdbStringGridEx::cell(int col, int row) const
{
    if (row == 0)
        return col < ColCount() ? FModel->title(col) : QString();
    return FModel->cell(col, row - 1);
}

void TdbStringGridEx::setCell(int col, int row, const QString &text)
{
    if (row == 0) {
        FModel->setTitle(col, text);
        return;
    }
    FModel->setCell(col, row - 1, text);
    if (!FHasRecords && !text.isEmpty() && col >= 0 && col < ColCount() && row < RowCount()) {
        FHasRecords = true;
        viewport()->update();
    }
}

int TdbStringGridEx::RowCount() const
{
    return FModel->rowCount() + 1;
}

void TdbStringGridEx::setRowCount(int count)
{
    const int oldRow = Row();
    FModel->setDataRowCount(std::max(count, 2) - 1);
    selectAfterChange(oldRow);
}

int TdbStringGridEx::ColCount() const
{
    return FModel->colCount();
}

void TdbStringGridEx::setColCount(int count)
{
    const int oldRow = Row();
    FModel->setColCount(count);
    selectAfterChange(oldRow);
}

void TdbStringGridEx::deleteColumn(int col)
{
    if (col < 0 || col >= ColCount())
        return;
    const int oldRow = Row();
    // The header keeps sizes by position across the model's reset, so the widths of the
    // columns to the right are moved along by hand.
    QList<int> widths;
    for (int c = 0; c < ColCount(); ++c)
        widths.append(colWidth(c));
    widths.removeAt(col);
    FModel->removeColumnAt(col);
    for (int c = 0; c < std::min<int>(ColCount(), int(widths.size())); ++c)
        setColWidth(c, widths.at(c));
    selectAfterChange(oldRow);
}

int TdbStringGridEx::Row() const
{
    // The row the user sees highlighted, which is the record every action works on. The
    // current cell can lie elsewhere: an accessibility client (a screen reader, a UI robot)
    // selects a row without moving it, and Ctrl+click or Ctrl+Space takes the highlight
    // away from the current row.
    const QItemSelectionModel *selection = selectionModel();
    const QModelIndex current = currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return current.row() + 1;
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row() + 1;
}

int TdbStringGridEx::Col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void TdbStringGridEx::setRow(int row)
{
    if (row < 1 || row >= RowCount())
        return;
    const int col = std::clamp(Col(), 0, ColCount() - 1);
    const QModelIndex target = FModel->index(row - 1, col);
    setCurrentIndex(target);
    scrollTo(target);
}

int TdbStringGridEx::colWidth(int col) const
{
    return col >= 0 && col < ColCount() ? horizontalHeader()->sectionSize(col) : 0;
}

void TdbStringGridEx::setColWidth(int col, int width)
{
    if (col >= 0 && col < ColCount())
        horizontalHeader()->resizeSection(col, std::max(width, 0));
}

int TdbStringGridEx::DefaultColWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void TdbStringGridEx::setDefaultColWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(std::max(width, 0));
}

int TdbStringGridEx::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TdbStringGridEx::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(std::max(height, 0));
}

void TdbStringGridEx::setDrawingStyle(TGridDrawingStyle style)
{
    FDrawingStyle = style;
    horizontalHeader()->setFont(font());
    // A style sheet is costly to apply, and a grid is given its style (and its font) more
    // than once as it is built, on forms most of which are never opened: the sheet waits
    // until the grid is first shown.
    if (isVisible())
        applyTitleSheet();
    else
        FTitleSheetPending = true;
}

void TdbStringGridEx::applyTitleSheet()
{
    FTitleSheetPending = false;
    // A header with a style sheet draws its titles in the sheet's font, not the widget's:
    // the sheet names the cells' face, so that titles and cells match.
    const QFont cells = font();
    const QString size = cells.pointSizeF() > 0
                             ? QString::number(cells.pointSizeF()) + QStringLiteral("pt")
                             : QString::number(cells.pixelSize()) + QStringLiteral("px");
    const QString face =
        QStringLiteral("font-family: \"%1\"; font-size: %2; font-weight: %3; font-style: %4;")
            .arg(cells.family(), size, QString::number(cells.bold() ? 700 : 400),
                 cells.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    QString sheet;
    switch (FDrawingStyle) {
    case gdsClassic:
        sheet = QStringLiteral("QHeaderView::section { background-color: palette(button); "
                               "border: 1px solid palette(mid); border-top: none; "
                               "border-left: none; padding-left: 2px; %1 }")
                    .arg(face);
        break;
    case gdsThemed:
        break;
    case gdsGradient:
        sheet = QStringLiteral("QHeaderView::section { background: qlineargradient(x1: 0, "
                               "y1: 0, x2: 0, y2: 1, stop: 0 palette(light), stop: 1 "
                               "palette(button)); border: 1px solid palette(mid); "
                               "border-top: none; border-left: none; padding-left: 2px; %1 }")
                    .arg(face);
        break;
    }
    if (horizontalHeader()->styleSheet() != sheet)
        horizontalHeader()->setStyleSheet(sheet);
    horizontalHeader()->setFont(cells);
}

int TdbStringGridEx::ClientWidth() const
{
    return contentsRect().width();
}

// ---- sorting ---------------------------------------------------------------------------

void TdbStringGridEx::TitleClick(int col)
{
    sortByColumn(col, FSort.orderOnTitleClick(col));
}

void TdbStringGridEx::sortByColumn(int col, Qt::SortOrder order)
{
    if (col < 0 || col >= ColCount())
        return;
    if (FHasRecords && FModel->dataRowCount() > 1) {
        const int highlighted = Row();
        const QModelIndex current = currentIndex();
        std::vector<quint32> sorted;
        {
            // A million rows take a second or two.
            const WaitCursor busy;
            sorted = FSort.sortRows(*FModel, dbListId, col, order, userLocale());
        }
        // The highlighted record, or the current cell alone, goes where its row went.
        const int followed = highlighted >= 1 ? highlighted - 1 : current.row();
        if (followed >= 0) {
            const auto at = std::find(sorted.begin(), sorted.end(), quint32(followed));
            const int row = int(at - sorted.begin());
            const QModelIndex target = FModel->index(row, std::max(current.column(), 0));
            if (highlighted >= 1) {
                setCurrentIndex(target);
                scrollTo(target);
            } else {
                selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
            }
        }
        FFind.reset();
    } else {
        FSort.setSorted(col, order);
    }
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(col, order);
    emit rowsChanged();
}

void TdbStringGridEx::endSort()
{
    FSort.clear();
    horizontalHeader()->setSortIndicatorShown(false);
}

QLocale TdbStringGridEx::userLocale() const
{
    const FormBase *form = FormBase::ownerOf(this);
    return form && form->project() ? form->project()->locale : QLocale::system();
}

// ---- the grid's own commands ---------------------------------------------------------

void TdbStringGridEx::ShowRecord()
{
    FormBase *form = FormBase::ownerOf(this);
    if (!form)
        return;
    // Every matching button is clicked, not only the first. The list is copied and each
    // button guarded: the record's form opens modally inside the click.
    QList<QPointer<TdbButton>> buttons;
    for (QObject *component : form->components()) {
        auto *button = qobject_cast<TdbButton *>(component);
        if (button && button->dbActionType == adbShowRecord &&
            button->dbResultControl == objectName())
            buttons.append(button);
    }
    for (const QPointer<TdbButton> &button : buttons) {
        if (!button)
            continue;
        // As a click of the user, also on a disabled button: the action behind it decides.
        if (button->isEnabled())
            button->click();
        else
            emit button->clicked(false);
    }
}

void TdbStringGridEx::CopyRow()
{
    const int row = Row();
    if (row < 1 || row >= RowCount())
        return;
    QStringList lines;
    for (int c = 0; c < ColCount(); ++c)
        lines.append(cell(c, 0) + QStringLiteral(": ") + cell(c, row));
    setClipboardText(lines.join(QStringLiteral("\r\n")));
}

void TdbStringGridEx::CopyAll()
{
    QString text;
    const int rows = RowCount();
    const int cols = ColCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                text += u'\t';
            if (r == 0)
                text += FModel->title(c);
            else
                text += FModel->cellView(c, r - 1);
        }
        text += QStringLiteral("\r\n");
    }
    setClipboardText(text);
}

FindDialog *TdbStringGridEx::findDialog()
{
    if (!FFindDialog) {
        FFindDialog = new FindDialog(InterfaceTexts(this), this);
        FFindDialog->setObjectName(QStringLiteral("FFindDialog"));
        connect(FFindDialog, &FindDialog::findNext, this,
                [this] { guarded([this] { FindNext(); }); });
        connect(FFindDialog, &QDialog::finished, this, [this] { guarded([this] { EndFind(); }); });
    }
    return FFindDialog;
}

void TdbStringGridEx::OpenFind()
{
    FFind.reset();
    FindDialog *dialog = findDialog();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TdbStringGridEx::FindNext()
{
    const FindDialog *dialog = findDialog();
    const QString text = dialog->findText();
    if (const std::optional<GridFind::Cell> found =
            FFind.next(*FModel, text, dialog->matchCase(), userLocale())) {
        setFindMode(true);
        const QModelIndex index = FModel->index(found->row - 1, found->col);
        setCurrentIndex(index);
        scrollTo(index);
        return;
    }
    // Nothing further down: say so, as the desktop's own find dialogs do.
    const FormBase *form = FormBase::ownerOf(this);
    if (!text.isEmpty() && form && form->project()) {
        Project *project = form->project();
        QWidget *parent = FFindDialog ? static_cast<QWidget *>(FFindDialog) : window();
        project->dialogs().messageBox(parent, project->LangStrings.Info,
                                      project->LangStrings.Cannot_find.arg(text),
                                      DialogService::Icon::Information, DialogService::Buttons::Ok);
    }
}

void TdbStringGridEx::EndFind()
{
    setFindMode(false);
    FFind.reset();
}

void TdbStringGridEx::setFindMode(bool on)
{
    if (FFindMode == on)
        return;
    FFindMode = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    const QModelIndex current = currentIndex();
    if (current.isValid())
        selectionModel()->select(
            current, QItemSelectionModel::ClearAndSelect |
                         (on ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Rows));
}

void TdbStringGridEx::setClipboardText(const QString &text)
{
    FormBase *form = FormBase::ownerOf(this);
    if (form && form->project())
        form->project()->shell().setClipboardText(text);
    else
        QGuiApplication::clipboard()->setText(text);
}

// ---- events --------------------------------------------------------------------------

template <typename Handler> void TdbStringGridEx::guarded(Handler &&handler)
{
    try {
        handler();
    } catch (const EngineError &error) {
        showError(error.message());
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
}

void TdbStringGridEx::showError(const QString &message)
{
    FormBase *form = FormBase::ownerOf(this);
    if (form && form->project())
        form->project()->dialogs().errorBox(window(), message);
    else
        qWarning().noquote() << message;
}

TdbStringGridEx::GridKey TdbStringGridEx::gridKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The Enter character itself, which Shift leaves alone and Ctrl or Alt change.
        return (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier ? GridKey::ShowRecord
                                                                  : GridKey::None;
    case Qt::Key_C:
        // The menu's shortcuts, which match exactly.
        if (modifiers == Qt::ControlModifier)
            return GridKey::CopyRow;
        if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
            return GridKey::CopyAll;
        return GridKey::None;
    case Qt::Key_F:
        return modifiers & Qt::ControlModifier ? GridKey::OpenFind : GridKey::None;
    default:
        return GridKey::None;
    }
}

bool TdbStringGridEx::event(QEvent *event)
{
    // As the grid is first shown, before it is drawn.
    if (event->type() == QEvent::Show && FTitleSheetPending)
        applyTitleSheet();
    // Claim the grid's keys before a window-wide shortcut (a menu bar's Copy or Find) can
    // take them while the grid has the focus.
    if (event->type() == QEvent::ShortcutOverride &&
        gridKey(static_cast<QKeyEvent *>(event)) != GridKey::None) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void TdbStringGridEx::changeEvent(QEvent *event)
{
    // The titles in the cells' face.
    if (event->type() == QEvent::FontChange)
        setDrawingStyle(FDrawingStyle);
    QTableView::changeEvent(event);
}

void TdbStringGridEx::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTableView::initViewItemOption(option);
    // Styles that paint the selected row behind its cells take the highlight from here.
    if (!FHasRecords)
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setBrush(group, QPalette::Highlight,
                                     option->palette.brush(group, QPalette::Base));
            option->palette.setBrush(group, QPalette::HighlightedText,
                                     option->palette.brush(group, QPalette::Text));
        }
}

void TdbStringGridEx::keyPressEvent(QKeyEvent *event)
{
    switch (gridKey(event)) {
    case GridKey::ShowRecord:
        event->accept();
        guarded([this] { ShowRecord(); });
        return;
    case GridKey::CopyRow:
        event->accept();
        guarded([this] { CopyRow(); });
        return;
    case GridKey::CopyAll:
        event->accept();
        guarded([this] { CopyAll(); });
        return;
    case GridKey::OpenFind:
        event->accept();
        guarded([this] { OpenFind(); });
        return;
    case GridKey::None:
        break;
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (currentIndex() != before)
        emit gridClicked();
}

void TdbStringGridEx::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (event->modifiers() & Qt::ControlModifier && pressed.isValid())
        setClipboardText(FModel->cell(pressed.column(), pressed.row()));
    if (event->button() != Qt::LeftButton) {
        // Only the left button moves the selection; the right one opens the menu over the
        // row that is selected.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    if (pressed.isValid())
        emit gridClicked();
}

void TdbStringGridEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        guarded([this] { ShowRecord(); });
}

void TdbStringGridEx::retitlePopupMenu()
{
    const TLang &lang = InterfaceTexts(this);
    static const std::pair<const char *, QString TLang::*> captions[] = {
        {"mniShowRecord", &TLang::Show_record},
        {"mniCopy", &TLang::Copy},
        {"mniCopyAll", &TLang::Copy_all},
        {"mniFind", &TLang::Find},
    };
    for (QAction *item : FPopupMenu->actions())
        for (const auto &[name, caption] : captions)
            if (item->objectName() == QLatin1String(name))
                item->setText(lang.*caption);
}

void TdbStringGridEx::contextMenuEvent(QContextMenuEvent *event)
{
    retitlePopupMenu();
    FPopupMenu->popup(event->globalPos());
    event->accept();
}

bool TdbStringGridEx::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl held while a button goes down on a title copies the title; the header goes on
    // with its own handling (resizing a column, say).
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        FTitlePressWithCtrl = mouse->modifiers() & Qt::ControlModifier;
        if (mouse->modifiers() & Qt::ControlModifier) {
            const int col = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
            if (col >= 0)
                setClipboardText(FModel->title(col));
        }
    }
    return QTableView::eventFilter(watched, event);
}

QItemSelectionModel::SelectionFlags TdbStringGridEx::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *event) const
{
    // A click on the empty area leaves the selected row as it is.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    // Ctrl with a click copies a cell; it must not also take the selection away, as it
    // would in a list where Ctrl toggles.
    QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Deselect)
        flags = QItemSelectionModel::ClearAndSelect |
                (FFindMode ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Rows);
    return flags;
}
