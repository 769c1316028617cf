#pragma once

#include "report/engine/PreparedPages.h"
#include "report/export/SheetGrid.h"
#include "report/render/PageRenderer.h"

#include <QByteArray>

namespace report {

// The PNG pictures the spreadsheets anchor on their sheets: each object drawn alone by the
// page renderer, sharp enough for barcodes, and knowing its own resolution so that it
// takes its size in millimetres wherever it goes.
class SheetPictures
{
public:
    explicit SheetPictures(const PreparedReport &report) : m_report(report), m_renderer(report) {}

    // Empty where the object draws nothing.
    QByteArray png(int page, const SheetPicture &picture) const;

private:
    const PreparedReport &m_report;
    PageRenderer m_renderer;
};

} // namespace report
