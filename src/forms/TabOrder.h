#pragma once

#include <QPointer>
#include <QString>

#include <vector>

class FormBase;
class QWidget;

// One control of a container's tab-order list: the TabOrder text as the file has it, and
// the control's name.
struct TabOrderEntry
{
    QString tabOrder;
    QString name;
    QPointer<QWidget> control;
};

// 1, -1 or 0 as the number of entry index1 is greater than, smaller than or equal to that of
// index2; the number is the TabOrder text read as an integer, 999 when it is none.
int CompareTabOrder(const std::vector<TabOrderEntry> &list, int index1, int index2);

// Orders the tab-pass controls of one container by their TabOrder numbers: the entries are
// sorted, then each control found by name on the form is given its number as its position
// among the container's controls (a number beyond the last places it last).
void AssignTabOrder(FormBase &form, std::vector<TabOrderEntry> &list);

// Once a form is built: chains the focus through its controls in tab order, depth first
// (each container followed by its own contents), and keeps that list on the form.
void ApplyFormTabOrder(FormBase &form);

// The first control of the form's tab order that a user types into or picks in: shown,
// enabled, reached by Tab, not read-only, and bound to a value (no page control, panel or
// button). Nullptr when there is none.
QWidget *FirstFieldInTabOrder(const FormBase &form);
