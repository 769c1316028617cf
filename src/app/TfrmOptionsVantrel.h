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

// Where the database lives: a file in the project folder, a file the user names (a mounted
// network share too), or a PostgreSQL server (host, port, database, user; kept as a
// connection URI without a password). The choice takes effect at the next start.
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
    QRadioButton *rbServer;
    QLineEdit *edHost;
    QLineEdit *edPort;
    QLineEdit *edDatabase;
    QLineEdit *edUser;
    QPushButton *bOK;
    QPushButton *bCancel;

    void FormShow();
    void rbAppFolderClick();
    void rbDBFilenameClick();
    void rbServerClick();
    void bOpenFileClick();
    // Stores the choice and closes the dialog; a file in a folder that is not there, or a
    // settings.ini that cannot be written, is reported and keeps the dialog open.
    void bOKClick();
    void bCancelClick();
    // Writes the choice into settings.ini. Throws EngineError when it cannot be written.
    void SaveDatabaseLocation();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The folder of the file the dialog names, when that folder is not there; empty when it
    // is, or when the dialog names no file.
    QString missingDatabaseFolder() const;
    // Enables the fields of the chosen kind of database.
    void enableFields();

    Project &m_project;
    TfrmMainVantrel *m_main;
};
