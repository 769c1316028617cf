#pragma once

#include "DialogService.h"

// The real dialogs: QMessageBox and QFileDialog.
class QtDialogService : public DialogService
{
public:
    QString applicationTitle;

    Answer messageBox(QWidget *parent, const QString &caption, const QString &text, Icon icon,
                      Buttons buttons) override;
    int choiceBox(QWidget *parent, const QString &caption, const QString &text, Icon icon,
                  const QStringList &buttons) override;
    void errorBox(QWidget *parent, const QString &message) override;
    std::optional<QString> passwordBox(QWidget *parent, const QString &caption,
                                       const QString &label) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory, const QString &defaultSuffix) override;
    QString existingDirectory(QWidget *parent, const QString &caption,
                              const QString &directory) override;
};

// The real shell: QDesktopServices (never a command line), xdg-mime for the programs the
// desktop knows, and QClipboard.
class QtShellService : public ShellService
{
public:
    bool openUrl(const QString &urlOrPath) override;
    bool hasProgramFor(const QString &mimeType) const override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() const override;
};
