#include "report/script/ReportScript.h"

#include "report/expr/ReportContext.h"
#include "report/script/ScriptParser.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace report {

namespace {

QString noteText(const char *text)
{
    return QCoreApplication::translate("ReportLayout", text);
}

} // namespace

ReportScript::ReportScript(ReportTemplate &report, const QString &projectFolder,
                           const FormatSettings &settings,
                           std::function<void(const QString &)> note)
    : m_report(report), m_note(std::move(note))
{
    const QString file = QFileInfo(report.fileName).fileName();
    const QString language =
        report.attributes.value(QStringLiteral("ScriptLanguage"), QStringLiteral("PascalScript"));
    if (language.compare(u"PascalScript", Qt::CaseInsensitive) != 0) {
        m_note(noteText("The script of %1 is in %2, which the engine does not run; the report "
                        "prints without it")
                   .arg(file, language));
        return;
    }
    try {
        m_program = parseScript(report.scriptText);
    } catch (const ScriptError &e) {
        m_note(noteText("The script of %1 cannot be read (%2); the report prints without it")
                   .arg(file, e.text()));
        return;
    }
    m_objects = std::make_unique<ScriptObjects>(report, projectFolder, settings);
    m_onStart = report.attributes.value(QStringLiteral("OnStartReport"));
    m_onStop = report.attributes.value(QStringLiteral("OnStopReport"));
    for (const ReportPage &page : report.pages) {
        const QString before = page.attributes.value(QStringLiteral("OnBeforePrint"));
        if (!before.isEmpty())
            m_pages.insert(&page, before);
        for (const ReportObject &o : page.objects) {
            const Handlers h = handlersOf(o.name, o.attributes);
            if (!h.beforePrint.isEmpty() || !h.afterData.isEmpty() || !h.afterPrint.isEmpty())
                m_pageObjects.insert(&o, h);
        }
        for (const ReportBand &band : page.bands) {
            BandHandlers b;
            b.own = handlersOf(band.name, band.attributes);
            for (const ReportObject &o : band.objects) {
                const Handlers h = handlersOf(o.name, o.attributes);
                if (!h.beforePrint.isEmpty() || !h.afterData.isEmpty() || !h.afterPrint.isEmpty())
                    b.objects.push_back(h);
            }
            if (!b.objects.empty() || !b.own.beforePrint.isEmpty() || !b.own.afterData.isEmpty() ||
                !b.own.afterPrint.isEmpty())
                m_bands.insert(&band, b);
        }
    }
}

ReportScript::~ReportScript() = default;

void ReportScript::setLimits(const ScriptLimits &limits)
{
    m_limits = limits;
    if (m_interpreter)
        m_interpreter->setLimits(limits);
}

ReportScript::Handlers ReportScript::handlersOf(const QString &name,
                                                const ReportAttributes &a) const
{
    Handlers h;
    h.name = name;
    h.beforePrint = a.value(QStringLiteral("OnBeforePrint"));
    h.afterData = a.value(QStringLiteral("OnAfterData"));
    h.afterPrint = a.value(QStringLiteral("OnAfterPrint"));
    return h;
}

void ReportScript::giveUp(const ScriptError &e)
{
    m_note(noteText("The script of %1 stopped (%2); the rest of the report prints without it")
               .arg(QFileInfo(m_report.fileName).fileName(), e.text()));
    // The values it gave the report's variables stay.
    m_stopped = true;
}

void ReportScript::beginPass(ReportContext &context, ScriptEngineState &engine)
{
    if (!m_program || m_stopped)
        return;
    m_objects->setEngine(&engine);
    if (!m_interpreter) {
        m_interpreter = std::make_unique<ScriptInterpreter>(*m_program, *m_objects, context);
        m_interpreter->setLimits(m_limits);
    } else {
        m_interpreter->setReportContext(context);
    }
    context.setScriptVariables(&m_interpreter->reportVariables());
}

void ReportScript::run(const QString &routine, const QString &sender)
{
    if (routine.isEmpty() || !isRunning())
        return;
    try {
        m_interpreter->runEvent(routine, sender);
    } catch (const ScriptError &e) {
        giveUp(e);
    }
}

void ReportScript::startReport()
{
    if (!isRunning())
        return;
    try {
        m_interpreter->start();
    } catch (const ScriptError &e) {
        giveUp(e);
        return;
    }
    run(m_onStart, QStringLiteral("Report"));
}

void ReportScript::stopReport()
{
    run(m_onStop, QStringLiteral("Report"));
}

void ReportScript::pageStarts(const ReportPage &page)
{
    const auto it = m_pages.constFind(&page);
    if (it != m_pages.constEnd())
        run(*it, page.name);
}

void ReportScript::beforeBand(const ReportBand &band)
{
    const auto it = m_bands.constFind(&band);
    if (it == m_bands.constEnd())
        return;
    run(it->own.beforePrint, it->own.name);
    for (const Handlers &h : it->objects) {
        run(h.beforePrint, h.name);
        run(h.afterData, h.name);
    }
    run(it->own.afterData, it->own.name);
}

void ReportScript::afterBand(const ReportBand &band)
{
    const auto it = m_bands.constFind(&band);
    if (it == m_bands.constEnd())
        return;
    for (const Handlers &h : it->objects)
        run(h.afterPrint, h.name);
    run(it->own.afterPrint, it->own.name);
}

void ReportScript::beforeObject(const ReportObject &object)
{
    const auto it = m_pageObjects.constFind(&object);
    if (it == m_pageObjects.constEnd())
        return;
    run(it->beforePrint, it->name);
    run(it->afterData, it->name);
}

void ReportScript::afterObject(const ReportObject &object)
{
    const auto it = m_pageObjects.constFind(&object);
    if (it != m_pageObjects.constEnd())
        run(it->afterPrint, it->name);
}

} // namespace report
