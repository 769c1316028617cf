#include "DateTimeText.h"

#include <QTime>

namespace {

// Reads 1 to maxDigits decimal digits at pos.
bool readNumber(const QString &text, qsizetype &pos, int maxDigits, int *value)
{
    int digits = 0;
    int result = 0;
    while (pos < text.size() && digits < maxDigits && text.at(pos) >= u'0' &&
           text.at(pos) <= u'9') {
        result = result * 10 + (text.at(pos).unicode() - u'0');
        ++pos;
        ++digits;
    }
    *value = result;
    return digits > 0;
}

bool readSeparator(const QString &text, qsizetype &pos, QChar separator)
{
    if (pos < text.size() && text.at(pos) == separator) {
        ++pos;
        return true;
    }
    return false;
}

std::optional<QTime> readTime(const QString &text, qsizetype &pos)
{
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    if (!readNumber(text, pos, 2, &hours) || !readSeparator(text, pos, u':') ||
        !readNumber(text, pos, 2, &minutes))
        return std::nullopt;
    if (readSeparator(text, pos, u':')) {
        if (!readNumber(text, pos, 2, &seconds))
            return std::nullopt;
        if (readSeparator(text, pos, u'.')) {
            if (!readNumber(text, pos, 3, &milliseconds))
                return std::nullopt;
        }
    }
    const QTime time(hours, minutes, seconds, milliseconds);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

std::optional<QDateTime> ParseDateTimeText(const QString &input)
{
    const QString text = input.trimmed();
    qsizetype pos = 0;
    QDate date = ZeroDate();
    QTime time(0, 0);

    int first = 0;
    if (!readNumber(text, pos, 4, &first))
        return std::nullopt;
    if (readSeparator(text, pos, u'-')) {
        int month = 0, day = 0;
        if (!readNumber(text, pos, 2, &month) || !readSeparator(text, pos, u'-') ||
            !readNumber(text, pos, 2, &day))
            return std::nullopt;
        date = QDate(first, month, day);
        if (!date.isValid() || first == 0)
            return std::nullopt;
        const qsizetype afterDate = pos;
        while (pos < text.size() && text.at(pos) == u' ')
            ++pos;
        if (pos < text.size()) {
            if (pos == afterDate)
                return std::nullopt; // the time must be set off by a blank
            const std::optional<QTime> t = readTime(text, pos);
            if (!t)
                return std::nullopt;
            time = *t;
        }
    } else {
        pos = 0;
        const std::optional<QTime> t = readTime(text, pos);
        if (!t)
            return std::nullopt;
        time = *t;
    }
    if (pos != text.size())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}
