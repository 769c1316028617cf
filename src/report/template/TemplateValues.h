#pragma once

#include "report/template/ReportModel.h"

#include <QString>

// The template's enumerations, sets and colours as the files write them. An unknown name
// gives the property's default.
namespace report {

ObjectKind objectKindOf(const QString &className);
BandKind bandKindOf(const QString &className);
bool isBandTag(const QString &className); // also bands of later versions the model lists as Other

// A TColor: decimal ("255", "-16777201"), hexadecimal ("$0000FF") or a VCL name ("clRed").
qint32 parseVclColor(const QString &text, qint32 fallback);
int parseFontStyle(const QString &text, int fallback); // "3" or "[fsBold,fsItalic]"
int parseFrameTyp(const QString &text);                // "15" or "[ftLeft,ftTop]"
FrameStyle parseFrameStyle(const QString &text);
GradientStyle parseGradientStyle(const QString &text);
FormatKind parseFormatKind(const QString &text);
BandAlign parseBandAlign(const QString &text);
HAlign parseHAlign(const QString &text);
VAlign parseVAlign(const QString &text);
StretchMode parseStretchMode(const QString &text);
ShapeKind parseShapeKind(const QString &text);

// A memo's text: `Text`, or in older files `Memo.UTF8W`, `Memo.UTF8` or `Memo.Text`.
QString memoText(const ReportAttributes &attributes);

} // namespace report
