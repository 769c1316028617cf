#pragma once

#include "controls/TdbComboBox.h"
#include "forms/FormEvents.h"
#include "platform/EngineError.h"
#include "search/Dictionaries.h"
#include "search/IncrementalSearch.h"

#include <QObject>
#include <QStringList>

// Stands in for the main window: the controls' events reach the handlers under test, and
// the buttons' clicks are recorded.
class SearchEvents : public FormEvents
{
public:
    QStringList clicked;
    QString error;

    void OnAllFormShow(FormBase *) override {}
    void OnButtonClick(QObject *sender) override { clicked.append(sender->objectName()); }
    void OnEditChange(QObject *s) override
    {
        guarded([s] { search::OnEditChange(s); });
    }
    void OnCheckBoxClick(QObject *s) override
    {
        guarded([s] { search::OnCheckBoxClick(s); });
    }
    void OnDateTimePickerChange(QObject *s) override
    {
        guarded([s] { search::OnDateTimePickerChange(s); });
    }
    void OnMonthCalendarOnClick(QObject *s) override
    {
        guarded([s] { search::OnMonthCalendarOnClick(s); });
    }
    void OnStringGridOnClick(QObject *s) override
    {
        guarded([s] { search::OnStringGridOnClick(s); });
    }
    void OnComboChange(QObject *s) override
    {
        guarded([s] { search::OnComboChange(qobject_cast<TdbComboBox *>(s)); });
    }

private:
    template <typename F> void guarded(F &&handler)
    {
        try {
            handler();
        } catch (const EngineError &e) {
            error = e.message();
        }
    }
};
