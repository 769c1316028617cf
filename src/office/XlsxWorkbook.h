#pragma once

#include "CNumericLocale.h"

#include <QString>
#include <QStringView>
#include <QTemporaryDir>

#include <xlsxwriter.h>

// One .xlsx workbook being written with libxlsxwriter. The library writes its file only
// when the workbook closes, so it works in a private temporary folder and save() copies
// the finished file through the safe file writer: a full disk or a locked folder leaves
// any old file at the path as it was. A workbook never saved is freed and leaves nothing behind.
// Constant-memory mode writes each row as it is finished (rows must then come in order).
class XlsxWorkbook
{
public:
    explicit XlsxWorkbook(bool constantMemory);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    lxw_workbook *get() const { return m_workbook; }
    // A new sheet; throws EngineError when the library refuses the name.
    lxw_worksheet *addSheet(const QString &name = {});
    lxw_format *addFormat();

    // Closes the workbook and writes it to `path`. Throws EngineError "Unable to write to
    // <path>" when the workbook cannot be made or the file written.
    void save(const QString &path);

private:
    // The library prints the file's numbers (cell values, widths, margins) with printf, while
    // cells are written (a constant-memory workbook writes each row as the next one starts)
    // and when the workbook closes: the workbook's whole life needs a decimal point. Made
    // first and gone last, so that it spans the close in the destructor too.
    CNumericLocale m_numbers;
    QTemporaryDir m_folder;
    QByteArray m_folderName, m_fileName; // kept alive for the library
    lxw_workbook *m_workbook = nullptr;
};

// A cell's text as the file must spell it. The format writes a character it cannot hold
// as "_x", four hex digits and "_" ("_x000D_" for a carriage return), and readers take
// such a run for that character (LibreOffice with one to four digits); libxlsxwriter
// writes a text that holds one as it stands, so the underscore that begins it is escaped
// itself ("_x005F_x000D_"), as the format requires. Empty when the text needs no change
// (nearly every text).
QString XlsxEscapedText(QStringView text);

// A literal in an Excel number format code. Separators stand as they are between date
// parts; in a number, where "." and "," are the number's own, everything is quoted.
QString XlsxFormatLiteral(const QString &text, bool inDate = false);

// Checks a libxlsxwriter call: a failure becomes EngineError naming `what`.
void CheckXlsx(lxw_error error, const char *what);
