#pragma once

#include "report/data/DataBinding.h"
#include "report/data/ReportDataSet.h"
#include "report/expr/Expression.h"
#include "report/template/ReportModel.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace report {

class DialogValues;

// The ordinary context of a report: the "Report" data set at its cursor (under every alias
// bound to it; an alias left unbound reads as empty), the template's
// variables (each an expression, evaluated when read), the page and line numbers the
// engine sets, and one date and time for the whole report. Aggregates are the engine's:
// override aggregate() (the default knows none).
class ReportContext : public ExpressionContext
{
public:
    ReportContext(const ReportDataSet *data, const ReportTemplate &report,
                  const FormatSettings &settings);

    std::optional<ReportValue> field(const QString &dataSet, const QString &column) override;
    std::optional<ReportValue> variable(const QString &name) override;
    QString missingValue(const QString &name) const override;
    ReportValue systemValue(SystemValue which) override;
    std::optional<ReportValue> aggregate(const AggregateCall &call) override;
    const FormatSettings &formatSettings() const override { return FSettings; }

    void setDataSet(const ReportDataSet *data) { FData = data; }
    // Which aliases read the data set (by default "Report" and a template's only one).
    void setBinding(const DataBinding &binding) { FBinding = binding; }
    // The values of the forms shown before the report (`Edit1.Text`); null: none.
    void setDialogValues(const DialogValues *values) { FDialog = values; }
    void setPage(int page) { FPage = page; }
    void setTotalPages(int pages) { FTotalPages = pages; }
    void setLine(qint64 line) { FLine = line; }
    qint64 line() const { return FLine; }
    // The moment Date, Time and Now give (by default the construction time).
    void setNow(const QDateTime &now);
    // Values the report's script gave variables (by case-folded name): they stand before
    // the template's own. Not owned; null for none.
    void setScriptVariables(const QHash<QString, ReportValue> *values)
    {
        FScriptVariables = values;
    }

private:
    const ReportDataSet *FData;
    DataBinding FBinding;
    const DialogValues *FDialog = nullptr;
    QHash<QString, Expression> FVariables; // by case-folded name
    const QHash<QString, ReportValue> *FScriptVariables = nullptr;
    QStringList FEvaluating;  // variables being evaluated, against rings
    QString FVariableFailure; // why the last variable read had no value
    FormatSettings FSettings;
    int FPage = 1;
    int FTotalPages = 0;
    qint64 FLine = 0;
    double FNow = 0;
};

} // namespace report
