#pragma once

#include "report/data/ReportValue.h"
#include "report/expr/FormatSettings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace report {

class AggregateCall;

// The values a report prints that only the engine knows.
enum class SystemValue : std::uint8_t
{
    Page,       // `Page`, `Page#`: the number of the page being printed
    TotalPages, // `TotalPages`, `TotalPages#`: pages of the finished report (second pass)
    Line,       // `Line`, `Line#`: the row's running number within its data band
    Date,       // `Date`: today
    Time,       // `Time`: now, the time alone
    Now         // `Now`: date and time
};

// What an expression reads from the report being prepared. The layout engine implements it
// (one context for the whole report, its state moving with the rows and pages); tests
// implement it with plain values.
class ExpressionContext
{
public:
    virtual ~ExpressionContext() = default;

    // A column of a data set by the alias the template wrote (`Report`, or another alias:
    // see DataBinding) and its name. nullopt: no such data set or column.
    virtual std::optional<ReportValue> field(const QString &dataSet, const QString &column) = 0;
    // A variable of the template (the engine evaluates its expression) or of the engine.
    // nullopt: no such variable, or one whose own expression fails.
    virtual std::optional<ReportValue> variable(const QString &name) = 0;
    // Why the variable just read had no value ("unknown name X" unless the context knows).
    virtual QString missingValue(const QString &name) const
    {
        return QStringLiteral("unknown name %1").arg(name);
    }
    virtual ReportValue systemValue(SystemValue which) = 0;
    // The value of an aggregate where the memo stands: the engine decides which rows it
    // covers and feeds them to an AggregateAccumulator. nullopt: the engine cannot tell
    // (for example an aggregate naming a band that does not exist).
    virtual std::optional<ReportValue> aggregate(const AggregateCall &call) = 0;
    // The language's separators, month names and currency.
    virtual const FormatSettings &formatSettings() const = 0;

    // What only a report's script names: an object's property by its path
    // (`Memo1.Font.Color`, with the values of `[...]` or `(...)` after it), and the script's
    // own procedures and functions. A report's expressions never ask. nullopt: unknown.
    virtual std::optional<ReportValue> member(const QStringList &path,
                                              const std::vector<ReportValue> &args)
    {
        Q_UNUSED(path);
        Q_UNUSED(args);
        return std::nullopt;
    }
    virtual std::optional<ReportValue> call(const QString &name,
                                            const std::vector<ReportValue> &args)
    {
        Q_UNUSED(name);
        Q_UNUSED(args);
        return std::nullopt;
    }
};

} // namespace report
