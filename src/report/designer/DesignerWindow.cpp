#include "DesignerWindow.h"

#include "DataTree.h"
#include "DesignerDocument.h"
#include "DesignerEditor.h"
#include "DesignerScene.h"
#include "DesignerView.h"
#include "DialogView.h"
#include "FieldWidth.h"
#include "MemoEditor.h"
#include "PropertyPanel.h"
#include "ScriptEditor.h"
#include "TemplateEdits.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "report/engine/ReportLayout.h"
#include "report/preview/ReportPreview.h"
#include "report/script/ScriptTree.h"
#include "report/template/DialogPage.h"
#include "report/template/TemplateReader.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <new>

namespace report {

namespace {

struct Tool
{
    const char *name;
    QString DesignerTexts::*caption;
    const char *className;
    const char *text;
};

const Tool kTools[] = {
    {"toolSelect", &DesignerTexts::select, "", ""},
    {"toolMemo", &DesignerTexts::memo, "TfrxMemoView", ""},
    {"toolPageNumber", &DesignerTexts::pageNumber, "TfrxSysMemoView", "[Page#]"},
    {"toolTotalPages", &DesignerTexts::totalPages, "TfrxSysMemoView", "[TotalPages#]"},
    {"toolDate", &DesignerTexts::date, "TfrxSysMemoView", "[Date]"},
    {"toolTime", &DesignerTexts::time, "TfrxSysMemoView", "[Time]"},
    {"toolLineNumber", &DesignerTexts::lineNumber, "TfrxSysMemoView", "[Line#]"},
    {"toolLine", &DesignerTexts::line, "TfrxLineView", ""},
    {"toolShape", &DesignerTexts::shape, "TfrxShapeView", ""},
    {"toolPicture", &DesignerTexts::picture, "TfrxPictureView", ""},
    {"toolBarcode", &DesignerTexts::barcode, "TfrxBarCodeView", ""},
    {"toolQrCode", &DesignerTexts::qrCode, "TfrxBarcode2DView", ""},
    {"toolTable", &DesignerTexts::table, "TfrxTableObject", ""},
};

} // namespace

DesignerWindow::DesignerWindow(const DesignerRequest &request)
    : QDialog(request.parent), m_request(request),
      m_texts(DesignerTexts::forLanguage(request.languageId)),
      m_look(FormatSettings::forUser(request.languageId), request.folder)
{
    setObjectName(QStringLiteral("reportDesigner"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_document = new DesignerDocument(this);
    m_document->reset(report::newReport(request.reportData), QString());
    m_editor = new DesignerEditor(*m_document, this);
    // A field dropped from the data tree is as wide as its longest value prints.
    m_editor->setFieldWidth([this](const QString &expression, const ReportObject &memo) {
        const double limit = printableWidthUnits(m_editor->page());
        for (const QString &column : m_request.data.columnNames())
            if (fieldExpression(ReportDataSet::reportAlias(), column) == expression)
                return fieldWidthUnits(m_request.data, column, memo,
                                       FormatSettings::forUser(m_request.languageId), limit);
        return 0.0;
    });
    m_scene = new DesignerScene(*m_editor, m_texts, m_look, this);
    m_view = new DesignerView(*m_editor, *m_scene);
    m_panel = new PropertyPanel(*m_editor, m_texts);
    m_tree = new DataTree(m_texts);
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("pageTabs"));
    m_tabs->setExpanding(false);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    buildToolbox(left);
    leftLayout->addWidget(m_tree, 1);
    auto *centre = new QWidget;
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    centreLayout->addWidget(m_tabs);
    // Report pages draw in the page view, dialog forms in a view of their own.
    m_dialogView = new DialogView(*m_document);
    m_pageViews = new QStackedWidget;
    m_pageViews->addWidget(m_view);
    m_pageViews->addWidget(m_dialogView);
    centreLayout->addWidget(m_pageViews, 1);
    // The pages to design, and the script behind them.
    m_code = new ScriptEditor;
    m_views = new QTabWidget;
    m_views->setObjectName(QStringLiteral("designerViews"));
    m_views->setTabPosition(QTabWidget::South);
    m_views->setDocumentMode(true);
    m_views->addTab(centre, m_texts.designTab);
    m_views->addTab(m_code, m_texts.codeTab);
    auto *split = new QSplitter;
    split->addWidget(left);
    split->addWidget(m_views);
    split->addWidget(m_panel);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 760, 290});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(split);
    buildMenus();

    connect(m_document, &DesignerDocument::changed, this, &DesignerWindow::modelChanged);
    connect(m_document, &DesignerDocument::refused, this, [this](const QString &why) {
        m_request.dialogs->errorBox(this, m_texts.refusedChange.arg(why));
    });
    connect(m_editor, &DesignerEditor::selectionChanged, this, [this] {
        m_scene->showSelection();
        m_panel->refresh();
    });
    connect(&m_document->undoStack(), &QUndoStack::cleanChanged, this,
            &DesignerWindow::updateTitle);
    connect(m_view, &DesignerView::toolUsed, this,
            [this] { action(QStringLiteral("toolSelect"))->trigger(); });
    connect(m_view, &DesignerView::editTextRequested, this, &DesignerWindow::editText);
    connect(m_panel, &PropertyPanel::editTextRequested, this, &DesignerWindow::editText);
    connect(m_views, &QTabWidget::currentChanged, this, [this](int index) {
        // Leaving the code is one step of the history.
        if (index != m_views->indexOf(m_code))
            commitScript();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_syncingTabs || index < 0)
            return;
        const int pages = int(m_document->model().pages.size());
        if (index >= pages) {
            m_dialogView->setDialog(index - pages);
            m_pageViews->setCurrentWidget(m_dialogView);
            return;
        }
        m_dialogView->setDialog(-1);
        m_pageViews->setCurrentWidget(m_view);
        m_editor->setCurrentPage(index);
    });
    connect(m_editor, &DesignerEditor::pageChanged, this, [this] {
        syncTabs();
        m_scene->rebuild();
        m_panel->refresh();
    });
    modelChanged();
    QSize size(1280, 860);
    if (const QScreen *shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.95);
    resize(size);
}

DesignerWindow::~DesignerWindow()
{
    // The history says it is clean as it goes; the window is no longer there to hear it.
    disconnect(&m_document->undoStack(), nullptr, this, nullptr);
}

QAction *DesignerWindow::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

QAction *DesignerWindow::addAction(QMenu *menu, const QString &name, const QString &text,
                                   const QKeySequence &keys, void (DesignerWindow::*slot)())
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(keys);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void DesignerWindow::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    const DesignerTexts &t = m_texts;
    QMenu *file = bar->addMenu(t.menuFile);
    addAction(file, QStringLiteral("actNew"), t.newReport, QKeySequence::New,
              &DesignerWindow::newReport);
    addAction(file, QStringLiteral("actOpen"), t.open, QKeySequence::Open,
              &DesignerWindow::openTemplate);
    QAction *save = file->addAction(t.save);
    save->setObjectName(QStringLiteral("actSave"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { this->save(); });
    QAction *saveAsAction = file->addAction(t.saveAs);
    saveAsAction->setObjectName(QStringLiteral("actSaveAs"));
    connect(saveAsAction, &QAction::triggered, this, [this] { saveAs(); });
    file->addSeparator();
    addAction(file, QStringLiteral("actPreview"), t.preview, QKeySequence(Qt::CTRL | Qt::Key_P),
              &DesignerWindow::preview);
    file->addSeparator();
    QAction *close = file->addAction(t.close);
    close->setObjectName(QStringLiteral("actClose"));
    connect(close, &QAction::triggered, this, &DesignerWindow::reject);

    QMenu *edit = bar->addMenu(t.menuEdit);
    QAction *undo = m_document->undoStack().createUndoAction(this, t.undo);
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_document->undoStack().createRedoAction(this, t.redo);
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    const auto editorAction = [&](QMenu *menu, const char *name, const QString &text,
                                  const QKeySequence &keys, auto call) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_view->addAction(a);
        connect(a, &QAction::triggered, this, [this, call] { call(*m_editor); });
        return a;
    };
    editorAction(edit, "actCut", t.cut, QKeySequence::Cut,
                 [](DesignerEditor &e) { e.cutSelection(); });
    editorAction(edit, "actCopy", t.copy, QKeySequence::Copy,
                 [](DesignerEditor &e) { e.copySelection(); });
    editorAction(edit, "actPaste", t.paste, QKeySequence::Paste,
                 [](DesignerEditor &e) { e.paste(); });
    editorAction(edit, "actDelete", t.remove, QKeySequence(),
                 [](DesignerEditor &e) { e.removeSelection(); });
    editorAction(edit, "actSelectAll", t.selectAll, QKeySequence::SelectAll, [](DesignerEditor &e) {
        QStringList all;
        for (size_t b = 0; b < e.page().bands.size(); ++b)
            for (const ReportObject &o : e.page().bands[b].objects)
                all << o.name;
        for (const ReportObject &o : e.page().objects)
            all << o.name;
        e.setSelection(all);
    });
    edit->addSeparator();
    editorAction(edit, "actFront", t.bringToFront, QKeySequence(),
                 [](DesignerEditor &e) { e.bringToFront(); });
    editorAction(edit, "actBack", t.sendToBack, QKeySequence(),
                 [](DesignerEditor &e) { e.sendToBack(); });

    QMenu *align = bar->addMenu(t.menuAlign);
    using A = DesignerEditor::Align;
    using S = DesignerEditor::Size;
    editorAction(align, "actAlignLeft", t.alignLeft, {},
                 [](DesignerEditor &e) { e.align(A::Left); });
    editorAction(align, "actAlignRight", t.alignRight, {},
                 [](DesignerEditor &e) { e.align(A::Right); });
    editorAction(align, "actAlignTop", t.alignTop, {}, [](DesignerEditor &e) { e.align(A::Top); });
    editorAction(align, "actAlignBottom", t.alignBottom, {},
                 [](DesignerEditor &e) { e.align(A::Bottom); });
    editorAction(align, "actAlignHCenter", t.alignHCenter, {},
                 [](DesignerEditor &e) { e.align(A::HCenter); });
    editorAction(align, "actAlignVCenter", t.alignVCenter, {},
                 [](DesignerEditor &e) { e.align(A::VCenter); });
    align->addSeparator();
    editorAction(align, "actSameWidth", t.sameWidth, {},
                 [](DesignerEditor &e) { e.sameSize(S::Width); });
    editorAction(align, "actSameHeight", t.sameHeight, {},
                 [](DesignerEditor &e) { e.sameSize(S::Height); });
    editorAction(align, "actSameSize", t.sameSize, {},
                 [](DesignerEditor &e) { e.sameSize(S::Both); });

    QMenu *insert = bar->addMenu(t.menuInsert);
    editorAction(insert, "actNewPage", t.newPage, {}, [](DesignerEditor &e) { e.addPage(); });
    editorAction(insert, "actDeletePage", t.deletePage, {},
                 [](DesignerEditor &e) { e.removePage(); });
    insert->addSeparator();
    for (BandKind kind : insertableBands()) {
        QAction *a = insert->addAction(t.band(kind));
        a->setObjectName(QStringLiteral("band") + namePrefix(bandClassName(kind)));
        connect(a, &QAction::triggered, this, [this, kind] { m_editor->insertBand(kind); });
    }

    QMenu *view = bar->addMenu(t.menuView);
    QAction *in = view->addAction(t.zoomIn);
    in->setObjectName(QStringLiteral("actZoomIn"));
    in->setShortcut(QKeySequence::ZoomIn);
    connect(in, &QAction::triggered, this, [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    QAction *out = view->addAction(t.zoomOut);
    out->setObjectName(QStringLiteral("actZoomOut"));
    out->setShortcut(QKeySequence::ZoomOut);
    connect(out, &QAction::triggered, this, [this] { m_view->setZoom(m_view->zoom() * 0.8); });
    QAction *full = view->addAction(t.zoom100);
    full->setObjectName(QStringLiteral("actZoom100"));
    connect(full, &QAction::triggered, this, [this] { m_view->setZoom(1); });
    QAction *whole = view->addAction(t.zoomWhole);
    whole->setObjectName(QStringLiteral("actZoomWhole"));
    connect(whole, &QAction::triggered, this, [this] { m_view->zoomToPage(); });
}

void DesignerWindow::buildToolbox(QWidget *host)
{
    auto *box = new QToolBar(host);
    box->setObjectName(QStringLiteral("toolbox"));
    box->setOrientation(Qt::Vertical);
    box->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tools = new QActionGroup(this);
    m_tools->setExclusive(true);
    for (const Tool &tool : kTools) {
        QAction *a = box->addAction(m_texts.*tool.caption);
        a->setObjectName(QString::fromLatin1(tool.name));
        a->setCheckable(true);
        m_tools->addAction(a);
        const QString className = QString::fromLatin1(tool.className);
        const QString text = QString::fromLatin1(tool.text);
        connect(a, &QAction::triggered, this,
                [this, className, text] { m_view->setTool(className, text); });
    }
    m_tools->actions().front()->setChecked(true);
    auto *bands = new QToolButton(box);
    bands->setObjectName(QStringLiteral("toolBands"));
    bands->setText(m_texts.bands);
    bands->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(bands);
    for (BandKind kind : insertableBands()) {
        QAction *a = menu->addAction(m_texts.band(kind));
        connect(a, &QAction::triggered, this, [this, kind] { m_editor->insertBand(kind); });
    }
    bands->setMenu(menu);
    box->addWidget(bands);
    for (QWidget *w : box->findChildren<QToolButton *>())
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    static_cast<QVBoxLayout *>(host->layout())->addWidget(box);
}

void DesignerWindow::syncTabs()
{
    m_syncingTabs = true;
    const std::vector<ReportPage> &pages = m_document->model().pages;
    QStringList names;
    for (size_t i = 0; i < pages.size(); ++i)
        names << (pages[i].name.isEmpty() ? QStringLiteral("Page%1").arg(i + 1) : pages[i].name);
    const std::vector<DialogPage> dialogs = dialogPagesOf(m_document->model());
    for (const DialogPage &d : dialogs)
        names << d.name;
    while (m_tabs->count() > names.size())
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 0; i < names.size(); ++i) {
        if (i < m_tabs->count())
            m_tabs->setTabText(i, names[i]);
        else
            m_tabs->addTab(names[i]);
    }
    const int dialog = m_dialogView->dialog();
    if (dialog >= 0 && dialog < int(dialogs.size())) {
        m_tabs->setCurrentIndex(int(pages.size()) + dialog);
    } else {
        m_dialogView->setDialog(-1);
        m_pageViews->setCurrentWidget(m_view);
        m_tabs->setCurrentIndex(m_editor->currentPage());
    }
    m_syncingTabs = false;
}

void DesignerWindow::modelChanged()
{
    if (m_document->model().pages.empty()) {
        // A template without report pages gets one to draw on; it is not a change.
        ReportTemplate t = m_document->model();
        t.pages.push_back(report::newPage(t));
        m_document->reset(DesignerDocument::normalized(t), m_document->path());
        return;
    }
    syncTabs();
    // File-linked pictures are found beside the template, as the engine finds them.
    const QString path = m_document->path();
    m_look.setFolder(path.isEmpty() ? m_request.folder : QFileInfo(path).absolutePath());
    m_scene->rebuild();
    m_panel->refresh();
    m_tree->fill(m_request.data.columnNames(), m_document->model().variables);
    m_code->setScript(m_document->model().scriptText);
    updateTitle();
}

void DesignerWindow::commitScript()
{
    const QString text = m_code->script();
    if (text != m_document->model().scriptText)
        m_editor->setScript(text);
}

bool DesignerWindow::checkScript()
{
    commitScript();
    const QString language = m_document->model().attributes.value(QStringLiteral("ScriptLanguage"),
                                                                  QStringLiteral("PascalScript"));
    if (language.compare(u"PascalScript", Qt::CaseInsensitive) != 0)
        return true; // not ours to read
    const std::optional<ScriptError> error = m_code->check();
    if (!error)
        return true;
    m_views->setCurrentWidget(m_code);
    m_request.dialogs->errorBox(this, m_texts.scriptError.arg(error->line).arg(error->message));
    return false;
}

void DesignerWindow::updateTitle()
{
    const QString path = m_document->path();
    setWindowTitle(
        QStringLiteral("%1[*] - %2")
            .arg(path.isEmpty() ? m_texts.untitled : QFileInfo(path).fileName(), m_texts.caption));
    setWindowModified(m_document->isModified());
}

bool DesignerWindow::openFile(const QString &path)
{
    try {
        const ReportTemplate t = readTemplateFile(path);
        m_document->reset(t, path);
        return true;
    } catch (const EngineError &e) {
        m_request.dialogs->errorBox(
            this, m_texts.notATemplate.arg(QDir::toNativeSeparators(path), e.message()));
        return false;
    } catch (const std::bad_alloc &) {
        m_request.dialogs->errorBox(this, PreviewTexts::forLanguage(m_request.languageId)
                                              .notEnoughMemory.arg(QDir::toNativeSeparators(path)));
        return false;
    }
}

void DesignerWindow::newReport()
{
    if (!maybeSave())
        return;
    m_document->reset(report::newReport(m_request.reportData), QString());
}

void DesignerWindow::openTemplate()
{
    if (!maybeSave())
        return;
    const QString path = m_request.dialogs->openFileName(this, m_texts.openCaption,
                                                         m_texts.templateFilter, m_request.folder);
    if (!path.isEmpty())
        openFile(path);
}

bool DesignerWindow::save()
{
    // A script that does not read is saved all the same, its error shown.
    checkScript();
    if (m_document->path().isEmpty())
        return saveAs();
    try {
        m_document->saveAs(m_document->path(), PlatformTexts::forLanguage(m_request.languageId));
        return true;
    } catch (const EngineError &e) {
        m_request.dialogs->errorBox(this, e.message());
        return false;
    }
}

bool DesignerWindow::saveAs()
{
    commitScript();
    QString path = m_request.dialogs->saveFileName(
        this, m_texts.saveCaption, m_texts.templateFilter, m_request.folder, QStringLiteral("fr3"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".fr3");
    try {
        m_document->saveAs(path, PlatformTexts::forLanguage(m_request.languageId));
        return true;
    } catch (const EngineError &e) {
        m_request.dialogs->errorBox(this, e.message());
        return false;
    }
}

void DesignerWindow::preview()
{
    if (!checkScript())
        return;
    // The template as it stands, laid out on the bound data; the designer keeps its own.
    const ReportTemplate model = m_document->model();
    const ReportDataSet data = m_request.data;
    const FormatSettings settings = FormatSettings::forUser(m_request.languageId);
    ReportLayout layout(model, data, settings);
    layout.setTexts(LayoutTexts::forLanguage(m_request.languageId));
    const QString path = m_document->path();
    layout.setFolder(path.isEmpty() ? m_request.folder : QFileInfo(path).absolutePath());
    PreparedReport prepared;
    ReportPreview preview(prepared, *m_request.dialogs,
                          PreviewTexts::forLanguage(m_request.languageId), this);
    preview.setPreparation([&](LayoutObserver &observer) {
        layout.run(prepared, &observer);
        for (const TemplateWarning &w : model.warnings)
            prepared.addNote(w.message);
        // Pages without the rows they are made for are no puzzle when they say so, first,
        // before the fields each memo could not find.
        if (data.columnCount() == 0)
            prepared.notes.prepend(m_texts.noData);
    });
    preview.exec();
}

void DesignerWindow::editText()
{
    const std::vector<ObjectRef> refs = m_editor->selectedObjects();
    if (refs.size() != 1)
        return;
    const ReportObject *o = objectAt(m_editor->page(), refs.front());
    if (!o || (o->kind != ObjectKind::Memo && o->kind != ObjectKind::SysMemo))
        return;
    const QString name = o->name;
    MemoEditor dialog(m_texts, m_request.data.columnNames(), m_document->model().variables, this);
    dialog.setText(o->text);
    if (dialog.exec() == QDialog::Accepted)
        m_editor->setAttribute(QStringLiteral("Text"), dialog.text(), {name});
}

bool DesignerWindow::maybeSave()
{
    commitScript();
    if (!m_document->isModified())
        return true;
    const QString name =
        m_document->path().isEmpty() ? m_texts.untitled : QFileInfo(m_document->path()).fileName();
    switch (m_request.dialogs->messageBox(this, m_texts.caption, m_texts.askSave.arg(name),
                                          DialogService::Icon::Question,
                                          DialogService::Buttons::YesNoCancel)) {
    case DialogService::Answer::Yes:
        return save();
    case DialogService::Answer::No:
        return true;
    default:
        return false;
    }
}

void DesignerWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Once laid out, the page opens as wide as the view.
    QTimer::singleShot(0, this, [this] { m_view->zoomToWidth(); });
}

void DesignerWindow::reject()
{
    if (maybeSave())
        QDialog::reject();
}

} // namespace report
