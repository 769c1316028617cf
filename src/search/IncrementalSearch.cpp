#include "IncrementalSearch.h"

#include "controls/ControlValue.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbEdit.h"
#include "platform/FormBase.h"
#include "platform/VclColor.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace search {

namespace {

// The system colours of a web address and of plain text.
constexpr qint32 clHotLight = qint32(0xFF00001Au);
constexpr qint32 clWindowText = qint32(0xFF000008u);

// Whether a control of this kind clicks a button of this action as it changes: an edit
// only searches, a memo or counter never clicks anything.
bool clicksOnChange(ControlValue::Kind kind, TActionDbType action)
{
    using Kind = ControlValue::Kind;
    switch (kind) {
    case Kind::Edit:
        return action == adbSearch;
    case Kind::CheckBox:
    case Kind::ComboBox:
    case Kind::Grid:
    case Kind::DatePicker:
    case Kind::MonthCalendar:
        return action == adbSearch || action == adbSQL;
    case Kind::Memo:
    case Kind::EditCount:
    case Kind::Image:
    case Kind::File:
        return false;
    }
    return false;
}

// The incremental step for a sender of the expected kind.
void clickIncrementalButton(QObject *control, ControlValue::Kind expected)
{
    const std::optional<ControlValue> value = ReadControlValue(control);
    if (!value || value->kind != expected || value->incremSearch.isEmpty())
        return;
    const FormBase *form = FormBase::ownerOf(control);
    if (!form)
        return;
    auto *button = form->findComponentAs<TdbButton>(value->incremSearch);
    if (!button)
        return;
    if (!clicksOnChange(value->kind, button->dbActionType))
        return;
    // As a click of the user, also on a hidden or disabled button: the action decides.
    if (button->isEnabled())
        button->click();
    else
        emit button->clicked(false);
}

void showAddressLook(TdbEdit *edit)
{
    const bool address = edit->dbText().startsWith(QStringLiteral("http://"), Qt::CaseSensitive);
    QFont font = edit->font();
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(address);
    edit->setFont(font);

    // The system colours come from the palette the edit would have by default: its own may
    // already hold the hot-light colour of an address.
    const QPalette system = QApplication::palette(edit);
    const QColor color = vclColor(address ? clHotLight : clWindowText, system);
    QPalette palette = edit->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
            palette.setColor(group, role, color);
    edit->setPalette(palette);

    // An edit's own cursor is the text beam.
    edit->setCursor(address ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

} // namespace

void OnEditChange(QObject *sender)
{
    auto *edit = qobject_cast<TdbEdit *>(sender);
    if (!edit)
        return;
    // Incomplete masked input is never rejected when the focus leaves: the text is not
    // marked as typed.
    edit->setModified(false);
    showAddressLook(edit);
    clickIncrementalButton(edit, ControlValue::Kind::Edit);
}

void OnCheckBoxClick(QObject *sender)
{
    clickIncrementalButton(sender, ControlValue::Kind::CheckBox);
}

void OnDateTimePickerChange(QObject *sender)
{
    clickIncrementalButton(sender, ControlValue::Kind::DatePicker);
}

void OnMonthCalendarOnClick(QObject *sender)
{
    clickIncrementalButton(sender, ControlValue::Kind::MonthCalendar);
}

void OnStringGridOnClick(QObject *sender)
{
    clickIncrementalButton(sender, ControlValue::Kind::Grid);
}

void ComboIncrementalSearch(TdbComboBox *combo)
{
    clickIncrementalButton(combo, ControlValue::Kind::ComboBox);
}

} // namespace search
