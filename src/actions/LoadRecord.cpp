#include "ActionDispatcher.h"

#include "LoadStatement.h"

#include "controls/ControlValue.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbStringGridEx.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SqlConnection.h"
#include "platform/SqlDialect.h"
#include "project/NumberText.h"
#include "project/Project.h"
#include "project/SqlText.h"
#include "search/Dictionaries.h"

#include <optional>
#include <vector>

// The row a record was loaded from, its columns found by name.
struct LoadedRow
{
    SqlResult &row;
    QStringList names;
    QString table;
    qint64 id;

    int column(const QString &name) const { return int(names.indexOf(name)); }
    // A control of the record's table matches F or T.F; one of a linked table X matches X.F.
    bool matches(int c, const QString &x, const QString &field) const
    {
        return (x == table && names[c] == field) || names[c] == x + u'.' + field;
    }
};

namespace {

// The bound table and field of a control that loads from a column, and whether the column
// brings a companion file name; none for the controls that load otherwise.
std::optional<LoadField> loadFieldOf(QObject *component)
{
    const std::optional<ControlValue> value = ReadControlValue(component);
    if (!value)
        return std::nullopt;
    LoadField field{value->table, value->field, false};
    switch (value->kind) {
    case ControlValue::Kind::Image:
    case ControlValue::Kind::File:
        field.withFileName = true;
        return field;
    case ControlValue::Kind::Edit:
    case ControlValue::Kind::Memo:
    case ControlValue::Kind::CheckBox:
    case ControlValue::Kind::DatePicker:
    case ControlValue::Kind::MonthCalendar:
        return field;
    case ControlValue::Kind::EditCount:
    case ControlValue::Kind::ComboBox:
    case ControlValue::Kind::Grid:
        return std::nullopt;
    }
    return std::nullopt;
}

// What the edit form shows before the record goes in: empty edits, no picture and no file,
// unchecked pickers at the current time. The other controls keep what they showed.
void clearForRecord(QObject *component)
{
    std::optional<ControlValue> value = ReadControlValue(component);
    if (!value)
        return;
    switch (value->kind) {
    case ControlValue::Kind::Edit:
        value->text.clear();
        break;
    case ControlValue::Kind::Image:
    case ControlValue::Kind::File:
        value->fileName.clear();
        value->changed = false;
        break;
    case ControlValue::Kind::DatePicker:
        value->dateTime = QDateTime::currentDateTime();
        value->checked = false;
        break;
    case ControlValue::Kind::Memo:
    case ControlValue::Kind::EditCount:
    case ControlValue::Kind::CheckBox:
    case ControlValue::Kind::ComboBox:
    case ControlValue::Kind::Grid:
    case ControlValue::Kind::MonthCalendar:
        return;
    }
    WriteControlValue(component, *value);
}

// An edit's text for a loaded value. A stored REAL shows as the user would type it ("70",
// not "70.0"); a number a REAL column holds as text (an older save's "12,5") with a point;
// other text in its display case.
QString editText(const LoadedRow &r, int c, const ControlValue &v, const Project &p)
{
    if (r.row.isReal(c))
        return RealText(r.row.asReal(c));
    QString text = r.row.asText(c);
    if (p.schema().SchemaFieldType(v.table, v.field) == u"REAL")
        return text.replace(u',', u'.');
    return CapitalizeNonLatin(text, v.table + u'.' + v.field, p.schema(), p.locale);
}

} // namespace

QString ActionDispatcher::FillFormQuery(qint64 id, const QString &table, const FormBase &form) const
{
    std::vector<LoadField> fields;
    for (QObject *component : form.components())
        if (std::optional<LoadField> field = loadFieldOf(component))
            fields.push_back(std::move(*field));
    return BuildLoadStatement(table, id, fields, m_project.schema(),
                              m_project.connection().dialect());
}

void ActionDispatcher::FillForm2(qint64 id, FormBase &form, const QString &table)
{
    for (QObject *component : form.components()) {
        auto *button = qobject_cast<TdbButton *>(component);
        if (!button)
            continue;
        switch (button->dbActionType) {
        case adbSaveRecord:
            button->dbGeneralTableId = id;
            break;
        case adbNewRecord:
            button->dbParentTable = table;
            button->dbParentTableId = id;
            break;
        case adbSQL:
        case adbReport:
            button->dbGeneralTable = table;
            button->dbGeneralTableId = id;
            break;
        default:
            break;
        }
    }
}

QString ActionDispatcher::FillForm(qint64 id, TdbButton *button)
{
    FormBase *form = findForm(button->dbFormName);
    if (!form)
        return QString();
    const QString table = button->dbGeneralTable;
    auto result = m_project.connection().query(FillFormQuery(id, table, *form));
    if (result->isEmpty()) {
        // Deleted from another grid or by another user: the form is not shown, so nothing
        // can be saved over whatever record the form edited before.
        const TLang &lang = m_project.LangStrings;
        notice(lang.The_record_no_longer_exists, lang.Error);
        return QString();
    }
    for (QObject *component : form->components())
        clearForRecord(component);
    form->shownForNewRecord = false;
    fillControls(*form, table, id, button, *result);
    result.reset();
    rememberValues(*form);
    return showModalWithReply(*form);
}

void ActionDispatcher::fillControls(FormBase &form, const QString &table, qint64 id,
                                    TdbButton *button, SqlResult &row)
{
    LoadedRow r{row, {}, table, id};
    for (int i = 0; i < row.fieldCount(); ++i)
        r.names.append(row.fieldName(i));
    for (QObject *component : form.components()) {
        if (auto *other = qobject_cast<TdbButton *>(component)) {
            if (other->dbActionType == adbSaveRecord || other->dbActionType == adbSQL ||
                other->dbActionType == adbReport) {
                other->dbGeneralTableId = id;
            } else if (other->dbActionType == adbNewRecord) {
                other->dbParentTable = button->dbParentTable;
                other->dbParentTableId = button->dbParentTableId;
            }
            continue;
        }
        if (std::optional<ControlValue> value = ReadControlValue(component))
            loadControl(form, component, *value, r);
    }
}

void ActionDispatcher::loadControl(FormBase &form, QObject *component, ControlValue &v,
                                   const LoadedRow &r)
{
    const Project &p = m_project;
    SqlResult &row = r.row;
    using Kind = ControlValue::Kind;
    switch (v.kind) {
    case Kind::Edit:
    case Kind::Memo:
        for (int c = 0; c < r.names.size(); ++c) {
            if (!r.matches(c, v.table, v.field))
                continue;
            v.text = v.kind == Kind::Edit
                         ? editText(r, c, v, p)
                         : CapitalizeNonLatin(ShownText(row, c), v.table + u'.' + v.field,
                                              p.schema(), p.locale);
            WriteControlValue(component, v);
        }
        return;
    case Kind::EditCount: {
        const int c = r.column(QStringLiteral("record_count"));
        if (v.table != r.table || c < 0)
            return;
        v.text = row.asText(c);
        WriteControlValue(component, v);
        return;
    }
    case Kind::CheckBox:
        for (int c = 0; c < r.names.size(); ++c) {
            if (!r.matches(c, v.table, v.field))
                continue;
            // Any other stored value leaves the box as it was.
            const QString text = row.asText(c);
            if (!row.isNull(c) && text != u"1" && text != u"0")
                continue;
            v.state = row.isNull(c) ? cbGrayed : text == u"1" ? cbChecked : cbUnchecked;
            WriteControlValue(component, v);
        }
        return;
    case Kind::DatePicker:
        if (v.table != r.table)
            return;
        for (int c = 0; c < r.names.size(); ++c) {
            if (!r.matches(c, r.table, v.field))
                continue;
            if (row.isNull(c))
                return;
            v.checked = true;
            v.dateTime = QDateTime();
            v.text = row.asText(c);
            WriteControlValue(component, v);
            // The calendar or picker that holds this picker's date shows it too.
            auto *picker = static_cast<TdbDateTimePicker *>(component);
            QObject *holder = form.findComponent(picker->dbCalendarControl);
            if (std::optional<ControlValue> date = ReadControlValue(holder);
                date && ControlValue::isDate(date->kind)) {
                date->dateTime =
                    QDateTime(picker->dateTime().date(), date->dateTime.time(), Qt::UTC);
                WriteControlValue(holder, *date);
            }
        }
        return;
    case Kind::MonthCalendar:
        if (v.table != r.table)
            return;
        for (int c = 0; c < r.names.size(); ++c) {
            if (!r.matches(c, r.table, v.field))
                continue;
            v.dateTime = QDateTime();
            v.text = row.asText(c);
            WriteControlValue(component, v);
        }
        return;
    case Kind::ComboBox: {
        auto *combo = static_cast<TdbComboBox *>(component);
        const int c = r.column(combo->dbForeignKeyShort());
        if (c < 0 || combo->dbForeignKeyShort().isEmpty())
            return;
        if (row.isNull(c)) {
            WriteControlValue(component, *DefaultControlValue(component));
        } else if (!combo->dbParentCombo.isEmpty()) {
            search::SetLinkedComboBoxValue(combo, row.asInteger(c));
        } else {
            v.itemId = row.asInteger(c);
            WriteControlValue(component, v);
        }
        return;
    }
    case Kind::Grid: {
        auto *grid = static_cast<TdbStringGridEx *>(component);
        if (grid->dbListFields.isEmpty() || grid->dbGeneralTable.isEmpty())
            return;
        grid->dbParentTable = r.table;
        grid->dbParentTableId = r.id;
        grid->dbListControls.clear();
        grid->dbExecute();
        // A grid that picks the record's link shows the row the link names, and no row at
        // all for NULL, so a save never stores a row the user did not choose. A grid that
        // only lists (no such column) keeps the row its fill selected.
        const int c = r.column(grid->dbGeneralTable.contains(u'.')
                                   ? FieldOfQualifiedName(grid->dbGeneralTable)
                                   : QStringLiteral("id_") + grid->dbGeneralTable);
        if (c < 0)
            return;
        v.itemId = row.isNull(c) ? -1 : row.asInteger(c);
        WriteControlValue(component, v);
        return;
    }
    case Kind::Image:
        for (int c = 0; c < r.names.size(); ++c) {
            // Only a stored picture counts; NULL (or anything that is no BLOB) leaves the
            // field cleared.
            if (!r.matches(c, v.table, v.field) || !row.isBlob(c))
                continue;
            const int plain = r.column(v.field + QStringLiteral("_filename"));
            const int qualified = r.column(v.table + u'.' + v.field + QStringLiteral("_filename"));
            if (plain >= 0)
                v.fileName = row.asText(plain);
            if (qualified >= 0)
                v.fileName = row.asText(qualified);
            v.bytes = row.asBlob(c);
            v.changed = false;
            // A damaged picture must not lock the user out of the record: the error is
            // shown, the field stays empty and unchanged, so a save leaves it alone.
            try {
                WriteControlValue(component, v);
            } catch (const EngineError &e) {
                static_cast<TdbImageDataBase *>(component)->Clear();
                m_project.dialogs().errorBox(m_main.widget(), e.message());
            }
        }
        return;
    case Kind::File:
        for (int c = 0; c < r.names.size(); ++c) {
            if (!r.matches(c, v.table, v.field + QStringLiteral("_filename")) || row.isNull(c))
                continue;
            v.fileName = row.asText(c);
            v.recordId = r.id;
            v.changed = false;
            WriteControlValue(component, v);
        }
        return;
    }
}
