// What long texts cost a report: one row whose memo holds a text far longer than any page
// shows, laid out as the preview would. Each case runs in a process of its own, so that its
// peak memory is its own.
//
//   memo      a text column of 200,000,000 characters of words in a stretching memo
//   entity    one entity of 4,000 letters used 20,000 times in a box one line high (a word
//             of 80,000,000 characters, straight from the template)
//   tags      1,000,000 "<" before the one ">" in a memo that allows tags
//   nowrap    330,000 words on a line that does not wrap
//
// Times are wall-clock milliseconds of the layout alone (the template read and the column
// made before it); memory is the resident set before the layout and its peak during it.
//
// Usage: bench_longtexts [case ...]   (default: all four)

#include "ProcessMemory.h"
#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>

using namespace report;

namespace {

QByteArray reportWith(const QString &memo, const QString &bandAttributes = {},
                      const QByteArray &doctype = {})
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + doctype +
           QStringLiteral("<TfrxReport><Datasets><item DataSet=\"frxDBDataset\" "
                          "DataSetName=\"Report\"/></Datasets><TfrxReportPage Name=\"Page1\">"
                          "<TfrxMasterData Name=\"MasterData1\" Top=\"20\" Width=\"718\" "
                          "Height=\"18,9\" DataSet=\"frxDBDataset\" DataSetName=\"Report\" %2>"
                          "<TfrxMemoView Name=\"Memo1\" Width=\"300\" Height=\"18,9\" %1/>"
                          "</TfrxMasterData></TfrxReportPage></TfrxReport>")
               .arg(memo, bandAttributes)
               .toUtf8();
}

int runOne(const QString &which)
{
    QByteArray xml;
    QString value;
    const QString field = QStringLiteral("Text=\"[Report.&#34;text&#34;]\"");
    if (which == u"memo") {
        xml = reportWith(field + QStringLiteral(" StretchMode=\"smActualHeight\""),
                         QStringLiteral("Stretched=\"True\""));
        value = QString(QStringLiteral("words ")).repeated(200000000 / 6);
    } else if (which == u"entity") {
        QByteArray uses;
        for (int i = 0; i < 20000; ++i)
            uses += "&w;";
        xml = reportWith(QStringLiteral("Text=\"@USES@\""), {},
                         "<!DOCTYPE TfrxReport [<!ENTITY w \"" + QByteArray(4000, 'w') + "\">]>");
        xml.replace("@USES@", uses);
    } else if (which == u"tags") {
        xml = reportWith(field + QStringLiteral(" AllowHTMLTags=\"True\""));
        value = QString(QStringLiteral("<x")).repeated(1000000) + u'>';
    } else if (which == u"nowrap") {
        xml = reportWith(field + QStringLiteral(" WordWrap=\"False\""));
        value = QString(QStringLiteral("ab ")).repeated(330000);
    } else {
        return 2;
    }
    const ReportTemplate t = readTemplateData(xml, QStringLiteral("long.fr3"));
    const ReportDataSet data({QStringLiteral("text")}, {{ReportValue::fromText(value)}});
    const long before = statusKiB("VmRSS:");
    // The peak from here on: reading the template had its own.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    QElapsedTimer timer;
    timer.start();
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    std::printf("%lld %d %ld %ld\n", timer.elapsed(), int(out.pages.size()), before,
                statusKiB("VmHWM:"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    WindowsFonts::install();
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one"))
        return runOne(args.value(1));
    if (args.isEmpty())
        args = {QStringLiteral("memo"), QStringLiteral("entity"), QStringLiteral("tags"),
                QStringLiteral("nowrap")};
    std::printf("%8s %10s %6s %12s %10s\n", "case", "ms", "pages", "before MiB", "peak MiB");
    for (const QString &which : args) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--one"), which});
        child.waitForFinished(-1);
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || out.size() != 4) {
            std::printf("%8s failed: %s\n", qPrintable(which),
                        child.readAllStandardError().constData());
            continue;
        }
        std::printf("%8s %10lld %6d %12.1f %10.1f\n", qPrintable(which), out[0].toLongLong(),
                    out[1].toInt(), out[2].toLong() / 1024.0, out[3].toLong() / 1024.0);
        std::fflush(stdout);
    }
    return 0;
}
