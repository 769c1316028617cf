#pragma once

#include "report/template/ReportAttributes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace report {

struct ReportTemplate;

enum class DialogControlKind : std::uint8_t
{
    Label,       // TfrxLabelControl
    Edit,        // TfrxEditControl
    Memo,        // TfrxMemoControl
    ComboBox,    // TfrxComboBoxControl
    CheckBox,    // TfrxCheckBoxControl
    RadioButton, // TfrxRadioButtonControl
    ListBox,     // TfrxListBoxControl
    DateEdit,    // TfrxDateEditControl
    Button,      // TfrxButtonControl, TfrxBitBtnControl
    GroupBox,    // TfrxGroupBoxControl, TfrxPanelControl: holds other controls
    Other        // shown as nothing, its value none
};

// VCL's modal results a button closes its form with.
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

// One control of a dialog form, as the template stores it; the values the user gives are
// written back into it (text, checked, item, date).
struct DialogControl
{
    DialogControlKind kind = DialogControlKind::Other;
    QString className;
    QString name;
    double left = 0, top = 0, width = 0, height = 0; // pixels, from the parent's corner
    bool visible = true;
    QString caption;   // labels, buttons, check boxes, group boxes
    QString text;      // edits, memos (lines joined by CR LF), the combo box's text
    QStringList items; // combo and list boxes: `Items.Text`
    int itemIndex = -1;
    bool checked = false;
    double date = 0;     // DateEdit: days since 30.12.1899 (the date part)
    int modalResult = 0; // buttons: kModalOk, kModalCancel, 0 for none
    std::vector<DialogControl> children;
};

// A form shown before the report is prepared (`TfrxDialogPage`): the user fills it in and
// closes it with OK, or cancels the report.
struct DialogPage
{
    QString name;
    QString caption;
    double width = 0, height = 0; // pixels
    std::vector<DialogControl> controls;
};

// The dialog pages of a template, in file order (the reader keeps them as written).
std::vector<DialogPage> dialogPagesOf(const ReportTemplate &report);
// One `TfrxDialogPage` element's text. A page that does not parse gives an empty page.
DialogPage readDialogPage(const QString &xml);

} // namespace report
