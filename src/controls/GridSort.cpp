#include "GridSort.h"

#include "GridIds.h"
#include "GridModel.h"
#include "TextOrder.h"
#include "project/SqlText.h"

#include <QDateTime>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>
#include <optional>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A number as the fills show one: SQLite's integer text or a real's shortest text, with
// a point, an optional sign and exponent. Nothing else (no blanks, no "nan").
std::optional<double> numberOf(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            ++i;
        qsizetype exponent = 0;
        while (i < n && isDigit(text[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    // The text is plain ASCII now: read straight from bytes, as a million cells are. Both
    // readers round correctly, so they give the same value; a value out of range is left
    // to Qt's reader, which says whether it is one.
    char bytes[64];
    const qsizetype start = text[0] == u'+' ? 1 : 0;
    if (n - start < qsizetype(sizeof bytes)) {
        for (qsizetype k = start; k < n; ++k)
            bytes[k - start] = char(text[k].unicode());
        double value = 0;
        const auto [end, error] = std::from_chars(bytes, bytes + (n - start), value);
        if (error == std::errc() && end == bytes + (n - start))
            return value;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Display texts of dates and times read back in the formats the fills write them in.
// Dates repeat from row to row, so each text is read once.
class TimeReader
{
public:
    explicit TimeReader(const QLocale &locale)
        : FLocale(locale), FDate(ShortDateFormat(locale)),
          FDateTime(FDate + u' ' + LongTimeFormat(locale)), FShortTime(ShortTimeFormat(locale)),
          FLongTime(LongTimeFormat(locale))
    {
    }

    // Seconds on one scale for dates, dates with times and times of day alone.
    std::optional<double> secondsOf(QStringView text)
    {
        const QString key = text.toString();
        const auto known = FSeen.constFind(key);
        if (known != FSeen.cend())
            return known.value();
        const std::optional<double> value = read(key);
        FSeen.insert(key, value);
        return value;
    }

private:
    std::optional<double> read(const QString &text) const
    {
        const QDate date = FLocale.toDate(text, FDate);
        if (date.isValid())
            return double(date.toJulianDay()) * 86400.0;
        const QDateTime moment = FLocale.toDateTime(text, FDateTime);
        if (moment.isValid())
            return double(moment.date().toJulianDay()) * 86400.0 +
                   moment.time().msecsSinceStartOfDay() / 1000.0;
        for (const QString *format : {&FShortTime, &FLongTime}) {
            const QTime time = FLocale.toTime(text, *format);
            if (time.isValid())
                return time.msecsSinceStartOfDay() / 1000.0;
        }
        return std::nullopt;
    }

    QLocale FLocale;
    QString FDate, FDateTime, FShortTime, FLongTime;
    QHash<QString, std::optional<double>> FSeen;
};

// The values of a column beside their rows when all its non-empty cells read as one kind;
// empty cells get the least value.
using RowValues = std::vector<std::pair<double, quint32>>;
template <typename Read>
std::optional<RowValues> valuesOf(const GridModel &model, int col, Read read)
{
    const qsizetype rows = model.dataRowCount();
    RowValues values{size_t(rows)};
    for (qsizetype r = 0; r < rows; ++r) {
        values[size_t(r)] = {-std::numeric_limits<double>::infinity(), quint32(r)};
        const QStringView text = model.cellView(col, r);
        if (text.isEmpty())
            continue;
        const std::optional<double> value = read(text);
        if (!value)
            return std::nullopt;
        values[size_t(r)].first = *value;
    }
    return values;
}

} // namespace

std::vector<quint32> SortedRowOrder(const GridModel &model, int col, Qt::SortOrder order,
                                    const QLocale &locale)
{
    std::vector<quint32> rows(size_t(model.dataRowCount()));
    std::iota(rows.begin(), rows.end(), quint32(0));
    if (col < 0 || col >= model.colCount() || rows.size() < 2)
        return rows;
    const bool up = order == Qt::AscendingOrder;

    std::optional<RowValues> values = valuesOf(model, col, numberOf);
    if (!values) {
        TimeReader times(locale);
        values = valuesOf(model, col, [&times](QStringView text) { return times.secondsOf(text); });
    }
    if (!values)
        return CaseInsensitiveRowOrder(model, col, up);

    // Sorted as pairs: ties go by the row, so the order is stable.
    RowValues &keyed = *values;
    if (up)
        std::sort(keyed.begin(), keyed.end());
    else
        std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? b.first < a.first : a.second < b.second;
        });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].second;
    return rows;
}

Qt::SortOrder GridSort::orderOnTitleClick(int col) const
{
    return col == FColumn && FOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                          : Qt::AscendingOrder;
}

std::vector<quint32> GridSort::sortRows(GridModel &model, GridIds &ids, int col,
                                        Qt::SortOrder order, const QLocale &locale)
{
    setSorted(col, order);
    const qsizetype rows = model.dataRowCount();
    if (rows < 2)
        return {};
    std::vector<quint32> sorted = SortedRowOrder(model, col, order, locale);
    model.permuteRows(sorted);
    if (!ids.isEmpty()) {
        if (ids.size() < rows)
            ids.resize(rows);
        ids.permute(sorted);
    }
    return sorted;
}

void GridSort::setSorted(int col, Qt::SortOrder order)
{
    FColumn = col;
    FOrder = order;
}

void GridSort::clear()
{
    setSorted(-1, Qt::AscendingOrder);
}
