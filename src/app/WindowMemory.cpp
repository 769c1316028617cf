#include "WindowMemory.h"

#include <QSettings>
#include <QUrl>
#include <QWidget>

WindowMemory::WindowMemory(QSettings &store, const QString &projectFolder)
    : m_store(store), m_projectFolder(projectFolder)
{
}

QString WindowMemory::key() const
{
    // A folder's separators would nest settings groups; encoded, the folder is one key.
    return QStringLiteral("mainWindow/") +
           QString::fromLatin1(QUrl::toPercentEncoding(m_projectFolder));
}

bool WindowMemory::restore(QWidget &window) const
{
    const QByteArray geometry = m_store.value(key()).toByteArray();
    // restoreGeometry also brings a window back onto a screen that has since shrunk or gone.
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void WindowMemory::save(const QWidget &window)
{
    m_store.setValue(key(), window.saveGeometry());
    m_store.sync();
}
