#pragma once

#include "platform/DialogService.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Dialogs that answer from a script and remember what the user would have seen.
class FakeDialogs : public DialogService
{
public:
    struct Shown
    {
        QString kind; // "message", "choice", "error", "open", "save", "folder"
        QString caption;
        QString text;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QStringList choices; // the button texts of a choice
    };

    QList<Shown> shown;
    // Answers for message boxes, used front first; Yes/Ok when none is left.
    QList<Answer> answers;
    // Answers for choice boxes (the index of the button), used front first; when none is
    // left, choiceWhenNoneLeft (the second button: Discard when a form asks about changes,
    // so a story that never meant to save closes as it always did).
    QList<int> choiceAnswers;
    int choiceWhenNoneLeft = 1;
    // Answers for file and folder dialogs, used front first; empty (cancel) when none is left.
    QStringList fileAnswers;
    // Called while a message box is "open", to act as the user would meanwhile.
    std::function<void(const Shown &)> onShow;

    Answer messageBox(QWidget *parent, const QString &caption, const QString &text, Icon icon,
                      Buttons buttons) override;
    int choiceBox(QWidget *parent, const QString &caption, const QString &text, Icon icon,
                  const QStringList &buttons) override;
    void errorBox(QWidget *parent, const QString &message) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory, const QString &defaultSuffix) override;
    QString existingDirectory(QWidget *parent, const QString &caption,
                              const QString &directory) override;

    QStringList errors() const;   // texts of the error boxes, in order
    QStringList messages() const; // texts of the message boxes, in order
    QStringList choices() const;  // texts of the choice boxes, in order
    // The texts of what was shown of one kind, in order.
    QStringList textsOf(const QString &kind) const;
    // Filters and directories the file dialogs were opened with.
    QStringList fileDialogFilters;
    QStringList fileDialogDirectories;
};

class FakeShell : public ShellService
{
public:
    QStringList opened;
    QString clipboard;
    bool openResult = true;
    // The answer to "is there a program for this type", and the types asked about.
    bool hasProgram = true;
    mutable QStringList programQueries;

    bool openUrl(const QString &urlOrPath) override
    {
        opened.append(urlOrPath);
        return openResult;
    }
    bool hasProgramFor(const QString &mimeType) const override
    {
        programQueries.append(mimeType);
        return hasProgram;
    }
    void setClipboardText(const QString &text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }
};
