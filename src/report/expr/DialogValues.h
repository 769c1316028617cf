#pragma once

#include "report/data/ReportValue.h"
#include "report/template/DialogPage.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace report {

// What the user gave in the forms shown before the report: each control's properties by
// the names expressions and scripts read them by (`Edit1.Text`, `CheckBox1.Checked`,
// `DateEdit1.Date`). Names ignore case.
class DialogValues
{
public:
    // The values the controls of the pages hold (as the user left them).
    static DialogValues fromPages(const std::vector<DialogPage> &pages);

    void set(const QString &control, const QString &property, const ReportValue &value);
    // nullopt when the control or the property is unknown.
    std::optional<ReportValue> value(const QString &control, const QString &property) const;
    bool hasControl(const QString &control) const;
    bool isEmpty() const { return m_controls.isEmpty(); }

private:
    void add(const DialogControl &control);

    QHash<QString, QHash<QString, ReportValue>> m_controls; // case-folded names
};

} // namespace report
