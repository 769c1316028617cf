#include "TfrmOptionsVantrel.h"

#include "DatabaseLocation.h"
#include "TfrmMainVantrel.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/IniFile.h"
#include "platform/ServerAddress.h"
#include "project/Project.h"

#include <QDir>
#include <QFileInfo>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

TfrmOptionsVantrel::TfrmOptionsVantrel(Project &project, TfrmMainVantrel *main)
    : QDialog(main), m_project(project), m_main(main)
{
    setObjectName(QStringLiteral("frmOptionsVantrel"));
    setWindowTitle(QStringLiteral("Options"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(447, 262);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    gbDatabase = new QGroupBox(QStringLiteral("Database"), this);
    gbDatabase->setObjectName(QStringLiteral("gbDatabase"));
    gbDatabase->setGeometry(8, 8, 431, 213);

    rbAppFolder = new QRadioButton(
        QStringLiteral("Save the database file in the folder with the application."), gbDatabase);
    rbAppFolder->setObjectName(QStringLiteral("rbAppFolder"));
    rbAppFolder->setGeometry(24, 32, 313, 17);

    rbDBFilename =
        new QRadioButton(QStringLiteral("Specify the filename of the database."), gbDatabase);
    rbDBFilename->setObjectName(QStringLiteral("rbDBFilename"));
    rbDBFilename->setGeometry(24, 64, 297, 17);

    edFileName = new QLineEdit(gbDatabase);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setGeometry(24, 87, 369, 21);

    bOpenFile = new QToolButton(gbDatabase);
    bOpenFile->setObjectName(QStringLiteral("bOpenFile"));
    bOpenFile->setGeometry(394, 86, 23, 22);
    bOpenFile->setAutoRaise(true);
    bOpenFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    // A Windows share name does not exist here; the hint shows where a mounted share is.
    lbPath = new QLabel(
        QStringLiteral("You can also use a network folder (e.g. /mnt/PCNAME/Folder/sqlite.db)"),
        gbDatabase);
    lbPath->setObjectName(QStringLiteral("lbPath"));
    // Two lines' room: the Russian hint does not fit one line of the box.
    lbPath->setGeometry(3, 107, 425, 30);
    lbPath->setWordWrap(true);
    lbPath->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette grey = lbPath->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    lbPath->setPalette(grey);

    rbServer = new QRadioButton(
        QStringLiteral("Use a PostgreSQL server (host, port, database, user)."), gbDatabase);
    rbServer->setObjectName(QStringLiteral("rbServer"));
    rbServer->setGeometry(24, 142, 380, 17);
    const auto serverField = [this](const char *name, const QString &hint, int x, int width) {
        auto *edit = new QLineEdit(gbDatabase);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(hint);
        edit->setGeometry(x, 165, width, 21);
        return edit;
    };
    edHost = serverField("edHost", QStringLiteral("db.office.lan"), 24, 150);
    edPort = serverField("edPort", QStringLiteral("5432"), 178, 50);
    edDatabase = serverField("edDatabase", QStringLiteral("trade"), 232, 90);
    edUser = serverField("edUser", QStringLiteral("clerk"), 326, 91);

    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setGeometry(283, 229, 75, 25);
    bOK->setDefault(true);

    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(364, 229, 75, 25);

    connect(rbAppFolder, &QRadioButton::clicked, this, &TfrmOptionsVantrel::rbAppFolderClick);
    connect(rbDBFilename, &QRadioButton::clicked, this, &TfrmOptionsVantrel::rbDBFilenameClick);
    connect(rbServer, &QRadioButton::clicked, this, &TfrmOptionsVantrel::rbServerClick);
    connect(bOpenFile, &QToolButton::clicked, this, &TfrmOptionsVantrel::bOpenFileClick);
    connect(bOK, &QPushButton::clicked, this, &TfrmOptionsVantrel::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &TfrmOptionsVantrel::bCancelClick);
}

void TfrmOptionsVantrel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmOptionsVantrel::FormShow()
{
    const QString settings = m_project.filePath(QStringLiteral("settings.ini"));
    const QString location = ReadDatabaseLocation(settings, m_main ? m_main->mniReport : nullptr);
    const QString server = ReadServerLocation(settings);
    // The server's key wins at start-up, so it is the choice shown.
    const std::optional<ServerAddress> address = ServerAddress::fromUri(server);
    if (!server.isEmpty()) {
        rbServer->setChecked(true);
        if (address) {
            edHost->setText(address->host);
            edPort->setText(address->port);
            edDatabase->setText(address->database);
            edUser->setText(address->user);
        }
    } else if (!location.isEmpty()) {
        rbDBFilename->setChecked(true);
    } else {
        rbAppFolder->setChecked(true);
    }
    edFileName->setText(location);
    enableFields();
}

void TfrmOptionsVantrel::enableFields()
{
    const bool file = rbDBFilename->isChecked();
    edFileName->setEnabled(file);
    bOpenFile->setEnabled(file);
    const bool server = rbServer->isChecked();
    for (QLineEdit *edit : {edHost, edPort, edDatabase, edUser})
        edit->setEnabled(server);
}

void TfrmOptionsVantrel::rbAppFolderClick()
{
    enableFields();
}

void TfrmOptionsVantrel::rbDBFilenameClick()
{
    enableFields();
}

void TfrmOptionsVantrel::rbServerClick()
{
    enableFields();
}

void TfrmOptionsVantrel::bOpenFileClick()
{
    const QString chosen =
        m_project.dialogs().openFileName(this, QString(), QString(), m_project.folder());
    // Only a file that is there is taken; a typed path is the way to name anything else.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        edFileName->setText(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
}

void TfrmOptionsVantrel::SaveDatabaseLocation()
{
    const QString options = QStringLiteral("Options");
    const QString server = QStringLiteral("server");
    const QString postgresql = QStringLiteral("postgresql");
    IniFile settings(m_project.filePath(QStringLiteral("settings.ini")));
    if (rbServer->isChecked()) {
        ServerAddress address;
        address.host = edHost->text().trimmed();
        address.port = edPort->text().trimmed();
        address.database = edDatabase->text().trimmed();
        address.user = edUser->text().trimmed();
        // The other settings of a URI written by hand (sslmode, a service) stay.
        if (const auto kept = ServerAddress::fromUri(settings.value(options, postgresql)))
            address.options = kept->options;
        settings.setValue(options, postgresql, address.toUri());
        settings.save();
        return;
    }
    // A file is chosen: the server's key, which would win over it, goes.
    const bool hadServer = settings.hasKey(options, postgresql);
    if (hadServer)
        settings.removeKey(options, postgresql);
    if (rbAppFolder->isChecked() && (hadServer || settings.hasKey(options, server))) {
        if (settings.hasKey(options, server))
            settings.removeKey(options, server);
        // Going back to the default location is not worth an error when it fails.
        try {
            settings.save(m_project.LangStrings.platform);
        } catch (const EngineError &) {
        }
    }
    if (rbDBFilename->isChecked() && !edFileName->text().isEmpty()) {
        settings.setValue(options, server, edFileName->text());
        settings.save(m_project.LangStrings.platform);
    } else if (rbDBFilename->isChecked() && hadServer) {
        settings.save(m_project.LangStrings.platform);
    }
}

QString TfrmOptionsVantrel::missingDatabaseFolder() const
{
    if (!rbDBFilename->isChecked() || edFileName->text().isEmpty())
        return {};
    const QString located = ConfiguredDatabasePath(m_project.folder(), edFileName->text());
    // The folder as the user wrote it, up to the file's name; a Windows share's backslashes
    // are separators too.
    const qsizetype cut = std::max(located.lastIndexOf(u'/'), located.lastIndexOf(u'\\'));
    const QString folder = located.left(cut == 0 ? 1 : cut);
    QString onDisk = folder;
    onDisk.replace(u'\\', u'/');
    return QFileInfo(onDisk).isDir() ? QString() : folder;
}

void TfrmOptionsVantrel::bOKClick()
{
    // A file in a folder that is not there can never be opened: said now, not at the next
    // start, and nothing is written.
    const QString missing = missingDatabaseFolder();
    if (!missing.isEmpty()) {
        m_project.dialogs().messageBox(
            this, m_project.LangStrings.Error,
            m_project.LangStrings.The_folder_of_the_database_file_does_not_exist + u'\n' + missing,
            DialogService::Icon::Information, DialogService::Buttons::Ok);
        return;
    }
    try {
        SaveDatabaseLocation();
    } catch (const EngineError &e) {
        m_project.dialogs().errorBox(this, e.message());
        return;
    }
    m_project.dialogs().messageBox(this, m_project.LangStrings.Info,
                                   m_project.LangStrings.Restart_the_program_to_apply_the_settings,
                                   DialogService::Icon::Information, DialogService::Buttons::Ok);
    accept();
}

void TfrmOptionsVantrel::bCancelClick()
{
    reject();
}
