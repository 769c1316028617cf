#include "SqlGrid.h"

#include "NumberColumns.h"
#include "controls/GridFill.h"
#include "controls/GridModel.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SqlConnection.h"
#include "project/NumberText.h"
#include "project/Project.h"
#include "project/SqlText.h"

#include <QLocale>

#include <memory>
#include <span>

#include <vector>

namespace search {

namespace {

// Lower-cases A to Z only, so that every character keeps its position: a position found
// in the copy is a position in the statement.
QString asciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return lower;
}

} // namespace

QString TableNameOfStatement(const QString &sql)
{
    QString text = sql;
    text.replace(u'\r', u' ');
    text.remove(u'\n');
    text.remove(u'\t');
    // One pass each, in this order. An odd run of blanks can keep two of them; right
    // after the keyword that leaves no word, and the grid then names no table.
    text.replace(QStringLiteral("    "), QStringLiteral(" "));
    text.replace(QStringLiteral("   "), QStringLiteral(" "));
    text.replace(QStringLiteral("  "), QStringLiteral(" "));

    const QString keyword = QStringLiteral(" from ");
    const qsizetype at = asciiLower(text).indexOf(keyword);
    if (at < 0)
        return QString();
    text += u' ';
    const qsizetype begin = at + keyword.size();
    const qsizetype end = text.indexOf(u' ', begin);
    QString word = text.mid(begin, end - begin);
    word.remove(u' ');
    return word;
}

void dbSQLExecute(TdbStringGridEx &grid)
{
    const bool tableFromStatement = grid.dbGeneralTable.isEmpty();
    if (tableFromStatement)
        grid.dbGeneralTable = TableNameOfStatement(grid.dbSQL);

    FormBase *form = FormBase::ownerOf(&grid);
    Project *project = form ? form->project() : nullptr;
    if (!grid.dbSQLConnection || !project) {
        const QString message = QStringLiteral("The grid %1 is not connected to the database.");
        throw EngineError(message.arg(grid.objectName()));
    }

    GridFill filling(grid);
    // Every statement of the text runs; the grid shows the rows of the last one with rows.
    const std::unique_ptr<SqlResult> result = grid.dbSQLConnection->queryStatements(grid.dbSQL);
    // The rows stand for the table their own statement reads (the same text when there is
    // only one), not for one that a statement before it names.
    if (tableFromStatement)
        grid.dbGeneralTable = TableNameOfStatement(result->sql());
    const int fields = result->fieldCount();

    // Every field is a column, an id field included; names beyond the list keep the
    // titles the columns had.
    QStringList names;
    if (!grid.dbListFieldsNames.isEmpty())
        names = grid.dbListFieldsNames.split(u',');
    else
        for (int c = 0; c < fields; ++c)
            names.append(result->fieldName(c));
    grid.setColCount(fields);
    for (int c = 0; c < fields && c < names.size(); ++c)
        grid.setCell(c, 0, names.at(c));

    // The display case rule looks at Table.Field of each result column; worked out once.
    std::vector<QString> qualified;
    qualified.reserve(size_t(fields));
    for (int c = 0; c < fields; ++c)
        qualified.push_back(grid.dbGeneralTable + u'.' + result->fieldName(c));
    const int idColumn = result->columnIndex(QStringLiteral("id"));

    const Schema &schema = project->schema();
    const QLocale &locale = project->locale;
    std::vector<QString> cells(static_cast<size_t>(fields));
    NumberColumns numbers(fields);
    if (!result->isEmpty()) {
        for (; !result->eof(); result->next()) {
            for (int c = 0; c < fields; ++c) {
                numbers.see(c, result->storage(c));
                // A REAL as the user would have typed it ("70", not SQLite's "70.0").
                cells[size_t(c)] =
                    CapitalizeNonLatin(ShownText(*result, c), qualified[size_t(c)], schema, locale);
            }
            const std::span<const QString> row(cells.data(), cells.size());
            if (idColumn >= 0)
                filling.appendRow(row, result->asText(idColumn));
            else
                filling.appendRow(row);
        }
    }
    // A column that brought numbers and nothing else shows them at the right.
    for (int c = 0; c < fields; ++c)
        grid.gridModel()->setNumberColumn(c, numbers.onlyNumbers(c));
    filling.end();

    // Hidden columns go last, from the right, so the positions still to look at stay put.
    for (int c = grid.ColCount() - 1; c >= 0; --c)
        if (grid.cell(c, 0) == u"delete_col")
            grid.deleteColumn(c);
}

} // namespace search
