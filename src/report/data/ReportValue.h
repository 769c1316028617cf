#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <variant>

namespace report {

// One value of a report: a column of the data source (SQLite's integer, real, text, NULL
// or BLOB) or a result of an expression, which adds booleans and date-times. A date-time
// is Delphi's: days since 1899-12-30 with the time as the fraction, so date arithmetic
// (`Date + 1`) and FormatDateTime on a number work as the templates expect.
class ReportValue
{
public:
    enum class Type : std::uint8_t
    {
        Null,
        Integer,
        Real,
        Text,
        Blob,
        Boolean,
        DateTime
    };

    ReportValue() = default;
    static ReportValue fromInteger(qint64 v);
    static ReportValue fromReal(double v);
    static ReportValue fromText(const QString &v);
    static ReportValue fromBlob(const QByteArray &v);
    static ReportValue fromBoolean(bool v);
    static ReportValue fromDateTime(double delphiDays);
    static ReportValue fromQDateTime(const QDateTime &v);

    Type type() const { return FType; }
    bool isNull() const { return FType == Type::Null; }
    bool isNumber() const { return FType == Type::Integer || FType == Type::Real; }

    qint64 integer() const;         // Integer, Boolean (0/1); else 0
    double real() const;            // Real, DateTime, Integer, Boolean; else 0
    const QString &text() const;    // Text; else empty
    const QByteArray &blob() const; // Blob; else empty
    bool boolean() const { return integer() != 0; }

    // The value as a number: integers, reals, date-times, booleans, and texts that read
    // as a number (point decimals, surrounding blanks allowed). False for the rest.
    bool toNumber(double *out) const;

    bool operator==(const ReportValue &other) const = default;

private:
    // A data set holds one of these per cell: one slot for whichever kind it is keeps a
    // 100,000-row result at about half the memory of a field per kind.
    Type FType = Type::Null;
    std::variant<std::monostate, qint64, double, QString, QByteArray> FData;
};

// Delphi's TDateTime: 1899-12-30 is day 0.
double delphiDays(const QDateTime &dateTime);
QDateTime fromDelphiDays(double days);
// The engine's stored date-time texts ("yyyy-mm-dd hh:nn:ss.000", also the date alone or
// with minutes only, "T" allowed between) as a date-time. False for other texts.
bool parseStoredDateTime(const QString &text, double *delphiDays);

} // namespace report
