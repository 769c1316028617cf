#pragma once

#include "DesignLook.h"
#include "DesignerTexts.h"
#include "OpenDesigner.h"

#include <QDialog>

class QAction;
class QActionGroup;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTabWidget;

namespace report {

class DataTree;
class DesignerDocument;
class DesignerEditor;
class DesignerScene;
class DesignerView;
class DialogView;
class PropertyPanel;
class ScriptEditor;

// The designer's window: the page to scale in the middle (one tab a report page), the
// toolbox and the data tree on the left, the properties on the right, menus above. Run
// modally; closing it with changes asks whether to save them.
class DesignerWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DesignerWindow(const DesignerRequest &request);
    ~DesignerWindow() override;

    DesignerDocument &document() { return *m_document; }
    DesignerEditor &editor() { return *m_editor; }
    DesignerScene &scene() { return *m_scene; }
    DesignerView &view() { return *m_view; }
    DialogView &dialogView() { return *m_dialogView; }
    PropertyPanel &properties() { return *m_panel; }
    DataTree &dataTree() { return *m_tree; }
    QTabBar &pageTabs() { return *m_tabs; }
    // The Design and Code tabs, and the Code tab's editor of the script.
    QTabWidget &views() { return *m_views; }
    ScriptEditor &code() { return *m_code; }
    const DesignerTexts &texts() const { return m_texts; }
    // The data the report is designed against.
    const ReportDataSet &data() const { return m_request.data; }
    // The toolbox's and the menus' actions by their object names ("toolMemo",
    // "bandMasterData", "actSave" ...).
    QAction *action(const QString &name) const;

    // Opens a template without asking for it; an unreadable file is reported and the
    // designer keeps what it had. True when it was opened.
    bool openFile(const QString &path);
    // The menu's commands (Open asks for the template). Saving reports a failure and keeps
    // the template modified; they answer whether the template is saved now.
    void newReport();
    void openTemplate();
    bool save();
    bool saveAs();
    void preview();
    void editText();
    // Whether the window may close: asks to save changes (Yes / No / Cancel).
    bool maybeSave();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void buildToolbox(QWidget *host);
    QAction *addAction(QMenu *menu, const QString &name, const QString &text,
                       const QKeySequence &keys, void (DesignerWindow::*slot)());
    void modelChanged();
    void updateTitle();
    void syncTabs();
    // The Code tab's text into the template (one undo step when it changed), and whether
    // the script reads; when it does not, the error is shown with its line.
    void commitScript();
    bool checkScript();

    DesignerRequest m_request;
    DesignerTexts m_texts;
    DesignLook m_look;
    DesignerDocument *m_document;
    DesignerEditor *m_editor;
    DesignerScene *m_scene;
    DesignerView *m_view;
    DialogView *m_dialogView;
    QStackedWidget *m_pageViews;
    PropertyPanel *m_panel;
    DataTree *m_tree;
    QTabBar *m_tabs;
    QTabWidget *m_views;
    ScriptEditor *m_code;
    QActionGroup *m_tools;
    bool m_syncingTabs = false;
    bool m_shown = false;
};

} // namespace report
