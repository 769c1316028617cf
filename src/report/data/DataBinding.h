#pragma once

#include <QString>
#include <QStringList>

namespace report {

// Which of a template's data set aliases read the report's one result. "Report" always
// does; the others as the engine bound them. An alias the engine knows to be unbound (a
// data set of the template whose fields the result does not hold) reads as empty, without
// an error; any other alias is unknown.
class DataBinding
{
public:
    DataBinding() = default;
    // "Report"; when the template declares exactly one data set, every alias (a template
    // made against another alias still prints).
    explicit DataBinding(const QStringList &declaredAliases);

    void bind(const QString &alias);
    void leaveUnbound(const QString &alias);
    bool isBound(const QString &alias) const;
    bool isUnbound(const QString &alias) const;

private:
    bool FEveryAlias = false;
    QStringList FBound;   // case-folded
    QStringList FUnbound; // case-folded
};

} // namespace report
