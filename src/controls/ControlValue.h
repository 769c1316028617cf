#pragma once

#include "DbEnums.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class QObject;

// What one data-bound control holds, as a plain value: the one place that knows how each
// control kind keeps its value. Saving, loading, resetting for a new record, filling
// placeholders and reading search filters all go through ReadControlValue and
// WriteControlValue, and the statement builders switch on kind without a default, so a
// kind added here makes the compiler list every place that must learn it.
//
// Adding a control kind: a Kind below, its branch in ReadControlValue, WriteControlValue
// and DefaultControlValue, then whatever the compiler reports in the builders.
struct ControlValue
{
    enum class Kind : std::uint8_t
    {
        Edit,          // TdbEdit
        Memo,          // TdbMemo
        EditCount,     // TdbEditCount
        CheckBox,      // TdbCheckBox
        ComboBox,      // TdbComboBox
        Grid,          // TdbStringGridEx used as a record picker or filter
        DatePicker,    // TdbDateTimePicker
        MonthCalendar, // TdbMonthCalendar
        Image,         // TdbImageDataBase
        File           // TdbFileToDatabase
    };

    Kind kind = Kind::Edit;
    // dbTable and dbField of the control. A combo box gives its dictionary table
    // (dbGetTableName) as the table; a grid gives nothing here.
    QString table;
    QString field;
    // dbFilter of an edit, date picker or month calendar.
    QString op;
    // Edit (dbText()), memo and counter: the text. Date picker and month calendar:
    // dbStringDateTime.
    QString text;
    // An edit with an edit mask: blanks at both ends of its text do not count in a search.
    bool masked = false;
    // A counter the user cannot type into: it takes the next free number on insert.
    bool readOnly = false;
    TCheckBoxState state = cbGrayed;
    // The selected record of a combo box or grid; -1 for none.
    qint64 itemId = -1;
    // Combo box: dbForeignKey. Grid: dbGeneralTable.
    QString link;
    // Date picker: its check box is ticked, and it shows a date rather than a time.
    bool checked = false;
    bool dateKind = true;
    // Date picker and month calendar: the value itself. Writing prefers it to text.
    QDateTime dateTime;
    // Picture and file: the path or stored name (empty for none), whether the user changed
    // it since it was loaded, the file mode, and the record a stored file belongs to.
    QString fileName;
    bool changed = false;
    TTypeFileDatabase fileType = tflStore;
    qint64 recordId = -1;
    // Picture and stored file bytes. The reader leaves them empty (encoding a picture or
    // reading a file is the saving action's work); a loaded value carries them.
    QByteArray bytes;
    // dbIncremSearch: the button the control clicks at every change; empty for none.
    QString incremSearch;

    static bool isDate(Kind kind)
    {
        return kind == Kind::DatePicker || kind == Kind::MonthCalendar;
    }
};

// The value of a data-bound control; nothing for any other component.
std::optional<ControlValue> ReadControlValue(const QObject *component);

// Puts a value into the control it was read from or loaded for: the text of an edit, memo
// or counter; the state of a check box; the record of a combo box or grid (-1 selects
// nothing: a grid is left with no selected row); the check and the date of a picker; the
// calendar's day; a picture from its bytes (none when fileName or bytes are empty; throws
// EngineError when the bytes are no picture); a file's name, record and shown text. A
// value of another kind than the control is ignored.
void WriteControlValue(QObject *component, const ControlValue &value);

// The value a control starts a new record with: the designer's default text, state, check
// or item; the current date and time for pickers and calendars; no picture, file or row.
// A counter's next number is the caller's (it needs the database).
std::optional<ControlValue> DefaultControlValue(const QObject *component);
