#include "DbEnums.h"

#include <array>

namespace {

// Each table lists the names in ordinal order, so a value is its own index.
const std::array<const char *, 11> actionNames = {
    "adbNone", "adbSearch", "adbNewRecord", "adbSaveRecord", "adbShowRecord", "adbDelete",
    "adbSQL",  "adbReport", "adbShowForm",  "adbCloseForm",  "adbGridToExcel"};
const std::array<const char *, 10> reportNames = {"rpoPreview", "rpoPrint", "rpoExcel", "rpoWord",
                                                  "rpoPDF",     "rpoHTML",  "rpoODT",   "rpoODS",
                                                  "rpoJPEG",    "rpoTIFF"};
const std::array<const char *, 3> fileTypeNames = {"tflStore", "tflLinkFile", "tflLinkFolder"};
const std::array<const char *, 3> checkStateNames = {"cbUnchecked", "cbChecked", "cbGrayed"};

template <typename Enum, std::size_t N>
QString nameOf(const std::array<const char *, N> &names, Enum value)
{
    const auto index = static_cast<std::size_t>(value);
    return index < N ? QString::fromLatin1(names[index]) : QString();
}

template <typename Enum, std::size_t N>
std::optional<Enum> valueOf(const std::array<const char *, N> &names, const QString &name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return static_cast<Enum>(i);
    return std::nullopt;
}

} // namespace

QString actionDbTypeName(TActionDbType value)
{
    return nameOf(actionNames, value);
}

std::optional<TActionDbType> actionDbTypeFromName(const QString &name)
{
    return valueOf<TActionDbType>(actionNames, name);
}

QString reportOpenInName(TReportOpenIn value)
{
    return nameOf(reportNames, value);
}

std::optional<TReportOpenIn> reportOpenInFromName(const QString &name)
{
    return valueOf<TReportOpenIn>(reportNames, name);
}

QString typeFileDatabaseName(TTypeFileDatabase value)
{
    return nameOf(fileTypeNames, value);
}

std::optional<TTypeFileDatabase> typeFileDatabaseFromName(const QString &name)
{
    return valueOf<TTypeFileDatabase>(fileTypeNames, name);
}

QString checkBoxStateName(TCheckBoxState value)
{
    return nameOf(checkStateNames, value);
}

std::optional<TCheckBoxState> checkBoxStateFromName(const QString &name)
{
    return valueOf<TCheckBoxState>(checkStateNames, name);
}
