#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"

#include <QtTest>

using namespace report;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + name;
}

// Two rows of the given columns; a column's value is its name and the row's number.
ReportDataSet rowsOf(const QStringList &columns, int count = 2)
{
    std::vector<std::vector<ReportValue>> rows;
    for (int r = 1; r <= count; ++r) {
        std::vector<ReportValue> row;
        for (const QString &c : columns)
            row.push_back(ReportValue::fromText(QStringLiteral("%1%2").arg(c).arg(r)));
        rows.push_back(std::move(row));
    }
    return ReportDataSet(columns, std::move(rows));
}

QStringList texts(const PreparedReport &r)
{
    QStringList out;
    for (const PreparedPage &p : r.pages)
        for (const PageObject &o : p.objects)
            if (o.role == ObjectRole::Text)
                out << p.text(o);
    return out;
}

PreparedReport layOut(const QString &file, const ReportDataSet &data)
{
    const ReportTemplate t = readTemplateFile(fixture(file));
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport r;
    layout.run(r);
    return r;
}

} // namespace

// A template may be made against several data sets; a report button gives one result. The
// result is bound to "Report", to a template's only data set and to every data set whose
// fields the result holds; bands of the others are left out, and the notes say so.
class tst_DataBinding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void resultBindsTheDataSetsItHolds_data();
    void resultBindsTheDataSetsItHolds();
    void bandsWithoutDataSetPrintTheirRowCount();
};

void tst_DataBinding::resultBindsTheDataSetsItHolds_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notes");
    const QString visitsOut =
        QStringLiteral("the data set Visits in datasets_several.fr3 is not bound; its bands are "
                       "left out: Visit, VisitHeader, VisitFooter");
    const QString clinicEmpty = QStringLiteral(
        "the data set Clinic in datasets_several.fr3 is not bound; its fields print empty");
    // Only the patients' fields: the visits are not printed, and the list says why; the
    // clinic's title prints empty.
    QTest::newRow("the patients' columns")
        << QStringList{"name", "age"}
        << QStringList{"Patients of ", "name1, age1", "name2, age2", "End of list"}
        << QStringList{visitsOut, clinicEmpty};
    // The visits' fields too: the detail band is bound to the same rows, and as the format
    // does, it prints every one of them under each patient.
    QTest::newRow("patients' and visits' columns")
        << QStringList{"name", "age", "date", "doctor"}
        << QStringList{"Patients of ", "name1, age1", "Visits",   "date1",
                       "doctor1",      "date2",       "doctor2",  "2 visits",
                       "name2, age2",  "Visits",      "date1",    "doctor1",
                       "date2",        "doctor2",     "2 visits", "End of list"}
        << QStringList{clinicEmpty};
    QTest::newRow("every data set's columns")
        << QStringList{"title", "name", "age", "date", "doctor"}
        << QStringList{"Patients of title1",
                       "name1, age1",
                       "Visits",
                       "date1",
                       "doctor1",
                       "date2",
                       "doctor2",
                       "2 visits",
                       "name2, age2",
                       "Visits",
                       "date1",
                       "doctor1",
                       "date2",
                       "doctor2",
                       "2 visits",
                       "End of list"}
        << QStringList{};
    // Column names are matched ignoring case, as the data sets match them.
    QTest::newRow("columns in capitals")
        << QStringList{"NAME", "AGE"}
        << QStringList{"Patients of ", "NAME1, AGE1", "NAME2, AGE2", "End of list"}
        << QStringList{visitsOut, clinicEmpty};
}

void tst_DataBinding::resultBindsTheDataSetsItHolds()
{
    QFETCH(QStringList, columns);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notes);
    const PreparedReport r = layOut(QStringLiteral("datasets_several.fr3"), rowsOf(columns));
    QCOMPARE(texts(r), printed);
    QCOMPARE(r.notes, notes);
}

void tst_DataBinding::bandsWithoutDataSetPrintTheirRowCount()
{
    // Five rows of "Report": none of them makes a band without a data set print again.
    const PreparedReport r =
        layOut(QStringLiteral("datasets_none.fr3"), rowsOf({QStringLiteral("n")}, 5));
    QCOMPARE(texts(r), (QStringList{"once", "without a count", "line 1", "line 2", "line 3"}));
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(u'\n')));
}

QTEST_MAIN(tst_DataBinding)
#include "tst_databinding.moc"
