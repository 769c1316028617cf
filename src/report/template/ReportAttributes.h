#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace report {

// The attributes of one template element as the file wrote them, in reading order. The
// model keeps every attribute, understood or not, so that a template saved again loses
// nothing; the typed members of the model are read from here.
class ReportAttributes
{
public:
    bool has(const QString &name) const;
    // The text as written, or fallback when the attribute is absent.
    QString value(const QString &name, const QString &fallback = {}) const;
    // Numbers as the saving machine wrote them: "18,89765", "18.89765", "-2,685E-5".
    // Absent, unreadable, infinite or NaN text gives fallback.
    double number(const QString &name, double fallback) const;
    // A whole number; a fractional text is rounded, an unreadable one gives fallback.
    qint64 integer(const QString &name, qint64 fallback) const;
    // "True"/"False" (any case), also "1"/"0"; anything else gives fallback.
    bool boolean(const QString &name, bool fallback) const;

    // Replaces the value or appends the attribute at the end.
    void set(const QString &name, const QString &value);
    void remove(const QString &name);

    const std::vector<std::pair<QString, QString>> &items() const { return FItems; }
    bool operator==(const ReportAttributes &other) const = default;

private:
    std::vector<std::pair<QString, QString>> FItems;
};

// A decimal number written with a point or a comma (also in the exponent). Returns false
// for anything else, and for infinities and NaN.
bool parseTemplateNumber(const QString &text, double *value);

} // namespace report
