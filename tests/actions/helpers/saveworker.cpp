// One user of a shared database, for the test that runs several at once: the program on the
// project folder given, saving through the real save buttons of its form as fast as it can
// until the time is up. Each round inserts a patient (the read-only card counter takes the
// next number) and every third round renames the patient inserted two rounds before. A save
// that shows anything counts as failed, with what the user would have seen on stderr, and
// the work goes on. The last line on stdout holds the figures:
//
//   saveworker PROJECT_FOLDER WORKER MILLISECONDS
//   -> inserted N renamed N failed N longest N   (the longest save in milliseconds)

#include "FakeServices.h"
#include "app/ProgramWindows.h"
#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "platform/FormBase.h"
#include "project/Project.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

// What the user was shown since the last look, on stderr; the number of boxes.
int reportShown(FakeDialogs &dialogs, const QString &what)
{
    const int shown = int(dialogs.shown.size());
    if (shown == 0)
        return 0;
    QTextStream err(stderr);
    err << what << '\n';
    for (const FakeDialogs::Shown &box : dialogs.shown)
        err << "  " << box.caption << ": " << box.text << '\n';
    dialogs.shown.clear();
    return shown;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 4)
        return 2;
    const QString worker = args[2];
    const QDeadlineTimer deadline(args[3].toLongLong());

    FakeDialogs dialogs;
    FakeShell shell;
    Project project(args[1], dialogs, shell);
    ProgramWindows windows(project);
    const bool started = windows.main.FormShow();
    int failed = reportShown(dialogs, QStringLiteral("start-up"));
    if (!started)
        return 1;

    FormBase *form = project.findForm(QStringLiteral("frmPatient"));
    auto *name = form->findComponentAs<TdbEdit>(QStringLiteral("edName"));
    auto *save = form->findComponentAs<TdbButton>(QStringLiteral("btnSave"));
    auto *rename = form->findComponentAs<TdbButton>(QStringLiteral("btnRename"));
    QList<qint64> inserted; // -1 where the insert failed
    int renamed = 0;
    qint64 longest = 0;
    const auto click = [&](TdbButton *button, const QString &what) {
        QElapsedTimer took;
        took.start();
        windows.main.OnButtonClick(button);
        longest = std::max(longest, took.elapsed());
        const int shown = reportShown(dialogs, what);
        failed += shown;
        return shown == 0;
    };
    for (int round = 0; !deadline.hasExpired(); ++round) {
        save->dbGeneralTableId = -1;
        name->setDbText(QStringLiteral("%1-%2").arg(worker).arg(round));
        const bool saved = click(save, QStringLiteral("insert %1").arg(round));
        inserted.append(saved ? project.connection().lastInsertRowId() : -1);
        if (round % 3 != 2 || inserted.at(round - 2) == -1)
            continue;
        rename->dbGeneralTableId = int(inserted.at(round - 2));
        name->setDbText(QStringLiteral("%1-%2 renamed").arg(worker).arg(round - 2));
        if (click(rename, QStringLiteral("update %1").arg(round)))
            ++renamed;
    }
    const qint64 count =
        std::count_if(inserted.cbegin(), inserted.cend(), [](qint64 id) { return id != -1; });
    QTextStream(stdout) << "inserted " << count << " renamed " << renamed << " failed " << failed
                        << " longest " << longest << '\n';
    return 0;
}
