#include "Dictionaries.h"

#include "IncrementalSearch.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SqlConnection.h"
#include "platform/SqlDialect.h"
#include "project/NumberText.h"
#include "project/Project.h"
#include "project/Schema.h"
#include "project/SqlText.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace search {

namespace {

Project &projectOf(const FormBase &form)
{
    if (!form.project())
        throw EngineError(QStringLiteral("The form %1 belongs to no project.").arg(form.name()));
    return *form.project();
}

int fieldIndex(const SqlResult &result, const QString &name)
{
    const int index = result.columnIndex(name);
    if (index < 0)
        throw EngineError(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

QString bracketedColumns(const QString &table, const QStringList &names, const SqlDialect &dialect)
{
    QStringList columns;
    columns.reserve(names.size());
    for (const QString &name : names)
        columns.append(dialect.column(table, name));
    return columns.join(u',');
}

// The lists of one filling of the dictionaries, by their statement and shown column(s):
// combo boxes of the same dictionary share theirs.
using SharedRecords = std::map<QString, std::shared_ptr<const ComboRecords>>;

std::shared_ptr<const ComboRecords> readDictionary(Project &project, const TdbComboBox &combo,
                                                   const QString &statement)
{
    const QString table = combo.dbGetTableName();
    const std::unique_ptr<SqlResult> result = project.connection().query(statement);
    auto records = std::make_shared<ComboRecords>(ComboRecords{{-1, QString()}});

    // A plain column is shown as it is; a template gets each {NAME} replaced by its column.
    const bool isTemplate = combo.dbField.contains(u'{');
    std::vector<std::pair<QString, int>> placeholders;
    int shown = -1;
    if (isTemplate) {
        for (const QString &name : DictionaryColumnNames(combo.dbField))
            placeholders.emplace_back(u'{' + name + u'}', fieldIndex(*result, name));
    } else {
        shown = fieldIndex(*result, combo.dbField);
    }
    const QString qualified = table + u'.' + combo.dbField;
    if (!result->isEmpty()) {
        for (; !result->eof(); result->next()) {
            QString text;
            if (isTemplate) {
                text = combo.dbField;
                for (const auto &[placeholder, column] : placeholders)
                    text.replace(placeholder, ShownText(*result, column), Qt::CaseInsensitive);
            } else {
                text = ShownText(*result, shown);
            }
            records->emplace_back(
                result->asInteger(0),
                CapitalizeNonLatin(text, qualified, project.schema(), project.locale));
        }
    }
    return records;
}

void fillDictionaryCombo(Project &project, TdbComboBox &combo, SharedRecords &shared)
{
    // What the combo showed before (the empty item included): a refill after a record of
    // its dictionary was saved keeps it while the record still exists, so that a form open
    // meanwhile still holds its link and its next save writes it, not NULL.
    const bool hadSelection = combo.currentIndex() >= 0;
    const qint64 keptId = combo.dbItemID();
    combo.Clear();
    if (combo.dbForeignKey.isEmpty() || combo.dbField.isEmpty())
        return;
    const QString statement =
        DictionaryStatement(project.schema(), combo.dbGetTableName(), combo.dbField, combo.dbSort,
                            project.connection().dialect());
    std::shared_ptr<const ComboRecords> &records = shared[statement + u'\n' + combo.dbField];
    if (!records)
        records = readDictionary(project, combo, statement);
    combo.setRecords(records);
    if (hadSelection) {
        const auto kept =
            std::find_if(records->cbegin(), records->cend(),
                         [keptId](const auto &record) { return record.first == keptId; });
        if (kept != records->cend()) {
            combo.setCurrentIndex(int(kept - records->cbegin()));
            return;
        }
    }
    // An index past the last item selects nothing.
    combo.setCurrentIndex(
        combo.dbDefaultID >= 0 && combo.dbDefaultID < combo.count() ? combo.dbDefaultID : -1);
}

// Refills a child with the records whose link column points to parentId, with nothing
// selected: the user, or the loaded record, chooses.
void fillChildCombo(Project &project, TdbComboBox &child, const QString &link, qint64 parentId)
{
    child.Clear();
    const QString table = child.dbGetTableName();
    const std::unique_ptr<SqlResult> result = project.connection().query(ChildComboStatement(
        table, child.dbField, link, parentId, child.dbSort, project.connection().dialect()));
    const int shown = fieldIndex(*result, child.dbField);
    const QString qualified = table + u'.' + child.dbField;
    ComboRecords records;
    if (!result->isEmpty()) {
        for (; !result->eof(); result->next())
            records.emplace_back(result->asInteger(0),
                                 CapitalizeNonLatin(ShownText(*result, shown), qualified,
                                                    project.schema(), project.locale));
    }
    child.setRecords(records);
}

} // namespace

QStringList DictionaryColumnNames(const QString &field)
{
    if (!field.contains(u'{') && !field.contains(u'}'))
        return {field};
    QStringList names;
    QString rest = field;
    while (rest.contains(u'{') && rest.contains(u'}')) {
        const qsizetype open = rest.indexOf(u'{');
        const qsizetype close = rest.indexOf(u'}');
        if (close < open)
            break;
        names.append(rest.mid(open + 1, close - open - 1));
        rest.remove(open, close - open + 1);
    }
    return names;
}

QString DictionaryStatement(const Schema &schema, const QString &table, const QString &field,
                            bool sort, const SqlDialect &dialect)
{
    const QStringList names = DictionaryColumnNames(field);
    const QString list =
        schema.ExpandCalcFields(bracketedColumns(table, names, dialect), false, dialect);
    // A calculated column has no column of its own to order by.
    QStringList sortNames;
    for (const QString &name : names)
        if (!schema.IsCalcField(table + u'.' + name))
            sortNames.append(name);
    QString sql =
        QStringLiteral("SELECT id, ") + list + QStringLiteral(" FROM ") + dialect.name(table);
    if (sort && !sortNames.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + bracketedColumns(table, sortNames, dialect);
    return sql;
}

QString ChildComboStatement(const QString &table, const QString &field, const QString &link,
                            qint64 parentId, bool sort, const SqlDialect &dialect)
{
    QString sql = QStringLiteral("SELECT id,") + dialect.name(field) + QStringLiteral(" FROM ") +
                  dialect.name(table) + QStringLiteral(" WHERE ") + dialect.bareName(link) + u'=' +
                  QString::number(parentId);
    if (sort)
        sql += QStringLiteral(" ORDER BY ") + dialect.name(field);
    return sql;
}

void FillDictionaries(Project &project, const QString &tableName)
{
    // Walked over copies, so that nothing a grid's search does meanwhile disturbs the walk.
    const QList<FormBase *> forms = project.forms();
    SharedRecords shared;
    for (FormBase *form : forms) {
        const QList<QObject *> components = form->components();
        for (QObject *component : components) {
            if (auto *grid = qobject_cast<TdbStringGridEx *>(component)) {
                if (grid->dbAutoExecute && grid->dbGeneralTable == tableName)
                    grid->dbExecute();
            } else if (auto *combo = qobject_cast<TdbComboBox *>(component)) {
                // A child gets its items from its parent's selection, never from here.
                if (!combo->dbParentCombo.isEmpty())
                    continue;
                if (!tableName.isEmpty() && tableName != combo->dbGetTableName())
                    continue;
                fillDictionaryCombo(project, *combo, shared);
            }
        }
    }
}

TdbComboBox *FindChildCombo(const TdbComboBox *combo)
{
    const FormBase *form = FormBase::ownerOf(combo);
    if (!form)
        return nullptr;
    const QString name = combo->objectName();
    for (QObject *component : form->components()) {
        auto *candidate = qobject_cast<TdbComboBox *>(component);
        if (candidate && candidate->dbParentCombo == name)
            return candidate;
    }
    return nullptr;
}

void OnComboChange(TdbComboBox *combo)
{
    if (!combo)
        return;
    if (FormBase *form = FormBase::ownerOf(combo)) {
        TdbComboBox *parent = combo;
        TdbComboBox *child = FindChildCombo(parent);
        if (child) {
            Project &project = projectOf(*form);
            // A chain the designer closed into a ring is walked once round, never forever.
            QSet<const TdbComboBox *> visited{combo};
            while (child && !visited.contains(child)) {
                visited.insert(child);
                // The parent's link column is also the child table's column that points to
                // the parent's record.
                fillChildCombo(project, *child, parent->dbForeignKeyShort(), parent->dbItemID());
                parent = child;
                child = FindChildCombo(child);
            }
        }
    }
    ComboIncrementalSearch(combo);
}

void SetLinkedComboBoxValue(TdbComboBox *child, qint64 itemID)
{
    if (!child)
        return;
    FormBase *form = FormBase::ownerOf(child);
    if (!form)
        return;
    auto parentOf = [form](const TdbComboBox *combo) -> TdbComboBox * {
        if (combo->dbParentCombo.isEmpty())
            return nullptr;
        // Only combo boxes make a chain: a name of anything else ends it.
        return form->findComponentAs<TdbComboBox>(combo->dbParentCombo);
    };

    TdbComboBox *current = child;
    qint64 id = itemID;
    qint64 parentId = 0;
    TdbComboBox *parent = parentOf(current);
    if (parent) {
        Project &project = projectOf(*form);
        QSet<const TdbComboBox *> visited{current};
        while (parent && !visited.contains(parent)) {
            visited.insert(parent);
            const QString link = parent->dbForeignKeyShort();
            const SqlDialect &dialect = project.connection().dialect();
            const QString readParent = QStringLiteral("SELECT ") + dialect.bareName(link) +
                                       QStringLiteral(" FROM ") +
                                       dialect.name(current->dbGetTableName()) +
                                       QStringLiteral(" WHERE id=") + QString::number(id);
            {
                const std::unique_ptr<SqlResult> result = project.connection().query(readParent);
                // A missing record keeps the id found one step below (0 on the first).
                if (!result->isEmpty())
                    parentId = result->asInteger(fieldIndex(*result, link));
            }
            fillChildCombo(project, *current, link, parentId);
            current->setDbItemID(id);
            current = parent;
            id = parentId;
            parent = parentOf(current);
        }
    }
    // The top of the chain was filled from its dictionary; it only selects.
    current->setDbItemID(id);
}

} // namespace search
