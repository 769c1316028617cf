#include "report/template/ReportModel.h"

#include <QRegularExpression>

#include <cmath>

namespace report {

double ReportFont::pointSize() const
{
    // Pixels at 96 dpi: 72 points make 96 pixels.
    return std::abs(height) * 72.0 / 96.0;
}

double ReportFont::pickedPointSize() const
{
    const double exact = pointSize();
    for (const double step : {1.0, 0.5}) {
        const double candidate = std::round(exact / step) * step;
        if (std::lround(candidate * 96.0 / 72.0) == std::lround(exact * 96.0 / 72.0))
            return candidate;
    }
    return exact;
}

bool ReportFrame::sidesDiffer() const
{
    const ReportFrameLine own{color, width, style};
    for (int side = 0; side < 4; ++side)
        if ((typ & (1 << side)) && lines[size_t(side)] != own)
            return true;
    return false;
}

bool ReportBand::isDataBand() const
{
    switch (kind) {
    case BandKind::MasterData:
    case BandKind::DetailData:
    case BandKind::SubdetailData:
    case BandKind::DataBand4:
    case BandKind::DataBand5:
    case BandKind::DataBand6:
        return true;
    default:
        return false;
    }
}

bool ReportTemplate::hasScript() const
{
    QString code = scriptText;
    const QString language =
        attributes.value(QStringLiteral("ScriptLanguage"), QStringLiteral("PascalScript"));
    if (language.compare(u"PascalScript", Qt::CaseInsensitive) != 0) {
        // The other languages' empty programs are "{}" (C++Script, JScript) or nothing.
        code.remove(QRegularExpression(QStringLiteral("\\s+")));
        return !code.isEmpty() && code != u"{}";
    }
    // Comments and blanks do nothing; what is left of an empty program is "beginend.".
    static const QRegularExpression comments(
        QStringLiteral(R"(//[^\r\n]*|\{[^}]*\}|\(\*.*?\*\)|\s+)"),
        QRegularExpression::DotMatchesEverythingOption);
    code.remove(comments);
    return !code.isEmpty() && code.compare(u"beginend.", Qt::CaseInsensitive) != 0;
}

const ReportStyle *ReportTemplate::style(const QString &name) const
{
    for (const ReportStyle &s : styles)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace report
