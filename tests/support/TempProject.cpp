#include "TempProject.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TempProject::TempProject() : m_dir(QDir::tempPath() + QStringLiteral("/vantrel-test-XXXXXX")) {}

QString TempProject::folder() const
{
    return m_dir.path() + u'/';
}

QString TempProject::path(const QString &fileName) const
{
    return m_dir.filePath(fileName);
}

void TempProject::write(const QString &fileName, const QByteArray &bytes) const
{
    const QString target = path(fileName);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void TempProject::writeText(const QString &fileName, const QString &text) const
{
    write(fileName, text.toUtf8());
}

QByteArray TempProject::read(const QString &fileName) const
{
    QFile file(path(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempProject::exists(const QString &fileName) const
{
    return QFileInfo::exists(path(fileName));
}

void TempProject::copyFixture(const QString &fixtureName) const
{
    copyFolder(QStringLiteral(VANTREL_FIXTURES_DIR "/") + fixtureName);
}

void TempProject::copyExample(const QString &exampleName) const
{
    copyFolder(QStringLiteral(VANTREL_EXAMPLES_DIR "/") + exampleName);
}

void TempProject::copyFolder(const QString &source) const
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            write(QDir(source).relativeFilePath(file), in.readAll());
    }
}
