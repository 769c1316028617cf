#pragma once

#include "forms/FormEvents.h"
#include "platform/FormBase.h"

#include <QMainWindow>

#include <memory>

class ActionDispatcher;
class GridStatusLine;
class SearchExecutor;
class Project;
class QAction;
class QMenu;
class TfrmOptionsVantrel;
class TfrmVantrelAbout;
class TfrmVantrelImageViewer;
class WindowMemory;

// The main window: the hub every control of every form sends its events to. Its start-up
// sequence turns the project folder into the running application the first time it shows.
class TfrmMainVantrel : public QMainWindow, public FormBase, public FormEvents
{
    Q_OBJECT
public:
    explicit TfrmMainVantrel(Project &project);
    ~TfrmMainVantrel() override;

    QWidget *widget() override { return this; }
    QWidget *clientArea() override;
    void setClientSize(int width, int height) override;

    void setFixedWindows(TfrmVantrelImageViewer *viewer, TfrmOptionsVantrel *options,
                         TfrmVantrelAbout *about);
    TfrmOptionsVantrel *optionsWindow() const { return m_options; }
    ActionDispatcher &actions() { return *m_actions; }
    TfrmVantrelImageViewer *imageViewer() const { return m_viewer; }
    TfrmVantrelAbout *aboutWindow() const { return m_about; }
    // The status bar's record count of the grid with the focus.
    GridStatusLine *statusLine() const { return m_status; }
    // Where the window opens and what it remembers at close; without one (the tests, the
    // tools) it always opens centred.
    void setWindowMemory(WindowMemory *memory) { m_memory = memory; }

    // The start-up sequence; runs once, when the window is first shown. Returns whether it
    // ran to its end (false after an early end). Showing the window runs it in two halves,
    // the window appearing between them: prepareStart() up to the built forms, their
    // pictures and saved layouts, and fillAtStart(), the main window's automatic fills.
    bool FormShow();
    bool prepareStart();
    bool fillAtStart();
    // Saves the grid layouts; the close is never refused.
    void FormClose();

    // Handlers of the controls built from forms.xml.
    void OnAllFormShow(FormBase *form) override;
    void OnButtonClick(QObject *sender) override;
    void OnEditChange(QObject *sender) override;
    void OnCheckBoxClick(QObject *sender) override;
    void OnDateTimePickerChange(QObject *sender) override;
    void OnMonthCalendarOnClick(QObject *sender) override;
    void OnStringGridOnClick(QObject *sender) override;
    void OnComboChange(QObject *sender) override;
    bool OnCloseQuery(FormBase *form) override;

    // The menu.
    QMenu *mniFile = nullptr;
    QAction *mniClose = nullptr;
    QMenu *mniOptions = nullptr;
    QAction *mniDBLocation = nullptr;
    QAction *mniReport = nullptr;
    QAction *mniAbout = nullptr;
    // Options / Report designer.
    void mniReportClick();

    // The start-up runs as the window is first shown: before it appears up to the automatic
    // fills, so the window the user first sees is already the project's, and the fills
    // once it is up.
    void setVisible(bool visible) override;

signals:
    // The window has closed, its layouts saved: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMenu();
    // Runs a step of the start-up or a handler, and shows an error in the error box.
    template <typename Step> bool runStep(Step step);

    void executeAutomaticGrids();
    void drawBeforeFills();

    Project &m_project;
    TfrmVantrelImageViewer *m_viewer = nullptr;
    TfrmOptionsVantrel *m_options = nullptr;
    TfrmVantrelAbout *m_about = nullptr;
    bool m_started = false;
    WindowMemory *m_memory = nullptr;
    GridStatusLine *m_status = nullptr;
    std::unique_ptr<ActionDispatcher> m_actions;
    // Runs the searches and SQL fills of every grid of the project.
    std::unique_ptr<SearchExecutor> m_searches;
};
