#include "controls/GridModel.h"
#include "controls/GridSort.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

GridModel *modelOf(const QStringList &cells, QObject *parent)
{
    auto *model = new GridModel(parent);
    model->setColCount(2);
    model->beginRows();
    for (qsizetype r = 0; r < cells.size(); ++r)
        model->appendRow(QStringList{QString::number(r), cells.at(r)});
    model->commitRows();
    return model;
}

// The order a text column is meant to take: a stable sort of the cells by
// QStringView::compare() ignoring case, rows of equal text in the order they came, either
// way.
std::vector<quint32> plainOrder(const QStringList &cells, bool ascending)
{
    std::vector<quint32> rows(size_t(cells.size()));
    std::iota(rows.begin(), rows.end(), quint32(0));
    std::stable_sort(rows.begin(), rows.end(), [&](quint32 a, quint32 b) {
        const int c = QStringView(cells.at(a)).compare(cells.at(b), Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
    return rows;
}

// Texts made of pieces that share prefixes, differ in case only, or fold alike, so that
// long runs agree for many characters and ties are plentiful.
QStringList generated(quint32 seed, int count)
{
    static const QStringList pieces{
        "",  "a",  "A", "Customer ", "customer ", "CUSTOMER ", "я",      "Я", "ё", "Ё", "е", "0",
        "1", "10", "9", " ",         "ß",         "SS",        "Straße", "ǅ", "ǆ", "Σ", "σ", "ς",
        "K", "k",  "µ", "μ",         "İ",         "i",         "😀",      "𐐀", "𐐨", "z", "Zz"};
    QRandomGenerator random(seed);
    QStringList cells;
    for (int r = 0; r < count; ++r) {
        QString text;
        const int parts = random.bounded(7);
        for (int p = 0; p < parts; ++p)
            text += pieces.at(random.bounded(int(pieces.size())));
        cells.append(text);
    }
    return cells;
}

} // namespace

class tst_GridSort : public QObject
{
    Q_OBJECT
private slots:
    void textOrderIsTheCaseInsensitiveCompare_data();
    void textOrderIsTheCaseInsensitiveCompare();
    void numbersAndTimesKeepTiesInOrder_data();
    void numbersAndTimesKeepTiesInOrder();
};

void tst_GridSort::textOrderIsTheCaseInsensitiveCompare_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("Cyrillic and Latin, case only apart")
        << QStringList{"Яблоко", "яблоко", "Апельсин", "apple",  "Apple", "ёж",   "Ёж",
                       "еж",     "Zebra",  "zebra",    "ЯБЛОКО", "Ангел", "ангел"};
    QTest::newRow("numbers among words sort as text")
        << QStringList{"item 10", "Item 9", "item 9", "10", "9", "1 000", "09", "x", "-1"};
    QTest::newRow("empty cells and ties")
        << QStringList{"", "b", "", "B", "a", "", "A", "b", "", "a"};
    QTest::newRow("letters that fold in their own ways")
        << QStringList{"Straße",   "STRASSE", "strasse", "ẞ", "ß",
                       "ΣΊΣΥΦΟΣ",  "σίσυφος", "ς",       "Σ", QString(QChar(0x212A)),
                       "k",        "K",       "µ",       "μ", "İstanbul",
                       "istanbul", "ǅ",       "Ǆ",       "ǆ"};
    QTest::newRow("characters beyond the first plane")
        << QStringList{"𐐀", "𐐨", "😀", "a😀", "A😀", "a", "\uFFFD", "\uE000", "𐐀b", "𐐨B"};
    QTest::newRow("one long run of a shared prefix") << [] {
        QStringList cells;
        for (int i = 0; i < 200; ++i)
            cells.append((i % 3 ? QStringLiteral("Customer ") : QStringLiteral("CUSTOMER ")) +
                         QString::number(i * 7919 % 113));
        cells.append(QStringLiteral("Customer"));
        cells.append(QStringLiteral("Customer "));
        return cells;
    }();
    QTest::newRow("generated, seed 1") << generated(1, 500);
    QTest::newRow("generated, seed 2") << generated(2, 2000);
    QTest::newRow("generated, seed 3") << generated(3, 40);
}

void tst_GridSort::textOrderIsTheCaseInsensitiveCompare()
{
    QFETCH(QStringList, cells);
    const GridModel *model = modelOf(cells, this);
    for (const bool ascending : {true, false}) {
        const std::vector<quint32> order = SortedRowOrder(
            *model, 1, ascending ? Qt::AscendingOrder : Qt::DescendingOrder, QLocale::c());
        const std::vector<quint32> expected = plainOrder(cells, ascending);
        if (order != expected) {
            QStringList got, wanted;
            for (size_t i = 0; i < order.size(); ++i) {
                got.append(cells.at(order[i]) + '#' + QString::number(order[i]));
                wanted.append(cells.at(expected[i]) + '#' + QString::number(expected[i]));
            }
            QCOMPARE(got, wanted);
        }
    }
}

void tst_GridSort::numbersAndTimesKeepTiesInOrder_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QList<int>>("up");
    QTest::addColumn<QList<int>>("down");
    QTest::newRow("numbers") << QStringList{"2", "", "1.5", "2", "-0", "0", "", "1e1", "2.0"}
                             << QList<int>{1, 6, 4, 5, 2, 0, 3, 8, 7}
                             << QList<int>{7, 0, 3, 8, 2, 4, 5, 1, 6};
    QTest::newRow("dates") << QStringList{"3/2/2023", "", "12/1/2022", "3/2/2023", "1/1/2024"}
                           << QList<int>{1, 2, 0, 3, 4} << QList<int>{4, 0, 3, 2, 1};
}

void tst_GridSort::numbersAndTimesKeepTiesInOrder()
{
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, up);
    QFETCH(QList<int>, down);
    const GridModel *model = modelOf(cells, this);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const auto &[order, expected] :
         {std::pair{Qt::AscendingOrder, up}, std::pair{Qt::DescendingOrder, down}}) {
        const std::vector<quint32> rows = SortedRowOrder(*model, 1, order, english);
        QCOMPARE(QList<int>(rows.begin(), rows.end()), expected);
    }
}

QTEST_GUILESS_MAIN(tst_GridSort)
#include "tst_gridsort.moc"
