#include "PickerFormat.h"

namespace {

QString quoted(const QString &literal)
{
    // Qt reads "''" as a quote before it looks for quoted text, so a quoted run must not
    // begin with a quote: leading quotes go out bare, the rest in quotes.
    QString result;
    qsizetype i = 0;
    while (i < literal.size() && literal.at(i) == u'\'') {
        result += QStringLiteral("''");
        ++i;
    }
    if (i < literal.size()) {
        QString rest = literal.mid(i);
        rest.replace(u'\'', QStringLiteral("''"));
        result += u'\'' + rest + u'\'';
    }
    return result;
}

// The Qt piece for a run of count copies of a format letter, or empty text when the run
// means nothing.
QString qtPiece(QChar letter, qsizetype count)
{
    switch (letter.unicode()) {
    case u'd':
    case u'M':
        return count <= 4 ? QString(count, letter) : QString();
    case u'y':
        if (count <= 2)
            return QStringLiteral("yy");
        return count <= 4 ? QStringLiteral("yyyy") : QString();
    case u'h':
    case u'H':
    case u'm':
    case u's':
        return count <= 2 ? QString(count, letter) : QString();
    case u't':
        return count <= 2 ? QStringLiteral("AP") : QString();
    default:
        return QString();
    }
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

std::optional<QString> TranslatePickerFormat(const QString &format)
{
    QString result;
    QString literal;
    bool anyField = false;
    const auto flushLiteral = [&] {
        if (!literal.isEmpty())
            result += quoted(literal);
        literal.clear();
    };

    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            // A quoted text up to the closing quote; '' inside it is a quote.
            ++i;
            bool closed = false;
            while (i < format.size()) {
                if (format.at(i) == u'\'') {
                    if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                literal += format.at(i++);
            }
            if (!closed)
                return std::nullopt;
            continue;
        }
        if (isAsciiLetter(c)) {
            qsizetype count = 1;
            while (i + count < format.size() && format.at(i + count) == c)
                ++count;
            const QString piece = qtPiece(c, count);
            if (piece.isEmpty())
                return std::nullopt;
            flushLiteral();
            result += piece;
            anyField = true;
            i += count;
            continue;
        }
        literal += c;
        ++i;
    }
    flushLiteral();
    // A format of literals alone would leave the picker nothing to edit.
    if (!anyField)
        return std::nullopt;
    return result;
}

QString PickerDisplayFormat(const QString &windowsFormat, const QString &fallback)
{
    if (windowsFormat.isEmpty())
        return fallback;
    return TranslatePickerFormat(windowsFormat).value_or(fallback);
}
