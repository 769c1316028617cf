#include "platform/EngineError.h"
#include "platform/WindowsFonts.h"
#include "report/engine/ObjectPrimitives.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace report;

// Templates that arrive by mail or with a project from elsewhere: whatever they name or
// hold, a report ends soon with what it can print, and says what it left out.
class tst_HostileReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filesAReportReads_data();
    void filesAReportReads();
    void longTexts_data();
    void longTexts();
    void reportsPastTheirBoundsStop_data();
    void reportsPastTheirBoundsStop();
    void cancelStopsWithinARow();
};

namespace {

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A template of one page whose master band (one row of "Report") holds `objects`.
QByteArray reportWith(const QString &objects, const QString &bandAttributes = {},
                      const QByteArray &doctype = {})
{
    return kHead + doctype +
           QStringLiteral("<TfrxReport><Datasets><item DataSet=\"frxDBDataset\" "
                          "DataSetName=\"Report\"/></Datasets>"
                          "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
                          "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" "
                          "BottomMargin=\"10\"><TfrxMasterData Name=\"MasterData1\" Top=\"20\" "
                          "Width=\"718\" Height=\"18,9\" DataSet=\"frxDBDataset\" "
                          "DataSetName=\"Report\" %2>%1</TfrxMasterData></TfrxReportPage>"
                          "</TfrxReport>")
               .arg(objects, bandAttributes)
               .toUtf8();
}

// Memo1, one line high unless the attributes say otherwise.
QString memo(const QString &text, const QString &attributes = {})
{
    return QStringLiteral("<TfrxMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"300\" "
                          "Height=\"18,9\" Text=\"%1\" %2/>")
        .arg(text.toHtmlEscaped(), attributes);
}

const QString kStillPrinted = QStringLiteral(
    "<TfrxMemoView Name=\"Other\" Left=\"400\" Top=\"0\" Width=\"200\" Height=\"18,9\" "
    "Text=\"still printed\"/>");

ReportDataSet oneRow(const QString &text)
{
    return ReportDataSet({QStringLiteral("text")}, {{ReportValue::fromText(text)}});
}

PreparedReport layOut(const ReportTemplate &t, const ReportDataSet &data, const QString &folder)
{
    ReportLayout layout(t, data, FormatSettings::english());
    layout.setFolder(folder);
    PreparedReport out;
    layout.run(out);
    return out;
}

// The lines an object printed: its text runs at different heights.
int printedLines(const PreparedPage &page, const PageObject &object)
{
    QList<float> tops;
    for (qint32 i = object.firstItem; i < object.firstItem + object.itemCount; ++i) {
        const PageItem &item = page.items[size_t(i)];
        if (item.kind == ItemKind::Text && !tops.contains(item.y))
            tops.append(item.y);
    }
    return int(tops.size());
}

bool pageShows(const PreparedPage &page, const QString &text)
{
    for (const PageItem &item : page.items)
        if (item.kind == ItemKind::Text && page.text(item) == text)
            return true;
    return false;
}

// What stands at a path a template names: something that is no regular file, or one past
// its bound. Sparse, so a file "too large" costs no disk.
void makeHostile(const QString &path, const QString &kind, qint64 bound)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo") {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (kind == u"zero" || kind == u"urandom") {
        QVERIFY(QFile::link(QStringLiteral("/dev/") + kind, path));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"oversize") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(bound + 1));
    }
}

} // namespace

void tst_HostileReports::initTestCase()
{
    WindowsFonts::install();
}

void tst_HostileReports::filesAReportReads_data()
{
    QTest::addColumn<QString>("role"); // what the hostile file is to the report
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // what the error or the note says of it
    const QString notRegular = QStringLiteral("it is not a regular file");
    const QString over16 = QStringLiteral("it is larger than 16 MB");
    const QString over64 = QStringLiteral("it is larger than 64 MB");
    // A pipe kept the open waiting for a writer for good; a device filled memory until the
    // program died.
    QTest::newRow("template is a pipe") << "template"
                                        << "fifo" << notRegular;
    QTest::newRow("template is /dev/zero") << "template"
                                           << "zero" << notRegular;
    QTest::newRow("template past 16 MB") << "template"
                                         << "oversize" << over16;
    QTest::newRow("parent is a pipe") << "parent"
                                      << "fifo" << notRegular;
    QTest::newRow("parent is /dev/urandom") << "parent"
                                            << "urandom" << notRegular;
    QTest::newRow("parent past 16 MB") << "parent"
                                       << "oversize" << over16;
    QTest::newRow("FileLink to a pipe") << "picture"
                                        << "fifo" << notRegular;
    QTest::newRow("FileLink to /dev/zero") << "picture"
                                           << "zero" << notRegular;
    QTest::newRow("FileLink to /dev/urandom") << "picture"
                                              << "urandom" << notRegular;
    QTest::newRow("FileLink to a folder") << "picture"
                                          << "folder" << notRegular;
    QTest::newRow("FileLink past 64 MB") << "picture"
                                         << "oversize" << over64;
}

void tst_HostileReports::filesAReportReads()
{
    QFETCH(QString, role);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString templatePath = dir.filePath(QStringLiteral("card.fr3"));
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    QString hostile;
    if (role == u"template") {
        hostile = templatePath;
        makeHostile(hostile, kind, TemplateLimits::maxFileBytes);
    } else if (role == u"parent") {
        hostile = dir.filePath(QStringLiteral("base.fr3"));
        makeHostile(hostile, kind, TemplateLimits::maxFileBytes);
        write(templatePath, kHead + "<inherited ParentReport=\"base.fr3\"/>");
    } else {
        hostile = dir.filePath(QStringLiteral("logo.png"));
        makeHostile(hostile, kind, kMaxPictureFileBytes);
        write(templatePath, reportWith(QStringLiteral("<TfrxPictureView Name=\"Logo\" Width=\"50\" "
                                                      "Height=\"50\" FileLink=\"logo.png\"/>") +
                                       kStillPrinted));
    }
    if (QTest::currentTestFailed())
        return;

    if (role != u"picture") {
        try {
            readTemplateFile(templatePath);
            QFAIL("the template was read");
        } catch (const EngineError &e) {
            QVERIFY2(e.message().contains(QFileInfo(hostile).fileName()), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        return;
    }
    const PreparedReport r = layOut(readTemplateFile(templatePath), oneRow({}), dir.path());
    QCOMPARE(r.pages.size(), size_t(1));
    QVERIFY(pageShows(r.pages[0], QStringLiteral("still printed")));
    QVERIFY(r.pictures.empty() || r.pictures.front().isNull());
    QCOMPARE(r.notes.size(), 1);
    QVERIFY2(r.notes[0].startsWith(QStringLiteral("Logo in card.fr3: the picture ")),
             qPrintable(r.notes[0]));
    QVERIFY2(r.notes[0].contains(hostile) && r.notes[0].endsWith(reason), qPrintable(r.notes[0]));
}

void tst_HostileReports::longTexts_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("value"); // of Report."text" in the one row
    QTest::addColumn<int>("lines");     // the lines Memo1 prints on page 1
    QTest::addColumn<bool>("cut");      // the text is past the bound: cut, with a note

    // One entity of 4,000 letters used 2,000 times: a word of 8,000,000 characters in a box
    // one line high. Breaking it went on to its last character, measuring every length.
    QByteArray doctype = "<!DOCTYPE TfrxReport [<!ENTITY w \"" + QByteArray(4000, 'w') + "\">]>";
    QByteArray uses;
    for (int i = 0; i < 2000; ++i)
        uses += "&w;";
    QByteArray entities = reportWith(memo(QStringLiteral("@USES@")) + kStillPrinted, {}, doctype);
    entities.replace("@USES@", uses);
    QTest::newRow("8,000,000 characters from an entity, one-line box")
        << entities << QString() << 1 << true;

    // A column of 3,000,000 characters of words in a stretching memo: the band is cut at the
    // page's end (277 mm of paper hold 60 lines of 10 pt), and no line below it is measured.
    QString words;
    for (int i = 0; i < 500000; ++i)
        words += QStringLiteral("words ");
    QTest::newRow("3,000,000 characters in a stretching memo")
        << reportWith(memo(QStringLiteral("[Report.\"text\"]"), "StretchMode=\"smActualHeight\"") +
                          kStillPrinted,
                      QStringLiteral("Stretched=\"True\""))
        << words << 60 << true;

    // An expression that adds a long text to itself again and again.
    QString sum = QStringLiteral("[<Report.\"text\">");
    for (int i = 0; i < 11; ++i)
        sum += QStringLiteral(" + <Report.\"text\">");
    sum += QLatin1Char(']');
    QTest::newRow("a text added to itself in an expression")
        << reportWith(memo(sum) + kStillPrinted) << QString(QStringLiteral("x ")).repeated(125000)
        << 1 << true;

    // Tags allowed and 400,000 "<" before the one ">": each "<" looked for it to the end.
    QTest::newRow("400,000 '<' under tags, one-line box")
        << reportWith(memo(QStringLiteral("[Report.\"text\"]"), "AllowHTMLTags=\"True\"") +
                      kStillPrinted)
        << QString(QStringLiteral("<x")).repeated(400000) + u'>' << 1 << false;

    // A line that never wraps: each word summed the widths of every word before it.
    QTest::newRow("a line of 330,000 words without word wrap")
        << reportWith(memo(QStringLiteral("[Report.\"text\"]"), "WordWrap=\"False\"") +
                      kStillPrinted)
        << QString(QStringLiteral("ab ")).repeated(330000) << 1 << false;
}

void tst_HostileReports::longTexts()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, value);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    const ReportTemplate t = readTemplateData(xml, QStringLiteral("long.fr3"));
    const PreparedReport r = layOut(t, oneRow(value), QString());
    QCOMPARE(r.pages.size(), size_t(1));
    const PreparedPage &page = r.pages[0];
    QVERIFY(pageShows(page, QStringLiteral("still printed")));
    const PageObject *memo = nullptr;
    for (const PageObject &o : page.objects)
        if (o.role == ObjectRole::Text && o.x < 100 && !memo)
            memo = &o;
    QVERIFY(memo);
    QCOMPARE(printedLines(page, *memo), lines);
    // What the office formats receive is held to the bound as well.
    QVERIFY(memo->textLength <= 1000000);
    const QString note = QStringLiteral("Memo1 in long.fr3: the text is longer than 1,000,000 "
                                        "characters; only that much of it is printed");
    QCOMPARE(r.notes, cut ? QStringList{note} : QStringList{});
    if (cut)
        QCOMPARE(memo->textLength, 1000000);
}

namespace {

// 80 rows under four levels of data bands on the one data set: 80^4 rows at the fourth level.
ReportDataSet eightyNames()
{
    std::vector<std::vector<ReportValue>> rows;
    for (int i = 0; i < 80; ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("name %1").arg(i))});
    return ReportDataSet({QStringLiteral("name")}, std::move(rows));
}

QString fixture(const QString &name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + name;
}

} // namespace

void tst_HostileReports::reportsPastTheirBoundsStop_data()
{
    QTest::addColumn<int>("maxPages");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("error");
    // A detail band on its master's data set prints every row under each master row: four
    // levels over 80 rows ran for minutes into gigabytes and had to be killed.
    QTest::newRow("pages") << 40 << (qint64(1) << 30) << "more than 40 pages";
    QTest::newRow("memory") << 100000 << (qint64(2) << 20) << "more than 2 MB";
}

void tst_HostileReports::reportsPastTheirBoundsStop()
{
    QFETCH(int, maxPages);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, error);
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("details_same_dataset.fr3")));
    const ReportDataSet data = eightyNames();
    ReportLayout layout(t, data, FormatSettings::english());
    LayoutLimits limits;
    limits.maxPages = maxPages;
    limits.maxBytes = maxBytes;
    layout.setLimits(limits);
    PreparedReport r;
    try {
        layout.run(r);
        QFAIL("the report ran to its end");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("details_same_dataset.fr3: ")) &&
                     e.message().contains(error),
                 qPrintable(e.message()));
    }
}

void tst_HostileReports::cancelStopsWithinARow()
{
    // The preview's Cancel is heard at every row, whatever band prints it: before, only the
    // master's rows asked, each after 512,000 rows of its details.
    struct CancelSoon : LayoutObserver
    {
        int calls = 0;
        bool pageFinished(const PreparedReport &, int) override { return true; }
        bool progress(qint64, qint64) override { return ++calls < 100; }
    } cancel;
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("details_same_dataset.fr3")));
    const ReportDataSet data = eightyNames();
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport r;
    QVERIFY(!layout.run(r, &cancel));
    QCOMPARE(cancel.calls, 100);
    QVERIFY2(r.pages.size() <= 3, qPrintable(QString::number(r.pages.size())));
}

QTEST_MAIN(tst_HostileReports)
#include "tst_hostilereports.moc"
