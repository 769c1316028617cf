#include "report/data/ReportDataSet.h"

#include "platform/SqlConnection.h"

namespace report {

namespace {

const ReportValue kNull;

bool hasTextAffinity(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    return t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT");
}

ReportValue integerOrText(const QString &text, bool textColumn)
{
    if (!textColumn) {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (ok && QString::number(v) == text)
            return ReportValue::fromInteger(v);
    }
    return ReportValue::fromText(text);
}

} // namespace

ReportDataSet::ReportDataSet(QStringList columns, std::vector<std::vector<ReportValue>> rows)
    : FColumns(std::move(columns)), FRows(std::move(rows))
{
    for (const QString &c : FColumns)
        FFolded << c.toCaseFolded();
}

ReportDataSet ReportDataSet::fromResult(SqlResult &result)
{
    QStringList columns;
    const int count = result.fieldCount();
    for (int c = 0; c < count; ++c)
        columns << result.fieldName(c);
    // What is left is an integer or a text; the result tells them apart only by text. A
    // column of text affinity keeps texts; elsewhere a whole number in its plain decimal
    // form is an integer (SQLite stores such a value so in a numeric column), while "007"
    // or "1e3" stay text.
    std::vector<bool> textColumn;
    for (int c = 0; c < count; ++c)
        textColumn.push_back(hasTextAffinity(result.declaredType(c)));
    std::vector<std::vector<ReportValue>> rows;
    for (; !result.eof(); result.next()) {
        std::vector<ReportValue> row;
        row.reserve(size_t(count));
        for (int c = 0; c < count; ++c) {
            // Ask for the kind first: reading a value as text may change how SQLite holds it.
            if (result.isNull(c))
                row.emplace_back();
            else if (result.isBlob(c))
                row.push_back(ReportValue::fromBlob(result.asBlob(c)));
            else if (result.isReal(c))
                row.push_back(ReportValue::fromReal(result.asReal(c)));
            else
                row.push_back(integerOrText(result.asText(c), textColumn[size_t(c)]));
        }
        rows.push_back(std::move(row));
    }
    return ReportDataSet(std::move(columns), std::move(rows));
}

int ReportDataSet::columnIndex(const QString &name) const
{
    // Expressions look columns up for every row: compare in place before folding a copy.
    for (int c = 0; c < int(FColumns.size()); ++c)
        if (FColumns[c] == name)
            return c;
    return int(FFolded.indexOf(name.toCaseFolded()));
}

const ReportValue &ReportDataSet::value(qint64 row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return kNull;
    const auto &r = FRows[size_t(row)];
    return size_t(column) < r.size() ? r[size_t(column)] : kNull;
}

const ReportValue &ReportDataSet::field(const QString &name) const
{
    return value(FRow, columnIndex(name));
}

} // namespace report
