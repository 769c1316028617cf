#pragma once

#include "report/template/ReportModel.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace report {

// The blocks old templates keep in the root `PropData` attribute: hexadecimal bytes of a
// Delphi stream in which the names of the lists (Datasets, Variables, Styles) and their
// items are length-prefixed strings; an item reads like ` DataSet="x" DataSetName="y"`.
struct PropDataBlocks
{
    std::vector<ReportDataSetRef> dataSets;
    std::vector<ReportVariable> variables;
    std::vector<ReportStyle> styles;
};

// Never throws: what does not decode is left out.
PropDataBlocks decodePropData(const QString &hex);

// An embedded picture (`Picture.PropData`): its Delphi class name and the picture file's
// bytes. False when the data holds no picture the engine knows (PNG, JPEG, BMP, GIF).
bool decodeEmbeddedPicture(const QString &hex, QString *className, QByteArray *bytes);

// The attributes of an item text such as ` Name="x" Value="'a'"` (XML entities decoded).
ReportAttributes parseItemAttributes(const QString &itemText);

} // namespace report
