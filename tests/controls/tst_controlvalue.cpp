#include "controls/ControlValue.h"
#include "controls/GridFill.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

#include <memory>

// Every control kind's value read back as it was written: what save, load, new record,
// placeholders and filters all rely on.

namespace {

using Kind = ControlValue::Kind;

std::unique_ptr<QWidget> control(Kind kind)
{
    switch (kind) {
    case Kind::Edit:
        return std::make_unique<TdbEdit>();
    case Kind::Memo:
        return std::make_unique<TdbMemo>();
    case Kind::EditCount:
        return std::make_unique<TdbEditCount>();
    case Kind::CheckBox:
        return std::make_unique<TdbCheckBox>();
    case Kind::ComboBox: {
        auto combo = std::make_unique<TdbComboBox>();
        combo->setRecords({{-1, QString()}, {7, "Smith"}, {9, "Jones"}});
        combo->setCurrentIndex(2);
        return combo;
    }
    case Kind::Grid: {
        auto grid = std::make_unique<TdbStringGridEx>();
        GridFill filling(*grid);
        filling.appendRow(QStringList{"Tea"}, "3");
        filling.appendRow(QStringList{"Milk"}, "4");
        filling.end();
        grid->setDbItemID(4);
        return grid;
    }
    case Kind::DatePicker:
        return std::make_unique<TdbDateTimePicker>();
    case Kind::MonthCalendar:
        return std::make_unique<TdbMonthCalendar>();
    case Kind::Image:
        return std::make_unique<TdbImageDataBase>();
    case Kind::File:
        return std::make_unique<TdbFileToDatabase>();
    }
    return nullptr;
}

const QDateTime kMoment(QDate(2014, 3, 7), QTime(8, 5), Qt::UTC);

} // namespace

Q_DECLARE_METATYPE(ControlValue::Kind)

class tst_ControlValue : public QObject
{
    Q_OBJECT

private slots:
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void fileNameShownByKind_data();
    void fileNameShownByKind();
    void newRecordDefaults();
    void componentsWithoutValue();
    void damagedPictureIsAnError();
};

void tst_ControlValue::writtenValueReadsBack_data()
{
    QTest::addColumn<ControlValue::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("itemId");
    QTest::addColumn<bool>("checked");
    // What the read value must show, as "field=value" pairs compared below.
    QTest::addColumn<QString>("expected");

    QTest::newRow("edit") << Kind::Edit << "O'Hara" << 0 << -1 << false << "text=O'Hara";
    QTest::newRow("memo") << Kind::Memo << "two\nlines" << 0 << -1 << false << "text=two\nlines";
    QTest::newRow("counter") << Kind::EditCount << "1005" << 0 << -1 << false << "text=1005";
    QTest::newRow("checked") << Kind::CheckBox << "" << int(cbChecked) << -1 << false << "state=1";
    QTest::newRow("grayed") << Kind::CheckBox << "" << int(cbGrayed) << -1 << false << "state=2";
    QTest::newRow("combo item") << Kind::ComboBox << "" << 0 << 7 << false << "itemId=7";
    QTest::newRow("combo id it lacks selects nothing")
        << Kind::ComboBox << "" << 0 << 8 << false << "itemId=-1";
    QTest::newRow("grid row") << Kind::Grid << "" << 0 << 3 << false << "itemId=3";
    QTest::newRow("grid no row") << Kind::Grid << "" << 0 << -1 << false << "itemId=-1";
    QTest::newRow("picker checked")
        << Kind::DatePicker << "" << 0 << -1 << true << "text=2014-03-07 08:05:00.000;checked=1";
    QTest::newRow("picker from a stored text")
        << Kind::DatePicker << "2001-02-03 04:05:06.000" << 0 << -1 << true
        << "text=2001-02-03 04:05:06.000;checked=1";
    QTest::newRow("picker unchecked") << Kind::DatePicker << "" << 0 << -1 << false << "checked=0";
    QTest::newRow("calendar") << Kind::MonthCalendar << "" << 0 << -1 << false
                              << "text=2014-03-07 00:00:00.000";
    QTest::newRow("no picture") << Kind::Image << "" << 0 << -1 << false << "fileName=";
}

void tst_ControlValue::writtenValueReadsBack()
{
    QFETCH(ControlValue::Kind, kind);
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(int, itemId);
    QFETCH(bool, checked);
    QFETCH(QString, expected);
    std::unique_ptr<QWidget> widget = control(kind);
    ControlValue value = *ReadControlValue(widget.get());
    QCOMPARE(value.kind, kind);
    value.text = text;
    value.state = TCheckBoxState(state);
    value.itemId = itemId;
    value.checked = checked;
    value.dateTime = ControlValue::isDate(kind) && text.isEmpty() ? kMoment : QDateTime();
    WriteControlValue(widget.get(), value);

    const ControlValue read = *ReadControlValue(widget.get());
    for (const QString &pair : expected.split(u';')) {
        const QString field = pair.section(u'=', 0, 0);
        const QString want = pair.section(u'=', 1);
        const QString got = field == u"text"       ? read.text
                            : field == u"state"    ? QString::number(read.state)
                            : field == u"itemId"   ? QString::number(read.itemId)
                            : field == u"checked"  ? QString::number(read.checked)
                            : field == u"fileName" ? read.fileName
                                                   : QStringLiteral("?");
        QCOMPARE(got, want);
    }
}

void tst_ControlValue::fileNameShownByKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("stored from Windows") << int(tflStore) << "C:\\Docs\\plan.pdf"
                                         << "plan.pdf";
    QTest::newRow("linked here") << int(tflLinkFile) << "/home/ann/plan.pdf"
                                 << "plan.pdf";
    QTest::newRow("folder whole") << int(tflLinkFolder) << "/home/ann/plans"
                                  << "/home/ann/plans";
}

void tst_ControlValue::fileNameShownByKind()
{
    QFETCH(int, type);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TdbFileToDatabase file;
    file.dbType = TTypeFileDatabase(type);
    ControlValue value = *ReadControlValue(&file);
    value.fileName = stored;
    value.recordId = 12;
    WriteControlValue(&file, value);
    QCOMPARE(file.text(), shown);
    const ControlValue read = *ReadControlValue(&file);
    QCOMPARE(read.fileName, stored);
    QCOMPARE(read.recordId, 12);
    QVERIFY(!read.changed);
    QVERIFY(file.rightButton()->isEnabled());
    // An empty name clears the control.
    value.fileName.clear();
    WriteControlValue(&file, value);
    QVERIFY(file.text().isEmpty());
    QCOMPARE(ReadControlValue(&file)->recordId, -1);
}

void tst_ControlValue::newRecordDefaults()
{
    TdbEdit edit;
    edit.dbDefaultValue = "tea";
    edit.setDbText("coffee");
    QCOMPARE(DefaultControlValue(&edit)->text, QStringLiteral("tea"));

    TdbCheckBox box;
    box.dbDefaultState = cbGrayed;
    QCOMPARE(DefaultControlValue(&box)->state, cbGrayed);

    // The combo's default is an index; the value carries that item's id.
    auto combo = control(Kind::ComboBox);
    static_cast<TdbComboBox *>(combo.get())->dbDefaultID = 1;
    QCOMPARE(DefaultControlValue(combo.get())->itemId, 7);
    static_cast<TdbComboBox *>(combo.get())->dbDefaultID = 5;
    QCOMPARE(DefaultControlValue(combo.get())->itemId, -1);

    auto grid = control(Kind::Grid);
    QCOMPARE(ReadControlValue(grid.get())->itemId, 4);
    const ControlValue none = *DefaultControlValue(grid.get());
    QCOMPARE(none.itemId, -1);
    WriteControlValue(grid.get(), none);
    QCOMPARE(static_cast<TdbStringGridEx *>(grid.get())->dbItemID(), -1);

    TdbDateTimePicker picker;
    picker.dbDefaultChecked = true;
    picker.setChecked(false);
    WriteControlValue(&picker, *DefaultControlValue(&picker));
    QVERIFY(picker.checked());
    QCOMPARE(picker.dateTime().date(), QDate::currentDate());
}

void tst_ControlValue::componentsWithoutValue()
{
    QLabel label;
    TdbButton button;
    QVERIFY(!ReadControlValue(&label));
    QVERIFY(!ReadControlValue(&button));
    QVERIFY(!ReadControlValue(nullptr));
    // A value of another kind leaves the control alone.
    TdbEdit edit;
    edit.setDbText("kept");
    ControlValue memo;
    memo.kind = Kind::Memo;
    memo.text = "other";
    WriteControlValue(&edit, memo);
    QCOMPARE(edit.dbText(), QStringLiteral("kept"));
}

void tst_ControlValue::damagedPictureIsAnError()
{
    TdbImageDataBase image;
    ControlValue value = *ReadControlValue(&image);
    value.fileName = "face.png";
    value.bytes = "not a picture";
    QVERIFY_THROWS_EXCEPTION(EngineError, WriteControlValue(&image, value));
}

QTEST_MAIN(tst_ControlValue)
#include "tst_controlvalue.moc"
