/*
 * Opens the template before the modal loop starts and reads the document's path while the window
 * still exists.
 */
#include "OpenDesigner.h"

#include "DesignerDocument.h"
#include "DesignerWindow.h"

namespace report {

DesignerOutcome openDesigner(DesignerRequest request)
{
    DesignerWindow window(request);
    if (!request.templatePath.isEmpty())
        window.openFile(request.templatePath);
    window.exec();
    return {window.document().path()};
}

} // namespace report
