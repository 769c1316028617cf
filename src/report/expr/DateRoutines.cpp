#include "report/expr/DateRoutines.h"

#include "report/expr/ExprNode.h"

#include <QDateTime>

#include <cmath>

namespace report {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kLastMsec = 86399999.0 / 86400000.0;

enum Routine
{
    EncodeDate,
    EncodeTime,
    EncodeDateTime,
    DateOf,
    TimeOf,
    YearOf,
    MonthOf,
    DayOf,
    HourOf,
    MinuteOf,
    SecondOf,
    DayOfWeek,
    DayOfTheWeek,
    IncDay,
    IncWeek,
    IncMonth,
    IncYear,
    StartOfTheMonth,
    EndOfTheMonth,
    StartOfTheYear,
    EndOfTheYear,
    DaysInMonth,
    IsLeapYear,
    DaysBetween
};

[[noreturn]] void fail(const QString &message)
{
    throw EvalFailure{message};
}

int whole(double v, const char *what)
{
    if (!std::isfinite(v) || std::fabs(v) > 1.0e7)
        fail(QStringLiteral("%1: the number is out of range").arg(QLatin1String(what)));
    return int(std::trunc(v));
}

// A day number's date and the time of day as its fraction (kept positive before the
// epoch, as Delphi keeps it).
QDate dateOf(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        fail(QStringLiteral("the value is not a date"));
    return kEpoch.addDays(qint64(std::trunc(days)));
}

double timeOf(double days)
{
    return std::fabs(days - std::trunc(days));
}

double daysOf(const QDate &date, double time = 0)
{
    const qint64 d = kEpoch.daysTo(date);
    return d >= 0 ? double(d) + time : double(d) - time;
}

double encodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (year < 1 || year > 9999 || !date.isValid())
        fail(QStringLiteral("Invalid argument to date encode"));
    return daysOf(date);
}

double encodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        msec < 0 || msec > 999)
        fail(QStringLiteral("Invalid argument to time encode"));
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
}

int timePart(double days, int unitMsecs, int modulo)
{
    const qint64 msecs = std::llround(timeOf(days) * 86400000.0);
    return int(std::min<qint64>(msecs, 86399999) / unitMsecs % modulo);
}

// The same day of another month, or that month's last day when it is shorter.
double addMonths(double days, int months)
{
    const QDate d = dateOf(days);
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(months);
    if (!first.isValid() || first.year() < 1 || first.year() > 9999)
        fail(QStringLiteral("Invalid argument to date encode"));
    return daysOf(QDate(first.year(), first.month(), std::min(d.day(), first.daysInMonth())),
                  timeOf(days));
}

ReportValue date(double days)
{
    return ReportValue::fromDateTime(days);
}

ReportValue integer(qint64 n)
{
    return ReportValue::fromInteger(n);
}

} // namespace

const std::vector<DateRoutine> &dateRoutines()
{
    static const std::vector<DateRoutine> table = {
        {"encodedate", 3, 3, EncodeDate},
        {"encodetime", 4, 4, EncodeTime},
        {"encodedatetime", 7, 7, EncodeDateTime},
        {"dateof", 1, 1, DateOf},
        {"timeof", 1, 1, TimeOf},
        {"yearof", 1, 1, YearOf},
        {"monthof", 1, 1, MonthOf},
        {"dayof", 1, 1, DayOf},
        {"hourof", 1, 1, HourOf},
        {"minuteof", 1, 1, MinuteOf},
        {"secondof", 1, 1, SecondOf},
        {"dayofweek", 1, 1, DayOfWeek},
        {"dayoftheweek", 1, 1, DayOfTheWeek},
        {"incday", 1, 2, IncDay},
        {"incweek", 1, 2, IncWeek},
        {"incmonth", 1, 2, IncMonth},
        {"incyear", 1, 2, IncYear},
        {"startofthemonth", 1, 1, StartOfTheMonth},
        {"endofthemonth", 1, 1, EndOfTheMonth},
        {"startoftheyear", 1, 1, StartOfTheYear},
        {"endoftheyear", 1, 1, EndOfTheYear},
        {"daysinmonth", 1, 1, DaysInMonth},
        {"isleapyear", 1, 1, IsLeapYear},
        {"daysbetween", 2, 2, DaysBetween},
    };
    return table;
}

ReportValue callDateRoutine(int index, const std::vector<double> &a)
{
    // An increment left out is one.
    const auto by = [&](const char *what) { return a.size() > 1 ? whole(a[1], what) : 1; };
    switch (index) {
    case EncodeDate:
        return date(encodeDate(whole(a[0], "EncodeDate"), whole(a[1], "EncodeDate"),
                               whole(a[2], "EncodeDate")));
    case EncodeTime:
        return date(encodeTime(whole(a[0], "EncodeTime"), whole(a[1], "EncodeTime"),
                               whole(a[2], "EncodeTime"), whole(a[3], "EncodeTime")));
    case EncodeDateTime: {
        const double d = encodeDate(whole(a[0], "EncodeDateTime"), whole(a[1], "EncodeDateTime"),
                                    whole(a[2], "EncodeDateTime"));
        const double t = encodeTime(whole(a[3], "EncodeDateTime"), whole(a[4], "EncodeDateTime"),
                                    whole(a[5], "EncodeDateTime"), whole(a[6], "EncodeDateTime"));
        return date(d >= 0 ? d + t : d - t);
    }
    case DateOf:
        return date(daysOf(dateOf(a[0])));
    case TimeOf:
        return date(timeOf(a[0]));
    case YearOf:
        return integer(dateOf(a[0]).year());
    case MonthOf:
        return integer(dateOf(a[0]).month());
    case DayOf:
        return integer(dateOf(a[0]).day());
    case HourOf:
        return integer(timePart(a[0], 3600000, 24));
    case MinuteOf:
        return integer(timePart(a[0], 60000, 60));
    case SecondOf:
        return integer(timePart(a[0], 1000, 60));
    case DayOfWeek: // Sunday is 1
        return integer(dateOf(a[0]).dayOfWeek() % 7 + 1);
    case DayOfTheWeek: // Monday is 1
        return integer(dateOf(a[0]).dayOfWeek());
    case IncDay:
        return date(daysOf(dateOf(a[0]).addDays(by("IncDay")), timeOf(a[0])));
    case IncWeek:
        return date(daysOf(dateOf(a[0]).addDays(7 * qint64(by("IncWeek"))), timeOf(a[0])));
    case IncMonth:
        return date(addMonths(a[0], by("IncMonth")));
    case IncYear:
        return date(addMonths(a[0], 12 * by("IncYear")));
    case StartOfTheMonth: {
        const QDate d = dateOf(a[0]);
        return date(daysOf(QDate(d.year(), d.month(), 1)));
    }
    case EndOfTheMonth: {
        const QDate d = dateOf(a[0]);
        return date(daysOf(QDate(d.year(), d.month(), d.daysInMonth()), kLastMsec));
    }
    case StartOfTheYear:
        return date(daysOf(QDate(dateOf(a[0]).year(), 1, 1)));
    case EndOfTheYear:
        return date(daysOf(QDate(dateOf(a[0]).year(), 12, 31), kLastMsec));
    case DaysInMonth:
        return integer(dateOf(a[0]).daysInMonth());
    case IsLeapYear:
        return ReportValue::fromBoolean(QDate::isLeapYear(whole(a[0], "IsLeapYear")));
    case DaysBetween: // whole days apart, either way round
        return integer(qint64(std::trunc(std::fabs(a[0] - a[1]) + 1.0e-9)));
    }
    fail(QStringLiteral("the function cannot be called here"));
}

} // namespace report
