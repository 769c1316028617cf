#include "InterfaceTexts.h"

#include "platform/FormBase.h"
#include "project/Project.h"

const TLang &InterfaceTexts(const QObject *control)
{
    static const TLang english = TLang::english();
    const FormBase *form = FormBase::ownerOf(control);
    return form && form->project() ? form->project()->LangStrings : english;
}
