#include "DialogValues.h"

namespace report {

DialogValues DialogValues::fromPages(const std::vector<DialogPage> &pages)
{
    DialogValues values;
    for (const DialogPage &p : pages)
        for (const DialogControl &c : p.controls)
            values.add(c);
    return values;
}

void DialogValues::add(const DialogControl &c)
{
    const QString text = QStringLiteral("Text");
    if (!c.name.isEmpty()) {
        set(c.name, QStringLiteral("Caption"), ReportValue::fromText(c.caption));
        set(c.name, QStringLiteral("Visible"), ReportValue::fromBoolean(c.visible));
    }
    switch (c.kind) {
    case DialogControlKind::Edit:
        set(c.name, text, ReportValue::fromText(c.text));
        break;
    case DialogControlKind::Memo:
        set(c.name, text, ReportValue::fromText(c.text));
        set(c.name, QStringLiteral("Lines.Text"), ReportValue::fromText(c.text));
        break;
    case DialogControlKind::ComboBox:
    case DialogControlKind::ListBox: {
        const bool chosen = c.itemIndex >= 0 && c.itemIndex < c.items.size();
        const QString shown =
            c.kind == DialogControlKind::ComboBox || !chosen ? c.text : c.items[c.itemIndex];
        set(c.name, text, ReportValue::fromText(shown));
        set(c.name, QStringLiteral("ItemIndex"), ReportValue::fromInteger(c.itemIndex));
        break;
    }
    case DialogControlKind::CheckBox:
    case DialogControlKind::RadioButton:
        set(c.name, QStringLiteral("Checked"), ReportValue::fromBoolean(c.checked));
        break;
    case DialogControlKind::DateEdit:
        set(c.name, QStringLiteral("Date"), ReportValue::fromDateTime(c.date));
        break;
    case DialogControlKind::Label:
    case DialogControlKind::Button:
    case DialogControlKind::GroupBox:
    case DialogControlKind::Other:
        break;
    }
    for (const DialogControl &child : c.children)
        add(child);
}

void DialogValues::set(const QString &control, const QString &property, const ReportValue &value)
{
    m_controls[control.toCaseFolded()].insert(property.toCaseFolded(), value);
}

std::optional<ReportValue> DialogValues::value(const QString &control,
                                               const QString &property) const
{
    const auto c = m_controls.constFind(control.toCaseFolded());
    if (c == m_controls.constEnd())
        return std::nullopt;
    const auto p = c->constFind(property.toCaseFolded());
    if (p == c->constEnd())
        return std::nullopt;
    return *p;
}

bool DialogValues::hasControl(const QString &control) const
{
    return m_controls.contains(control.toCaseFolded());
}

} // namespace report
