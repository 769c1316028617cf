#include "LoadForms.h"

#include <QDomElement>

void CreateControls(FormBase &form, const QDomElement &element, FormEvents &events)
{
    // The control elements of a form are built here; until the control classes exist the
    // form stays empty.
    Q_UNUSED(form);
    Q_UNUSED(element);
    Q_UNUSED(events);
}
