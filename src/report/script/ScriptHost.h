#pragma once

#include "report/data/ReportValue.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace report {

// What a script reaches outside itself: the report's objects, bands and pages by name,
// `Engine` and `Report`. Paths come as written (`Memo1.Font.Color`), any case, with the
// values of `[...]` or `(...)` after them. Throwing EvalFailure says why a value cannot
// be given or taken (a property that is only read, a file outside the project).
class ScriptHost
{
public:
    virtual ~ScriptHost() = default;
    // A property's value or a method's outcome (`Picture1.LoadFromFile('a.png')`,
    // `Engine.NewPage`). nullopt: no such object or property.
    virtual std::optional<ReportValue> value(const QStringList &path,
                                             const std::vector<ReportValue> &args) = 0;
    // False: no such object or property.
    virtual bool setValue(const QStringList &path, const std::vector<ReportValue> &args,
                          const ReportValue &value) = 0;
};

} // namespace report
