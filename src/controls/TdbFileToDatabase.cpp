#include "TdbFileToDatabase.h"

#include "DesktopOpen.h"
#include "DialogFolder.h"
#include "FileNames.h"
#include "InterfaceTexts.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SafeFileWrite.h"
#include "platform/SqlConnection.h"
#include "platform/SqlDialect.h"
#include "project/Project.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <exception>

const QString TdbFileToDatabase::DefaultFileName = QStringLiteral("file");

namespace {

Project *projectOf(const QObject *control)
{
    FormBase *form = FormBase::ownerOf(control);
    return form ? form->project() : nullptr;
}

QWidget *formWindow(QWidget *control)
{
    FormBase *form = FormBase::ownerOf(control);
    return form ? form->widget() : control->window();
}

// A button or menu click is an entry point from Qt: whatever goes wrong ends in the error
// box.
template <typename Action> void guarded(QWidget *control, Action action)
{
    Project *project = projectOf(control);
    if (!project)
        return;
    try {
        action(*project);
    } catch (const EngineError &e) {
        project->dialogs().errorBox(formWindow(control), e.message());
    } catch (const std::exception &e) {
        project->dialogs().errorBox(formWindow(control), QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

TdbFileToDatabase::TdbFileToDatabase(QWidget *parent)
    : QLineEdit(parent), FLeftButton(addAction(QIcon(), QLineEdit::LeadingPosition)),
      FRightButton(addAction(QIcon(), QLineEdit::TrailingPosition))
{
    // The path comes from the dialogs and from the record, never from typing.
    setReadOnly(true);
    FLeftButton->setObjectName(QStringLiteral("LeftButton"));
    FRightButton->setObjectName(QStringLiteral("RightButton"));
    CreatePopupMenu();
    connect(FRightButton, &QAction::triggered, this, &TdbFileToDatabase::RightButtonClick);
    connect(FLeftButton, &QAction::triggered, this, &TdbFileToDatabase::LeftButtonClick);
}

void TdbFileToDatabase::ClearEx()
{
    setText(QString());
    dbFileName.clear();
    dbID = -1;
    dbFileIsChanged = false;
    FRightButton->setEnabled(false);
}

void TdbFileToDatabase::LoadFileName(const QString &path, qint64 id)
{
    dbFileName = path;
    setText(dbType == tflLinkFolder ? path : FileNamePart(path));
    dbID = id;
    FRightButton->setEnabled(true);
}

void TdbFileToDatabase::setButtonImages(const QList<QIcon> &images)
{
    const auto image = [&images](int index) {
        return index < images.size() ? images.at(index).pixmap(16, 16) : QPixmap();
    };
    const auto compose = [&image](int normal, int hot, int pressed, int disabled) {
        QIcon icon;
        icon.addPixmap(image(normal), QIcon::Normal);
        icon.addPixmap(image(hot), QIcon::Active);
        icon.addPixmap(image(pressed), QIcon::Selected);
        if (disabled >= 0)
            icon.addPixmap(image(disabled), QIcon::Disabled);
        return icon;
    };
    FRightButton->setIcon(compose(0, 1, 2, 3));
    FLeftButton->setIcon(compose(4, 5, 6, -1));
}

void TdbFileToDatabase::CreatePopupMenu()
{
    FPopupMenu = new QMenu(this);
    FRunFile = FPopupMenu->addAction(QString());
    FRunFile->setObjectName(QStringLiteral("mniRunFile"));
    FSaveFile = FPopupMenu->addAction(QString());
    FSaveFile->setObjectName(QStringLiteral("mniSaveFile"));
    FPopupMenu->addSeparator();
    FDeleteFile = FPopupMenu->addAction(QString());
    FDeleteFile->setObjectName(QStringLiteral("mniDeleteFile"));
    // The captions of the store mode until the menu first opens.
    PopupMenuPopup();
    connect(FPopupMenu, &QMenu::aboutToShow, this, &TdbFileToDatabase::PopupMenuPopup);
    connect(FRunFile, &QAction::triggered, this, &TdbFileToDatabase::mniRunFileClick);
    connect(FSaveFile, &QAction::triggered, this, &TdbFileToDatabase::mniSaveFileClick);
    connect(FDeleteFile, &QAction::triggered, this, &TdbFileToDatabase::mniDeleteFileClick);
}

void TdbFileToDatabase::PopupMenuPopup()
{
    // The captions of the mode, in the interface language.
    const TLang &lang = InterfaceTexts(this);
    switch (dbType) {
    case tflStore:
        FRunFile->setText(lang.Open_file);
        FSaveFile->setText(lang.Save_file);
        FSaveFile->setVisible(true);
        FDeleteFile->setText(lang.Delete_file);
        break;
    case tflLinkFile:
        FRunFile->setText(lang.Open_file);
        FSaveFile->setText(lang.Open_folder_with_file);
        FSaveFile->setVisible(true);
        FDeleteFile->setText(lang.Clear);
        break;
    case tflLinkFolder:
        FRunFile->setText(lang.Open);
        FSaveFile->setVisible(false);
        FDeleteFile->setText(lang.Clear);
        break;
    }
}

void TdbFileToDatabase::LeftButtonClick()
{
    guarded(this, [this](Project &project) {
        if (dbType == tflLinkFolder) {
            const QString folder = project.dialogs().existingDirectory(
                nullptr, project.LangStrings.Select_Folder, project.LastSelectedFolder);
            if (folder.isEmpty())
                return;
            project.LastSelectedFolder = folder;
            if (!QFileInfo(folder).isDir())
                return;
            dbFileName = folder;
            setText(folder);
            dbFileIsChanged = true;
            return;
        }
        const QString chosen = project.dialogs().openFileName(
            formWindow(this), QString(), QString(), DialogStartFolder(project));
        const QFileInfo file(chosen);
        if (chosen.isEmpty() || !file.isFile())
            return;
        RememberDialogFolder(project, file.absoluteFilePath());
        dbFileName = file.absoluteFilePath();
        setText(file.fileName());
        dbFileIsChanged = true;
        // Choosing does not enable the menu: there is nothing stored to open yet.
    });
}

void TdbFileToDatabase::RightButtonClick()
{
    FPopupMenu->popup(QCursor::pos());
}

void TdbFileToDatabase::mniRunFileClick()
{
    guarded(this, [this](Project &project) {
        if (dbType != tflStore) {
            if (!dbFileName.isEmpty())
                DesktopOpen(project, formWindow(this)).open(dbFileName);
            return;
        }
        const std::optional<StoredFile> stored = ReadStoredFile(project);
        if (!stored) {
            showNoFileToSave(project);
            return;
        }
        // The copy stays behind: the program that opens it may still be reading it.
        const QString copy = QDir(QDir::tempPath()).filePath(SafeFileName(stored->name));
        WriteFileSafely(copy, stored->bytes, project.LangStrings.platform);
        DesktopOpen(project, formWindow(this)).open(copy);
    });
}

void TdbFileToDatabase::mniSaveFileClick()
{
    guarded(this, [this](Project &project) {
        switch (dbType) {
        case tflStore: {
            const std::optional<StoredFile> stored = ReadStoredFile(project);
            if (!stored) {
                showNoFileToSave(project);
                return;
            }
            const QString target = project.dialogs().saveFileName(
                formWindow(this), QString(), QString(),
                DialogStartPath(project, SafeFileName(stored->name)), QString());
            if (target.isEmpty())
                return;
            // A full disk keeps whatever file the user saved over.
            WriteFileSafely(target, stored->bytes, project.LangStrings.platform);
            RememberDialogFolder(project, target);
            break;
        }
        case tflLinkFile:
            // The folder that holds the file; file managers differ in whether and how they
            // can be asked to select the file in it.
            if (!dbFileName.isEmpty())
                DesktopOpen(project, formWindow(this)).open(QFileInfo(dbFileName).absolutePath());
            break;
        case tflLinkFolder:
            break;
        }
    });
}

void TdbFileToDatabase::mniDeleteFileClick()
{
    guarded(this, [this](Project &project) {
        const TLang &lang = project.LangStrings;
        const auto answer = project.dialogs().messageBox(
            formWindow(this), lang.Confirm,
            lang.Do_you_really_want_to_delete_the_file_from_the_database,
            DialogService::Icon::Question, DialogService::Buttons::YesNo);
        if (answer != DialogService::Answer::Yes)
            return;
        // The row keeps its file until the record is saved, which then writes NULL.
        ClearEx();
        dbFileIsChanged = true;
    });
}

QString TdbFileToDatabase::ReadStoredFileQuery(const QString &table, const QString &field,
                                               qint64 id, const SqlDialect &dialect)
{
    return QStringLiteral("SELECT ") + dialect.name(field) + u',' +
           dialect.name(field + QStringLiteral("_filename")) + QStringLiteral(" FROM ") +
           dialect.name(table) + QStringLiteral(" WHERE id=") + QString::number(id);
}

QString TdbFileToDatabase::SafeFileName(const QString &storedName)
{
    const QString name = FileNamePart(storedName);
    if (name.isEmpty() || name == u"." || name == u"..")
        return DefaultFileName;
    return name;
}

std::optional<TdbFileToDatabase::StoredFile> TdbFileToDatabase::ReadStoredFile(Project &project)
{
    if (dbID == -1)
        return std::nullopt;
    const std::unique_ptr<SqlResult> result = project.connection().query(
        ReadStoredFileQuery(dbTable, dbField, dbID, project.connection().dialect()));
    if (result->isEmpty() || result->eof())
        return std::nullopt;
    // Read before stepping on: the result only goes forward.
    // Without a stored file the (empty) copy is named after what the control shows.
    StoredFile stored{QByteArray(), dbFileName};
    if (result->isBlob(0)) {
        stored.bytes = result->asBlob(0);
        stored.name = result->asText(1);
    }
    result->next();
    if (!result->eof())
        return std::nullopt;
    return stored;
}

void TdbFileToDatabase::showNoFileToSave(Project &project)
{
    project.dialogs().messageBox(formWindow(this), project.LangStrings.Error,
                                 project.LangStrings.There_is_no_file_to_save,
                                 DialogService::Icon::Information, DialogService::Buttons::Ok);
}
