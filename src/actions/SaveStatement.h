#pragma once

#include "platform/SqlConnection.h"

#include <QString>

#include <vector>

class FormBase;
class Project;
class TdbButton;
class TdbImageDataBase;

// The statement a save button writes its form's record with: an INSERT when the button
// edits no record yet (dbGeneralTableId -1), otherwise an UPDATE of that record. Typed text
// is always a string literal; numbers go bare only when they are numbers; pictures and
// stored files travel as named parameters.
struct SaveStatement
{
    bool insert = true;
    // Empty when nothing is to be written: an insert with no data, an update to which no
    // control contributes.
    QString sql;
    SqlBlobParams blobs;
    // The pictures written by the statement, cleared from their controls once it succeeded.
    std::vector<TdbImageDataBase *> pictures;
};

// Builds the statement from the controls the button lists. As it reads them, read-only
// counters take the next free number and checked pickers their stored form. Throws
// EngineError when a file to be stored cannot be read.
SaveStatement BuildSaveStatement(TdbButton *button, FormBase &form, Project &project);
