#include "report/data/DataBinding.h"

#include "report/data/ReportDataSet.h"

namespace report {

DataBinding::DataBinding(const QStringList &declaredAliases)
    : FEveryAlias(declaredAliases.size() == 1)
{
}

void DataBinding::bind(const QString &alias)
{
    const QString key = alias.toCaseFolded();
    FUnbound.removeAll(key);
    if (!FBound.contains(key))
        FBound << key;
}

void DataBinding::leaveUnbound(const QString &alias)
{
    const QString key = alias.toCaseFolded();
    if (!FBound.contains(key) && !FUnbound.contains(key))
        FUnbound << key;
}

bool DataBinding::isBound(const QString &alias) const
{
    if (FEveryAlias || alias.compare(ReportDataSet::reportAlias(), Qt::CaseInsensitive) == 0)
        return true;
    // Fields are looked up for every row: the common aliases match without folding.
    for (const QString &b : FBound)
        if (b == alias)
            return true;
    return FBound.contains(alias.toCaseFolded());
}

bool DataBinding::isUnbound(const QString &alias) const
{
    return !isBound(alias) && FUnbound.contains(alias.toCaseFolded());
}

} // namespace report
