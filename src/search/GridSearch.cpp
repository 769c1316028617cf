#include "GridSearch.h"

#include "CellFormat.h"
#include "FilterValues.h"
#include "NumberColumns.h"
#include "SearchQuery.h"
#include "controls/GridFill.h"
#include "controls/GridModel.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SqlConnection.h"
#include "platform/SqlDialect.h"
#include "project/Project.h"
#include "project/SqlText.h"

#include <QStringView>

#include <algorithm>
#include <memory>
#include <vector>

namespace search {

namespace {

SearchInputs inputsOf(const TdbStringGridEx &grid)
{
    SearchInputs inputs;
    inputs.generalTable = grid.dbGeneralTable;
    inputs.listFields = grid.dbListFields;
    inputs.parentTable = grid.dbParentTable;
    inputs.parentTableId = grid.dbParentTableId;
    inputs.filter = grid.dbFilter;
    inputs.sortField = grid.dbSortField;
    inputs.sortAsc = grid.dbSortAsc;
    return inputs;
}

// Runs the statement and puts its rows into the grid: the titles, one row per record with
// the cells formatted by their columns' types, the record ids (the last field) apart.
void fill(TdbStringGridEx &grid, const QString &sql, const SearchInputs &inputs, Project &project)
{
    // The selection is remembered and the grid cleared before the statement runs, so an
    // error leaves the grid as the clearing left it.
    GridFill filling(grid);
    const std::unique_ptr<SqlResult> result = grid.dbSQLConnection->query(sql);

    const int fieldCount = result->fieldCount();
    const int colCount = std::max(fieldCount - 1, 0);
    QStringList fieldNames;
    fieldNames.reserve(colCount);
    for (int c = 0; c < colCount; ++c)
        fieldNames.append(result->fieldName(c));
    const QStringList titles =
        grid.dbListFieldsNames.isEmpty() ? fieldNames : grid.dbListFieldsNames.split(u',');
    grid.setColCount(colCount);
    for (int c = 0; c < grid.ColCount(); ++c)
        grid.setCell(c, 0, c < titles.size() ? titles.at(c) : QString());

    const Schema &schema = project.schema();
    const QString mainTable = LinkedTableOfQualifiedName(inputs.generalTable);
    const std::vector<CellFormat::Column> columns = CellFormat::columnsOf(
        SearchColumns(inputs.listFields, schema), fieldNames, mainTable, schema);
    // INTEGER and REAL columns hold numbers; a column the schema gives no type (a
    // calculated one, a link) does when every value it brings is one.
    NumberColumns numbers(colCount);
    const auto alignNumbers = [&] {
        for (int c = 0; c < colCount; ++c) {
            const SearchColumn::Type type = columns[size_t(c)].type;
            grid.gridModel()->setNumberColumn(
                c, type == SearchColumn::Type::Number ||
                       (type == SearchColumn::Type::Text && numbers.onlyNumbers(c)));
        }
    };
    if (colCount == 0 || result->isEmpty()) {
        alignNumbers();
        filling.end();
        return;
    }

    CellFormat format(columns, project.locale, project.LangStrings);
    std::vector<QStringView> cells(static_cast<size_t>(colCount));
    const int idField = fieldCount - 1;
    for (; !result->eof(); result->next()) {
        for (int c = 0; c < colCount; ++c) {
            // Asked before the text is read, which would make SQLite convert the value.
            const SqlResult::Storage storage = result->storage(c);
            numbers.see(c, storage);
            switch (storage) {
            case SqlResult::Storage::Real:
                cells[size_t(c)] = format.formatReal(c, result->asReal(c));
                continue;
            case SqlResult::Storage::Integer:
                cells[size_t(c)] = format.formatInteger(c, result->asInteger(c));
                continue;
            case SqlResult::Storage::Null:
                cells[size_t(c)] = format.format(c, nullptr, 0);
                continue;
            case SqlResult::Storage::Text:
            case SqlResult::Storage::Blob:
                break;
            }
            int length = 0;
            const char *text = result->rawText(c, &length);
            cells[size_t(c)] = format.format(c, text, length);
        }
        // An INTEGER id, as nearly every one is, goes in without a text made of it.
        if (result->storage(idField) == SqlResult::Storage::Integer) {
            filling.appendRow(cells, result->asInteger(idField));
            continue;
        }
        int idLength = 0;
        const char *id = result->rawText(idField, &idLength);
        filling.appendRow(cells, id, idLength);
    }
    alignNumbers();
    filling.end();
}

} // namespace

void dbExecute(TdbStringGridEx &grid)
{
    grid.dbSQL.clear();
    FormBase *form = FormBase::ownerOf(&grid);
    Project *project = form ? form->project() : nullptr;
    if (!project)
        throw EngineError(QStringLiteral("The grid %1 belongs to no form of the project.")
                              .arg(grid.objectName()));
    if (!grid.dbSQLConnection)
        throw EngineError(
            QStringLiteral("The grid %1 has no database connection.").arg(grid.objectName()));

    SearchInputs inputs = inputsOf(grid);
    // With a parent record the grid lists what belongs to it; the filter controls are not
    // looked at, and keep their values and their times of day.
    if (inputs.parentTableId == -1)
        inputs.filters = ReadFilterValues(grid, *project);
    const QString sql = BuildSearchStatement(inputs, project->schema(), project->locale,
                                             grid.dbSQLConnection->dialect());
    fill(grid, sql, inputs, *project);
}

} // namespace search
