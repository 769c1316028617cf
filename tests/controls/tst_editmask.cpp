#include "controls/EditMask.h"
#include "controls/TdbEdit.h"

#include <QtTest>

class tst_EditMask : public QObject
{
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void unusableMaskGivesFreeText_data();
    void unusableMaskGivesFreeText();
    void settingText_data();
    void settingText();
    void editingAValueShownAsStored_data();
    void editingAValueShownAsStored();
};

void tst_EditMask::typing_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("qtMask");
    QTest::addColumn<bool>("saveLiterals");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    QTest::newRow("date, literals saved") << "!999-99-99;1;_"
                                          << "000-00-00;_" << true << "1234567"
                                          << "123-45-67";
    QTest::newRow("date, literals left out") << "!999-99-99;0;_"
                                             << "000-00-00;_" << false << "1234567"
                                             << "1234567";
    QTest::newRow("nothing typed reads empty") << "!999-99-99;1;_"
                                               << "000-00-00;_" << true << ""
                                               << "";
    QTest::newRow("unfilled position is a blank") << "000-000;0;_"
                                                  << "999-999;_" << false << "12345"
                                                  << "12345 ";
    QTest::newRow("phone") << "(999)000-0000;1;_"
                           << "(000)999-9999;_" << true << "5551234567"
                           << "(555)123-4567";
    QTest::newRow("upper case letters") << ">LL-00;1;_"
                                        << ">AA-99;_" << true << "ab12"
                                        << "AB-12";
    QTest::newRow("lower, then no conversion") << "<LL<>ll;1;_"
                                               << "<AA!aa;_" << true << "ABcD"
                                               << "abcD";
    QTest::newRow("Qt mask letters as literals") << "H0:x;1;_"
                                                 << "\\H9:\\x;_" << true << "5"
                                                 << "H5:x";
    QTest::newRow("Qt mask letters left out") << "H0:x;0;_"
                                              << "\\H9:\\x;_" << false << "5"
                                              << "5";
    QTest::newRow("quoted mask characters") << "\\0\\L0;1;_"
                                            << "\\0L9;_" << true << "3"
                                            << "0L3";
    QTest::newRow("blank literal and own blank character") << "99_99;1;*"
                                                           << "00 00;*" << true << "1234"
                                                           << "12 34";
    QTest::newRow("brackets and braces") << "[0]{0};1;_"
                                         << "\\[9\\]\\{9\\};_" << true << "12"
                                         << "[1]{2}";
    QTest::newRow("letters or digits") << "AAaa;1;_"
                                       << "NNnn;_" << true << "a1b"
                                       << "a1b ";
    QTest::newRow("any characters") << "CCcc;1;_"
                                    << "XXxx;_" << true << "#$"
                                    << "#$  ";
    QTest::newRow("sign") << "#00;1;_"
                          << "#99;_" << true << "-12"
                          << "-12";
    QTest::newRow("no fields: literals saved") << "00-0"
                                               << "99-9;_" << true << "12"
                                               << "12- ";
    QTest::newRow("blank as blank character") << "00/00;1; "
                                              << "99/99; " << true << "1231"
                                              << "12/31";
}

void tst_EditMask::typing()
{
    QFETCH(QString, mask);
    QFETCH(QString, qtMask);
    QFETCH(bool, saveLiterals);
    QFETCH(QString, keys);
    QFETCH(QString, text);

    const EditMask translated(mask);
    QVERIFY(translated.isValid());
    QCOMPARE(translated.inputMask(), qtMask);
    QCOMPARE(translated.saveLiterals(), saveLiterals);

    TdbEdit edit;
    edit.setEditMask(mask);
    QCOMPARE(edit.editMask(), mask);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, keys);
    QCOMPARE(edit.dbText(), text);
}

void tst_EditMask::unusableMaskGivesFreeText_data()
{
    QTest::addColumn<QString>("mask");

    QTest::newRow("empty") << "";
    QTest::newRow("fields only") << ";1;_";
    QTest::newRow("trailing backslash") << "00\\";
    QTest::newRow("literal semicolon") << "0\\;0;1;_"; // Qt ends its mask at any ";"
    QTest::newRow("leading-blanks mark only") << "!";
    QTest::newRow("literals only") << "--;1;_";
    QTest::newRow("case marks only") << "><>;1;_";
}

void tst_EditMask::unusableMaskGivesFreeText()
{
    QFETCH(QString, mask);

    const EditMask translated(mask);
    QVERIFY(!translated.isValid());
    QCOMPARE(translated.inputMask(), QString());

    TdbEdit edit;
    edit.setEditMask(mask);
    QCOMPARE(edit.inputMask(), QString());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("ab;1"));
    QCOMPARE(edit.dbText(), QStringLiteral("ab;1"));
}

void tst_EditMask::settingText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("with literals") << "!999-99-99;1;_"
                                   << "123-45-67"
                                   << "123-45-67"
                                   << "123-45-67";
    QTest::newRow("without literals") << "!999-99-99;0;_"
                                      << "1234567"
                                      << "123-45-67"
                                      << "1234567";
    QTest::newRow("blanks inside") << "000-000;0;_"
                                   << "12 45 "
                                   << "12_-45_"
                                   << "12 45 ";
    QTest::newRow("leading blank in a required position") << "00/00;1;_"
                                                          << " 1/2 "
                                                          << "_1/2_"
                                                          << " 1/2 ";
    QTest::newRow("blank in an optional position") << "99/99;1;_"
                                                   << " 1/2 "
                                                   << "_1/2_"
                                                   << " 1/2 ";
    // A value the mask cannot hold as it is shows and reads back unchanged.
    QTest::newRow("short text") << "0000;1;_"
                                << "12"
                                << "12"
                                << "12";
    QTest::newRow("a group one digit short") << "!+99 (999) 000-00-00;1;_"
                                             << "+33 (145) 67-89-00"
                                             << "+33 (145) 67-89-00"
                                             << "+33 (145) 67-89-00";
    QTest::newRow("without the literals the mask saves") << "!+99 (999) 000-00-00;1;_"
                                                         << "33145678900"
                                                         << "33145678900"
                                                         << "33145678900";
    QTest::newRow("a letter for a digit") << "000-000;0;_"
                                          << "12a456"
                                          << "12a456"
                                          << "12a456";
    QTest::newRow("lower case for upper") << ">LL-00;1;_"
                                          << "ab-12"
                                          << "ab-12"
                                          << "ab-12";
    QTest::newRow("empty") << "00/00;1;_"
                           << ""
                           << "__/__"
                           << "";
    QTest::newRow("no mask") << ""
                             << "free text"
                             << "free text"
                             << "free text";
}

void tst_EditMask::settingText()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QString, display);
    QFETCH(QString, readBack);

    TdbEdit edit;
    edit.setEditMask(mask);
    // Loaded records go into read-only edits too.
    edit.setReadOnly(true);
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    edit.setDbText(text);
    QCOMPARE(edit.displayText(), display);
    QCOMPARE(edit.dbText(), readBack);
    // One change event for the value, however it had to be put in place.
    QCOMPARE(changes.count(), text.isEmpty() ? 0 : 1);
}

void tst_EditMask::editingAValueShownAsStored_data()
{
    QTest::addColumn<QString>("keys"); // typed after select-all; empty: only moves
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("masked");
    QTest::newRow("retyped") << "331456789001"
                             << "+33 (145) 678-90-01" << true;
    QTest::newRow("only moved through") << ""
                                        << "+33 (145) 67-89-00" << false;
}

void tst_EditMask::editingAValueShownAsStored()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(bool, masked);
    TdbEdit edit;
    edit.setEditMask(QStringLiteral("!+99 (999) 000-00-00;1;_"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    edit.setDbText(QStringLiteral("+33 (145) 67-89-00"));
    QVERIFY(edit.showsValueAsStored());
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    if (keys.isEmpty()) {
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_End, Qt::Key_Left})
            QTest::keyClick(&edit, key);
    } else {
        edit.selectAll();
        QTest::keyClicks(&edit, keys);
    }
    QCOMPARE(edit.dbText(), text);
    QCOMPARE(edit.showsValueAsStored(), !masked);
    QCOMPARE(edit.inputMask().isEmpty(), !masked);
    QCOMPARE(changes.isEmpty(), !masked);
}

QTEST_MAIN(tst_EditMask)
#include "tst_editmask.moc"
