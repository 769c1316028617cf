/*
 * Looks up, converts and edits attributes held as a plain list of name and text pairs. Each lookup
 * walks the list and lets the first pair with the exact, case-sensitive name decide. The typed
 * getters convert the text anew on every call and give the caller's fallback when it does not
 * convert; set and remove keep the order of the remaining pairs.
 */
#include "report/template/ReportAttributes.h"

#include <QLocale>

#include <cmath>

namespace report {

bool parseTemplateNumber(const QString &text, double *value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The saving machine's separator: a comma anywhere stands for the point. Templates
    // never group thousands, so there is no other meaning to keep apart.
    t.replace(u',', u'.');
    // After the swap "1.234,5" has become "1.234.5", which does not parse; the function then
    // returns false and leaves *value as it was.
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool ReportAttributes::has(const QString &name) const
{
    for (const auto &item : FItems)
        if (item.first == name)
            return true;
    return false;
}

QString ReportAttributes::value(const QString &name, const QString &fallback) const
{
    for (const auto &item : FItems)
        if (item.first == name)
            return item.second;
    return fallback;
}

double ReportAttributes::number(const QString &name, double fallback) const
{
    double v = 0;
    for (const auto &item : FItems)
        if (item.first == name)
            return parseTemplateNumber(item.second, &v) ? v : fallback;
    return fallback;
}

qint64 ReportAttributes::integer(const QString &name, qint64 fallback) const
{
    double v = 0;
    for (const auto &item : FItems) {
        if (item.first != name)
            continue;
        // The limit stays below the largest qint64 (about 9.22e18), so llround cannot overflow.
        // Halves round away from zero: "2,5" becomes 3 and "-2,5" becomes -3.
        if (!parseTemplateNumber(item.second, &v) || std::fabs(v) > 9.0e18)
            return fallback;
        return qint64(std::llround(v));
    }
    return fallback;
}

bool ReportAttributes::boolean(const QString &name, bool fallback) const
{
    for (const auto &item : FItems) {
        if (item.first != name)
            continue;
        const QString t = item.second.trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t == u"1")
            return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t == u"0")
            return false;
        return fallback;
    }
    return fallback;
}

void ReportAttributes::set(const QString &name, const QString &value)
{
    for (auto &item : FItems)
        if (item.first == name) {
            item.second = value;
            return;
        }
    FItems.emplace_back(name, value);
}

void ReportAttributes::remove(const QString &name)
{
    std::erase_if(FItems, [&](const auto &item) { return item.first == name; });
}

} // namespace report
