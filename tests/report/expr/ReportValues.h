#pragma once

#include "report/data/ReportValue.h"

#include <QMetaType>

// Short names for the values the report tests put in their tables.
Q_DECLARE_METATYPE(report::ReportValue)

namespace reporttest {

inline report::ReportValue real(double v)
{
    return report::ReportValue::fromReal(v);
}
inline report::ReportValue integer(qint64 v)
{
    return report::ReportValue::fromInteger(v);
}
inline report::ReportValue text(const QString &v)
{
    return report::ReportValue::fromText(v);
}
inline report::ReportValue boolean(bool v)
{
    return report::ReportValue::fromBoolean(v);
}

} // namespace reporttest
