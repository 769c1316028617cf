#include "QtDialogService.h"

#include "DialogParent.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

QMessageBox::Icon messageIcon(DialogService::Icon icon)
{
    switch (icon) {
    case DialogService::Icon::None:
        return QMessageBox::NoIcon;
    case DialogService::Icon::Information:
        return QMessageBox::Information;
    case DialogService::Icon::Warning:
        return QMessageBox::Warning;
    case DialogService::Icon::Error:
        return QMessageBox::Critical;
    case DialogService::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

DialogService::Answer QtDialogService::messageBox(QWidget *parent, const QString &caption,
                                                  const QString &text, Icon icon, Buttons buttons)
{
    QMessageBox box(DialogParent(parent));
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(messageIcon(icon));
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return buttons == Buttons::YesNo         ? Answer::No
               : buttons == Buttons::YesNoCancel ? Answer::Cancel
                                                 : Answer::Ok;
    }
}

int QtDialogService::choiceBox(QWidget *parent, const QString &caption, const QString &text,
                               Icon icon, const QStringList &buttons)
{
    QMessageBox box(DialogParent(parent));
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(messageIcon(icon));
    QList<QAbstractButton *> made;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The roles only place the buttons as the desktop's style orders a question's.
        QMessageBox::ButtonRole role = QMessageBox::DestructiveRole;
        if (i == 0)
            role = QMessageBox::AcceptRole;
        else if (i + 1 == buttons.size())
            role = QMessageBox::RejectRole;
        made.append(box.addButton(buttons.at(i), role));
    }
    if (made.isEmpty())
        return -1;
    box.setDefaultButton(qobject_cast<QPushButton *>(made.first()));
    box.setEscapeButton(made.last());
    box.exec();
    const qsizetype chosen = made.indexOf(box.clickedButton());
    return chosen < 0 ? int(made.size()) - 1 : int(chosen);
}

std::optional<QString> QtDialogService::passwordBox(QWidget *parent, const QString &caption,
                                                    const QString &label)
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(parent, caption, label, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

void QtDialogService::errorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle, message, QMessageBox::Ok,
                    DialogParent(parent));
    box.exec();
}

QString QtDialogService::openFileName(QWidget *parent, const QString &caption,
                                      const QString &filter, const QString &directory)
{
    return QFileDialog::getOpenFileName(DialogParent(parent), caption, directory, filter);
}

QString QtDialogService::saveFileName(QWidget *parent, const QString &caption,
                                      const QString &filter, const QString &directory,
                                      const QString &defaultSuffix)
{
    QFileDialog dialog(DialogParent(parent), caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtDialogService::existingDirectory(QWidget *parent, const QString &caption,
                                           const QString &directory)
{
    return QFileDialog::getExistingDirectory(DialogParent(parent), caption, directory);
}

bool QtShellService::openUrl(const QString &urlOrPath)
{
    // Only a text that says it is a web address is opened as one; anything else is a file
    // or folder, so a stored name like "www.example.com" never turns into a web page.
    const QUrl url = urlOrPath.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                             urlOrPath.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)
                         ? QUrl(urlOrPath, QUrl::StrictMode)
                         : QUrl::fromLocalFile(urlOrPath);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool QtShellService::hasProgramFor(const QString &mimeType) const
{
    // The desktop's own answer: the program xdg-mime names for the type, if any. Without
    // xdg-mime there is nothing to ask, and so no program known.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.setProgram(xdgMime);
    query.setArguments({QStringLiteral("query"), QStringLiteral("default"), mimeType});
    query.setStandardInputFile(QProcess::nullDevice());
    query.start();
    // The user waits for the answer, so a desktop that does not give it soon counts as none.
    constexpr int AnswerMs = 3000;
    if (!query.waitForFinished(AnswerMs)) {
        query.kill();
        query.waitForFinished(AnswerMs);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

void QtShellService::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtShellService::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}
