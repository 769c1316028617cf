#pragma once

#include "DbEnums.h"

#include <QCheckBox>
#include <QString>

// A Boolean column as a three-state box: checked, unchecked, or grayed for no value. The
// program may set the grayed state whatever allowGrayed() says; allowGrayed() only decides
// whether the user's clicks pass through it (unchecked, grayed, checked, unchecked ...).
class TdbCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TdbCheckBox(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    // The state a new record starts with.
    TCheckBoxState dbDefaultState = cbUnchecked;
    QString dbIncremSearch;

    bool allowGrayed() const { return FAllowGrayed; }
    void setAllowGrayed(bool allow);

    TCheckBoxState state() const;
    void setState(TCheckBoxState state);

    static Qt::CheckState toQt(TCheckBoxState state);
    static TCheckBoxState fromQt(Qt::CheckState state);

protected:
    void nextCheckState() override;

private:
    bool FAllowGrayed = false;
};
