#include "TfrmMainVantrel.h"

#include "DatabaseLocation.h"
#include "GridLayouts.h"
#include "InterfaceLanguage.h"
#include "ServerDatabase.h"
#include "TfrmOptionsVantrel.h"
#include "TfrmVantrelAbout.h"
#include "TfrmVantrelImageViewer.h"
#include "WindowMemory.h"
#include "actions/ActionDispatcher.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbStringGridEx.h"
#include "forms/ArchivePictures.h"
#include "forms/GridStatusLine.h"
#include "forms/LoadForms.h"
#include "forms/TabOrder.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/WindowPlacement.h"
#include "project/DatabaseCreation.h"
#include "project/Project.h"
#include "report/designer/OpenDesigner.h"
#include "search/Dictionaries.h"
#include "search/IncrementalSearch.h"
#include "search/SearchExecutor.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QThread>
#include <QWindow>

TfrmMainVantrel::TfrmMainVantrel(Project &project)
    : m_project(project), m_actions(std::make_unique<ActionDispatcher>(project, *this)),
      m_searches(std::make_unique<SearchExecutor>())
{
    setProject(&project);
    setObjectName(QStringLiteral("frmMainVantrel"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client);
    buildMenu();
    auto *recordCount = new QLabel(statusBar());
    recordCount->setObjectName(QStringLiteral("recordCount"));
    statusBar()->addWidget(recordCount, 1);
    m_status = new GridStatusLine(*this, recordCount);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setClientSize(719, 426);
    project.addForm(this);
}

TfrmMainVantrel::~TfrmMainVantrel()
{
    m_project.removeForm(this);
}

QWidget *TfrmMainVantrel::clientArea()
{
    return centralWidget();
}

void TfrmMainVantrel::setClientSize(int width, int height)
{
    // The menu bar sits above the client area, as it does on a Windows form.
    // The status bar below it is not part of the client area either.
    const int menuHeight = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    if (isSizeable()) {
        setMinimumSize(SizeableMinimum(QSize(width, height + menuHeight), *this));
        resize(width, height + menuHeight);
    } else {
        setFixedSize(width, height + menuHeight);
    }
    // The controls are placed before the window is first laid out, and anchored ones
    // measure their distances from the client area, so it takes its size now.
    centralWidget()->resize(width, height);
}

void TfrmMainVantrel::buildMenu()
{
    // "&" marks the letter that Alt opens or picks an item with, as in any desktop program.
    mniFile = menuBar()->addMenu(QStringLiteral("&File"));
    mniFile->setObjectName(QStringLiteral("mniFile"));
    mniClose = mniFile->addAction(QStringLiteral("&Close"));
    mniClose->setObjectName(QStringLiteral("mniClose"));
    connect(mniClose, &QAction::triggered, this, &QWidget::close);

    mniOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mniOptions->setObjectName(QStringLiteral("mniOptions"));
    mniDBLocation = mniOptions->addAction(QStringLiteral("&Database location"));
    mniDBLocation->setObjectName(QStringLiteral("mniDBLocation"));
    connect(mniDBLocation, &QAction::triggered, this, [this] {
        if (m_options)
            m_options->exec();
    });
    mniReport = mniOptions->addAction(QStringLiteral("&Report designer"));
    mniReport->setObjectName(QStringLiteral("mniReport"));
    connect(mniReport, &QAction::triggered, this, &TfrmMainVantrel::mniReportClick);

    mniAbout = menuBar()->addAction(QStringLiteral("&About"));
    mniAbout->setObjectName(QStringLiteral("mniAbout"));
    connect(mniAbout, &QAction::triggered, this, [this] {
        if (m_about)
            m_about->exec();
    });

    // F10 opens the first menu with its first item chosen, from wherever the keyboard is in
    // the window, so that Enter runs the item and the arrows go on from there.
    auto *menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("menuKey"));
    menuKey->setShortcut(Qt::Key_F10);
    menuKey->setShortcutContext(Qt::WindowShortcut);
    addAction(menuKey);
    const auto firstUsable = [](const QList<QAction *> &items) -> QAction * {
        for (QAction *item : items)
            if (item->isVisible() && item->isEnabled() && !item->isSeparator())
                return item;
        return nullptr;
    };
    connect(menuKey, &QAction::triggered, this, [this, firstUsable] {
        QAction *first = firstUsable(menuBar()->actions());
        if (!first)
            return;
        menuBar()->setActiveAction(first);
        if (QMenu *menu = first->menu())
            menu->setActiveAction(firstUsable(menu->actions()));
    });
}

void TfrmMainVantrel::mniReportClick()
{
    // The designer on the report as it stands: the template last loaded, or an empty one.
    runStep([&] {
        report::DesignerRequest request;
        if (QFileInfo(m_project.ReportFileName).isFile())
            request.templatePath = m_project.ReportFileName;
        request.folder = m_project.filePath(QStringLiteral("Report"));
        request.languageId = m_project.languageId;
        request.dialogs = &m_project.dialogs();
        request.parent = this;
        m_project.ReportFileName = report::openDesigner(std::move(request)).templatePath;
    });
}

void TfrmMainVantrel::setFixedWindows(TfrmVantrelImageViewer *viewer, TfrmOptionsVantrel *options,
                                      TfrmVantrelAbout *about)
{
    m_viewer = viewer;
    m_options = options;
    m_about = about;
    m_project.reservedFormNames.clear();
    for (QWidget *w : {static_cast<QWidget *>(viewer), static_cast<QWidget *>(options),
                       static_cast<QWidget *>(about)})
        if (w)
            m_project.reservedFormNames.append(w->objectName());
}

void TfrmMainVantrel::setVisible(bool visible)
{
    const bool firstShow = visible && !m_started;
    bool prepared = false;
    if (firstShow) {
        m_started = true;
        prepared = prepareStart();
        // Where the user left it, or centred for the size forms.xml gave the window (not for
        // its design size).
        if (!m_memory || !m_memory->restore(*this))
            CentreOnScreen(*this);
    }
    QMainWindow::setVisible(visible);
    // A start-up that ended at the location dialog showed it before this window appeared;
    // it goes back in front of it, with the focus, as the user's next step.
    if (firstShow && m_options && m_options->isVisible()) {
        m_options->raise();
        m_options->activateWindow();
    }
    // The grids fill once the window is up, so that the user sees the project's window at
    // once and a long fill shows its first rows and its progress in it.
    if (prepared) {
        drawBeforeFills();
        fillAtStart();
    }
}

void TfrmMainVantrel::drawBeforeFills()
{
    // The window system maps the window a moment after show(); it is drawn as soon as it
    // is, since a statement that sorts a large table gives its first row only after a while.
    // A window never exposed (started minimised, say) is not waited for long.
    QWindow *window = windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (window && !window->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    if (window && window->isExposed())
        repaint();
}

void TfrmMainVantrel::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
    emit closed();
}

void TfrmMainVantrel::keyPressEvent(QKeyEvent *event)
{
    if (!handleFormKey(event))
        QMainWindow::keyPressEvent(event);
}

template <typename Step> bool TfrmMainVantrel::runStep(Step step)
{
    try {
        step();
        return true;
    } catch (const EngineError &e) {
        m_project.dialogs().errorBox(this, e.message());
    } catch (const std::bad_alloc &) {
        m_project.dialogs().errorBox(this, m_project.LangStrings.Not_enough_memory);
    } catch (const std::exception &e) {
        m_project.dialogs().errorBox(this, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool TfrmMainVantrel::FormShow()
{
    return prepareStart() && fillAtStart();
}

bool TfrmMainVantrel::prepareStart()
{
    m_started = true;
    Project &p = m_project;

    // The language first, so every later message has its text.
    SelectInterfaceLanguage(p, *this, m_options);

    QString databasePath = p.filePath(QStringLiteral("sqlite.db"));
    const QString settings = p.filePath(QStringLiteral("settings.ini"));
    const QString configured = ReadDatabaseLocation(settings, mniReport);
    // A server, when one is configured, stands in for every file.
    const QString server = ReadServerLocation(settings);
    if (!server.isEmpty()) {
        std::unique_ptr<SqlConnection> connection = OpenServerDatabase(p, this, server);
        if (!connection) {
            if (m_options)
                m_options->show();
            return false;
        }
        p.setConnection(std::move(connection));
    } else if (!configured.isEmpty()) {
        const QString located = ConfiguredDatabasePath(p.folder(), configured);
        if (!QFileInfo(located).isFile()) {
            // A configured file is never created: the user is sent to the location dialog.
            // A folder at that path is no database either, so it is reported the same way
            // instead of with SQLite's failure to open it.
            p.dialogs().messageBox(this, p.LangStrings.Error,
                                   p.LangStrings.platform.databaseNotFound + u'\n' + located,
                                   DialogService::Icon::Information, DialogService::Buttons::Ok);
            if (m_options)
                m_options->show();
            return false;
        }
        databasePath = located;
    }

    if (server.isEmpty()) {
        p.connection().setTexts(p.LangStrings.platform);
        if (!runStep([&] { p.connection().open(databasePath); }))
            return false;
    }

    // Tables are created only in a file that holds none: a new one, or what a creation that
    // failed part way left (it ran in one transaction, so nothing of it stayed).
    try {
        if (DatabaseHasNoTables(p.connection()))
            CreateDatabaseTables(p.connection(), p.filePath(QStringLiteral("tables.ini")));
    } catch (const EngineError &e) {
        p.dialogs().messageBox(this, QString(),
                               p.LangStrings.Exception_raised_with_message + e.message(),
                               DialogService::Icon::None, DialogService::Buttons::Ok);
    }

    const bool built = runStep([&] {
        p.schema().LoadUpperCaseExclusions(p.filePath(QStringLiteral("settings.ini")));
        p.schema().LoadSchemaLists(p.filePath(QStringLiteral("tables.ini")));
        LoadForms(*this, p.filePath(QStringLiteral("forms.xml")), p, *this);
        m_status->attachGrids();
        m_searches->attachTo(p);
        search::FillDictionaries(p, QString());
    });
    if (!built)
        return false;
    // The pictures and the saved column widths go in before the window appears; neither
    // depends on the grids' rows, and a broken archive keeps no grid from filling.
    const bool pictures = runStep([&] {
        const QString archive = p.filePath(QStringLiteral("graphics.dll"));
        if (QFileInfo::exists(archive))
            LoadPictureArchive(p, archive);
    });
    return runStep([&] { RestoreGridLayouts(p); }) && pictures;
}

bool TfrmMainVantrel::fillAtStart()
{
    return runStep([&] {
        executeAutomaticGrids();
        // Again after the fills, which give the grids their statements' columns: the saved
        // layouts have the last word, as they always had.
        RestoreGridLayouts(m_project);
    });
}

void TfrmMainVantrel::FormClose()
{
    // Nothing may keep the program from closing, so a failure here is not shown.
    try {
        SaveGridLayouts(m_project);
    } catch (...) {
    }
    if (m_memory)
        m_memory->save(*this);
}

void TfrmMainVantrel::OnAllFormShow(FormBase *form)
{
    // A new record is typed in at once: the focus goes to its first field.
    if (form->shownForNewRecord) {
        if (QWidget *field = FirstFieldInTabOrder(*form)) {
            field->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // The focus goes to the first windowed control in tab order; one that cannot take it
    // now (hidden or disabled) passes it on to the next.
    QWidget *w = form->widget();
    for (const QPointer<QWidget> &control : form->tabOrderList) {
        if (control && control->isVisibleTo(w) && control->isEnabled()) {
            // Shown as if reached with Tab, so the style draws its focus frame: a page
            // control holding the focus is otherwise not seen to hold it.
            w->setAttribute(Qt::WA_KeyboardFocusChange);
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TfrmMainVantrel::OnCloseQuery(FormBase *form)
{
    // A question that cannot be asked must not hold the form open for ever.
    bool mayClose = true;
    runStep([&] { mayClose = m_actions->CloseQuery(*form); });
    return mayClose;
}

// The controls' events; each runs inside the error boundary, as every entry point from Qt.
void TfrmMainVantrel::OnButtonClick(QObject *sender)
{
    runStep([&] { m_actions->OnButtonClick(qobject_cast<TdbButton *>(sender)); });
}

void TfrmMainVantrel::OnEditChange(QObject *sender)
{
    runStep([&] { search::OnEditChange(sender); });
}

void TfrmMainVantrel::OnCheckBoxClick(QObject *sender)
{
    runStep([&] { search::OnCheckBoxClick(sender); });
}

void TfrmMainVantrel::OnDateTimePickerChange(QObject *sender)
{
    runStep([&] { search::OnDateTimePickerChange(sender); });
}

void TfrmMainVantrel::OnMonthCalendarOnClick(QObject *sender)
{
    runStep([&] { search::OnMonthCalendarOnClick(sender); });
}

void TfrmMainVantrel::OnStringGridOnClick(QObject *sender)
{
    runStep([&] { search::OnStringGridOnClick(sender); });
}

void TfrmMainVantrel::OnComboChange(QObject *sender)
{
    runStep([&] { search::OnComboChange(qobject_cast<TdbComboBox *>(sender)); });
}

void TfrmMainVantrel::executeAutomaticGrids()
{
    // Only the main window's own grids; a secondary form's run when an action prepares it.
    for (QObject *component : components())
        if (auto *grid = qobject_cast<TdbStringGridEx *>(component); grid && grid->dbAutoExecute)
            grid->dbExecute();
}
