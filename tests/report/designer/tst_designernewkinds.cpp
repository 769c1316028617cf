// The designer on templates with bands across the page, a dot-matrix page and charts: each
// shown where the report designer shows it, its main properties edited, every edit undone.

#include "DesignerFixture.h"
#include "platform/WindowsFonts.h"
#include "report/designer/BandItem.h"
#include "report/designer/DesignerEditor.h"
#include "report/designer/DesignerScene.h"
#include "report/designer/PropertyPanel.h"
#include "report/template/TemplateReader.h"
#include "report/template/TemplateWriter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace report;

namespace {

// The designer opened on a template, as the report button opens it.
struct OpenedOn
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<DesignerWindow> window;

    explicit OpenedOn(const QString &path)
    {
        DesignerRequest request;
        request.templatePath = path;
        request.folder = dir.path();
        request.dialogs = &dialogs;
        window = std::make_unique<DesignerWindow>(request);
        window->openFile(path);
    }
    DesignerWindow &w() { return *window; }
    QByteArray xml() { return writeTemplateData(window->document().model()); }
};

QString fixture(const char *name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + QLatin1String(name);
}

int bandIndex(const ReportPage &page, const QString &name)
{
    for (size_t i = 0; i < page.bands.size(); ++i)
        if (page.bands[i].name == name)
            return int(i);
    return -1;
}

const ReportObject *objectNamed(const ReportPage &page, const QString &name)
{
    for (const ReportBand &b : page.bands)
        for (const ReportObject &o : b.objects)
            if (o.name == name)
                return &o;
    return nullptr;
}

} // namespace

class tst_DesignerNewKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void verticalBandStandsAsAColumnAndTurnsBack();
    void dotMatrixMemoKeepsItsCellsWhenMoved();
    void chartShowsItsTitleAndResizes();
};

void tst_DesignerNewKinds::verticalBandStandsAsAColumnAndTurnsBack()
{
    OpenedOn f(fixture("vertical_bands.fr3"));
    const ReportPage &page = f.w().editor().page();
    const int clients = bandIndex(page, QStringLiteral("Clients"));
    QVERIFY(clients >= 0);
    // The column where the report designer draws it: 50 mm from the margin, 25 mm wide,
    // as tall as the rows it crosses.
    BandItem *column = f.w().scene().band(clients);
    QVERIFY(column);
    const QPointF origin(10 * kUnitsPerMm, 10 * kUnitsPerMm);
    QCOMPARE(column->pos(), origin + QPointF(188.976378, 0));
    QCOMPARE(column->bandRect().width(), 94.488189);
    QVERIFY(f.w().scene().bandTitle(page.bands[size_t(clients)]).contains(u"across the page"));

    PropertyPanel &panel = f.w().properties();
    f.w().editor().setSelection({QStringLiteral("Clients")});
    panel.rebuildNow();
    auto *vertical = qobject_cast<QCheckBox *>(panel.editorFor(QStringLiteral("Vertical")));
    QVERIFY(vertical);
    QVERIFY(vertical->isChecked());
    vertical->click();
    QVERIFY(!f.w().editor().page().bands[size_t(clients)].vertical);
    QVERIFY(f.xml().contains("Name=\"Clients\""));
    f.w().document().undoStack().undo();
    QVERIFY(f.w().editor().page().bands[size_t(clients)].vertical);
    QVERIFY(f.xml().contains("Vertical=\"True\""));
}

void tst_DesignerNewKinds::dotMatrixMemoKeepsItsCellsWhenMoved()
{
    OpenedOn f(fixture("dot_matrix.fr3"));
    f.w().editor().setSelection({QStringLiteral("Title")});
    PropertyPanel &panel = f.w().properties();
    panel.rebuildNow();
    // Its font is the printer's: 12 pt Courier New.
    auto *size = qobject_cast<QLineEdit *>(panel.editorFor(QStringLiteral("Font.Height")));
    QVERIFY(size);
    QCOMPARE(size->text(), QStringLiteral("12"));
    const double left = objectNamed(f.w().editor().page(), QStringLiteral("Title"))->left;
    f.w().editor().moveSelection(9.6, 0);
    QCOMPARE(objectNamed(f.w().editor().page(), QStringLiteral("Title"))->left, left + 9.6);
    QVERIFY(f.xml().contains("<TfrxDMPMemoView Name=\"Title\""));
    QVERIFY(f.xml().contains("<TfrxDMPPage"));
    f.w().document().undoStack().undo();
    QCOMPARE(objectNamed(f.w().editor().page(), QStringLiteral("Title"))->left, left);
}

void tst_DesignerNewKinds::chartShowsItsTitleAndResizes()
{
    OpenedOn f(fixture("charts.fr3"));
    const ReportObject *chart = objectNamed(f.w().editor().page(), QStringLiteral("SalesChart"));
    QVERIFY(chart);
    QCOMPARE(f.w().scene().placeholder(*chart), QStringLiteral("Chart: Sales"));
    f.w().editor().setSelection({QStringLiteral("SalesChart")});
    PropertyPanel &panel = f.w().properties();
    panel.rebuildNow();
    auto *width = qobject_cast<QLineEdit *>(panel.editorFor(QStringLiteral("Width")));
    QVERIFY(width);
    width->setText(QStringLiteral("100"));
    emit width->editingFinished();
    chart = objectNamed(f.w().editor().page(), QStringLiteral("SalesChart"));
    QCOMPARE(qRound(chart->width / kUnitsPerMm), 100);
    // The chart's own stream and series stay as written.
    QVERIFY(f.xml().contains("Chart=\"545046"));
    QVERIFY(f.xml().contains("TfrxSeriesItem"));
    f.w().document().undoStack().undo();
    QCOMPARE(objectNamed(f.w().editor().page(), QStringLiteral("SalesChart"))->width, 453.543307);
}

QTEST_MAIN(tst_DesignerNewKinds)
#include "tst_designernewkinds.moc"
