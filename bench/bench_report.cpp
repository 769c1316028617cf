// What a report costs: a list with a page header and footer, a group with a footer sum and
// "Page n of TotalPages#", prepared from an SQLite query and written as a PDF; against the
// floor of running the same query and reading every column.
//
//   query     sqlite3 alone: prepare, step, read every column as text
//   data      the query's rows read into the report's data set
//   layout    both passes of the layout (the first counts the pages for TotalPages#)
//   pdf       the prepared pages written to a PDF file
//   first     time from the start of the layout to its first finished page, with
//             TotalPages# (after the counting pass) and without it (streamed)
//   RL ms/pg  the same list drawn by ReportLab's canvas (reportlab_list.py, run with
//             Debian's python3 on the same rows), milliseconds per page; "x RL" is ours
//             (layout and PDF) over it
//
// Times are wall-clock milliseconds of one run; memory is the process's resident set.
//
// Usage: bench_report [rows ...]   (default 500 5000 10000 50000 100000 500000)

#include "ProcessMemory.h"
#include "RawSqlite.h"
#include "platform/SqliteConnection.h"
#include "platform/WindowsFonts.h"
#include "report/data/ReportDataSet.h"
#include "report/engine/ReportLayout.h"
#include "report/render/ReportWriters.h"
#include "report/template/TemplateReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace report;

namespace {

const char *kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.0">
  <Datasets><item DataSet="frxDBDataset" DataSetName="Report"/></Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10"
      RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxPageHeader Name="PageHeader1" Top="10" Width="718" Height="37,795275">
      <TfrxMemoView Name="Title" Width="400" Height="37,795275" Font.Height="-16"
          Font.Style="1" Text="Sales by city, [Date]"/>
    </TfrxPageHeader>
    <TfrxGroupHeader Name="GroupHeader1" Top="80" Width="718" Height="18,8976375"
        Condition="Report.&#34;city&#34;">
      <TfrxMemoView Name="City" Width="300" Height="18,8976375" Font.Style="1"
          Text="[Report.&#34;city&#34;]"/>
    </TfrxGroupHeader>
    <TfrxMasterData Name="MasterData1" Top="120" Width="718" Height="18,8976375"
        DataSetName="Report">
      <TfrxMemoView Name="Client" Left="37,795275" Width="300" Height="18,8976375"
          Text="[Line#]. [Report.&#34;name&#34;]"/>
      <TfrxMemoView Name="Amount" Left="500" Width="150" Height="18,8976375" HAlign="haRight"
          DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n"
          Text="[Report.&#34;amount&#34;]"/>
    </TfrxMasterData>
    <TfrxGroupFooter Name="GroupFooter1" Top="160" Width="718" Height="18,8976375">
      <TfrxMemoView Name="CityTotal" Left="500" Width="150" Height="18,8976375"
          HAlign="haRight" Text="[SUM(&#60;Report.&#34;amount&#34;&#62;,MasterData1) #n%2.2n]"/>
    </TfrxGroupFooter>
    <TfrxPageFooter Name="PageFooter1" Top="400" Width="718" Height="18,8976375">
      <TfrxMemoView Name="PageNo" Width="300" Height="18,8976375"
          Text="Page [Page#] of [PAGES_WORD]"/>
    </TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>)";

QByteArray templateText(bool totalPages)
{
    return QByteArray(kTemplate).replace("PAGES_WORD", totalPages ? "TotalPages#" : "999");
}

// The one-pass template with a script whose handler changes the amount's colour on every row
// and keeps a total: the memo it changes is the yardstick.
QByteArray scriptedText()
{
    QByteArray t = templateText(false);
    t.replace("<TfrxReport Version=\"4.0\">",
              "<TfrxReport Version=\"4.0\" ScriptText.Text=\"var Total: Extended;&#13;&#10;"
              "procedure AmountOnBeforePrint(Sender: TfrxComponent);&#13;&#10;begin&#13;&#10;"
              "  if &#60;Report.&#34;amount&#34;&#62; &#62; 500 then Amount.Font.Color := clRed"
              "&#13;&#10;  else Amount.Font.Color := clBlack;&#13;&#10;"
              "  Total := Total + &#60;Report.&#34;amount&#34;&#62;;&#13;&#10;end;&#13;&#10;"
              "begin Total := 0 end.\">");
    t.replace("HAlign=\"haRight\"\n          DisplayFormat.Kind",
              "HAlign=\"haRight\" OnBeforePrint=\"AmountOnBeforePrint\"\n"
              "          DisplayFormat.Kind");
    return t;
}

// The one-pass template without the memo the handler changes: what that memo costs.
QByteArray withoutAmountText()
{
    QByteArray t = templateText(false);
    const qsizetype from = t.indexOf("<TfrxMemoView Name=\"Amount\"");
    const qsizetype to = t.indexOf("/>", from) + 2;
    return t.remove(from, to - from);
}

void fillDatabase(SqlConnection &db, int rows)
{
    db.execute(QStringLiteral("DROP TABLE IF EXISTS sales; CREATE TABLE sales (id INTEGER "
                              "PRIMARY KEY, name TEXT, city TEXT, amount REAL)"));
    RawSqlite raw(db.path());
    raw.exec("BEGIN");
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw.get(), "INSERT INTO sales (name, city, amount) VALUES (?, ?, ?)", -1,
                       &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        const QByteArray name = QStringLiteral("Client number %1").arg(i).toUtf8();
        const QByteArray city =
            QStringLiteral("City %1").arg(i / 100, 5, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, city.constData(), int(city.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, (i % 1000) * 1.25);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    raw.exec("COMMIT");
}

const char *kQuery = "SELECT name, city, amount FROM sales ORDER BY city, id";

double bareQueryMs(SqlConnection &db)
{
    RawSqlite raw(db.path());
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw.get(), kQuery, -1, &st, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 3; ++c) {
            sqlite3_column_text(st, c);
            bytes += sqlite3_column_bytes(st, c);
        }
    sqlite3_finalize(st);
    return t.nsecsElapsed() / 1e6 + (bytes < 0 ? 1 : 0);
}

struct FirstPage : LayoutObserver
{
    QElapsedTimer clock;
    double firstMs = -1;
    bool pageFinished(const PreparedReport &, int) override
    {
        if (firstMs < 0)
            firstMs = clock.nsecsElapsed() / 1e6;
        return true;
    }
    bool progress(qint64, qint64) override { return true; }
};

// ReportLab's milliseconds per page for the list of the database's rows; -1 when it
// cannot run (python3-reportlab is not installed).
double reportLabMsPerPage(const QString &database, const QString &pdf)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VANTREL_BENCH_DIR "/reportlab_list.py"), database, pdf});
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        return -1;
    const QList<QByteArray> out = python.readAllStandardOutput().trimmed().split(' ');
    const int pages = out.value(0).toInt();
    return pages > 0 ? out.value(1).toDouble() / pages : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    WindowsFonts::install();
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {500, 5000, 10000, 50000, 100000, 500000};

    QTemporaryDir dir;
    SqliteConnection db;
    db.open(dir.filePath(QStringLiteral("bench.db")));
    const ReportTemplate withTotal = readTemplateData(templateText(true), "bench.fr3");
    const ReportTemplate streamed = readTemplateData(templateText(false), "bench.fr3");
    const ReportTemplate scripted = readTemplateData(scriptedText(), "bench.fr3");
    const ReportTemplate withoutAmount = readTemplateData(withoutAmountText(), "bench.fr3");
    if (scripted.pages[0].bands.size() < 3 || !scripted.hasScript())
        return 1;

    std::printf("%8s %6s %8s %8s %9s %8s %9s %9s %6s %9s %10s %9s %8s %8s\n", "rows", "pages",
                "query", "data", "layout", "pdf", "ms/page", "RL ms/pg", "x RL", "first",
                "first-str", "ratio", "KiB/pg", "RSS MiB");
    for (const int rows : sizes) {
        fillDatabase(db, rows);
        const double query = bareQueryMs(db);
        const long rssBefore = statusKiB("VmRSS:");

        QElapsedTimer t;
        t.start();
        auto result = db.query(QString::fromLatin1(kQuery));
        const ReportDataSet data = ReportDataSet::fromResult(*result);
        result.reset();
        const double dataMs = t.nsecsElapsed() / 1e6;

        PreparedReport pages;
        FirstPage first;
        ReportLayout layout(withTotal, data, FormatSettings::english());
        first.clock.start();
        layout.run(pages, &first);
        const double layoutMs = first.clock.nsecsElapsed() / 1e6;
        qsizetype bytes = 0;
        for (const PreparedPage &p : pages.pages)
            bytes += p.byteSize();
        const long rssPrepared = statusKiB("VmRSS:");

        t.restart();
        writePdf(pages, dir.filePath(QStringLiteral("bench.pdf")));
        const double pdfMs = t.nsecsElapsed() / 1e6;
        const qint64 pdfBytes = QFileInfo(dir.filePath(QStringLiteral("bench.pdf"))).size();

        PreparedReport streamedPages;
        FirstPage firstStreamed;
        ReportLayout streamedLayout(streamed, data, FormatSettings::english());
        firstStreamed.clock.start();
        streamedLayout.run(streamedPages, &firstStreamed);
        const double streamedMs = firstStreamed.clock.nsecsElapsed() / 1e6;
        streamedPages.clear();

        // The same one pass with a handler per row.
        PreparedReport scriptedPages;
        ReportLayout scriptedLayout(scripted, data, FormatSettings::english());
        t.restart();
        scriptedLayout.run(scriptedPages);
        const double scriptedMs = t.nsecsElapsed() / 1e6;
        if (!scriptedPages.notes.isEmpty())
            std::printf("script notes: %s\n", qPrintable(scriptedPages.notes.join(u'|')));
        scriptedPages.clear();
        // And without the memo the handler changes.
        PreparedReport barePages;
        ReportLayout bareLayout(withoutAmount, data, FormatSettings::english());
        t.restart();
        bareLayout.run(barePages);
        const double withoutAmountMs = t.nsecsElapsed() / 1e6;

        const int count = int(pages.pages.size());
        const double msPerPage = (layoutMs + pdfMs) / std::max(1, count);
        const double reportLab =
            reportLabMsPerPage(db.path(), dir.filePath(QStringLiteral("reportlab.pdf")));
        std::printf("%8d %6d %8.1f %8.1f %9.1f %8.1f %9.3f %9.3f %6.2f %9.1f %10.2f %9.1f %8.2f "
                    "%8.1f\n",
                    rows, count, query, dataMs, layoutMs, pdfMs, msPerPage, reportLab,
                    reportLab > 0 ? msPerPage / reportLab : 0.0, first.firstMs,
                    firstStreamed.firstMs, (dataMs + layoutMs + pdfMs) / std::max(query, 0.001),
                    bytes / 1024.0 / std::max(1, count), (rssPrepared - rssBefore) / 1024.0);
        std::printf("         pdf %.1f MiB; one pass %.1f ms, with a handler per row %.1f ms "
                    "(%.2f us a row more), without the memo it changes %.1f ms (%.2f us a row "
                    "less)\n",
                    pdfBytes / 1048576.0, streamedMs, scriptedMs,
                    (scriptedMs - streamedMs) * 1000.0 / std::max(1, rows), withoutAmountMs,
                    (streamedMs - withoutAmountMs) * 1000.0 / std::max(1, rows));
        std::fflush(stdout);
    }
    std::printf("peak RSS %.1f MiB\n", statusKiB("VmHWM:") / 1024.0);
    return 0;
}
