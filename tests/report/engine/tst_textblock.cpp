#include "platform/WindowsFonts.h"
#include "report/engine/TextBlock.h"

#include <QtTest>

using namespace report;

class tst_TextBlock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wrapping_data();
    void wrapping();
    void alignmentPlacesRuns_data();
    void alignmentPlacesRuns();
    void heightGrowsByLines();
    void breakingStopsBelowTheBox_data();
    void breakingStopsBelowTheBox();
    void longLinesMeasureTheirWholeWidth();
    void rotatedTextTurnsAboutTheBox();
    void htmlRuns_data();
    void htmlRuns();
    void measuredOffTheScreen();
    void widthsAreTheShapersWidths_data();
    void widthsAreTheShapersWidths();

private:
    TextMeasure m_measure;
    TextStyle m_style;
};

void tst_TextBlock::initTestCase()
{
    WindowsFonts::install();
}

void tst_TextBlock::wrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fits"); // the box is just wide enough for this text
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one line fits") << "alpha beta"
                                   << "alpha beta" << true << QStringList{"alpha beta"};
    QTest::newRow("breaks between words")
        << "alpha beta gamma"
        << "alpha beta" << true << QStringList{"alpha beta", "gamma"};
    QTest::newRow("blanks at the break vanish") << "alpha    beta"
                                                << "alpha" << true << QStringList{"alpha", "beta"};
    QTest::newRow("hard breaks") << "one\r\ntwo\r\n\r\nfour"
                                 << "one two three four" << true
                                 << QStringList{"one", "two", "", "four"};
    QTest::newRow("long word broken by characters")
        << "abcdefghij"
        << "abcde" << true << QStringList{"abcde", "fghij"};
    QTest::newRow("no word wrap keeps the line")
        << "alpha beta gamma"
        << "alpha" << false << QStringList{"alpha beta gamma"};
    QTest::newRow("leading blanks of a paragraph stay")
        << "  indented"
        << "  indented" << true << QStringList{"  indented"};
}

void tst_TextBlock::wrapping()
{
    QFETCH(QString, text);
    QFETCH(QString, fits);
    QFETCH(bool, wordWrap);
    QFETCH(QStringList, lines);
    PreparedReport report;
    TextBoxOptions options;
    options.wordWrap = wordWrap;
    const QFont font = reportFont(m_style.face, m_style.pointSize, 0);
    const double width = m_measure.width(font, fits) + 2 * options.gapXMm + 0.01;
    const TextBlock block(m_measure, report, {{text, m_style}}, options, width);
    QCOMPARE(block.lineTexts(), lines);
}

void tst_TextBlock::alignmentPlacesRuns_data()
{
    QTest::addColumn<HAlign>("align");
    QTest::addColumn<double>("expectedLeft"); // of the run, in a box from 10 mm, 50 mm wide
    const double gap = TextBoxOptions().gapXMm;
    const double w = TextMeasure().width(reportFont("Arial", 10, 0), "Total");
    QTest::newRow("left") << HAlign::Left << 10 + gap;
    QTest::newRow("right") << HAlign::Right << 60 - gap - w;
    QTest::newRow("centre") << HAlign::Center << 10 + (50 - w) / 2;
}

void tst_TextBlock::alignmentPlacesRuns()
{
    QFETCH(HAlign, align);
    QFETCH(double, expectedLeft);
    PreparedReport report;
    PreparedPage page;
    TextBoxOptions options;
    options.hAlign = align;
    const TextBlock block(m_measure, report, {{QStringLiteral("Total"), m_style}}, options, 50);
    QCOMPARE(block.place(page, QRectF(10, 20, 50, 8)), 1);
    QCOMPARE(page.items.size(), size_t(1));
    const PageItem &run = page.items[0];
    QVERIFY2(qAbs(run.x - expectedLeft) < 0.01, qPrintable(QString::number(run.x)));
    // The baseline sits one ascent below the top gap.
    QVERIFY(qAbs(run.y - (20 + options.gapYMm + run.extra)) < 0.01);
    QCOMPARE(page.text(run), QStringLiteral("Total"));
    QCOMPARE(report.fonts[run.font].pointSizeF(), 10.0);
}

void tst_TextBlock::heightGrowsByLines()
{
    PreparedReport report;
    const TextBlock one(m_measure, report, {{QStringLiteral("a"), m_style}}, {}, 50);
    const TextBlock three(m_measure, report, {{QStringLiteral("a\nb\nc"), m_style}}, {}, 50);
    const double line = one.heightMm() - 2 * TextBoxOptions().gapYMm;
    QVERIFY(line > 3 && line < 6); // 10 pt is 3.5 mm, plus leading and line spacing
    QVERIFY(qAbs(three.heightMm() - one.heightMm() - 2 * line) < 0.001);
    // A box two lines high holds two of the three.
    QCOMPARE(three.linesFitting(2 * line + 2 * TextBoxOptions().gapYMm, 0), 2);
    // A box one line high shows that line only: the rest would print over the next band.
    PreparedPage clipped;
    QCOMPARE(three.place(clipped, QRectF(0, 0, 50, line + 2 * TextBoxOptions().gapYMm)), 1);
    QCOMPARE(clipped.items.size(), size_t(1));
    // A memo continued on the next page starts with the line that did not fit.
    PreparedPage page;
    QCOMPARE(three.place(page, QRectF(0, 0, 50, 100), 1), 2);
    QCOMPARE(page.text(page.items[0]), QStringLiteral("b"));
    QCOMPARE(page.text(page.items[1]), QStringLiteral("c"));
}

void tst_TextBlock::breakingStopsBelowTheBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<bool>("bounded"); // to a box two and a half lines high
    QTest::addColumn<int>("lines");    // the lines broken
    QTest::newRow("words") << QString(QStringLiteral("alpha beta gamma ")).repeated(60000) << true
                           << true << 3;
    QTest::newRow("one word of a million characters")
        << QString(1000000, u'w') << true << true << 3;
    QTest::newRow("half a million line breaks")
        << QString(QStringLiteral("x\n")).repeated(500000) << true << true << 3;
    QTest::newRow("a million characters on a line that does not wrap")
        << QString(QStringLiteral("ab ")).repeated(333333) << false << true << 1;
    QTest::newRow("no bound") << QStringLiteral("a\nb\nc\nd\ne") << true << false << 5;
}

void tst_TextBlock::breakingStopsBelowTheBox()
{
    QFETCH(QString, text);
    QFETCH(bool, wordWrap);
    QFETCH(bool, bounded);
    QFETCH(int, lines);
    PreparedReport report;
    TextBoxOptions options;
    options.wordWrap = wordWrap;
    const double line =
        TextBlock(m_measure, report, {{QStringLiteral("a"), m_style}}, options, 50).heightMm() -
        2 * options.gapYMm;
    if (bounded)
        options.maxHeightMm = options.gapYMm + 2.5 * line;
    const TextBlock block(m_measure, report, {{text, m_style}}, options, 50);
    QCOMPARE(block.lineCount(), lines);
    // The lines are the text's beginning (less the blanks and breaks between them), each
    // within the box's width.
    const QStringList broken = block.lineTexts();
    const auto squeezed = [](QString t) { return t.remove(u' ').remove(u'\n'); };
    QVERIFY(squeezed(text).startsWith(squeezed(broken.join(QString()))));
    const QFont font = reportFont(m_style.face, m_style.pointSize, 0);
    for (const QString &l : broken)
        QVERIFY(!wordWrap || m_measure.width(font, l) <= 50 - 2 * options.gapXMm + 1e-6);
}

void tst_TextBlock::longLinesMeasureTheirWholeWidth()
{
    // A line that does not wrap is as wide as its characters, however many there are: a
    // million letters measured nothing at all.
    PreparedReport report;
    TextBoxOptions options;
    options.wordWrap = false;
    const QFont font = reportFont(m_style.face, m_style.pointSize, 0);
    const double thousand = m_measure.width(font, QString(1000, u'w'));
    const TextBlock block(m_measure, report, {{QString(1000000, u'w'), m_style}}, options, 50);
    const double width = block.widthMm() - 2 * options.gapXMm;
    QVERIFY2(qAbs(width - 1000 * thousand) < 1e-3 * width,
             qPrintable(QStringLiteral("%1 mm, not %2").arg(width).arg(1000 * thousand)));
}

void tst_TextBlock::rotatedTextTurnsAboutTheBox()
{
    // Turned a quarter to the left, a line reads upwards from the box's bottom-left corner.
    PreparedReport report;
    PreparedPage page;
    TextBoxOptions options;
    options.rotation = 90;
    const TextBlock block(m_measure, report, {{QStringLiteral("Up"), m_style}}, options, 40);
    block.place(page, QRectF(10, 20, 8, 40));
    QCOMPARE(page.items.size(), size_t(1));
    const PageItem &run = page.items[0];
    QCOMPARE(run.rotation, qint16(90));
    QVERIFY2(qAbs(run.y - (60 - options.gapXMm)) < 0.01, qPrintable(QString::number(run.y)));
    QVERIFY(run.x > 10 && run.x < 18);
}

void tst_TextBlock::htmlRuns_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("styles");
    QTest::addColumn<QList<uint>>("colors");
    QTest::newRow("bold inside") << "a <b>bold</b> word" << QStringList{"a ", "bold", " word"}
                                 << QList<int>{0, 1, 0}
                                 << QList<uint>{0xff000000, 0xff000000, 0xff000000};
    QTest::newRow("nested") << "<i>x<u>y</u></i>" << QStringList{"x", "y"} << QList<int>{2, 6}
                            << QList<uint>{0xff000000, 0xff000000};
    QTest::newRow("font colour") << "<font color=\"#ff0000\">red</font>!" << QStringList{"red", "!"}
                                 << QList<int>{0, 0} << QList<uint>{0xffff0000, 0xff000000};
    QTest::newRow("entities and a lone <")
        << "a &lt; b < c" << QStringList{"a < b < c"} << QList<int>{0} << QList<uint>{0xff000000};
    // The ">" a lone "<" reaches belongs to the tag after it.
    QTest::newRow("a lone < before a tag")
        << "1 < 2 <b>bold</b>" << QStringList{"1 < 2 ", "bold"} << QList<int>{0, 1}
        << QList<uint>{0xff000000, 0xff000000};
    QTest::newRow("unbalanced end tag")
        << "</b>plain" << QStringList{"plain"} << QList<int>{0} << QList<uint>{0xff000000};
}

void tst_TextBlock::htmlRuns()
{
    QFETCH(QString, html);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, styles);
    QFETCH(QList<uint>, colors);
    const std::vector<StyledRun> runs = report::htmlRuns(html, m_style);
    QCOMPARE(runs.size(), size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QCOMPARE(runs[size_t(i)].text, texts[i]);
        QCOMPARE(runs[size_t(i)].style.styleBits, styles[i]);
        QCOMPARE(runs[size_t(i)].style.color, QRgb(colors[i]));
    }
}

void tst_TextBlock::measuredOffTheScreen()
{
    // Widths are in millimetres whatever the screen: 10 pt Arial "M" is about 3 mm.
    const double w = m_measure.width(reportFont("Arial", 10, 0), QStringLiteral("MMMMMMMMMM"));
    QVERIFY2(w > 25 && w < 35, qPrintable(QString::number(w)));
    // And twice the size is twice as wide, with no rounding to pixels in between.
    const double w2 = m_measure.width(reportFont("Arial", 20, 0), QStringLiteral("MMMMMMMMMM"));
    QVERIFY2(qAbs(w2 - 2 * w) < 0.05, qPrintable(QStringLiteral("%1 %2").arg(w).arg(w2)));
}

void tst_TextBlock::widthsAreTheShapersWidths_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("styleBits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("summed"); // measured from its characters' own widths
    const struct
    {
        const char *name, *face;
        int styleBits;
        QString text;
        bool summed;
    } rows[] = {
        {"amount", "Arial", 0, "1234567.89", true},
        {"name", "Arial", 1, "Petersen-Smith", true},
        {"kerning pairs", "Arial", 0, "AVATAR,Wa'To\"LT", true},
        {"kerning pairs, serif", "Times New Roman", 2, "AWAY Yo To", false},
        {"kerning pairs, Carlito", "Calibri", 0, "AVATAR.Type", true},
        {"Cyrillic", "Arial", 0, "Иванова", true},
        {"Greek", "Times New Roman", 0, "Αθήνα", true},
        {"monospaced", "Courier New", 0, "0000-1111", true},
        {"ligature fi", "Calibri", 0, "office fifteen", false},
        {"ligature word", "Calibri", 1, "difficult", false},
        {"combining acute", "Arial", 0, QStringLiteral("Cafe\u0301"), false},
        {"fraction slash", "Arial", 0, QStringLiteral("1\u20442"), false},
        {"Arabic", "Arial", 0, QStringLiteral("\u0645\u0631\u062d\u0628\u0627"), false},
        {"Hebrew", "Arial", 0, QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), false},
        {"outside the face", "Arial", 0, QStringLiteral("Sum \u2211\u222b\u4e2d"), false},
        {"surrogate pair", "Arial", 0, QStringLiteral("ok \U0001F600"), false},
        {"tab", "Arial", 0, "a\tb", false},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.face) << r.styleBits << r.text << r.summed;
}

void tst_TextBlock::widthsAreTheShapersWidths()
{
    // Words made of characters the face never shapes are measured from the characters'
    // own widths: every one must be the number shaping gives, to the last bit.
    QFETCH(QString, face);
    QFETCH(int, styleBits);
    QFETCH(QString, text);
    QFETCH(bool, summed);
    TextMeasure measure;
    const FontMeasure &font = measure.font(reportFont(face, 10, styleBits));
    // A report's worth of words first, so that the face's rules are read and its first
    // sums checked, as they are in a long layout.
    for (int i = 0; i < 200; ++i) {
        font.width(QStringLiteral("w%1 %2").arg(i).arg(i * 7919));
        font.width(QString::number(i * 7919));
    }
    QImage device(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = int(kMeasureDpi / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    const QFontMetricsF shaper(font.face->font(), &device);
    for (qsizetype n = 1; n <= text.size(); ++n) {
        if (text.at(n - 1).isHighSurrogate())
            continue;
        const QString part = text.left(n);
        const double shaped = shaper.horizontalAdvance(part);
        const double measured = font.face->advance(part);
        QVERIFY2(measured == shaped, qPrintable(QStringLiteral("\"%1\": %2 px, shaped %3 px")
                                                    .arg(part)
                                                    .arg(measured, 0, 'g', 17)
                                                    .arg(shaped, 0, 'g', 17)));
    }
    double sum = 0;
    QCOMPARE(font.face->sumOfCharacters(text, &sum), summed);
}

QTEST_MAIN(tst_TextBlock)
#include "tst_textblock.moc"
