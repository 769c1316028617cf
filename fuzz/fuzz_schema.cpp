// tables.ini with database creation: any file (a FIFO or a device too) either creates exactly
// one table per section or, refused, leaves no table at all; the schema lists read from it
// answer every question.
#include "FuzzInput.h"
#include "platform/EngineError.h"
#include "platform/IniFile.h"
#include "platform/SqliteConnection.h"
#include "project/DatabaseCreation.h"
#include "project/Schema.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("tables.ini"), FuzzBytes(data, size));
    SqliteConnection db;
    db.open(QStringLiteral(":memory:"));
    bool created = false;
    try {
        CreateDatabaseTables(db, path);
        created = true;
    } catch (const EngineError &) {
    }
    const qint64 tables =
        db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'"))
            ->asInteger(0);
    if (created)
        FuzzCheck(tables == IniFile(path).sectionNames().size(), "one table per section");
    else
        FuzzCheck(tables == 0, "a refused schema creates nothing");

    Schema schema;
    try {
        schema.LoadSchemaLists(path);
    } catch (const EngineError &) {
        // Not a regular file, or too large: refused, with the lists left empty.
        FuzzCheck(schema.fields().empty(), "a refused schema lists nothing");
    }
    for (const Schema::Field &field : schema.fields()) {
        schema.IsDictionaryTable(field.table);
        schema.SchemaFieldType(field.table, field.field);
        const QString columns = schema.TableColumnList(field.table);
        schema.ExpandCalcFields(columns, true);
        schema.JoinTableList(field.table, columns);
    }
    return 0;
}
