#include "ElementBuilders.h"

#include "FormAttributes.h"
#include "FormEvents.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "platform/FormBase.h"

using namespace ElementSteps;
using FormAttributes::boolean;
using FormAttributes::integer;
using FormAttributes::text;

namespace {

const QStringList kEditFilters = {QStringLiteral("="), QStringLiteral(">"),  QStringLiteral(">="),
                                  QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("%s%")};
const QStringList kPickerFilters = {QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="),
                                    QStringLiteral("<"), QStringLiteral("<=")};

} // namespace

QWidget *buildButton(const BuildContext &context, const QDomElement &e)
{
    auto *button = create<TdbButton>(context, e);
    button->setText(text(e, QStringLiteral("Caption")));
    button->SetdbIconName(text(e, QStringLiteral("dbIconName")));
    button->setImages(context.images.buttons);
    bounds(button, e);
    anchors(button, e);
    if (const auto action = actionDbTypeFromName(text(e, QStringLiteral("dbActionType"))))
        button->dbActionType = *action;
    if (button->dbActionType == adbReport)
        button->dbGeneralTableId = -1;
    // Enter saves and Esc closes, as on the designer's dialogs.
    if (button->dbActionType == adbSaveRecord) {
        context.form.defaultButton = button;
        button->setDefault(true);
    } else if (button->dbActionType == adbCloseForm) {
        context.form.cancelButton = button;
    }
    if (const auto openIn = reportOpenInFromName(text(e, QStringLiteral("dbReportOpenIn"))))
        button->dbReportOpenIn = *openIn;
    button->dbGeneralTable = text(e, QStringLiteral("dbGeneralTable"));
    button->dbListControls = text(e, QStringLiteral("dbListControls"));
    button->dbListFields = text(e, QStringLiteral("dbListFields"));
    button->dbListFieldsNames = text(e, QStringLiteral("dbListFieldsNames"));
    button->dbResultControl = text(e, QStringLiteral("dbResultControl"));
    button->dbFormName = text(e, QStringLiteral("dbFormName"));
    // The file writes the designer's line breaks as the four characters \r\n.
    button->dbSQL =
        text(e, QStringLiteral("dbSQL")).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    button->dbSortField = text(e, QStringLiteral("dbSortField"));
    button->dbSortAsc = boolean(e, QStringLiteral("dbSortAsc"));
    button->dbConfirmDelete = boolean(e, QStringLiteral("dbConfirmDelete"));
    button->dbReportFile = text(e, QStringLiteral("dbReportFile"));
    FormEvents *events = &context.events;
    QObject::connect(button, &QPushButton::clicked, button,
                     [events, button] { events->OnButtonClick(button); });
    return button;
}

QWidget *buildEdit(const BuildContext &context, const QDomElement &e)
{
    auto *edit = create<TdbEdit>(context, e);
    bounds(edit, e);
    anchors(edit, e);
    edit->setReadOnly(boolean(e, QStringLiteral("ReadOnly")));
    edit->dbDefaultValue = text(e, QStringLiteral("dbDefaultValue"));
    // A new edit is empty and has no mask: only a mask changes what it shows empty.
    const QString mask = text(e, QStringLiteral("dbEditMask"));
    if (!mask.isEmpty()) {
        edit->setEditMask(mask);
        edit->setDbText(QString());
    }
    edit->dbIncremSearch = text(e, QStringLiteral("dbIncremSearch"));
    edit->dbFilter = translatedFilter(text(e, QStringLiteral("dbFilter")), kEditFilters);
    edit->dbTable = text(e, QStringLiteral("dbTable"));
    edit->dbField = text(e, QStringLiteral("dbField"));
    inputColor(edit, e);
    FormEvents *events = &context.events;
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [events, edit] { events->OnEditChange(edit); });
    return edit;
}

QWidget *buildEditCount(const BuildContext &context, const QDomElement &e)
{
    auto *counter = create<TdbEditCount>(context, e);
    bounds(counter, e);
    anchors(counter, e);
    counter->setReadOnly(boolean(e, QStringLiteral("ReadOnly")));
    counter->dbTable = text(e, QStringLiteral("dbTable"));
    counter->dbBeginValue = integer(e, QStringLiteral("dbBeginValue"), 0);
    inputColor(counter, e);
    return counter;
}

QWidget *buildMemo(const BuildContext &context, const QDomElement &e)
{
    auto *memo = create<TdbMemo>(context, e);
    bounds(memo, e);
    anchors(memo, e);
    memo->setReadOnly(boolean(e, QStringLiteral("ReadOnly")));
    memo->dbDefaultValue = text(e, QStringLiteral("dbDefaultValue"));
    memo->dbTable = text(e, QStringLiteral("dbTable"));
    memo->dbField = text(e, QStringLiteral("dbField"));
    inputColor(memo, e);
    return memo;
}

QWidget *buildCheckBox(const BuildContext &context, const QDomElement &e)
{
    auto *box = create<TdbCheckBox>(context, e);
    bounds(box, e);
    anchors(box, e);
    box->setText(text(e, QStringLiteral("Caption")));
    box->dbIncremSearch = text(e, QStringLiteral("dbIncremSearch"));
    box->dbTable = text(e, QStringLiteral("dbTable"));
    box->dbField = text(e, QStringLiteral("dbField"));
    box->setAllowGrayed(boolean(e, QStringLiteral("AllowGrayed")));
    if (const auto state = checkBoxStateFromName(text(e, QStringLiteral("dbDefaultState"))))
        box->dbDefaultState = *state;
    box->setState(box->dbDefaultState);
    FormEvents *events = &context.events;
    QObject::connect(box, &QCheckBox::stateChanged, box,
                     [events, box] { events->OnCheckBoxClick(box); });
    return box;
}

QWidget *buildDateTimePicker(const BuildContext &context, const QDomElement &e)
{
    auto *picker = create<TdbDateTimePicker>(context, e);
    picker->setShowCheckbox(true);
    picker->setChecked(false);
    bounds(picker, e);
    anchors(picker, e);
    const QString kind = text(e, QStringLiteral("Kind"));
    if (kind == u"dtkTime")
        picker->setKind(dtkTime);
    else if (kind == u"dtkDate")
        picker->setKind(dtkDate);
    picker->setFormat(text(e, QStringLiteral("Format")));
    picker->dbFilter = translatedFilter(text(e, QStringLiteral("dbFilter")), kPickerFilters);
    const QString dateFormat = text(e, QStringLiteral("DateFormat"));
    if (dateFormat == u"dfShort")
        picker->setDateFormat(dfShort);
    else if (dateFormat == u"dfLong")
        picker->setDateFormat(dfLong);
    picker->dbTable = text(e, QStringLiteral("dbTable"));
    picker->dbField = text(e, QStringLiteral("dbField"));
    picker->dbCalendarControl = text(e, QStringLiteral("dbCalendarControl"));
    picker->dbIncremSearch = text(e, QStringLiteral("dbIncremSearch"));
    picker->dbDefaultChecked = boolean(e, QStringLiteral("dbDefaultChecked"));
    if (picker->dbDefaultChecked)
        picker->setChecked(true);
    FormEvents *events = &context.events;
    QObject::connect(picker, &TdbDateTimePicker::changed, picker,
                     [events, picker] { events->OnDateTimePickerChange(picker); });
    return picker;
}

QWidget *buildMonthCalendar(const BuildContext &context, const QDomElement &e)
{
    auto *calendar = create<TdbMonthCalendar>(context, e);
    bounds(calendar, e);
    anchors(calendar, e);
    calendar->dbFilter = calendarFilter(text(e, QStringLiteral("dbFilter")));
    calendar->dbTable = text(e, QStringLiteral("dbTable"));
    calendar->dbField = text(e, QStringLiteral("dbField"));
    calendar->dbIncremSearch = text(e, QStringLiteral("dbIncremSearch"));
    FormEvents *events = &context.events;
    QObject::connect(calendar, &QCalendarWidget::clicked, calendar,
                     [events, calendar] { events->OnMonthCalendarOnClick(calendar); });
    return calendar;
}

QWidget *buildComboBox(const BuildContext &context, const QDomElement &e)
{
    auto *combo = create<TdbComboBox>(context, e);
    bounds(combo, e);
    anchors(combo, e);
    combo->dbForeignKey = text(e, QStringLiteral("dbForeignKey"));
    combo->dbField = text(e, QStringLiteral("dbField"));
    combo->dbDefaultID = integer(e, QStringLiteral("dbDefaultID"), 0);
    combo->setDropDownCount(integer(e, QStringLiteral("DropDownCount"), 8));
    combo->dbParentCombo = text(e, QStringLiteral("dbParentCombo"));
    combo->dbSort = boolean(e, QStringLiteral("dbSort"));
    combo->dbIncremSearch = text(e, QStringLiteral("dbIncremSearch"));
    FormEvents *events = &context.events;
    QObject::connect(combo, &QComboBox::activated, combo,
                     [events, combo] { events->OnComboChange(combo); });
    return combo;
}
