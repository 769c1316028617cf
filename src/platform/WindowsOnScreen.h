#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps every window the program opens, its title bar and edges, within the screen's
// available area (KeepOnScreen): the main window where the user left it on a larger screen,
// a form designed for a larger screen, the report designer over a small edit form. Each
// window is placed when it appears, once the window manager's frame around it is known.
// Installed on the application, it sees the windows of every part of the program, the
// message boxes and file dialogs included.
class WindowsOnScreen : public QObject
{
    Q_OBJECT
public:
    explicit WindowsOnScreen(QObject *parent = nullptr);
    ~WindowsOnScreen() override;

    // On from the start; off, windows open where and as large as the program puts them.
    void setActive(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shown, but not yet on the screen with their frames.
    QList<QPointer<QWidget>> m_unframed;
};
