#pragma once

#include <QDialog>

class Project;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TfrmMainVantrel;

// Where the database file lives: the project folder, or a file the user names (a mounted
// network share too). The choice takes effect at the next start.
class TfrmOptionsVantrel : public QDialog
{
    Q_OBJECT
public:
    TfrmOptionsVantrel(Project &project, TfrmMainVantrel *main);

    QGroupBox *gbDatabase;
    QRadioButton *rbAppFolder;
    QRadioButton *rbDBFilename;
    QLineEdit *edFileName;
    QToolButton *bOpenFile;
    QLabel *lbPath;
    QPushButton *bOK;
    QPushButton *bCancel;

    void FormShow();
    void rbAppFolderClick();
    void rbDBFilenameClick();
    void bOpenFileClick();
    // Stores the choice and closes the dialog; a settings.ini that cannot be written shows
    // the error and keeps the dialog open.
    void bOKClick();
    void bCancelClick();
    // Writes the choice into settings.ini. Throws EngineError when it cannot be written.
    void SaveDatabaseLocation();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Project &m_project;
    TfrmMainVantrel *m_main;
};
