#pragma once

#include "report/template/ReportModel.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

// Edits of the template model the designer makes. Every edit changes the attributes (what
// the writer saves); the typed members follow when the template is read again from what
// the writer makes of it, so what the designer shows is what the engine prints.
namespace report {

// An object or band of one page: `band` -1 with an `object` is an object standing on the
// page; an `object` -1 is the band itself.
struct ObjectRef
{
    int band = -1;
    int object = -1;
    bool isBand() const { return band >= 0 && object < 0; }
    bool isValid() const { return band >= 0 || object >= 0; }
    bool operator==(const ObjectRef &other) const = default;
};

// The gap left above each band for its title strip, in template units (5 mm).
inline constexpr double kBandGap = 18.89765;

// Numbers as the writer writes them: a point, at most five decimals, no trailing zeros.
QString templateNumber(double value);
void setNumber(ReportAttributes &attributes, const QString &name, double value);
void setBoolean(ReportAttributes &attributes, const QString &name, bool value);

// A new report: one A4 portrait page (paper size 9), 10 mm margins, Arial. With
// `reportData` the "Report" data source is declared.
ReportTemplate newReport(bool reportData);
// A new page for the report, named after the ones it has.
ReportPage newPage(const ReportTemplate &report);

// The element of a band kind, and the band kinds the designer inserts, in print order.
QString bandClassName(BandKind kind);
const std::vector<BandKind> &insertableBands();
// The element and the name prefix of a new object.
ReportObject newObject(const QString &className, const QString &name, const QRectF &units);
// A memo that prints one field of a data source: `[Alias."column"]`.
QString fieldExpression(const QString &alias, const QString &column);

// A name no page, band or object of the report has: prefix1, prefix2 ...
QString uniqueName(const ReportTemplate &report, const QString &prefix);
bool isNameTaken(const ReportTemplate &report, const QString &name); // ignoring case
// The prefix names of new elements take: "Memo" for TfrxMemoView, "MasterData" ...
QString namePrefix(const QString &className);

// Band indexes in print order (by their tops).
std::vector<int> bandsInPrintOrder(const ReportPage &page);
// The band's width when the page gives it none: the room between the margins.
double printableWidthUnits(const ReportPage &page);
// Puts a new band of `kind` in its place in print order and moves the bands below it down
// so none overlaps; `after` (a band index or -1) is where a child band goes. Returns its
// index in page.bands.
int insertBand(ReportTemplate &report, int page, BandKind kind, int after);
// Moves bands down where one would overlap the band above it (after a band grew).
void restackBands(ReportPage &page);

ObjectRef findByName(const ReportPage &page, const QString &name);
ReportObject *objectAt(ReportPage &page, const ObjectRef &ref);
const ReportObject *objectAt(const ReportPage &page, const ObjectRef &ref);
ReportAttributes *attributesAt(ReportPage &page, const ObjectRef &ref);
// Left, Top, Width and Height of an object (relative to its band) or band.
void setGeometry(ReportAttributes &attributes, const QRectF &units);

} // namespace report
