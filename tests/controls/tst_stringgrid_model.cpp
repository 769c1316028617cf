#include "controls/GridModel.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// What the model must hold, kept the plain way: one QString per cell.
struct Reference
{
    int cols = 1;
    std::vector<QStringList> rows;
    QStringList titles{QString()};

    void setColCount(int count)
    {
        count = std::max(count, 1);
        for (QStringList &row : rows)
            row.resize(count);
        if (titles.size() < count)
            titles.resize(count);
        cols = count;
    }
    void setRowCount(int count) { rows.resize(size_t(count), QStringList(cols, QString())); }
    void removeColumn(int col)
    {
        if (cols == 1) {
            rows.assign(rows.size(), QStringList(1, QString()));
            titles[0].clear();
            return;
        }
        for (QStringList &row : rows)
            row.removeAt(col);
        titles.removeAt(col);
        --cols;
    }
};

void compareWith(const GridModel &model, const Reference &expected, const QByteArray &step)
{
    QVERIFY2(model.colCount() == expected.cols, step);
    QVERIFY2(model.dataRowCount() == qsizetype(expected.rows.size()), step);
    QVERIFY2(model.rowCount() == int(expected.rows.size()), step);
    for (int c = 0; c < expected.cols; ++c)
        QVERIFY2(model.title(c) == expected.titles.at(c), step);
    for (size_t r = 0; r < expected.rows.size(); ++r)
        for (int c = 0; c < expected.cols; ++c)
            QVERIFY2(model.cell(c, qsizetype(r)) == expected.rows[r].at(c),
                     step + " cell " + QByteArray::number(c) + "," + QByteArray::number(r));
}

// The characters texts are made of: plain letters, or with now and then one that a byte
// cannot hold (a Cyrillic letter, a character outside the BMP) or that only Latin-1 can.
struct Alphabet
{
    bool mixed = false;
    // The length of the long texts, which sometimes make a row too long for short ends.
    int longLength = 4000;
};

QString randomText(QRandomGenerator &random, const Alphabet &alphabet)
{
    // Mostly short texts, now and then a long one, so that cells grow and shrink in place
    // and the dead text builds up until the buffer is compacted.
    const int length =
        random.bounded(4) == 0 ? random.bounded(alphabet.longLength) : random.bounded(12);
    QString text;
    text.reserve(length + 1);
    for (int i = 0; i < length; ++i) {
        const int pick = alphabet.mixed ? random.bounded(40) : 1;
        if (pick == 0)
            text += QChar(u'\u0416');
        else if (pick == 1 && alphabet.mixed && random.bounded(4) == 0)
            text += QStringLiteral("\U0001F600");
        else if (pick == 2)
            text += QChar(u'\u00E9');
        else
            text += QChar(char16_t(u'a' + random.bounded(26)));
    }
    return text;
}

} // namespace

class tst_StringGridModel : public QObject
{
    Q_OBJECT

private slots:
    void matchesPlainStorage_data();
    void matchesPlainStorage();
    void bulkFillIsOneReset();
    void emptyBulkFillKeepsRows();
    void pendingRowsTakeColumnCountAtCommit();
    void titlesOfHiddenColumnsComeBack();
    void outsideTheGrid();
    void displayAndHeaderRoles();
    void fourViewsAtOnce();
};

void tst_StringGridModel::matchesPlainStorage_data()
{
    QTest::addColumn<quint32>("seed");
    // Edits only: the shape stays (but for a few row counts) while cells are rewritten
    // over and over, so the dead text piles up and the buffer gets compacted.
    QTest::addColumn<bool>("editsOnly");
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<int>("longLength");
    QTest::newRow("every operation, seed 1") << 1u << false << false << 4000;
    QTest::newRow("every operation, seed 2") << 2u << false << false << 4000;
    QTest::newRow("every operation, seed 77") << 77u << false << false << 4000;
    QTest::newRow("edits, seed 3") << 3u << true << false << 4000;
    QTest::newRow("edits, seed 4") << 4u << true << false << 4000;
    QTest::newRow("wide characters, seed 5") << 5u << false << true << 4000;
    QTest::newRow("wide characters, edits, seed 6") << 6u << true << true << 4000;
    QTest::newRow("rows too long for short ends, seed 8") << 8u << false << true << 30000;
    QTest::newRow("rows too long, edits, seed 9") << 9u << true << false << 30000;
}

void tst_StringGridModel::matchesPlainStorage()
{
    QFETCH(quint32, seed);
    QFETCH(bool, editsOnly);
    QFETCH(bool, mixed);
    QFETCH(int, longLength);
    const Alphabet alphabet{mixed, longLength};
    QRandomGenerator random(seed);
    GridModel model;
    Reference expected;
    if (editsOnly) {
        model.setColCount(4);
        expected.setColCount(4);
        model.setDataRowCount(30);
        expected.setRowCount(30);
    }

    for (int step = 0; step < 1500; ++step) {
        const int op = editsOnly ? (random.bounded(50) == 0 ? 70 : 0) : random.bounded(100);
        QByteArray name = "step " + QByteArray::number(step);
        if (op < 60 && !expected.rows.empty()) {
            const int r = random.bounded(int(expected.rows.size()));
            const int c = random.bounded(expected.cols);
            const QString text = randomText(random, alphabet);
            model.setCell(c, r, text);
            expected.rows[size_t(r)][c] = text;
            name += " setCell";
        } else if (op < 67) {
            const int count = random.bounded(1, 7);
            model.setColCount(count);
            expected.setColCount(count);
            name += " setColCount";
        } else if (op < 74) {
            const int count = editsOnly ? random.bounded(20, 40) : random.bounded(40);
            model.setDataRowCount(count);
            expected.setRowCount(count);
            name += " setDataRowCount";
        } else if (op < 79) {
            const int col = random.bounded(expected.cols);
            model.removeColumnAt(col);
            expected.removeColumn(col);
            name += " removeColumnAt";
        } else if (op < 84) {
            const int col = random.bounded(expected.cols);
            const QString text = randomText(random, alphabet);
            model.setTitle(col, text);
            expected.titles[col] = text;
            name += " setTitle";
        } else if (op < 87) {
            const int count = random.bounded(5);
            model.clearRows(count);
            expected.rows.assign(size_t(count), QStringList(expected.cols, QString()));
            name += " clearRows";
        } else if (op < 91) {
            std::vector<quint32> order(expected.rows.size());
            std::iota(order.begin(), order.end(), quint32(0));
            std::shuffle(order.begin(), order.end(), random);
            model.permuteRows(order);
            std::vector<QStringList> moved;
            for (const quint32 from : order)
                moved.push_back(expected.rows[from]);
            expected.rows = moved;
            name += " permuteRows";
        } else {
            model.beginRows();
            std::vector<QStringList> rows(size_t(random.bounded(30)));
            for (QStringList &row : rows) {
                // Rows of any length: missing cells are empty, surplus ones dropped.
                const int given = random.bounded(expected.cols + 2);
                for (int c = 0; c < given; ++c)
                    row.append(randomText(random, alphabet));
                model.appendRow(row);
                row.resize(expected.cols);
            }
            model.commitRows();
            if (!rows.empty())
                expected.rows = rows;
            name += " bulk fill";
        }
        compareWith(model, expected, name);
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_StringGridModel::bulkFillIsOneReset()
{
    GridModel model;
    model.setColCount(3);
    model.setDataRowCount(2);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.beginRows();
    for (int r = 0; r < 10000; ++r)
        model.appendRow(QStringList{QString::number(r), QStringLiteral("x"), QString()});
    // Out of sight until committed.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.pendingRowCount(), 10000);
    QCOMPARE(resets.size(), 0);

    model.commitRows();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.rowCount(), 10000);
    QCOMPARE(model.cell(0, 9999), QStringLiteral("9999"));
    QCOMPARE(model.cell(1, 5000), QStringLiteral("x"));
    QCOMPARE(model.pendingRowCount(), 0);
}

void tst_StringGridModel::emptyBulkFillKeepsRows()
{
    GridModel model;
    model.setColCount(2);
    model.setDataRowCount(1);
    model.setCell(0, 0, u"kept");
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    model.beginRows();
    model.commitRows();

    QCOMPARE(resets.size(), 0);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.cell(0, 0), QStringLiteral("kept"));

    // Rows left pending by a fill that broke off never show.
    model.appendRow(QStringList{"lost"});
    model.discardRows();
    model.commitRows();
    QCOMPARE(model.cell(0, 0), QStringLiteral("kept"));
}

void tst_StringGridModel::pendingRowsTakeColumnCountAtCommit()
{
    GridModel model;
    model.setColCount(3);
    model.beginRows();
    model.appendRow(QStringList{"a", "b", "c"});
    model.setColCount(2);
    model.appendRow(QStringList{"d", "e", "f"});
    model.commitRows();

    QCOMPARE(model.colCount(), 2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.cell(0, 0), QStringLiteral("a"));
    QCOMPARE(model.cell(1, 0), QStringLiteral("b"));
    QCOMPARE(model.cell(1, 1), QStringLiteral("e"));
    QCOMPARE(model.cell(2, 1), QString());
}

void tst_StringGridModel::titlesOfHiddenColumnsComeBack()
{
    GridModel model;
    model.setColCount(4);
    for (int c = 0; c < 4; ++c)
        model.setTitle(c, QString(QChar(u'A' + c)));

    model.setColCount(2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    model.setColCount(4);
    QCOMPARE(model.title(2), QStringLiteral("C"));
    QCOMPARE(model.title(3), QStringLiteral("D"));

    // A removed column takes its title along.
    model.removeColumnAt(1);
    QCOMPARE(model.colCount(), 3);
    QCOMPARE(model.title(0), QStringLiteral("A"));
    QCOMPARE(model.title(1), QStringLiteral("C"));
    QCOMPARE(model.title(2), QStringLiteral("D"));
}

void tst_StringGridModel::outsideTheGrid()
{
    GridModel model;
    model.setColCount(2);
    model.setDataRowCount(2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.setCell(2, 0, u"x");
    model.setCell(0, 2, u"x");
    model.setCell(-1, 0, u"x");
    model.setTitle(5, QStringLiteral("x"));

    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.cell(2, 0), QString());
    QCOMPARE(model.cell(0, -1), QString());
    QCOMPARE(model.title(5), QString());
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            QCOMPARE(model.cell(c, r), QString());

    // A grid keeps at least one column.
    model.setColCount(0);
    QCOMPARE(model.colCount(), 1);
}

void tst_StringGridModel::displayAndHeaderRoles()
{
    GridModel model;
    model.setColCount(2);
    model.setDataRowCount(1);
    model.setTitle(1, QStringLiteral("City"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);

    model.setCell(1, 0, u"Oslo");
    model.setTitle(0, QStringLiteral("Name"));

    QCOMPARE(changed.size(), 1);
    QCOMPARE(header.size(), 1);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Oslo"));
    QVERIFY(!model.data(model.index(0, 1), Qt::DecorationRole).isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("City"));
}

void tst_StringGridModel::fourViewsAtOnce()
{
    // A sort compares two cells by their views; rows kept a byte a character are widened
    // into the model's room, which holds the last four cells read.
    GridModel model;
    model.setColCount(2);
    model.beginRows();
    model.appendRow(QStringList{"Smith", "caf\u00E9"});
    model.appendRow(QStringList{"\u0416uk", "x"});
    model.appendRow(QStringList{"Jones", QString()});
    model.commitRows();
    const QStringView a = model.cellView(0, 0);
    const QStringView b = model.cellView(1, 0);
    const QStringView c = model.cellView(0, 1);
    const QStringView d = model.cellView(0, 2);
    QCOMPARE(a, u"Smith");
    QCOMPARE(b, u"caf\u00E9");
    QCOMPARE(c, u"\u0416uk");
    QCOMPARE(d, u"Jones");
    QVERIFY(model.cellView(1, 2).isEmpty());
}

QTEST_MAIN(tst_StringGridModel)
#include "tst_stringgrid_model.moc"
