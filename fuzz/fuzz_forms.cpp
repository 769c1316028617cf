// forms.xml: any file (nested thousands of levels deep, a FIFO, a device) builds its forms and
// controls or is refused with an error, on the program's own windows.
#include "FakeServices.h"
#include "FuzzInput.h"
#include "app/ProgramWindows.h"
#include "forms/LoadForms.h"
#include "platform/EngineError.h"
#include "project/Project.h"

#include <QApplication>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The widgets need one application for the whole run, kept until the process ends.
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("forms.xml"), FuzzDocument(data, size));
    FakeDialogs dialogs;
    FakeShell shell;
    Project project(path.section(u'/', 0, -2) + u'/', dialogs, shell);
    ProgramWindows windows(project);
    try {
        LoadForms(windows.main, path, project, windows.main);
    } catch (const EngineError &) {
    }
    return 0;
}
