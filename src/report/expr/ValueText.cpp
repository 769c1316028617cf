#include "report/expr/ValueText.h"

#include "platform/EngineError.h"
#include "report/expr/DelphiFormat.h"

#include <cmath>
#include <optional>

namespace report {

QString valueText(const ReportValue &value, const FormatSettings &settings)
{
    switch (value.type()) {
    case ReportValue::Type::Null:
    case ReportValue::Type::Blob:
        return {};
    case ReportValue::Type::Integer:
        return QString::number(value.integer());
    case ReportValue::Type::Real:
        return floatToStr(value.real(), settings);
    case ReportValue::Type::Text:
        return value.text();
    case ReportValue::Type::Boolean:
        return value.boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case ReportValue::Type::DateTime:
        // A time alone (day 0, as `Time` gives) prints without the date, as Windows shows it.
        if (std::trunc(value.real()) == 0 && value.real() != 0)
            return timeToStr(value.real(), settings);
        return dateTimeToStr(value.real(), settings);
    }
    return {};
}

QString formatValue(const ReportValue &value, const ReportDisplayFormat &format,
                    const FormatSettings &language)
{
    // Only an object's own separators need settings of their own.
    std::optional<FormatSettings> own;
    if (!format.decimalSeparator.isEmpty() || !format.thousandSeparator.isEmpty()) {
        own = language;
        if (!format.decimalSeparator.isEmpty())
            own->decimalSeparator = format.decimalSeparator[0];
        if (!format.thousandSeparator.isEmpty())
            own->thousandSeparator = format.thousandSeparator[0];
    }
    const FormatSettings &settings = own ? *own : language;
    const QString plain = valueText(value, settings);
    if (format.formatStr.isEmpty() || value.isNull())
        return plain;
    try {
        switch (format.kind) {
        case FormatKind::Text:
            return plain;
        case FormatKind::Numeric: {
            double d = 0;
            if (!value.isNumber() && value.type() != ReportValue::Type::Boolean)
                return plain; // a text under a numeric format prints as it is
            value.toNumber(&d);
            if (format.formatStr.contains(u'%'))
                return delphiFormat(format.formatStr, {value}, settings);
            return formatFloat(format.formatStr, d, settings);
        }
        case FormatKind::DateTime: {
            double days = 0;
            if (value.type() == ReportValue::Type::Text) {
                if (!parseStoredDateTime(value.text(), &days))
                    return plain;
            } else if (!value.toNumber(&days)) {
                return plain;
            }
            return formatDateTime(format.formatStr, days, settings);
        }
        case FormatKind::Boolean: {
            const QStringList names = format.formatStr.split(u',');
            double d = 0;
            bool truth = false;
            if (value.type() == ReportValue::Type::Text)
                truth = value.text().compare(u"True", Qt::CaseInsensitive) == 0 ||
                        (value.toNumber(&d) && d != 0);
            else if (value.toNumber(&d))
                truth = d != 0;
            else
                return plain;
            return names.value(truth ? 1 : 0, plain);
        }
        }
    } catch (const EngineError &) {
        return plain;
    }
    return plain;
}

} // namespace report
