#pragma once

class FormBase;
class QObject;

// The handlers every control built from forms.xml sends its events to. The main window
// implements them; the builder only knows this interface, so forms/ never includes app/.
class FormEvents
{
public:
    virtual ~FormEvents() = default;
    virtual void OnAllFormShow(FormBase *form) = 0;
    virtual void OnButtonClick(QObject *sender) = 0;
    virtual void OnEditChange(QObject *sender) = 0;
    virtual void OnCheckBoxClick(QObject *sender) = 0;
    virtual void OnDateTimePickerChange(QObject *sender) = 0;
    virtual void OnMonthCalendarOnClick(QObject *sender) = 0;
    virtual void OnStringGridOnClick(QObject *sender) = 0;
    virtual void OnComboChange(QObject *sender) = 0;
    // A secondary form is about to close (Esc, its close button, the close box): false keeps
    // it open.
    virtual bool OnCloseQuery(FormBase *form)
    {
        static_cast<void>(form);
        return true;
    }
};
