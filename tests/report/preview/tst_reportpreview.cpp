#include "FakeServices.h"
#include "ModalDriver.h"
#include "platform/WindowsFonts.h"
#include "report/preview/PageView.h"
#include "report/preview/ReportPreview.h"
#include "report/render/PageRenderer.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace report;

namespace {

PreparedReport pagesWith(const QStringList &texts)
{
    PreparedReport r;
    const quint16 font = r.fontIndex(reportFont(QStringLiteral("Arial"), 10, 0));
    for (const QString &t : texts) {
        PreparedPage page;
        page.sizeMm = QSizeF(210, 297);
        PageItem item;
        item.x = 20;
        item.y = 20;
        item.font = font;
        item.fill = 0xff000000;
        page.addText(item, t);
        r.pages.push_back(std::move(page));
    }
    return r;
}

} // namespace

class tst_ReportPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysMoveThroughPages_data();
    void keysMoveThroughPages();
    void pageBoxAndZoom();
    void findMarksTheTextAndGoesOn();
    void ctrlPPrints();
    void savesPdfAndPictures();
    void exportMenuSavesEachFormat();
    void pagesAppearWhilePreparing();
    void cancelStopsPreparation();
    void escapeCloses();
    void statusLineTellsNotesOnce();
};

void tst_ReportPreview::initTestCase()
{
    WindowsFonts::install();
}

void tst_ReportPreview::keysMoveThroughPages_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("page");
    QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 1;
    QTest::newRow("twice down, once up")
        << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << 1;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 4;
    QTest::newRow("not past the end") << QList<int>{Qt::Key_End, Qt::Key_PageDown} << 4;
    QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    QTest::newRow("not before the start") << QList<int>{Qt::Key_PageUp} << 0;
}

void tst_ReportPreview::keysMoveThroughPages()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, page);
    PreparedReport r = pagesWith({"a", "b", "c", "d", "e"});
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    for (const int key : keys)
        QTest::keyClick(&preview, Qt::Key(key));
    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(preview.findChild<QSpinBox *>()->value(), page + 1);
    QCOMPARE(preview.findChild<PageView *>()->page(), page);
    QVERIFY(preview.statusText().startsWith(QStringLiteral("Page %1 of 5").arg(page + 1)));
}

void tst_ReportPreview::pageBoxAndZoom()
{
    PreparedReport r = pagesWith({"a", "b", "c"});
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    preview.resize(900, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.findChild<QSpinBox *>()->setValue(3);
    QCOMPARE(preview.currentPage(), 2);

    auto *view = preview.findChild<PageView *>();
    preview.setZoom(ReportPreview::ZoomMode::Factor, 1.0);
    // 100 %: the A4 page at 96 dpi, with the grey margin around it.
    QCOMPARE(view->size(), QSize(794 + 20, 1123 + 20));
    // Page width fits the page's width into the view; the whole page fits both sides.
    const QSize room = preview.findChild<QScrollArea *>()->viewport()->size();
    preview.setZoom(ReportPreview::ZoomMode::PageWidth);
    QVERIFY(view->width() <= room.width() && view->width() > room.width() - 40);
    preview.setZoom(ReportPreview::ZoomMode::WholePage);
    QVERIFY(view->height() <= room.height() + 1);
    // Ctrl+wheel zooms in by steps.
    preview.setZoom(ReportPreview::ZoomMode::Factor, 1.0);
    QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    QCOMPARE(preview.zoom(), 1.1);
    QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::Factor);
}

void tst_ReportPreview::findMarksTheTextAndGoesOn()
{
    PreparedReport r = pagesWith({"alpha", "beta", "a needle here", "gamma", "needle again"});
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QTest::keyClick(&preview, Qt::Key_F, Qt::ControlModifier);
    auto *edit = preview.findChild<QLineEdit *>();
    QVERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("NEEDLE"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(preview.currentPage(), 2);
    QCOMPARE(preview.highlightText(), QStringLiteral("NEEDLE"));
    QTest::keyClick(&preview, Qt::Key_F3);
    QCOMPARE(preview.currentPage(), 4);
    QTest::keyClick(&preview, Qt::Key_F3);
    QCOMPARE(preview.currentPage(), 2); // round again from the start
    // A find far down the page scrolls it into sight.
    PreparedReport tall = pagesWith({"top"});
    PageItem low = tall.pages[0].items[0];
    low.y = 280;
    tall.pages[0].addText(low, QStringLiteral("bottom line"));
    ReportPreview other(tall, dialogs, PreviewTexts::english());
    other.resize(600, 400);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.setZoom(ReportPreview::ZoomMode::Factor, 1.0);
    auto *bar = other.findChild<QScrollArea *>()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QVERIFY(other.findNext(QStringLiteral("bottom")));
    QVERIFY(bar->value() > 500);
    // The marker is drawn behind the found text.
    const PageRenderer renderer(r);
    QVERIFY(renderer.image(2, 96, QStringLiteral("needle")) != renderer.image(2, 96));
    QVERIFY(renderer.image(2, 96, QStringLiteral("absent")) == renderer.image(2, 96));
    QVERIFY(!preview.findNext(QStringLiteral("nowhere")));
    QVERIFY(preview.findChild<QLabel *>(QStringLiteral("status"))
                ->text()
                .contains(QStringLiteral("\"nowhere\" not found")));
    QCOMPARE(preview.currentPage(), 2);
}

void tst_ReportPreview::ctrlPPrints()
{
    PreparedReport r = pagesWith({"a", "b"});
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    int printed = -1;
    preview.printHandler = [&](const PreparedReport &report, QWidget *parent) {
        printed = int(report.pages.size());
        QCOMPARE(parent, &preview);
    };
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printed, 2);
}

void tst_ReportPreview::savesPdfAndPictures()
{
    QTemporaryDir dir;
    PreparedReport r = pagesWith({"first page", "second page"});
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    dialogs.fileAnswers = {dir.filePath("out.pdf"), dir.filePath("pics.jpg"),
                           dir.filePath("pics.tif"), dir.filePath("missing/x.pdf")};
    preview.savePdf();
    preview.savePictures();
    preview.savePictures();
    QVERIFY(QFileInfo(dir.filePath("out.pdf")).size() > 0);
    QVERIFY(QFileInfo::exists(dir.filePath("pics_1.jpg")));
    QVERIFY(QFileInfo::exists(dir.filePath("pics_2.jpg")));
    QVERIFY(QFileInfo(dir.filePath("pics.tif")).size() > 0);
    // The pictures at the offered zoom: 1 unless the user changes it.
    QCOMPARE(preview.pictureZoom(), 1.0);
    QCOMPARE(QImage(dir.filePath("pics_1.jpg")).size(), QSize(794, 1123));
    preview.setPictureZoom(2);
    dialogs.fileAnswers.prepend(dir.filePath("big.jpg"));
    preview.savePictures();
    QCOMPARE(QImage(dir.filePath("big_1.jpg")).size(), QSize(1587, 2245));
    QVERIFY(dialogs.errors().isEmpty());
    QVERIFY(dialogs.fileDialogFilters.at(0).contains("*.pdf"));
    QVERIFY(dialogs.fileDialogFilters.at(1).contains("*.jpg"));
    QVERIFY(dialogs.fileDialogFilters.at(1).contains("*.tif"));
    // A file that cannot be written is an error box naming it; the window stays.
    preview.savePdf();
    QCOMPARE(dialogs.errors().size(), 1);
    QVERIFY(dialogs.errors().at(0).contains(dir.filePath("missing/x.pdf")));
    // A cancelled dialog writes nothing and says nothing.
    preview.savePdf();
    QCOMPARE(dialogs.errors().size(), 1);
}

// The Export button's menu: one entry per office format and the web page, each asking for a
// file of its own type and writing it; a file that cannot be written is an error box.
void tst_ReportPreview::exportMenuSavesEachFormat()
{
    QTemporaryDir dir;
    PreparedReport r = pagesWith({"first page", "second page"});
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    auto *button = preview.findChild<QToolButton *>(QStringLiteral("exportButton"));
    QVERIFY(button && button->menu());
    const QList<QAction *> entries = button->menu()->actions();
    const QStringList suffixes{"xlsx", "ods", "rtf", "odt", "html"};
    QCOMPARE(entries.size(), suffixes.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("out.") + suffixes[i]);
        dialogs.fileAnswers = {path};
        entries[i]->trigger();
        QVERIFY2(entries[i]->text().contains(QStringLiteral("*.") + suffixes[i]),
                 qPrintable(entries[i]->text()));
        QVERIFY2(dialogs.fileDialogFilters.last().contains(QStringLiteral("*.") + suffixes[i]),
                 qPrintable(dialogs.fileDialogFilters.last()));
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    }
    QVERIFY(dialogs.errors().isEmpty());
    dialogs.fileAnswers = {dir.filePath("missing/x.ods")};
    entries[1]->trigger();
    QCOMPARE(dialogs.errors().size(), 1);
    QVERIFY(dialogs.errors().at(0).contains(dir.filePath("missing/x.ods")));
}

void tst_ReportPreview::pagesAppearWhilePreparing()
{
    PreparedReport r;
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    QStringList seen;
    int viewPageAtFirst = -2;
    preview.setPreparation([&](LayoutObserver &observer) {
        const PreparedReport source = pagesWith({"p1", "p2", "p3"});
        for (size_t i = 0; i < source.pages.size(); ++i) {
            if (i == 0)
                r.fonts = source.fonts;
            r.pages.push_back(source.pages[i]);
            QVERIFY(observer.pageFinished(r, int(i)));
            seen.append(preview.statusText());
            if (i == 0)
                viewPageAtFirst = preview.findChild<PageView *>()->page();
        }
    });
    whenModalShown<ReportPreview>([&](ReportPreview *p) {
        QTRY_VERIFY(!p->isPreparing() && p->pageCount() == 3);
        p->reject();
    });
    preview.exec();
    // The first page was on show before the second existed.
    QCOMPARE(viewPageAtFirst, 0);
    QCOMPARE(seen.first(), QStringLiteral("Page 1 of 1"));
    QCOMPARE(seen.last(), QStringLiteral("Page 1 of 3"));
}

void tst_ReportPreview::cancelStopsPreparation()
{
    PreparedReport r;
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    int made = 0;
    preview.setPreparation([&](LayoutObserver &observer) {
        const PreparedReport source = pagesWith({"x"});
        r.fonts = source.fonts;
        for (int i = 0; i < 1000; ++i) {
            r.pages.push_back(source.pages[0]);
            ++made;
            if (i == 2)
                preview.cancelPreparation();
            if (!observer.pageFinished(r, i))
                return;
        }
    });
    whenModalShown<ReportPreview>([&](ReportPreview *p) {
        QTRY_VERIFY(!p->isPreparing());
        p->reject();
    });
    preview.exec();
    QCOMPARE(made, 3);
    QVERIFY(preview.wasCancelled());
    QCOMPARE(preview.pageCount(), 3);
}

void tst_ReportPreview::escapeCloses()
{
    PreparedReport r = pagesWith({"a"});
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::english());
    whenModalShown<ReportPreview>([](ReportPreview *p) { QTest::keyClick(p, Qt::Key_Escape); });
    QCOMPARE(preview.exec(), int(QDialog::Rejected));
}

void tst_ReportPreview::statusLineTellsNotesOnce()
{
    PreparedReport r = pagesWith({"a", "b"});
    r.addNote(QStringLiteral("Chart1 (TfrxChartView) in x.fr3 is not drawn"));
    r.addNote(QStringLiteral("Chart1 (TfrxChartView) in x.fr3 is not drawn"));
    r.addNote(QStringLiteral("The report's script was not run"));
    FakeDialogs dialogs;
    ReportPreview preview(r, dialogs, PreviewTexts::russian());
    preview.show();
    QCOMPARE(preview.statusText(),
             QStringLiteral("Страница 1 из 2; Chart1 (TfrxChartView) in x.fr3 is not drawn; "
                            "The report's script was not run"));
}

QTEST_MAIN(tst_ReportPreview)
#include "tst_reportpreview.moc"
