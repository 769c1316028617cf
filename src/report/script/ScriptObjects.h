#pragma once

#include "report/expr/FormatSettings.h"
#include "report/script/ScriptEngineState.h"
#include "report/script/ScriptHost.h"
#include "report/template/ReportModel.h"

#include <QHash>
#include <QString>

namespace report {

// The objects, bands and pages of the template being printed, by name, with the
// properties a script changes (Visible, Text, Font, Color, Frame, the box ...), `Engine`,
// and `LoadFromFile` of a picture, which reads only a regular file inside the project
// folder. The template is the layout's own copy: a change holds for what prints after it.
class ScriptObjects : public ScriptHost
{
public:
    ScriptObjects(ReportTemplate &report, const QString &projectFolder,
                  const FormatSettings &settings);
    void setEngine(ScriptEngineState *engine) { m_engine = engine; }

    std::optional<ReportValue> value(const QStringList &path,
                                     const std::vector<ReportValue> &args) override;
    bool setValue(const QStringList &path, const std::vector<ReportValue> &args,
                  const ReportValue &value) override;

private:
    struct Target
    {
        ReportObject *object = nullptr;
        ReportBand *band = nullptr;
        ReportPage *page = nullptr;
    };
    std::optional<ReportValue> engineValue(const QString &property,
                                           const std::vector<ReportValue> &args);
    std::optional<ReportValue> objectValue(ReportObject &o, const QString &property,
                                           const std::vector<ReportValue> &args);
    bool setObject(ReportObject &o, const QString &property, const ReportValue &value);
    std::optional<ReportValue> bandValue(const ReportBand &b, const QString &property) const;
    bool setBand(ReportBand &b, const QString &property, const ReportValue &value);
    void loadPicture(ReportObject &o, const ReportValue &path);
    QString text(const ReportValue &v) const;

    QHash<QString, Target> m_byName; // folded names
    QString m_projectFolder;
    FormatSettings m_settings;
    ScriptEngineState *m_engine = nullptr;
};

} // namespace report
