#pragma once

#include <QString>

#include <cstdint>

// The few style values a template and its prepared pages share: how lines are drawn, where
// a text stands in its box, how a value is formatted. Both the template model and the
// prepared document include this and nothing of each other.
namespace report {

enum class FrameStyle : std::uint8_t
{
    Solid,
    Dash,
    Dot,
    DashDot,
    DashDotDot,
    Double
};

enum class HAlign : std::uint8_t
{
    Left,
    Right,
    Center,
    Block
};

enum class VAlign : std::uint8_t
{
    Top,
    Bottom,
    Center
};

enum class FormatKind : std::uint8_t
{
    Text,
    Numeric,
    DateTime,
    Boolean
};

struct ReportDisplayFormat
{
    FormatKind kind = FormatKind::Text;
    QString formatStr;
    QString decimalSeparator;  // empty: the language's
    QString thousandSeparator; // empty: the language's
    bool operator==(const ReportDisplayFormat &other) const = default;
};

} // namespace report
