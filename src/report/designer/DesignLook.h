#pragma once

#include "report/data/ReportDataSet.h"
#include "report/expr/FormatSettings.h"
#include "report/pages/PreparedPages.h"
#include "report/template/ReportModel.h"

#include <QString>

namespace report {

// How a template object looks in the designer: the engine's own drawing of it (fonts,
// frames, fills, lines, shapes, pictures, barcodes), with texts shown as written rather
// than evaluated. Each look is a prepared page of one object with its box at the corner.
class DesignLook
{
public:
    // `folder` is where file-linked pictures are found.
    DesignLook(const FormatSettings &settings, const QString &folder);

    void setFolder(const QString &folder);

    PreparedReport object(const ReportObject &object) const;
    PreparedReport band(const ReportBand &band) const;
    // Whether the engine's drawing of it shows anything (a picture from a field or a
    // barcode of an expression shows nothing until there is data).
    static bool isBlank(const PreparedReport &look);

private:
    FormatSettings m_settings;
    QString m_folder;
    ReportDataSet m_noData;
};

} // namespace report
