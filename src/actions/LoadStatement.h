#pragma once

#include <QString>

#include <vector>

class Schema;
class SqlDialect;

// A control of an edit form that takes its value from a column of the loaded record: the
// table and field it is bound to, and whether the column brings a companion file name (a
// picture or a stored file).
struct LoadField
{
    QString table;
    QString field;
    bool withFileName = false;
};

// The SELECT that loads record id of table into an edit form whose bound controls are
// fields, in component order: every column of the table with its calculated fields, and
// the columns of the tables it links to ("id_" + the table) that the form also shows, each
// named Table.Field so that its control finds it, through one join per linked table.
// Linked tables and columns come in alphabetical order without regard to case, each once.
// Names are written as the dialect writes them.
QString BuildLoadStatement(const QString &table, qint64 id, const std::vector<LoadField> &fields,
                           const Schema &schema, const SqlDialect &dialect);
