#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace report {

// One component of a Delphi component stream (the binary form files of the platform use,
// "TPF0"): its class, its name, its published properties as written (dotted names such as
// "Title.Text.Strings"; a list is a QVariantList, a set a QStringList, an identifier a
// QString) and the components it owns.
struct DelphiObject
{
    QString className;
    QString name;
    std::vector<std::pair<QString, QVariant>> properties;
    std::vector<DelphiObject> children;

    // The property of that name ignoring case; invalid when absent.
    QVariant property(const QString &propertyName) const;
};

// Reads a component stream. False, and `root` as far as it was read, when the bytes are not
// one or are damaged (a stream is read only as far as its bytes go, nested at most 32 deep).
bool readDelphiStream(const QByteArray &bytes, DelphiObject *root);

} // namespace report
