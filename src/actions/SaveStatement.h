#pragma once

#include "controls/ControlValue.h"
#include "platform/SqlConnection.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <vector>

class Schema;
class SqlDialect;

// The record a save button writes: an INSERT when it edits no record yet (recordId -1),
// otherwise an UPDATE of that record. A new record may be linked to a parent.
struct SaveTarget
{
    QString table;
    qint64 recordId = -1;
    QString parentTable;
    qint64 parentTableId = -1;
};

// The statement a save button writes its form's record with. Typed text is always a string
// literal; numbers go bare only when they are numbers; pictures and stored files travel as
// named parameters.
struct SaveStatement
{
    bool insert = true;
    // Empty when nothing is to be written: an insert with no data, an update to which no
    // control contributes.
    QString sql;
    SqlBlobParams blobs;
    // Positions in the values of the pictures the statement writes, cleared from their
    // controls once it succeeded.
    std::vector<std::size_t> pictures;
};

// Builds the statement from the values of the controls the button lists, in list order.
// Everything that needs the database or the disk is already in the values: a read-only
// counter's next number (insert only) in its text, a picture's encoded bytes, a stored
// file's bytes (null bytes: no file at that path), a picker's value normalised for its
// column.
// The statement is written in the dialect's forms; an insert tells the new row's id.
SaveStatement BuildSaveStatement(const SaveTarget &target, const std::vector<ControlValue> &values,
                                 const Schema &schema, const QLocale &locale,
                                 const SqlDialect &dialect);

// A typed REAL as SQLite should hold it: with a decimal comma turned into a point, bare when
// it then is a number; empty when it is none (the text is then written as typed).
QString RealNumberText(const QString &typed);
