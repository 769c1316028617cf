#include "CellFormat.h"

#include "project/DateTimeText.h"
#include "project/Lang.h"
#include "project/NumberText.h"
#include "project/Schema.h"
#include "project/SqlText.h"

#include <algorithm>
#include <charconv>

namespace {

// Sized for the dates of a few decades and the times of a working day; beyond that, a
// value pushes out the one that shared its slot.
constexpr size_t CacheSlots = 8192;

bool isMidnight(const DateTimeFields &f)
{
    return f.hour == 0 && f.minute == 0 && f.second == 0;
}

// Unique for the parts a stored text can hold: four digits of year, two of the others.
quint32 dayKey(const DateTimeFields &f)
{
    return quint32(f.year) * 10000u + quint32(f.month) * 100u + quint32(f.day);
}

quint32 timeKey(const DateTimeFields &f)
{
    return quint32(f.hour) * 10000u + quint32(f.minute) * 100u + quint32(f.second);
}

// A column whose values are shown as their texts.
bool isPlain(SearchColumn::Type type)
{
    return type == SearchColumn::Type::Text || type == SearchColumn::Type::Number;
}

} // namespace

std::optional<std::pair<QDate, QTime>> ReadStoredDateTimeUtf8(const char *text, int length)
{
    const std::optional<DateTimeFields> f = ReadDateTimeFields(text, length);
    if (!f)
        return std::nullopt;
    return std::make_pair(f->date(), f->time());
}

CellFormat::TextCache::TextCache() = default;

const CellFormat::TextCache::Entry *CellFormat::TextCache::find(quint32 key) const
{
    if (FEntries.empty())
        return nullptr;
    const Entry &entry = FEntries[key % CacheSlots];
    return entry.key == key ? &entry : nullptr;
}

const CellFormat::TextCache::Entry &CellFormat::TextCache::insert(quint32 key, bool valid,
                                                                  QString text)
{
    // Made with the first text, so that columns of other types cost nothing.
    if (FEntries.empty())
        FEntries.resize(CacheSlots);
    Entry &entry = FEntries[key % CacheSlots];
    entry.key = key;
    entry.valid = valid;
    entry.text = std::move(text);
    return entry;
}

CellFormat::CellFormat(std::vector<Column> columns, const QLocale &locale, const TLang &lang)
    : FLocale(locale), FShortDate(ShortDateFormat(locale), DisplayFormat::Kind::Date, locale),
      FShortTime(ShortTimeFormat(locale), DisplayFormat::Kind::Time, locale),
      FLongTime(LongTimeFormat(locale), DisplayFormat::Kind::Time, locale), FYes(lang.Yes),
      FNo(lang.No)
{
    FColumns.reserve(columns.size());
    for (const Column &column : columns)
        FColumns.push_back({column, {}, QString(), {}, {}});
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

char16_t *CellFormat::room(ColumnState &state, qsizetype length)
{
    if (qsizetype(state.buffer.size()) < length)
        state.buffer.resize(size_t(length));
    return state.buffer.data();
}

QStringView CellFormat::text(ColumnState &state, const char *utf8, int length)
{
    // Nearly every stored text is ASCII, which widens byte by byte into the column's room;
    // the rest goes through Qt's reader, so that it reads exactly as fromUtf8().
    char16_t *chars = room(state, length);
    unsigned char high = 0;
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        high |= c;
        chars[i] = c;
    }
    if (high < 0x80)
        return QStringView(chars, length);
    state.held = QString::fromUtf8(utf8, length);
    if (state.column.keepCase || !IsNonLatin(state.held))
        return state.held;
    // Non-Latin text is stored in upper case; it is shown with a capital first letter only.
    const QString shown = FLocale.toLower(state.held);
    const qsizetype first = shown.size() > 1 && shown.at(0).isHighSurrogate() ? 2 : 1;
    state.held = FLocale.toUpper(shown.left(first));
    state.held += QStringView(shown).mid(first);
    return state.held;
}

const QString *CellFormat::dateText(TextCache &cache, int year, int month, int day, quint32 key)
{
    const TextCache::Entry *entry = cache.find(key);
    if (!entry) {
        const bool valid = QDate::isValid(year, month, day);
        entry = &cache.insert(key, valid, valid ? FShortDate.date(year, month, day) : QString());
    }
    return entry->valid ? &entry->text : nullptr;
}

const QString &CellFormat::timeText(TextCache &cache, int hour, int minute, int second, quint32 key,
                                    const DisplayFormat &format)
{
    if (const TextCache::Entry *entry = cache.find(key))
        return entry->text;
    return cache.insert(key, true, format.time(hour, minute, second)).text;
}

QStringView CellFormat::format(int column, const char *utf8, int length)
{
    ColumnState &state = FColumns[size_t(column)];
    if (!utf8)
        return {};
    using Type = SearchColumn::Type;
    switch (state.column.type) {
    case Type::Text:
    case Type::Number: // a number column may hold a text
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
    // A value is shown only when both its date and its time are valid, whatever part of
    // it the column shows.
    const std::optional<DateTimeFields> read = ReadDateTimeFields(utf8, length);
    if (!read)
        return {};
    const DateTimeFields &f = *read;
    const QString *date = dateText(state.dates, f.year, f.month, f.day, dayKey(f));
    if (!date)
        return {};
    if (state.column.type == Type::Date)
        return *date;
    if (state.column.type == Type::Time)
        return timeText(state.times, f.hour, f.minute, f.second, timeKey(f), FShortTime);
    // The general format: the short date, and the long time unless it is midnight.
    if (isMidnight(f))
        return *date;
    const QString &time = timeText(state.times, f.hour, f.minute, f.second, timeKey(f), FLongTime);
    const qsizetype shownLength = date->size() + 1 + time.size();
    char16_t *out = room(state, shownLength);
    std::copy(date->utf16(), date->utf16() + date->size(), out);
    out[date->size()] = u' ';
    std::copy(time.utf16(), time.utf16() + time.size(), out + date->size() + 1);
    return QStringView(out, shownLength);
}

QStringView CellFormat::formatReal(int column, double value)
{
    ColumnState &state = FColumns[size_t(column)];
    char text[RealTextLimit];
    const int length = RealTextChars(value, text);
    if (!isPlain(state.column.type))
        return format(column, text, length);
    // Digits, a point, a sign: nothing to capitalise.
    char16_t *out = room(state, length);
    std::copy(text, text + length, out);
    return QStringView(out, length);
}

QStringView CellFormat::formatInteger(int column, qint64 value)
{
    ColumnState &state = FColumns[size_t(column)];
    if (state.column.type == SearchColumn::Type::Boolean)
        return value == 1 ? QStringView(FYes) : value == 0 ? QStringView(FNo) : QStringView();
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    Q_UNUSED(error);
    const int length = int(end - digits);
    if (!isPlain(state.column.type))
        return format(column, digits, length);
    // Digits and a sign: nothing to capitalise.
    char16_t *out = room(state, length);
    std::copy(digits, end, out);
    return QStringView(out, length);
}
