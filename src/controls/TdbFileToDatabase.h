#pragma once

#include "DbEnums.h"

#include <QByteArray>
#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QString>

#include <optional>

class Project;
class QAction;
class QMenu;
class SqlDialect;

// A file column as a read-only edit with two buttons: the left one chooses a file or a
// folder, the right one opens the menu of the stored or linked item (open, save or show in
// its folder, delete or clear). Depending on dbType the file's bytes are stored in the
// column (its path in the companion "_filename" column) or only its path, or a folder's,
// is kept in the companion column.
//
// The control reads the database only to fetch a stored file when the user opens or saves
// it; loading, saving and clearing the row are the record actions' work.
class TdbFileToDatabase : public QLineEdit
{
    Q_OBJECT
public:
    explicit TdbFileToDatabase(QWidget *parent = nullptr);

    // The chosen or loaded path (file or folder); empty for no value.
    QString dbFileName;
    QString dbTable;
    // The file column; the path lives in the column of this name followed by "_filename".
    QString dbField;
    // Id of the record whose stored file the control shows; -1 for none.
    qint64 dbID = -1;
    // The user chose, deleted or cleared the value since it was loaded or cleared.
    bool dbFileIsChanged = false;
    TTypeFileDatabase dbType = tflStore;

    // Empties the text, the path and the id, resets the change flag and disables the
    // right button (there is nothing to open until a record is loaded).
    void ClearEx();
    // Shows the path a loaded row holds for record id: a folder as the whole path, a file
    // by its name part; the right button is enabled, the change flag left as it is.
    void LoadFileName(const QString &path, qint64 id);

    QAction *leftButton() const { return FLeftButton; }
    QAction *rightButton() const { return FRightButton; }
    // The seven button images by index: 0 to 3 the right button's normal, hot, pressed and
    // disabled pictures, 4 to 6 the left button's normal, hot and pressed ones.
    void setButtonImages(const QList<QIcon> &images);

    QMenu *popupMenu() const { return FPopupMenu; }
    QAction *mniRunFile() const { return FRunFile; }
    QAction *mniSaveFile() const { return FSaveFile; }
    QAction *mniDeleteFile() const { return FDeleteFile; }
    // Sets the menu's captions for the storage mode; run each time the menu opens.
    void PopupMenuPopup();

    // Chooses a file (store and link-file modes) or a folder (link-folder mode). The folder
    // dialog starts where the last folder was chosen, by any file field of the project.
    void LeftButtonClick();
    // Opens the menu at the mouse.
    void RightButtonClick();
    // Opens the stored file (from a copy in the temporary folder) or the linked file or
    // folder with the desktop's program.
    void mniRunFileClick();
    // Saves the stored file where the user says, or shows a linked file's folder.
    void mniSaveFileClick();
    // Empties the control after the user confirms; the next save writes NULL.
    void mniDeleteFileClick();

    // The query that fetches a stored file and its name, with the names quoted as the
    // save writes them (a table may be called Order, or have a blank in its name).
    static QString ReadStoredFileQuery(const QString &table, const QString &field, qint64 id,
                                       const SqlDialect &dialect);
    // The name under which a stored file is copied out: only the name part of the stored
    // path (FileNamePart), so that a copy never lands outside the folder it is written
    // to. A name that is empty, "." or ".." after that becomes DefaultFileName.
    static QString SafeFileName(const QString &storedName);
    static const QString DefaultFileName;

private:
    struct StoredFile
    {
        QByteArray bytes;
        // The path the file was stored from, which names its copy.
        QString name;
    };
    void CreatePopupMenu();
    // The stored file of record dbID and its stored name. Nothing when dbID is -1 or the
    // record is missing or not unique; empty bytes when the file column holds no file.
    // dbFileName is left alone: a file the user chose and has not saved yet stays
    // the one the next save writes.
    std::optional<StoredFile> ReadStoredFile(Project &project);
    void showNoFileToSave(Project &project);

    QAction *FLeftButton;
    QAction *FRightButton;
    QMenu *FPopupMenu = nullptr;
    QAction *FRunFile = nullptr;
    QAction *FSaveFile = nullptr;
    QAction *FDeleteFile = nullptr;
};
