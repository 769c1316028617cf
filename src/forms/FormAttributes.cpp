#include "FormAttributes.h"

namespace FormAttributes {

QString text(const QDomElement &element, const QString &name)
{
    return element.attribute(name);
}

bool parseInteger(const QString &text, int *value)
{
    bool ok = false;
    qint64 v;
    QString t = text;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    if (t.isEmpty() || t.front().isSpace())
        return false;
    if (t.startsWith(u'$')) {
        // "$FFFFFFFF" is the 32-bit pattern, so it reads as -1.
        const quint64 u = t.mid(1).toULongLong(&ok, 16);
        if (!ok || u > 0xFFFFFFFFull)
            return false;
        v = qint64(qint32(quint32(u)));
    } else {
        v = t.toLongLong(&ok, 10);
        if (!ok)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = int(v);
    return true;
}

int integer(const QDomElement &element, const QString &name, int defaultValue)
{
    int v;
    return parseInteger(element.attribute(name), &v) ? v : defaultValue;
}

bool boolean(const QDomElement &element, const QString &name)
{
    return element.attribute(name) == QStringLiteral("True");
}

} // namespace FormAttributes
