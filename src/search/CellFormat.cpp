#include "CellFormat.h"

#include "project/Lang.h"
#include "project/Schema.h"
#include "project/SqlText.h"

#include <QByteArrayView>

#include <algorithm>

namespace {

// Display texts kept per fill. Dates and times of real data repeat, so a few thousand
// texts serve a million rows; the bound keeps a column of ever new values from holding a
// text per row a second time.
constexpr qsizetype MaxCachedTexts = 65536;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool readNumber(const char *text, int length, int &pos, int *value, int maxDigits)
{
    const int start = pos;
    int v = 0;
    while (pos < length && isDigit(text[pos]) && pos - start < maxDigits) {
        v = v * 10 + (text[pos] - '0');
        ++pos;
    }
    *value = v;
    return pos > start;
}

bool isAscii(const char *text, int length)
{
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

std::optional<std::pair<QDate, QTime>> ReadStoredDateTimeUtf8(const char *text, int length)
{
    if (!text)
        return std::nullopt;
    int pos = 0;
    int year = 0, month = 0, day = 0;
    if (!readNumber(text, length, pos, &year, 4) || pos >= length || text[pos] != '-')
        return std::nullopt;
    ++pos;
    if (!readNumber(text, length, pos, &month, 2) || pos >= length || text[pos] != '-')
        return std::nullopt;
    ++pos;
    if (!readNumber(text, length, pos, &day, 2))
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    while (pos < length && text[pos] == ' ')
        ++pos;
    if (pos >= length)
        return std::make_pair(date, QTime(0, 0));
    int hour = 0, minute = 0, second = 0;
    if (!readNumber(text, length, pos, &hour, 2))
        return std::nullopt;
    if (pos + 1 < length && text[pos] == ':' && isDigit(text[pos + 1])) {
        ++pos;
        readNumber(text, length, pos, &minute, 2);
        if (pos + 1 < length && text[pos] == ':' && isDigit(text[pos + 1])) {
            ++pos;
            readNumber(text, length, pos, &second, 2);
        }
    }
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;
    return std::make_pair(date, time);
}

CellFormat::CellFormat(std::vector<Column> columns, const QLocale &locale, const TLang &lang)
    : FLocale(locale), FShortDate(ShortDateFormat(locale)), FShortTime(ShortTimeFormat(locale)),
      FLongTime(LongTimeFormat(locale)), FYes(lang.Yes), FNo(lang.No),
      FDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
{
    FColumns.reserve(columns.size());
    for (const Column &column : columns)
        FColumns.push_back({column, QString(), QString()});
}

std::vector<CellFormat::Column> CellFormat::columnsOf(const std::vector<SearchColumn> &columns,
                                                      const QStringList &resultNames,
                                                      const QString &mainTable,
                                                      const Schema &schema)
{
    std::vector<Column> result;
    result.reserve(size_t(resultNames.size()));
    for (qsizetype c = 0; c < resultNames.size(); ++c) {
        Column column;
        if (size_t(c) < columns.size())
            column.type = columns[size_t(c)].type;
        column.keepCase = schema.isExcludedIgnoringCase(mainTable + u'.' + resultNames.at(c));
        result.push_back(column);
    }
    return result;
}

void CellFormat::decode(QString &out, const char *utf8, int length)
{
    if (isAscii(utf8, length)) {
        out.resize(length);
        char16_t *chars = reinterpret_cast<char16_t *>(out.data());
        for (int i = 0; i < length; ++i)
            chars[i] = char16_t(static_cast<unsigned char>(utf8[i]));
        return;
    }
    out.resize(FDecoder.requiredSpace(length));
    const QChar *end = FDecoder.appendToBuffer(out.data(), QByteArrayView(utf8, length));
    out.truncate(end - out.constData());
}

QStringView CellFormat::text(ColumnState &state, const char *utf8, int length)
{
    decode(state.scratch, utf8, length);
    if (state.column.keepCase || isAscii(utf8, length) || !IsNonLatin(state.scratch))
        return state.scratch;
    // Non-Latin text is stored in upper case; it is shown with a capital first letter only.
    QString shown = FLocale.toLower(state.scratch);
    const qsizetype first = shown.size() > 1 && shown.at(0).isHighSurrogate() ? 2 : 1;
    state.scratch = FLocale.toUpper(shown.left(first));
    state.scratch += QStringView(shown).mid(first);
    return state.scratch;
}

QString CellFormat::dateText(const QDate &date)
{
    const qint64 key = date.toJulianDay();
    auto it = FDates.constFind(key);
    if (it != FDates.constEnd())
        return *it;
    if (FDates.size() >= MaxCachedTexts)
        FDates.clear();
    return *FDates.insert(key, FLocale.toString(date, FShortDate));
}

QString CellFormat::timeText(const QTime &time, QHash<int, QString> &cache,
                             const QString &format)
{
    const int key = time.msecsSinceStartOfDay();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() >= MaxCachedTexts)
        cache.clear();
    return *cache.insert(key, FLocale.toString(time, format));
}

QStringView CellFormat::format(int column, const char *utf8, int length)
{
    ColumnState &state = FColumns[size_t(column)];
    if (!utf8)
        return {};
    using Type = SearchColumn::Type;
    switch (state.column.type) {
    case Type::Text:
        return text(state, utf8, length);
    case Type::Boolean:
        if (length == 1 && utf8[0] == '1')
            return FYes;
        if (length == 1 && utf8[0] == '0')
            return FNo;
        return {};
    case Type::Date:
    case Type::Time:
    case Type::DateTime:
        break;
    }
    const std::optional<std::pair<QDate, QTime>> value = ReadStoredDateTimeUtf8(utf8, length);
    if (!value)
        return {};
    if (state.column.type == Type::Date) {
        state.held = dateText(value->first);
        return state.held;
    }
    if (state.column.type == Type::Time) {
        state.held = timeText(value->second, FShortTimes, FShortTime);
        return state.held;
    }
    // The general format: the short date, and the long time unless it is midnight.
    state.held = dateText(value->first);
    if (value->second == QTime(0, 0))
        return state.held;
    const QString time = timeText(value->second, FLongTimes, FLongTime);
    const QString &date = state.held;
    state.scratch.resize(date.size() + 1 + time.size());
    QChar *out = state.scratch.data();
    std::copy(date.cbegin(), date.cend(), out);
    out[date.size()] = u' ';
    std::copy(time.cbegin(), time.cend(), out + date.size() + 1);
    return state.scratch;
}
