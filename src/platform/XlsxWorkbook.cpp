#include "XlsxWorkbook.h"

#include "EngineError.h"
#include "PlatformText.h"
#include "SafeFileWrite.h"

#include <QDir>
#include <QFile>

void CheckXlsx(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw EngineError(platformText("The spreadsheet cannot be written (%1): %2")
                              .arg(QLatin1String(what), QString::fromUtf8(lxw_strerror(error))));
}

XlsxWorkbook::XlsxWorkbook(bool constantMemory)
{
    if (!m_folder.isValid())
        throw EngineError(
            platformText("Cannot create a temporary folder in %1").arg(QDir::tempPath()));
    m_folderName = QFile::encodeName(m_folder.path());
    m_fileName = QFile::encodeName(m_folder.filePath(QStringLiteral("book.xlsx")));
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = m_folderName.data();
    options.use_zip64 = LXW_TRUE;
    m_workbook = workbook_new_opt(m_fileName.constData(), &options);
    if (!m_workbook)
        throw EngineError(platformText("The spreadsheet cannot be started in %1")
                              .arg(QDir::toNativeSeparators(m_folder.path())));
}

XlsxWorkbook::~XlsxWorkbook()
{
    // Closing is the library's only way to free a workbook; the file it writes goes with
    // the temporary folder.
    if (m_workbook)
        workbook_close(m_workbook);
}

lxw_worksheet *XlsxWorkbook::addSheet(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr
                                                                              : utf8.constData());
    if (!sheet)
        throw EngineError(platformText("The spreadsheet cannot take a sheet named %1").arg(name));
    return sheet;
}

lxw_format *XlsxWorkbook::addFormat()
{
    lxw_format *format = workbook_add_format(m_workbook);
    if (!format)
        throw std::bad_alloc();
    return format;
}

void XlsxWorkbook::save(const QString &path)
{
    lxw_workbook *book = m_workbook;
    m_workbook = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw EngineError(
            platformText("Unable to write to %1").arg(QDir::toNativeSeparators(path)));
    CopyFileSafely(QFile::decodeName(m_fileName), path);
}
