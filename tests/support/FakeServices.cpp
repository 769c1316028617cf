#include "FakeServices.h"

DialogService::Answer FakeDialogs::messageBox(QWidget *, const QString &caption,
                                              const QString &text, Icon icon, Buttons buttons)
{
    const Shown s{QStringLiteral("message"), caption, text, icon, buttons, {}};
    shown.append(s);
    if (onShow)
        onShow(s);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

int FakeDialogs::choiceBox(QWidget *, const QString &caption, const QString &text, Icon icon,
                           const QStringList &buttons)
{
    Shown s{QStringLiteral("choice"), caption, text, icon, Buttons::Ok, buttons};
    shown.append(s);
    if (onShow)
        onShow(s);
    if (!choiceAnswers.isEmpty())
        return choiceAnswers.takeFirst();
    return choiceWhenNoneLeft;
}

void FakeDialogs::errorBox(QWidget *, const QString &message)
{
    const Shown s{QStringLiteral("error"), QString(), message, Icon::Error, Buttons::Ok, {}};
    shown.append(s);
    if (onShow)
        onShow(s);
}

QString FakeDialogs::openFileName(QWidget *, const QString &caption, const QString &filter,
                                  const QString &directory)
{
    shown.append({QStringLiteral("open"), caption, QString(), Icon::None, Buttons::Ok, {}});
    fileDialogFilters.append(filter);
    fileDialogDirectories.append(directory);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString FakeDialogs::saveFileName(QWidget *, const QString &caption, const QString &filter,
                                  const QString &directory, const QString &)
{
    shown.append({QStringLiteral("save"), caption, QString(), Icon::None, Buttons::Ok, {}});
    fileDialogFilters.append(filter);
    fileDialogDirectories.append(directory);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString FakeDialogs::existingDirectory(QWidget *, const QString &caption, const QString &directory)
{
    shown.append({QStringLiteral("folder"), caption, QString(), Icon::None, Buttons::Ok, {}});
    fileDialogDirectories.append(directory);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QStringList FakeDialogs::textsOf(const QString &kind) const
{
    QStringList texts;
    for (const Shown &s : shown)
        if (s.kind == kind)
            texts.append(s.text);
    return texts;
}

QStringList FakeDialogs::errors() const
{
    return textsOf(QStringLiteral("error"));
}

QStringList FakeDialogs::messages() const
{
    return textsOf(QStringLiteral("message"));
}

QStringList FakeDialogs::choices() const
{
    return textsOf(QStringLiteral("choice"));
}
