#include "report/data/ReportValue.h"

#include <QLocale>

#include <cmath>

namespace report {

namespace {

const QDate kDelphiEpoch(1899, 12, 30);

} // namespace

ReportValue ReportValue::fromInteger(qint64 v)
{
    ReportValue r;
    r.FType = Type::Integer;
    r.FData = v;
    return r;
}

ReportValue ReportValue::fromReal(double v)
{
    ReportValue r;
    r.FType = Type::Real;
    r.FData = v;
    return r;
}

ReportValue ReportValue::fromText(const QString &v)
{
    ReportValue r;
    r.FType = Type::Text;
    r.FData = v;
    return r;
}

ReportValue ReportValue::fromBlob(const QByteArray &v)
{
    ReportValue r;
    r.FType = Type::Blob;
    r.FData = v;
    return r;
}

ReportValue ReportValue::fromBoolean(bool v)
{
    ReportValue r;
    r.FType = Type::Boolean;
    r.FData = qint64(v ? 1 : 0);
    return r;
}

ReportValue ReportValue::fromDateTime(double delphiDays)
{
    ReportValue r;
    r.FType = Type::DateTime;
    r.FData = delphiDays;
    return r;
}

qint64 ReportValue::integer() const
{
    const qint64 *v = std::get_if<qint64>(&FData);
    return v ? *v : 0;
}

double ReportValue::real() const
{
    if (const double *v = std::get_if<double>(&FData))
        return *v;
    return FType == Type::Integer || FType == Type::Boolean ? double(integer()) : 0.0;
}

const QString &ReportValue::text() const
{
    static const QString empty;
    const QString *v = std::get_if<QString>(&FData);
    return v ? *v : empty;
}

const QByteArray &ReportValue::blob() const
{
    static const QByteArray empty;
    const QByteArray *v = std::get_if<QByteArray>(&FData);
    return v ? *v : empty;
}

ReportValue ReportValue::fromQDateTime(const QDateTime &v)
{
    return fromDateTime(delphiDays(v));
}

bool ReportValue::toNumber(double *out) const
{
    switch (FType) {
    case Type::Integer:
    case Type::Boolean:
        *out = double(integer());
        return true;
    case Type::Real:
    case Type::DateTime:
        *out = real();
        return true;
    case Type::Text: {
        bool ok = false;
        const double v = QLocale::c().toDouble(text().trimmed(), &ok);
        if (!ok || !std::isfinite(v))
            return false;
        *out = v;
        return true;
    }
    case Type::Null:
    case Type::Blob:
        return false;
    }
    return false;
}

double delphiDays(const QDateTime &dateTime)
{
    const qint64 days = kDelphiEpoch.daysTo(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    // Delphi keeps the fraction positive before the epoch: -1.25 is 1899-12-29 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDelphiDays(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    const double whole = std::trunc(days);
    double fraction = std::fabs(days - whole);
    qint64 msecs = qint64(std::llround(fraction * 86400000.0));
    qint64 day = qint64(whole);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        day += days >= 0 ? 1 : -1;
    }
    return QDateTime(kDelphiEpoch.addDays(day), QTime::fromMSecsSinceStartOfDay(int(msecs)),
                     Qt::UTC);
}

namespace {

// Reads `count` digits at `at` (fewer when `atLeast` allows), moving `at` past them.
bool digits(QStringView t, qsizetype &at, int atLeast, int count, int *value)
{
    int n = 0, v = 0;
    while (n < count && at < t.size() && t[at] >= u'0' && t[at] <= u'9') {
        v = v * 10 + (t[at].unicode() - u'0');
        ++at;
        ++n;
    }
    *value = v;
    return n >= atLeast;
}

bool take(QStringView t, qsizetype &at, char16_t c)
{
    if (at < t.size() && t[at] == c) {
        ++at;
        return true;
    }
    return false;
}

} // namespace

bool parseStoredDateTime(const QString &text, double *result)
{
    // yyyy-m-d, then optionally [ T]h:nn, :ss and .zzz: read by hand, as a report reads
    // one for every row.
    const QStringView t = QStringView(text).trimmed();
    qsizetype at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (!digits(t, at, 4, 4, &year) || !take(t, at, u'-') || !digits(t, at, 1, 2, &month) ||
        !take(t, at, u'-') || !digits(t, at, 1, 2, &day))
        return false;
    if (at < t.size()) {
        if (!take(t, at, u' ') && !take(t, at, u'T'))
            return false;
        if (!digits(t, at, 1, 2, &hour) || !take(t, at, u':') || !digits(t, at, 2, 2, &minute))
            return false;
        if (take(t, at, u':')) {
            if (!digits(t, at, 2, 2, &second))
                return false;
            if (take(t, at, u'.')) {
                const qsizetype from = at;
                if (!digits(t, at, 1, 3, &msec))
                    return false;
                for (qsizetype n = at - from; n < 3; ++n)
                    msec *= 10;
            }
        }
        if (at != t.size())
            return false;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return false;
    *result = delphiDays(QDateTime(date, time, Qt::UTC));
    return true;
}

} // namespace report
