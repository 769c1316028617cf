#include "ActionDispatcher.h"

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

#include <QCollator>

#include <algorithm>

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

// A list kept sorted without regard to case that ignores an entry equal to one present.
void insertSortedUnique(QStringList &list, const QString &entry, const QCollator &collator)
{
    for (const QString &e : list)
        if (e.compare(entry, Qt::CaseInsensitive) == 0)
            return;
    const auto at = std::lower_bound(list.begin(), list.end(), entry,
                                     [&](const QString &a, const QString &b) {
                                         return collator.compare(a, b) < 0;
                                     });
    list.insert(at, entry);
}

// The bound table and field of the controls that load from a column, and whether the
// column brings a companion file name.
bool boundField(QObject *component, QString *table, QString *field, bool *withFileName)
{
    const std::optional<ControlValue> value = ReadControlValue(component);
    if (!value)
        return false;
    *table = value->table;
    *field = value->field;
    *withFileName = false;
    switch (value->kind) {
    case ControlValue::Kind::Image:
    case ControlValue::Kind::File:
        *withFileName = true;
        return true;
    case ControlValue::Kind::Edit:
    case ControlValue::Kind::Memo:
    case ControlValue::Kind::CheckBox:
    case ControlValue::Kind::DatePicker:
    case ControlValue::Kind::MonthCalendar:
        return true;
    case ControlValue::Kind::EditCount:
    case ControlValue::Kind::ComboBox:
    case ControlValue::Kind::Grid:
        return false;
    }
    return false;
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
    const Schema &schema = m_project.schema();
    const SqlDialect &dialect = m_project.connection().dialect();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList linkedTables, linkedColumns;
    for (QObject *component : form.components()) {
        QString x, field;
        bool withFileName;
        if (!boundField(component, &x, &field, &withFileName))
            continue;
        if (x.isEmpty() || x == table || !schema.SchemaHasField(table, QStringLiteral("id_") + x))
            continue;
        insertSortedUnique(linkedTables, x, collator);
        insertSortedUnique(linkedColumns, u'[' + x + QStringLiteral("].[") + field + u']', collator);
        if (withFileName)
            insertSortedUnique(linkedColumns,
                               u'[' + x + QStringLiteral("].[") + field + QStringLiteral("_filename]"),
                               collator);
    }
    QString select = schema.ExpandCalcFields(schema.TableColumnList(table, dialect), true, dialect);
    QString joins;
    if (!linkedTables.isEmpty() && !linkedColumns.isEmpty()) {
        // Named X.F, as a control of table X looks its column up; a double-quoted name
        // after AS is an alias in every database.
        for (const QString &column : linkedColumns) {
            const qsizetype between = column.indexOf(QStringLiteral("].["));
            QString alias = column;
            alias.remove(u'[').remove(u']');
            select += u',' + dialect.column(column.mid(1, between - 1),
                                            column.mid(between + 3, column.size() - between - 4))
                      + QStringLiteral(" AS \"") + alias + u'"';
        }
        for (const QString &x : linkedTables)
            joins += QStringLiteral(" LEFT OUTER JOIN ") + dialect.name(x) + QStringLiteral(" ON ")
                     + dialect.column(table, QStringLiteral("id_") + x) + QStringLiteral(" = ")
                     + dialect.name(x) + QStringLiteral(".id");
    }
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + dialect.name(table)
           + joins + QStringLiteral(" WHERE ") + dialect.name(table) + QStringLiteral(".id=")
           + QString::number(id);
}

void ActionDispatcher::FillForm2(qint64 id, FormBase &form, const QString &table)
{
    for (QObject *component : form.components()) {
        auto *button = qobject_cast<TdbButton *>(component);
        if (!button)
            continue;
        switch (button->dbActionType) {
        case adbSaveRecord: button->dbGeneralTableId = int(id); break;
        case adbNewRecord:
            button->dbParentTable = table;
            button->dbParentTableId = int(id);
            break;
        case adbSQL:
        case adbReport:
            button->dbGeneralTable = table;
            button->dbGeneralTableId = int(id);
            break;
        default: break;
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
            if (other->dbActionType == adbSaveRecord || other->dbActionType == adbSQL
                || other->dbActionType == adbReport) {
                other->dbGeneralTableId = int(id);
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
            v.text = v.kind == Kind::Edit ? editText(r, c, v, p)
                                          : CapitalizeNonLatin(ShownText(row, c),
                                                               v.table + u'.' + v.field,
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
                date->dateTime = QDateTime(picker->dateTime().date(), date->dateTime.time(),
                                           Qt::UTC);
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
            search::SetLinkedComboBoxValue(combo, int(row.asInteger(c)));
        } else {
            v.itemId = int(row.asInteger(c));
            WriteControlValue(component, v);
        }
        return;
    }
    case Kind::Grid: {
        auto *grid = static_cast<TdbStringGridEx *>(component);
        if (grid->dbListFields.isEmpty() || grid->dbGeneralTable.isEmpty())
            return;
        grid->dbParentTable = r.table;
        grid->dbParentTableId = int(r.id);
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
        v.itemId = row.isNull(c) ? -1 : int(row.asInteger(c));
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
            v.recordId = int(r.id);
            v.changed = false;
            WriteControlValue(component, v);
        }
        return;
    }
}
