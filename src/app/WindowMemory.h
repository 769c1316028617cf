#pragma once

#include <QString>

class QSettings;
class QWidget;

// Where the user left a project's main window, kept in the user's own configuration (the
// project's files are shared by every user of the application and stay untouched). One
// entry per project folder, so two applications on one desktop each open where they were.
class WindowMemory
{
public:
    WindowMemory(QSettings &store, const QString &projectFolder);

    // Puts the window back where it was; false when this project has no entry yet (or the
    // entry cannot be read), and the caller places the window itself.
    bool restore(QWidget &window) const;
    void save(const QWidget &window);

private:
    QString key() const;

    QSettings &m_store;
    QString m_projectFolder;
};
