#include "SqlText.h"

#include "DateTimeText.h"
#include "Schema.h"

QString StoredDateTimeText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000");
}

QString StoredDateText(const QDate &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
}

QString StoredTimeText(const QTime &value)
{
    return StoredDateTimeText(QDateTime(ZeroDate(), value));
}

QDateTime ReadStoredDateTime(const QString &text)
{
    const std::optional<DateTimeFields> f = ReadDateTimeFields(text);
    return f ? QDateTime(f->date(), f->time()) : QDateTime();
}

QString ShortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year becomes four digits; a four-digit one stays.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString ShortTimeFormat(const QLocale &locale)
{
    return locale.timeFormat(QLocale::ShortFormat);
}

QString LongTimeFormat(const QLocale &locale)
{
    // Qt's long form names the time zone; stored times have none.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QStringLiteral(" tttt"));
    format.remove(QStringLiteral(" t"));
    format.remove(QStringLiteral("tttt"));
    format.remove(u't');
    return format.trimmed();
}

QString ReformatDateTime(const QString &text, const QString &format, const QLocale &locale)
{
    const QDateTime value = ReadStoredDateTime(text);
    if (!value.isValid())
        return QString();
    if (format == QStringLiteral("c")) {
        QString shown = locale.toString(value.date(), ShortDateFormat(locale));
        if (value.time() != QTime(0, 0))
            shown += u' ' + locale.toString(value.time(), LongTimeFormat(locale));
        return shown;
    }
    return locale.toString(value, format);
}

bool IsNonLatin(const QString &value)
{
    for (const QChar c : value)
        if (c.unicode() >= 0x00F7)
            return true;
    return false;
}

QString CapitalizeNonLatin(const QString &value, const QString &qualifiedName, const Schema &schema,
                           const QLocale &locale)
{
    if (!IsNonLatin(value) || schema.isExcludedIgnoringCase(qualifiedName))
        return value;
    QString shown = locale.toLower(value);
    if (!shown.isEmpty()) {
        // The first character may be a surrogate pair; upper-case the whole code point.
        const qsizetype first = shown.at(0).isHighSurrogate() && shown.size() > 1 ? 2 : 1;
        shown = locale.toUpper(shown.left(first)) + shown.mid(first);
    }
    return shown;
}

QString UpperNonLatin(const QString &value, const QString &qualifiedName, const Schema &schema,
                      const QLocale &locale)
{
    if (!IsNonLatin(value) || schema.isExcludedIgnoringCase(qualifiedName))
        return value;
    return locale.toUpper(value);
}

QString UpperQuoteValue(const QString &value, const QString &qualifiedName, const Schema &schema,
                        const QLocale &locale)
{
    QString quoted = UpperNonLatin(value, qualifiedName, schema, locale);
    quoted.replace(u'"', QStringLiteral("\"\""));
    return quoted;
}

QString UpperValue(const QString &value, const QString &qualifiedName, const Schema &schema,
                   const QLocale &locale)
{
    if (schema.isExcludedExactly(qualifiedName))
        return value;
    return locale.toUpper(value);
}

QString SqlStringLiteral(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    literal += u'\'';
    for (const QChar c : text) {
        if (c == u'\'')
            literal += u'\'';
        literal += c;
    }
    literal += u'\'';
    return literal;
}

QString LinkedTableOfQualifiedName(const QString &text)
{
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text;
    QString table = text.mid(point + 1).mid(3);
    for (int i = 0; i < 2; ++i)
        if (!table.isEmpty() && table.back() >= u'1' && table.back() <= u'9')
            table.chop(1);
    return table;
}

QString FieldOfQualifiedName(const QString &text)
{
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? text : text.mid(point + 1);
}
