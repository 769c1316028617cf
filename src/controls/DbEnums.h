#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The enumerations the designer writes into forms.xml by name. Their ordinal values are
// the designer's own and are kept, so a value fits in one byte as it always has.

enum TActionDbType : std::uint8_t
{
    adbNone,
    adbSearch,
    adbNewRecord,
    adbSaveRecord,
    adbShowRecord,
    adbDelete,
    adbSQL,
    adbReport,
    adbShowForm,
    adbCloseForm,
    adbGridToExcel
};

enum TReportOpenIn : std::uint8_t
{
    rpoPreview,
    rpoPrint,
    rpoExcel,
    rpoWord,
    rpoPDF,
    rpoHTML,
    rpoODT,
    rpoODS,
    rpoJPEG,
    rpoTIFF
};

enum TTypeFileDatabase : std::uint8_t
{
    tflStore,
    tflLinkFile,
    tflLinkFolder
};

// The three states of a check box, with the designer's names and values.
enum TCheckBoxState : std::uint8_t
{
    cbUnchecked,
    cbChecked,
    cbGrayed
};

// Names <-> values. The name comparisons are exact and case-sensitive, as the designer
// writes the names: "adbsearch" is no action name, and the builder then keeps the
// property as it was.
QString actionDbTypeName(TActionDbType value);
std::optional<TActionDbType> actionDbTypeFromName(const QString &name);

QString reportOpenInName(TReportOpenIn value);
std::optional<TReportOpenIn> reportOpenInFromName(const QString &name);

QString typeFileDatabaseName(TTypeFileDatabase value);
std::optional<TTypeFileDatabase> typeFileDatabaseFromName(const QString &name);

QString checkBoxStateName(TCheckBoxState value);
std::optional<TCheckBoxState> checkBoxStateFromName(const QString &name);
