#pragma once

#include "DbEnums.h"

#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QString>

class QAction;
class QMenu;

// A file column as a read-only edit with two buttons: the left one chooses a file or a
// folder, the right one opens the menu of the stored or linked item (open, save or show in
// its folder, delete or clear). Depending on dbType the file's bytes are stored in the
// column (its path in the companion "_filename" column) or only its path, or a folder's,
// is kept in the companion column.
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
    int dbID = -1;
    // The user chose, deleted or cleared the value since it was loaded or cleared.
    bool dbFileIsChanged = false;
    TTypeFileDatabase dbType = tflStore;

    // Empties the text, the path and the id, resets the change flag and disables the
    // right button (there is nothing to open until a record is loaded).
    void ClearEx();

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

private:
    void CreatePopupMenu();

    QAction *FLeftButton;
    QAction *FRightButton;
    QMenu *FPopupMenu = nullptr;
    QAction *FRunFile = nullptr;
    QAction *FSaveFile = nullptr;
    QAction *FDeleteFile = nullptr;
};
