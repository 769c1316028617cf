#include "GridSort.h"

#include "GridIds.h"
#include "GridModel.h"
#include "project/SqlText.h"

#include <QDateTime>
#include <QHash>
#include <QStringView>

#include <algorithm>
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
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The order of QStringView::compare() ignoring case, with plain ASCII letters folded here:
// the names of a million rows are compared some twenty million times.
int compareIgnoringCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 128 || y >= 128)
            return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive);
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + (u'a' - u'A'));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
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

// The values of a column when all its non-empty cells read as one kind; empty cells get
// the least value.
template <typename Read>
std::optional<std::vector<double>> valuesOf(const GridModel &model, int col, Read read)
{
    const qsizetype rows = model.dataRowCount();
    std::vector<double> values(size_t(rows), -std::numeric_limits<double>::infinity());
    for (qsizetype r = 0; r < rows; ++r) {
        const QStringView text = model.cellView(col, r);
        if (text.isEmpty())
            continue;
        const std::optional<double> value = read(text);
        if (!value)
            return std::nullopt;
        values[size_t(r)] = *value;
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

    std::optional<std::vector<double>> values = valuesOf(model, col, numberOf);
    if (!values) {
        TimeReader times(locale);
        values = valuesOf(model, col, [&times](QStringView text) { return times.secondsOf(text); });
    }
    if (values) {
        const std::vector<double> &v = *values;
        std::stable_sort(rows.begin(), rows.end(),
                         [&v, up](quint32 a, quint32 b) { return up ? v[a] < v[b] : v[b] < v[a]; });
        return rows;
    }
    std::stable_sort(rows.begin(), rows.end(), [&model, col, up](quint32 a, quint32 b) {
        const QStringView x = model.cellView(col, a);
        const QStringView y = model.cellView(col, b);
        const int c = compareIgnoringCase(x, y);
        return up ? c < 0 : c > 0;
    });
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
