#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away project folder: write tables.ini, forms.xml, settings.ini and friends into
// it, then point a Project at folder().
class TempProject
{
public:
    TempProject();
    bool isValid() const { return m_dir.isValid(); }
    QString folder() const; // with a trailing separator
    QString path(const QString &fileName) const;
    void write(const QString &fileName, const QByteArray &bytes) const;
    void writeText(const QString &fileName, const QString &text) const; // UTF-8
    QByteArray read(const QString &fileName) const;
    bool exists(const QString &fileName) const;
    // Copies a fixture project folder from tests/fixtures into this one.
    void copyFixture(const QString &fixtureName) const;
    // Copies a project folder of examples/ into this one, as a user would have it.
    void copyExample(const QString &exampleName) const;

private:
    void copyFolder(const QString &source) const;

    QTemporaryDir m_dir;
};
