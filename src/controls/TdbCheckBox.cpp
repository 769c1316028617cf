#include "TdbCheckBox.h"

TdbCheckBox::TdbCheckBox(QWidget *parent) : QCheckBox(parent)
{
    // Qt needs the box tristate to show the grayed state at all; the user's clicks follow
    // allowGrayed() in nextCheckState().
    setTristate(true);
}

void TdbCheckBox::setAllowGrayed(bool allow)
{
    FAllowGrayed = allow;
}

TCheckBoxState TdbCheckBox::state() const
{
    return fromQt(checkState());
}

void TdbCheckBox::setState(TCheckBoxState state)
{
    setCheckState(toQt(state));
}

Qt::CheckState TdbCheckBox::toQt(TCheckBoxState state)
{
    switch (state) {
    case cbChecked:
        return Qt::Checked;
    case cbGrayed:
        return Qt::PartiallyChecked;
    case cbUnchecked:
        break;
    }
    return Qt::Unchecked;
}

TCheckBoxState TdbCheckBox::fromQt(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    case Qt::Unchecked:
        break;
    }
    return cbUnchecked;
}

void TdbCheckBox::nextCheckState()
{
    switch (checkState()) {
    case Qt::Unchecked:
        setCheckState(FAllowGrayed ? Qt::PartiallyChecked : Qt::Checked);
        break;
    case Qt::PartiallyChecked:
        setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        setCheckState(Qt::Unchecked);
        break;
    }
}
