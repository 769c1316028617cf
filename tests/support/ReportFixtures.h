#pragma once

#include "report/data/ReportDataSet.h"
#include "report/engine/ReportLayout.h"
#include "report/pages/PreparedPages.h"
#include "report/template/TemplateReader.h"

#include <QString>
#include <QStringList>

// The report templates of fixtures/report laid out, and what their tests look up on the
// prepared pages.
namespace ReportFixtures {

inline QString path(const QString &name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + name;
}

// A template laid out with `data` (English settings: a decimal point).
inline report::PreparedReport layOut(const report::ReportTemplate &t,
                                     const report::ReportDataSet &data)
{
    report::ReportLayout layout(t, data, report::FormatSettings::english());
    report::PreparedReport out;
    layout.run(out);
    return out;
}

inline report::PreparedReport layOut(const QString &name, const report::ReportDataSet &data)
{
    return layOut(report::readTemplateFile(path(name)), data);
}

// The first object of a page that prints exactly `text`; null when none does.
inline const report::PageObject *objectWithText(const report::PreparedPage &page,
                                                const QString &text)
{
    for (const report::PageObject &o : page.objects)
        if (page.text(o) == text)
            return &o;
    return nullptr;
}

// The runs of text of a page, in the order they were laid out.
inline QStringList runTexts(const report::PreparedPage &page)
{
    QStringList out;
    for (const report::PageItem &it : page.items)
        if (it.kind == report::ItemKind::Text)
            out << page.text(it);
    return out;
}

} // namespace ReportFixtures
