#include "FakeServices.h"
#include "controls/DbEnums.h"
#include "platform/EngineError.h"
#include "platform/WindowsFonts.h"
#include "report/ReportRun.h"
#include "report/preview/ReportPreview.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + name;
}

ReportDataSet sales(int count)
{
    std::vector<std::vector<ReportValue>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("client %1").arg(i)),
                        ReportValue::fromText(QStringLiteral("Oslo")), ReportValue::fromReal(i)});
    return ReportDataSet({"name", "city", "amount"}, std::move(rows));
}

// Points the temporary folder elsewhere until the guard goes.
auto temporaryFolderSetTo(const QString &path)
{
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", path.toUtf8());
    return qScopeGuard([saved] {
        if (saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    });
}

// The grouped list of the fixtures, with `rows` sales.
ReportRequest groupsRequest(ReportDestination destination, int rows)
{
    ReportRequest request;
    request.templatePath = fixture(QStringLiteral("layout_groups.fr3"));
    request.data = sales(rows);
    request.destination = destination;
    return request;
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class tst_ReportRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openInNamesTheDestination_data();
    void openInNamesTheDestination();
    void filesGoToATemporaryFileAndOpen_data();
    void filesGoToATemporaryFileAndOpen();
    void pdfThatCannotBeWrittenOpensNothing();
    void picturesAskForTheirFile_data();
    void picturesAskForTheirFile();
    void printPreparesThenPrints();
    void previewShowsThePreview();
    void emptyTemplateShowsAnEmptyReport();
    void unreadableTemplatesNameTheFile_data();
    void unreadableTemplatesNameTheFile();

private:
    QTemporaryDir m_dir;
};

void tst_ReportRun::initTestCase()
{
    WindowsFonts::install();
    QVERIFY(m_dir.isValid());
}

// A report button's dbReportOpenIn, read by name from forms.xml, sends the report where
// the name says.
void tst_ReportRun::openInNamesTheDestination_data()
{
    QTest::addColumn<int>("openIn");
    QTest::addColumn<ReportDestination>("destination");
    const std::pair<TReportOpenIn, ReportDestination> rows[] = {
        {rpoPreview, ReportDestination::Preview}, {rpoPrint, ReportDestination::Print},
        {rpoExcel, ReportDestination::Xlsx},      {rpoWord, ReportDestination::Rtf},
        {rpoPDF, ReportDestination::Pdf},         {rpoHTML, ReportDestination::Html},
        {rpoODT, ReportDestination::Odt},         {rpoODS, ReportDestination::Ods},
        {rpoJPEG, ReportDestination::Jpeg},       {rpoTIFF, ReportDestination::Tiff},
    };
    for (const auto &[openIn, destination] : rows)
        QTest::newRow(qPrintable(reportOpenInName(openIn))) << int(openIn) << destination;
}

void tst_ReportRun::openInNamesTheDestination()
{
    QFETCH(int, openIn);
    QFETCH(ReportDestination, destination);
    QCOMPARE(destinationOfOpenIn(openIn), destination);
}

void tst_ReportRun::filesGoToATemporaryFileAndOpen_data()
{
    QTest::addColumn<ReportDestination>("destination");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("start"); // the first bytes of such a file
    QTest::newRow("pdf") << ReportDestination::Pdf << "pdf" << QByteArray("%PDF");
    QTest::newRow("excel") << ReportDestination::Xlsx << "xlsx" << QByteArray("PK");
    QTest::newRow("word") << ReportDestination::Rtf << "rtf" << QByteArray("{\\rtf");
    QTest::newRow("html") << ReportDestination::Html << "html" << QByteArray("<!DOCTYPE html");
    QTest::newRow("odt") << ReportDestination::Odt << "odt" << QByteArray("PK");
    QTest::newRow("ods") << ReportDestination::Ods << "ods" << QByteArray("PK");
}

void tst_ReportRun::filesGoToATemporaryFileAndOpen()
{
    QFETCH(ReportDestination, destination);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, start);
    // The temporary folder of this test, so that the files it keeps go with it.
    const auto restore = temporaryFolderSetTo(m_dir.path());
    FakeDialogs dialogs;
    FakeShell shell;
    ReportRequest request = groupsRequest(destination, 60);
    request.onPreviewShown = [](QWidget *w) {
        w->close();
        QFAIL("a file destination shows no preview");
    };
    const ReportOutcome outcome = runReport(request, dialogs, shell);
    QCOMPARE(outcome.pageCount, 2);
    QCOMPARE(shell.opened.size(), 1);
    const QFileInfo file(shell.opened.first());
    QCOMPARE(outcome.files, shell.opened);
    QCOMPARE(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(file.fileName().startsWith(QStringLiteral("tmp")));
    QCOMPARE(file.suffix(), suffix);
    QFile written(file.absoluteFilePath());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY2(written.read(start.size()).startsWith(start), qPrintable(file.fileName()));
    // The empty file that reserved the name stays beside it.
    QVERIFY(QFileInfo::exists(file.absolutePath() + '/' + file.completeBaseName() + ".tmp"));
    if (destination == ReportDestination::Pdf) {
        const QString text = pdfText(file.absoluteFilePath());
        QVERIFY2(text.contains(QStringLiteral("Sales by city")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Page 2 of 2")));
    }
    QVERIFY(dialogs.shown.isEmpty());
    // A second run makes a file of its own.
    runReport(request, dialogs, shell);
    QCOMPARE(shell.opened.size(), 2);
    QVERIFY(shell.opened[0] != shell.opened[1]);
    // The caller's own opener (which tells the user when no program is set up) is used
    // in place of the bare shell.
    QStringList openedByCaller;
    request.open = [&](const QString &path) {
        openedByCaller << path;
        return false;
    };
    runReport(request, dialogs, shell);
    QCOMPARE(shell.opened.size(), 2);
    QCOMPARE(openedByCaller.size(), 1);
    QCOMPARE(QFileInfo(openedByCaller.first()).suffix(), suffix);
}

void tst_ReportRun::pdfThatCannotBeWrittenOpensNothing()
{
    const auto restore = temporaryFolderSetTo(m_dir.filePath(QStringLiteral("no/such/folder")));
    FakeDialogs dialogs;
    FakeShell shell;
    ReportRequest request = groupsRequest(ReportDestination::Pdf, 3);
    QString message;
    try {
        runReport(request, dialogs, shell);
    } catch (const EngineError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(m_dir.filePath(QStringLiteral("no/such/folder"))),
             qPrintable(message));
    QVERIFY(shell.opened.isEmpty());
}

void tst_ReportRun::picturesAskForTheirFile_data()
{
    QTest::addColumn<ReportDestination>("destination");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("pixels"); // of the first picture
    QTest::newRow("jpeg, two pages")
        << ReportDestination::Jpeg << "list.jpg"
        << "*.jpg" << QStringList{"list_1.jpg", "list_2.jpg"} << 1.0 << QSize(794, 1123);
    QTest::newRow("tiff, one file")
        << ReportDestination::Tiff << "list.tif"
        << "*.tif" << QStringList{"list.tif"} << 1.0 << QSize(794, 1123);
    QTest::newRow("jpeg at zoom 1.5")
        << ReportDestination::Jpeg << "big.jpg"
        << "*.jpg" << QStringList{"big_1.jpg", "big_2.jpg"} << 1.5 << QSize(1191, 1684);
    QTest::newRow("cancelled") << ReportDestination::Jpeg << ""
                               << "*.jpg" << QStringList{} << 1.0 << QSize();
}

void tst_ReportRun::picturesAskForTheirFile()
{
    QFETCH(ReportDestination, destination);
    QFETCH(QString, answer);
    QFETCH(QString, filter);
    QFETCH(QStringList, files);
    QFETCH(double, zoom);
    QFETCH(QSize, pixels);
    FakeDialogs dialogs;
    FakeShell shell;
    if (!answer.isEmpty())
        dialogs.fileAnswers = {m_dir.filePath(answer)};
    ReportRequest request = groupsRequest(destination, 60);
    request.pictureZoom = zoom;
    const ReportOutcome outcome = runReport(request, dialogs, shell);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].kind, QStringLiteral("save"));
    QVERIFY(dialogs.fileDialogFilters.at(0).contains(filter));
    QStringList expected;
    for (const QString &f : files) {
        expected.append(m_dir.filePath(f));
        QVERIFY2(QFileInfo(m_dir.filePath(f)).size() > 0, qPrintable(f));
    }
    QCOMPARE(outcome.files, expected);
    if (!files.isEmpty() && destination == ReportDestination::Jpeg)
        QCOMPARE(QImage(expected.first()).size(), pixels);
    QVERIFY(shell.opened.isEmpty());
}

void tst_ReportRun::printPreparesThenPrints()
{
    FakeDialogs dialogs;
    FakeShell shell;
    ReportRequest request = groupsRequest(ReportDestination::Print, 60);
    int printed = 0;
    request.print = [&](const PreparedReport &r, QWidget *) { printed = int(r.pages.size()); };
    runReport(request, dialogs, shell);
    QCOMPARE(printed, 2);
}

void tst_ReportRun::previewShowsThePreview()
{
    FakeDialogs dialogs;
    FakeShell shell;
    ReportRequest request = groupsRequest(ReportDestination::Preview, 60);
    int pagesShown = -1;
    QString status;
    request.onPreviewShown = [&](QWidget *w) {
        auto *preview = qobject_cast<ReportPreview *>(w);
        QVERIFY(preview && preview->isModal() && preview->isVisible());
        pagesShown = preview->pageCount();
        status = preview->statusText();
        preview->reject();
    };
    const ReportOutcome outcome = runReport(request, dialogs, shell);
    QCOMPARE(pagesShown, 2);
    QCOMPARE(status, QStringLiteral("Page 1 of 2"));
    QCOMPARE(outcome.pageCount, 2);
    QVERIFY(shell.opened.isEmpty());
    QVERIFY(outcome.files.isEmpty());
}

void tst_ReportRun::emptyTemplateShowsAnEmptyReport()
{
    FakeDialogs dialogs;
    FakeShell shell;
    ReportRequest request;
    request.data = sales(3);
    request.languageId = 0x0419;
    QString status;
    request.onPreviewShown = [&](QWidget *w) {
        status = qobject_cast<ReportPreview *>(w)->statusText();
        qobject_cast<ReportPreview *>(w)->reject();
    };
    const ReportOutcome outcome = runReport(request, dialogs, shell);
    QCOMPARE(outcome.pageCount, 1);
    QCOMPARE(status, QStringLiteral("Страница 1 из 1"));
}

void tst_ReportRun::unreadableTemplatesNameTheFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not XML") << QByteArray("this is not a template");
    QTest::newRow("not a report") << QByteArray("<?xml version=\"1.0\"?><forms/>");
    QTest::newRow("missing parent")
        << QByteArray("<?xml version=\"1.0\"?><inherited ParentReport=\"nowhere.fr3\"/>");
}

void tst_ReportRun::unreadableTemplatesNameTheFile()
{
    QFETCH(QByteArray, content);
    const QString path =
        m_dir.filePath(QStringLiteral("broken_%1.fr3").arg(QTest::currentDataTag()));
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    FakeDialogs dialogs;
    FakeShell shell;
    ReportRequest request;
    request.templatePath = path;
    request.data = sales(1);
    request.destination = ReportDestination::Pdf;
    QString message;
    try {
        runReport(request, dialogs, shell);
    } catch (const EngineError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QFileInfo(path).fileName()), qPrintable(message));
    QVERIFY(shell.opened.isEmpty());
}

QTEST_MAIN(tst_ReportRun)
#include "tst_reportrun.moc"
