#include "XlsxWorkbook.h"

#include "platform/EngineError.h"
#include "platform/PlatformText.h"
#include "platform/SafeFileWrite.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether a run a reader may take for an escape begins at `at`: "_x", hex digits and "_".
// The format's own runs have four digits; LibreOffice reads one to four.
bool escapeAt(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size() || text[at] != u'_' || text[at + 1] != u'x')
        return false;
    qsizetype end = at + 2;
    while (end < text.size() && end < at + 6 && isHex(text[end]))
        ++end;
    return end > at + 2 && end < text.size() && text[end] == u'_';
}

} // namespace

QString XlsxEscapedText(QStringView text)
{
    qsizetype at = text.indexOf(u"_x");
    if (at < 0)
        return {};
    QString out;
    qsizetype copied = 0;
    for (; at >= 0; at = text.indexOf(u"_x", at + 1)) {
        if (!escapeAt(text, at))
            continue;
        out += text.mid(copied, at - copied);
        out += QLatin1String("_x005F");
        copied = at;
    }
    if (out.isEmpty())
        return {};
    out += text.mid(copied);
    return out;
}

QString XlsxFormatLiteral(const QString &text, bool inDate)
{
    static const QString bare = QStringLiteral(" -/.:,()");
    if (text.isEmpty())
        return {};
    if (inDate && std::all_of(text.begin(), text.end(), [](QChar c) { return bare.contains(c); }))
        return text;
    if (!text.contains(u'"'))
        return u'"' + text + u'"';
    QString out;
    for (QChar c : text)
        out += u'\\' + QString(c);
    return out;
}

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
    lxw_worksheet *sheet =
        workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr : utf8.constData());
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
