#include "DelphiStream.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace report {

namespace {

enum ValueType : quint8
{
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21
};

class Damaged
{
};

class StreamReader
{
public:
    explicit StreamReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    quint8 peek() const
    {
        if (atEnd())
            throw Damaged();
        return quint8(m_bytes[m_pos]);
    }
    quint8 byte()
    {
        const quint8 b = peek();
        ++m_pos;
        return b;
    }
    const char *take(qsizetype n)
    {
        if (n < 0 || n > m_bytes.size() - m_pos)
            throw Damaged();
        const char *p = m_bytes.constData() + m_pos;
        m_pos += n;
        return p;
    }
    template <typename T> T number()
    {
        T v;
        std::memcpy(&v, take(sizeof(T)), sizeof(T));
        return qFromLittleEndian(v);
    }
    // Ansi text: the office machines that make these files write Cyrillic in Windows-1251.
    QString ansi(qsizetype n)
    {
        const char *p = take(n);
        QStringDecoder decode("windows-1251");
        return decode.isValid() ? decode(QByteArrayView(p, n)) : QString::fromLatin1(p, n);
    }
    QString shortString() { return ansi(byte()); }
    double extended()
    {
        // 80-bit: 64 bits of mantissa (its leading bit explicit), 15 of exponent, the sign.
        const quint64 mantissa = number<quint64>();
        const quint16 top = number<quint16>();
        const int exponent = top & 0x7fff;
        if (exponent == 0 && mantissa == 0)
            return 0;
        const double v = std::ldexp(double(mantissa), exponent - 16383 - 63);
        return top & 0x8000 ? -v : v;
    }

    QVariant value(int depth)
    {
        if (depth > 32)
            throw Damaged();
        switch (byte()) {
        case vaNull:
        case vaNil:
            return {};
        case vaList: {
            QVariantList list;
            while (peek() != vaNull)
                list << value(depth + 1);
            byte();
            return list;
        }
        case vaInt8:
            return int(qint8(byte()));
        case vaInt16:
            return int(number<qint16>());
        case vaInt32:
            return number<qint32>();
        case vaInt64:
            return number<qint64>();
        case vaExtended:
            return extended();
        case vaSingle: {
            const quint32 bits = number<quint32>();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return double(f);
        }
        case vaDouble:
        case vaDate: {
            const quint64 bits = number<quint64>();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case vaCurrency:
            return double(number<qint64>()) / 10000;
        case vaString:
            return ansi(byte());
        case vaIdent:
            return shortString();
        case vaFalse:
            return false;
        case vaTrue:
            return true;
        case vaLString:
            return ansi(number<qint32>());
        case vaUTF8String: {
            const qint32 n = number<qint32>();
            return QString::fromUtf8(take(n), n);
        }
        case vaWString: {
            const qint32 n = number<qint32>();
            if (n < 0 || n > (1 << 28))
                throw Damaged();
            const char *p = take(qsizetype(n) * 2);
            QString s(n, Qt::Uninitialized);
            for (qint32 i = 0; i < n; ++i)
                s[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
            return s;
        }
        case vaBinary: {
            const qint32 n = number<qint32>();
            return QByteArray(take(n), n);
        }
        case vaSet: {
            QStringList set;
            for (QString s = shortString(); !s.isEmpty(); s = shortString())
                set << s;
            return set;
        }
        case vaCollection: {
            // Items, each an optional order number and a list of properties.
            QVariantList items;
            while (peek() != vaNull) {
                if (peek() == vaInt8 || peek() == vaInt16 || peek() == vaInt32)
                    value(depth + 1);
                if (byte() != vaList)
                    throw Damaged();
                QVariantMap item;
                for (QString name = shortString(); !name.isEmpty(); name = shortString())
                    item.insert(name, value(depth + 1));
                items << item;
            }
            byte();
            return items;
        }
        default:
            throw Damaged();
        }
    }

    void component(DelphiObject &o, int depth)
    {
        if (depth > 32)
            throw Damaged();
        // A prefix byte of F0..FF carries flags; one of them announces a child position.
        if ((peek() & 0xf0) == 0xf0) {
            const quint8 flags = byte() & 0x0f;
            if (flags & 2)
                value(depth);
        }
        o.className = shortString();
        o.name = shortString();
        for (QString name = shortString(); !name.isEmpty(); name = shortString())
            o.properties.emplace_back(name, value(depth));
        while (peek() != 0) {
            o.children.emplace_back();
            component(o.children.back(), depth + 1);
        }
        byte();
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

QVariant DelphiObject::property(const QString &propertyName) const
{
    for (const auto &[key, value] : properties)
        if (key.compare(propertyName, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool readDelphiStream(const QByteArray &bytes, DelphiObject *root)
{
    *root = DelphiObject();
    if (!bytes.startsWith("TPF0"))
        return false;
    StreamReader r(bytes);
    r.take(4);
    try {
        r.component(*root, 0);
    } catch (const Damaged &) {
        return false;
    }
    return true;
}

} // namespace report
