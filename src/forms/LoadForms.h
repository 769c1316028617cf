#pragma once

#include <QString>

class FormBase;
class FormEvents;
class Project;
class QDomElement;
struct ControlImages;

// Reads forms.xml: the first form element configures and fills the main form, every
// further one becomes a secondary form (owned by the application, registered with the
// project). Throws EngineError when the file cannot be read or a name is refused; forms
// built before the error stay.
void LoadForms(FormBase &mainForm, const QString &fileName, Project &project, FormEvents &events);

// Builds the controls of one form element on its form, with the image lists its controls
// share.
void CreateControls(FormBase &form, const QDomElement &element, FormEvents &events,
                    const ControlImages &images);
