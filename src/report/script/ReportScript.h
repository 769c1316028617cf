#pragma once

#include "report/script/ReportEvents.h"
#include "report/script/ScriptInterpreter.h"
#include "report/script/ScriptObjects.h"

#include <QHash>

#include <functional>
#include <memory>

namespace report {

// A template's script at work in one report run: read once, its main block and
// OnStartReport before the first pass, the handlers the template's objects, bands and
// pages name at their events. A script that cannot be read, is in another language, or
// stops (a fault, a step limit passed) is told once in the notes, with its line, and the
// report prints without it from there on.
class ReportScript : public ReportEvents
{
public:
    // `report` is the layout's copy, which the script changes. `note` receives the notes.
    ReportScript(ReportTemplate &report, const QString &projectFolder,
                 const FormatSettings &settings, std::function<void(const QString &)> note);
    ~ReportScript() override;

    void setLimits(const ScriptLimits &limits);
    // False once the script has been given up (or was never run).
    bool isRunning() const { return m_interpreter && !m_stopped; }
    ScriptInterpreter *interpreter() { return m_interpreter.get(); }

    void beginPass(ReportContext &context, ScriptEngineState &engine) override;
    void startReport() override;
    void stopReport() override;
    void pageStarts(const ReportPage &page) override;
    void beforeBand(const ReportBand &band) override;
    void afterBand(const ReportBand &band) override;
    void beforeObject(const ReportObject &object) override;
    void afterObject(const ReportObject &object) override;

private:
    // The handlers an element names, by event.
    struct Handlers
    {
        QString name; // the element's name, the handlers' Sender
        QString beforePrint, afterData, afterPrint;
    };
    struct BandHandlers
    {
        Handlers own;
        std::vector<Handlers> objects; // the band's objects that name a handler
    };
    Handlers handlersOf(const QString &name, const ReportAttributes &a) const;
    void run(const QString &routine, const QString &sender);
    void giveUp(const ScriptError &e);

    ReportTemplate &m_report;
    std::function<void(const QString &)> m_note;
    std::unique_ptr<ScriptProgram> m_program;
    std::unique_ptr<ScriptObjects> m_objects;
    std::unique_ptr<ScriptInterpreter> m_interpreter;
    QHash<const ReportBand *, BandHandlers> m_bands;
    QHash<const ReportObject *, Handlers> m_pageObjects;
    QHash<const ReportPage *, QString> m_pages;
    QString m_onStart, m_onStop;
    ScriptLimits m_limits;
    bool m_stopped = false;
};

} // namespace report
