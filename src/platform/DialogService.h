#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Message boxes, confirmations and file dialogs go through this interface, so that tests
// can answer them and check what the user would have been shown.
class DialogService
{
public:
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error,
        Question
    };
    enum class Buttons
    {
        Ok,
        YesNo,
        OkCancel,
        YesNoCancel
    };
    enum class Answer
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    virtual ~DialogService() = default;

    virtual Answer messageBox(QWidget *parent, const QString &caption, const QString &text,
                              Icon icon, Buttons buttons) = 0;
    // A question answered by one of buttons with texts of the caller's language; answers the
    // index of the button pressed. The first button is the one Enter presses; Esc and the
    // close box give the last. A service that cannot ask gives the last.
    virtual int choiceBox(QWidget *parent, const QString &caption, const QString &text, Icon icon,
                          const QStringList &buttons)
    {
        Q_UNUSED(parent);
        Q_UNUSED(caption);
        Q_UNUSED(text);
        Q_UNUSED(icon);
        return int(buttons.size()) - 1;
    }
    // A password typed into a box that shows no character of it; nullopt when the user
    // cancelled. A service that cannot ask answers nullopt.
    virtual std::optional<QString> passwordBox(QWidget *parent, const QString &caption,
                                               const QString &label)
    {
        Q_UNUSED(parent);
        Q_UNUSED(caption);
        Q_UNUSED(label);
        return std::nullopt;
    }
    // The standard error box: shows an error's message, the program goes on.
    virtual void errorBox(QWidget *parent, const QString &message) = 0;

    // File dialogs answer the chosen path, or empty text when the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &directory) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &directory, const QString &defaultSuffix) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &caption,
                                      const QString &directory) = 0;
};

// "Open this with the desktop's program" and the clipboard.
class ShellService
{
public:
    virtual ~ShellService() = default;
    // A document, folder or web address, opened with the desktop's own program.
    virtual bool openUrl(const QString &urlOrPath) = 0;
    // Whether the desktop names a program that opens files of a MIME type, asked before
    // making a file that only such a program can show. A shell that cannot tell says yes:
    // openUrl's answer then tells whether the file could be shown.
    virtual bool hasProgramFor(const QString &mimeType) const
    {
        Q_UNUSED(mimeType);
        return true;
    }
    virtual void setClipboardText(const QString &text) = 0;
    virtual QString clipboardText() const = 0;
};
