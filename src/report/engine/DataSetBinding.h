#pragma once

#include "report/data/DataBinding.h"
#include "report/data/ReportDataSet.h"
#include "report/template/ReportModel.h"

#include <QStringList>

namespace report {

// What the report's one result is bound to among the data sets a template reads.
struct DataSetBinding
{
    DataBinding binding;
    // The data sets the template reads that the result is not bound to, as first written:
    // those with data bands of their own, then those whose fields stand in other bands.
    QStringList unboundWithBands;
    QStringList unboundFieldsOnly;
};

// Binds the result to "Report", to a template's only data set, and to every other data set
// all of whose fields the template reads (in its bands' and objects' texts, conditions,
// data fields, and its script) are columns of the result. A data band of any other data set
// is left out, and its fields read as empty.
DataSetBinding bindDataSets(const ReportTemplate &report, const ReportDataSet &data);

} // namespace report
