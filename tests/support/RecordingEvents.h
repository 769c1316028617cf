#pragma once

#include "forms/FormEvents.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// Stands in for the main window's handlers and remembers which handler each control's
// event reached.
class RecordingEvents : public FormEvents
{
public:
    QList<QPair<QString, QObject *>> calls;

    void OnAllFormShow(FormBase *) override
    {
        calls.append({QStringLiteral("OnAllFormShow"), nullptr});
    }
    void OnButtonClick(QObject *s) override { calls.append({QStringLiteral("OnButtonClick"), s}); }
    void OnEditChange(QObject *s) override { calls.append({QStringLiteral("OnEditChange"), s}); }
    void OnCheckBoxClick(QObject *s) override
    {
        calls.append({QStringLiteral("OnCheckBoxClick"), s});
    }
    void OnDateTimePickerChange(QObject *s) override
    {
        calls.append({QStringLiteral("OnDateTimePickerChange"), s});
    }
    void OnMonthCalendarOnClick(QObject *s) override
    {
        calls.append({QStringLiteral("OnMonthCalendarOnClick"), s});
    }
    void OnStringGridOnClick(QObject *s) override
    {
        calls.append({QStringLiteral("OnStringGridOnClick"), s});
    }
    void OnComboChange(QObject *s) override { calls.append({QStringLiteral("OnComboChange"), s}); }
};
