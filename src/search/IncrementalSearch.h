#pragma once

class QObject;
class TdbComboBox;

// In a namespace of their own: the grid's dbExecute() and the main window's handlers have
// the same names and call these.
namespace search {

// Filter controls that search by themselves: at every change of its value a control whose
// dbIncremSearch names a button of its form clicks that button, as the user would, so the
// result grid follows the typing. An edit clicks only search buttons; the other controls
// also SQL buttons. A name that finds no button, or a button of another action, does
// nothing. Each handler takes the control whose event fired; a sender of another class is
// ignored.

// Also, for every edit: clears its modified flag, and gives a text that begins with
// "http://" the look of a web address (hand cursor, hot-light colour, underlined), any
// other text the plain look with no font style at all.
void OnEditChange(QObject *sender);
void OnCheckBoxClick(QObject *sender);
void OnDateTimePickerChange(QObject *sender);
void OnMonthCalendarOnClick(QObject *sender);
void OnStringGridOnClick(QObject *sender);
// The combo box's part of OnComboChange, after the combo boxes chained below it are
// refilled.
void ComboIncrementalSearch(TdbComboBox *combo);

} // namespace search
