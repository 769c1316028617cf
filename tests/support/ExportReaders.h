#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

// The programs users open our files with, run as a test reads a file back: each under
// plain C settings, so that only the file decides what they read.
namespace ExportReaders {

struct Run
{
    bool ok = false;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &args, int msecs = 240000);

// A document as a PDF of the program that shows it: LibreOffice for text documents and
// sheets, Chromium for a web page, the file itself for a PDF. Empty when that program failed.
QString printed(const QString &path, const QString &folder);
// Where the first word that starts with `word` stands on the first page, in points;
// (-1, -1) when it is not there.
QPointF wordAt(const QString &pdf, const QString &word);
// Where each word stands on the first page of `shown` against our own PDF `own`: one line
// per word more than `tolerance` points away (or missing), empty when all agree.
QString misplacedWords(const QString &shown, const QString &own, const QStringList &words,
                       double tolerance = 3);
// LibreOffice's text of every cell of a workbook's first sheet, as CSV lines (comma,
// double quotes); one line saying what failed when it did not read it.
QStringList officeCsv(const QString &book, const QString &folder);

} // namespace ExportReaders
