// One user of a shared database, for the test that runs several at once: the program on the
// project folder given, saving through the real save buttons of its form. Each round inserts
// a patient (the read-only card counter takes the next number) and every third round renames
// the patient inserted two rounds before. Exits 1, with the messages the user would have seen
// on stderr, as soon as a save shows anything.
//
//   saveworker PROJECT_FOLDER WORKER ROUNDS

#include "FakeServices.h"
#include "app/ProgramWindows.h"
#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "platform/FormBase.h"
#include "project/Project.h"

#include <QApplication>
#include <QTextStream>

namespace {

int fail(const FakeDialogs &dialogs, const QString &what)
{
    QTextStream err(stderr);
    err << what << '\n';
    for (const FakeDialogs::Shown &shown : dialogs.shown)
        err << "  " << shown.caption << ": " << shown.text << '\n';
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 4)
        return 2;
    const QString worker = args[2];
    const int rounds = args[3].toInt();

    FakeDialogs dialogs;
    FakeShell shell;
    Project project(args[1], dialogs, shell);
    ProgramWindows windows(project);
    if (!windows.main.FormShow())
        return fail(dialogs, QStringLiteral("start-up failed"));

    FormBase *form = project.findForm(QStringLiteral("frmPatient"));
    auto *name = form->findComponentAs<TdbEdit>(QStringLiteral("edName"));
    auto *save = form->findComponentAs<TdbButton>(QStringLiteral("btnSave"));
    auto *rename = form->findComponentAs<TdbButton>(QStringLiteral("btnRename"));
    QList<qint64> inserted;
    for (int round = 0; round < rounds; ++round) {
        save->dbGeneralTableId = -1;
        name->setDbText(QStringLiteral("%1-%2").arg(worker).arg(round));
        windows.main.OnButtonClick(save);
        if (!dialogs.shown.isEmpty())
            return fail(dialogs, QStringLiteral("insert %1").arg(round));
        inserted.append(project.connection().lastInsertRowId());
        if (round % 3 == 2) {
            rename->dbGeneralTableId = int(inserted.at(round - 2));
            name->setDbText(QStringLiteral("%1-%2 renamed").arg(worker).arg(round - 2));
            windows.main.OnButtonClick(rename);
            if (!dialogs.shown.isEmpty())
                return fail(dialogs, QStringLiteral("update %1").arg(round));
        }
    }
    return 0;
}
