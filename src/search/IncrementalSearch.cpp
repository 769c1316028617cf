#include "IncrementalSearch.h"

#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbStringGridEx.h"
#include "platform/FormBase.h"
#include "platform/VclColor.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include <initializer_list>

namespace {

// The system colours of a web address and of plain text.
constexpr qint32 clHotLight = qint32(0xFF00001Au);
constexpr qint32 clWindowText = qint32(0xFF000008u);

void clickIncrementalButton(QObject *control, const QString &buttonName,
                            std::initializer_list<TActionDbType> actions)
{
    if (buttonName.isEmpty())
        return;
    const FormBase *form = FormBase::ownerOf(control);
    if (!form)
        return;
    auto *button = form->findComponentAs<TdbButton>(buttonName);
    if (!button)
        return;
    bool allowed = false;
    for (TActionDbType action : actions)
        allowed = allowed || button->dbActionType == action;
    if (!allowed)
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
    clickIncrementalButton(edit, edit->dbIncremSearch, {adbSearch});
}

void OnCheckBoxClick(QObject *sender)
{
    if (auto *box = qobject_cast<TdbCheckBox *>(sender))
        clickIncrementalButton(box, box->dbIncremSearch, {adbSearch, adbSQL});
}

void OnDateTimePickerChange(QObject *sender)
{
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(sender))
        clickIncrementalButton(picker, picker->dbIncremSearch, {adbSearch, adbSQL});
}

void OnMonthCalendarOnClick(QObject *sender)
{
    if (auto *calendar = qobject_cast<TdbMonthCalendar *>(sender))
        clickIncrementalButton(calendar, calendar->dbIncremSearch, {adbSearch, adbSQL});
}

void OnStringGridOnClick(QObject *sender)
{
    if (auto *grid = qobject_cast<TdbStringGridEx *>(sender))
        clickIncrementalButton(grid, grid->dbIncremSearch, {adbSearch, adbSQL});
}

void ComboIncrementalSearch(TdbComboBox *combo)
{
    if (combo)
        clickIncrementalButton(combo, combo->dbIncremSearch, {adbSearch, adbSQL});
}
