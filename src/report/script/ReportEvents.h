#pragma once

#include "report/template/ReportModel.h"

namespace report {

class ReportContext;
class ScriptEngineState;

// The moments of a layout a report's script can act at. The layout calls them and knows
// nothing else of the script; the objects are those of the copy it lays out, which the
// handlers may change (what they change holds for what prints after).
class ReportEvents
{
public:
    virtual ~ReportEvents() = default;
    // A pass over the template begins, with its context (fields, variables, Page#) and
    // what the layout tells `Engine`.
    virtual void beginPass(ReportContext &context, ScriptEngineState &engine) = 0;
    // Before the first pass (the main block, then OnStartReport), and after the last.
    virtual void startReport() = 0;
    virtual void stopReport() = 0;
    // A report page begins (its OnBeforePrint).
    virtual void pageStarts(const ReportPage &page) = 0;
    // Before a band is measured and drawn: its OnBeforePrint, then each object's
    // OnBeforePrint and OnAfterData, then its own OnAfterData. After it is drawn: each
    // object's OnAfterPrint, then its own.
    virtual void beforeBand(const ReportBand &band) = 0;
    virtual void afterBand(const ReportBand &band) = 0;
    // The same for an object standing on the page outside every band.
    virtual void beforeObject(const ReportObject &object) = 0;
    virtual void afterObject(const ReportObject &object) = 0;
};

} // namespace report
