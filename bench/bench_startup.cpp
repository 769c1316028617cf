// How long the program takes from its first object to a window ready for the user, on a
// large project: 200 forms of 50 controls each, every element kind, nested containers.
// Each run builds the program as main() does (the project and the four fixed windows) and
// runs the start-up sequence to its end, then tears it all down again. The first run
// creates the database; the later ones open it, as every start after the first does.
// Peak memory is the process's high-water mark (VmHWM), which only ever grows. Times are
// processor time of the program's thread.
//
// Beside it, a plain Qt program builds the same kinds of widget from the same forms.xml,
// the two taking turns, and the ratios of the two are printed; then the same for a larger
// project, and how both grow with it.
//
// Usage: bench_startup [RUNS] [FORMS[,FORMS...]] [CONTROLS_PER_FORM]

#include "ProcessMemory.h"
#include "app/ProgramWindows.h"
#include "platform/DialogService.h"
#include "platform/SqliteConnection.h"
#include "platform/WindowsFonts.h"
#include "project/Project.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <time.h>

namespace {

// Every message the start-up would show goes to the console, answered at once, so a
// problem in the generated project shows instead of hanging a run.
class PrintingDialogs : public DialogService
{
public:
    int shown = 0;
    Answer messageBox(QWidget *, const QString &caption, const QString &text, Icon,
                      Buttons buttons) override
    {
        ++shown;
        std::fprintf(stderr, "message [%s] %s\n", qPrintable(caption), qPrintable(text));
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    void errorBox(QWidget *, const QString &message) override
    {
        ++shown;
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &) override
    {
        return QString();
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override
    {
        return QString();
    }
};

class PrintingShell : public ShellService
{
public:
    bool openUrl(const QString &urlOrPath) override
    {
        std::fprintf(stderr, "open: %s\n", qPrintable(urlOrPath));
        return true;
    }
    void setClipboardText(const QString &text) override { m_clipboard = text; }
    QString clipboardText() const override { return m_clipboard; }

private:
    QString m_clipboard;
};

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

// Dictionaries with a parent, a main table linked to them, and a child table: enough for
// every binding the forms use, joins and cascades included.
const char *const kTables = R"([Countries]
isdictionary=1
-name=TEXT

[Cities]
isdictionary=1
-name=TEXT
^id_Countries=Countries

[Products]
isdictionary=1
-name=TEXT
_price=REAL

[Customers]
-name=TEXT
_phone=TEXT
>id_Cities=INTEGER
_birthday=DATE
_call_time=TIME
_created=DATETIME
_vip=BOOLEAN
_discount=REAL
_photo=IMAGE
_contract=FILE
_notes=TEXT
*record_count=INTEGER

[Orders]
^id_Customers=Customers
+id_Products=INTEGER
-date=DATE
_qty=INTEGER
_price=REAL
_paid=BOOLEAN
%total=price*qty
)";

// Writes one form's elements: a fixed frame of containers holding one of every kind, then
// rows of labelled inputs until the form has its number of controls.
class FormWriter
{
public:
    FormWriter(QTextStream &out, int form, int controls)
        : m_out(out), m_form(form), m_left(controls)
    {
    }

    void write(bool isMain)
    {
        const QString f = QString::number(m_form);
        m_out << "  <frm" << f << " Caption=\"Form " << f
              << "\" Width=\"900\" Height=\"700\" Sizeable=\"True\">\n";
        open("TdbPanel", "pnl",
             "Left=\"0\" Top=\"0\" Width=\"900\" Height=\"90\" "
             "dbAnchors=\"2220\"");
        leaf("TdbLabel", "lbName", "Caption=\"Name\" Left=\"8\" Top=\"12\"");
        leaf("TdbEdit", "edName",
             "Left=\"90\" Top=\"8\" Width=\"150\" Height=\"21\" "
             "dbTable=\"Customers\" dbField=\"name\" dbFilter=\"%s%\" "
             "TabStop=\"True\" TabOrder=\"0\"");
        leaf("TdbLabel", "lbCity", "Caption=\"City\" Left=\"8\" Top=\"40\"");
        leaf("TdbComboBox", "cbCity",
             "Left=\"90\" Top=\"36\" Width=\"150\" Height=\"21\" "
             "dbForeignKey=\"Customers.id_Cities\" dbField=\"name\" "
             "dbSort=\"True\" TabStop=\"True\" TabOrder=\"1\"");
        leaf("TdbButton", "btnSearch",
             "Caption=\"Search\" Left=\"260\" Top=\"8\" Width=\"95\" Height=\"25\" "
             "dbIconName=\"Search\" dbActionType=\"adbSearch\" dbGeneralTable=\"Customers\" "
             "dbListFields=\"Customers.name,Cities.name,Customers.created\" "
             "dbListFieldsNames=\"Name,City,Created\" dbListControls=\"edName" +
                 f + ",cbCity" + f + "\" dbResultControl=\"grid" + f +
                 "\" TabStop=\"True\" TabOrder=\"2\"");
        leaf("TdbImage", "img",
             "Left=\"760\" Top=\"8\" Width=\"120\" Height=\"70\" "
             "dbFileName=\"logo.png\" dbAnchors=\"0220\"");
        close("TdbPanel");

        open("TdbGroupBox", "gb",
             "Caption=\"Details\" Left=\"8\" Top=\"96\" Width=\"420\" "
             "Height=\"150\" TabOrder=\"1\"");
        leaf("TdbLabel", "lbPhone", "Caption=\"Phone\" Left=\"8\" Top=\"24\"");
        leaf("TdbEdit", "edPhone",
             "Left=\"90\" Top=\"20\" Width=\"150\" Height=\"21\" "
             "dbTable=\"Customers\" dbField=\"phone\" "
             "dbEditMask=\"!+9 (999) 000-00-00;1;_\" TabStop=\"True\"");
        leaf("TdbLabel", "lbNumber", "Caption=\"Card\" Left=\"260\" Top=\"24\"");
        leaf("TdbEditCount", "edNumber",
             "Left=\"300\" Top=\"20\" Width=\"80\" Height=\"21\" "
             "dbTable=\"Customers\" dbBeginValue=\"1000\" "
             "ReadOnly=\"True\"");
        leaf("TdbCheckBox", "chkVip",
             "Caption=\"Regular\" Left=\"8\" Top=\"56\" Width=\"120\" "
             "Height=\"17\" AllowGrayed=\"True\" "
             "dbDefaultState=\"cbGrayed\" dbTable=\"Customers\" "
             "dbField=\"vip\" TabStop=\"True\"");
        leaf("TdbLabel", "lbCreated", "Caption=\"Created\" Left=\"8\" Top=\"88\"");
        leaf("TdbDateTimePicker", "dtCreated",
             "Left=\"90\" Top=\"84\" Width=\"130\" Height=\"21\" dbTable=\"Customers\" "
             "dbField=\"created\" dbFilter=\")=\" TabStop=\"True\"");
        close("TdbGroupBox");

        open("TdbPageControl", "pc",
             "Left=\"8\" Top=\"252\" Width=\"880\" Height=\"400\" "
             "dbAnchors=\"2222\" TabStop=\"True\" TabOrder=\"2\"");
        open("TdbTabSheet", "tsList", "Caption=\"List\" PageIndex=\"0\"");
        leaf("TdbStringGrid", "grid",
             QStringLiteral("Left=\"4\" Top=\"4\" Width=\"860\" Height=\"320\" "
                            "dbAnchors=\"2222\" dbGeneralTable=\"Customers\" "
                            "dbListFields=\"Customers.name,Cities.name,Customers.created\" "
                            "dbListFieldsNames=\"Name,City,Created\" dbAutoExecute=\"%1\" "
                            "DrawingStyle=\"gdsClassic\" TabStop=\"True\"")
                 .arg(isMain ? QStringLiteral("True") : QStringLiteral("False")));
        leaf("TdbButton", "btnNew",
             "Caption=\"New\" Left=\"4\" Top=\"330\" Width=\"95\" "
             "Height=\"28\" dbActionType=\"adbNewRecord\" "
             "dbIconName=\"New\" dbGeneralTable=\"Customers\"");
        leaf("TdbButton", "btnDelete",
             "Caption=\"Delete\" Left=\"104\" Top=\"330\" "
             "Width=\"95\" Height=\"28\" dbActionType=\"adbDelete\" "
             "dbIconName=\"Delete\" dbConfirmDelete=\"True\"");
        close("TdbTabSheet");
        open("TdbTabSheet", "tsNotes", "Caption=\"Notes\" PageIndex=\"1\"");
        leaf("TdbMemo", "mmNotes",
             "Left=\"4\" Top=\"4\" Width=\"400\" Height=\"300\" "
             "dbTable=\"Customers\" dbField=\"notes\" TabStop=\"True\"");
        leaf("TdbLabel", "lbBirthday", "Caption=\"Birthday\" Left=\"420\" Top=\"4\"");
        leaf("TdbMonthCalendar", "cal",
             "Left=\"420\" Top=\"22\" Width=\"220\" Height=\"180\" "
             "dbTable=\"Customers\" dbField=\"birthday\"");
        close("TdbTabSheet");
        open("TdbTabSheet", "tsFiles", "Caption=\"Files\" PageIndex=\"2\"");
        leaf("TdbImageDataBase", "imgPhoto",
             "Left=\"4\" Top=\"4\" Width=\"200\" "
             "Height=\"180\" dbTable=\"Customers\" "
             "dbField=\"photo\" Proportional=\"True\"");
        leaf("TdbLabel", "lbContract", "Caption=\"Contract\" Left=\"220\" Top=\"8\"");
        leaf("TdbFileToDatabase", "fileContract",
             "Left=\"300\" Top=\"4\" Width=\"400\" dbTable=\"Customers\" "
             "dbField=\"contract\" dbType=\"tflStore\" TabStop=\"True\"");
        close("TdbTabSheet");
        close("TdbPageControl");

        // The rest: rows of label and input, down the right of the group box.
        static const char *const kinds[] = {"TdbEdit", "TdbComboBox", "TdbDateTimePicker",
                                            "TdbCheckBox", "TdbEditCount"};
        for (int row = 0; m_left > 0; ++row) {
            const int top = 100 + (row % 7) * 21;
            const int left = 440 + (row / 7) * 150;
            const QString n = QString::number(row);
            if (m_left >= 2) {
                leaf("TdbLabel", "lbExtra" + n,
                     QStringLiteral("Caption=\"Field %1\" Left=\"%2\" Top=\"%3\"")
                         .arg(row)
                         .arg(left)
                         .arg(top + 4));
            }
            const char *kind = kinds[row % 5];
            QString attributes = QStringLiteral("Left=\"%1\" Top=\"%2\" Width=\"80\" "
                                                "Height=\"21\" TabStop=\"True\"")
                                     .arg(left + 60)
                                     .arg(top);
            if (row % 5 == 1)
                attributes += " dbForeignKey=\"Orders.id_Products\" dbField=\"name\"";
            else if (row % 5 == 3)
                attributes += " Caption=\"Flag\"";
            else
                attributes += " dbTable=\"Customers\" dbField=\"discount\"";
            leaf(kind, "extra" + n, attributes);
        }
        m_out << "  </frm" << f << ">\n";
    }

private:
    void element(const char *tag, const QString &name, const QString &attributes, bool empty)
    {
        m_out << QString(m_depth * 2 + 4, u' ') << '<' << tag << " Name=\"" << name << m_form
              << "\" " << attributes << (empty ? "/>\n" : ">\n");
        --m_left;
    }
    void leaf(const char *tag, const QString &name, const QString &attributes)
    {
        element(tag, name, attributes, true);
    }
    void open(const char *tag, const QString &name, const QString &attributes)
    {
        element(tag, name, attributes, false);
        ++m_depth;
    }
    void close(const char *tag)
    {
        --m_depth;
        m_out << QString(m_depth * 2 + 4, u' ') << "</" << tag << ">\n";
    }

    QTextStream &m_out;
    int m_form;
    int m_left;
    int m_depth = 0;
};

QString formsXml(int forms, int controls)
{
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n";
    for (int i = 0; i < forms; ++i)
        FormWriter(out, i, controls).write(i == 0);
    out << "</main>\n";
    return text;
}

// A few hundred dictionary rows, so filling the combo boxes reads real data.
void fillDictionaries(const QString &databasePath)
{
    SqliteConnection db;
    db.open(databasePath);
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("INSERT INTO Countries (name) VALUES ('COUNTRY')"));
    for (int i = 0; i < 300; ++i) {
        db.execute(
            QStringLiteral("INSERT INTO Cities (name, id_Countries) VALUES ('City %1', 1)").arg(i));
        db.execute(QStringLiteral("INSERT INTO Products (name, price) VALUES ('Product %1', %2)")
                       .arg(i)
                       .arg(i * 3));
    }
    for (int i = 0; i < 500; ++i)
        db.execute(QStringLiteral("INSERT INTO Customers (name, id_Cities, record_count) "
                                  "VALUES ('Customer %1', %2, %3)")
                       .arg(i)
                       .arg(i % 300 + 1)
                       .arg(1000 + i));
    db.execute(QStringLiteral("COMMIT"));
}

struct Run
{
    double construct = 0; // project and fixed windows, milliseconds
    double total = 0;     // ... through the end of FormShow()
    double posted = 0;    // the events the start-up left for the event loop
    double teardown = 0;  // the program's end: every window and the project freed
    int forms = 0;
    int components = 0;
    bool complete = false;
};

// Processor time of this thread, so that the machine's other work does not count: the
// start-up runs on this thread alone.
class ThreadClock
{
public:
    void start() { m_start = now(); }
    void restart() { start(); }
    double elapsedMs() const { return now() - m_start; }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    double m_start = 0;
};

double elapsedMs(const ThreadClock &timer)
{
    return timer.elapsedMs();
}

Run startOnce(const QString &folder)
{
    Run run;
    PrintingDialogs dialogs;
    PrintingShell shell;
    ThreadClock timer;
    timer.start();
    auto project = std::make_unique<Project>(folder, dialogs, shell);
    project->languageId = 0x0409;
    auto windows = std::make_unique<ProgramWindows>(*project);
    run.construct = elapsedMs(timer);
    run.complete = windows->main.FormShow() && dialogs.shown == 0;
    run.total = elapsedMs(timer);
    run.forms = int(project->forms().size());
    for (FormBase *form : project->forms())
        run.components += int(form->components().size());

    // What the event loop then does first: the polish and layout requests the start-up
    // posted, as the program would handle them before its window appears.
    timer.restart();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    run.posted = elapsedMs(timer);

    // The windows go before the project, as in main().
    timer.restart();
    windows.reset();
    project.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run.teardown = elapsedMs(timer);
    return run;
}

// The floor: a plain Qt program that reads the same forms.xml and builds the same kinds of
// widget, in the same places with the same captions, each form a dialog of its own, then
// shows the first one. No database, no bindings, no names for screen readers.
class PlainQtProgram
{
public:
    explicit PlainQtProgram(const QString &formsPath)
    {
        QFile file(formsPath);
        QDomDocument document;
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
            return;
        for (QDomElement form = document.documentElement().firstChildElement(); !form.isNull();
             form = form.nextSiblingElement()) {
            auto dialog = std::make_unique<QDialog>();
            dialog->setObjectName(form.tagName());
            dialog->setWindowTitle(form.attribute(QStringLiteral("Caption")));
            dialog->resize(form.attribute(QStringLiteral("Width")).toInt(),
                           form.attribute(QStringLiteral("Height")).toInt());
            auto *layout = new QVBoxLayout(dialog.get());
            layout->setContentsMargins(0, 0, 0, 0);
            auto *area = new QWidget(dialog.get());
            layout->addWidget(area, 1);
            layout->addWidget(new QStatusBar(dialog.get()));
            buildChildren(form, area);
            m_forms.push_back(std::move(dialog));
        }
        if (!m_forms.empty())
            m_forms.front()->show();
    }

    int forms() const { return int(m_forms.size()); }
    int widgets() const { return m_widgets; }

private:
    void buildChildren(const QDomElement &parent, QWidget *into)
    {
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            build(e, into);
    }

    void build(const QDomElement &e, QWidget *parent)
    {
        const QString kind = e.tagName();
        const QString caption = e.attribute(QStringLiteral("Caption"));
        QWidget *w = nullptr;
        QWidget *children = nullptr;
        if (kind == u"TdbTabSheet") {
            auto *tabs = qobject_cast<QTabWidget *>(parent);
            w = new QWidget;
            if (tabs)
                tabs->addTab(w, caption);
            else
                w->setParent(parent);
            children = w;
        } else if (kind == u"TdbButton") {
            w = new QPushButton(caption, parent);
        } else if (kind == u"TdbEdit" || kind == u"TdbEditCount" || kind == u"TdbFileToDatabase") {
            w = new QLineEdit(parent);
        } else if (kind == u"TdbMemo") {
            w = new QPlainTextEdit(parent);
        } else if (kind == u"TdbCheckBox") {
            w = new QCheckBox(caption, parent);
        } else if (kind == u"TdbDateTimePicker") {
            w = new QWidget(parent);
            auto *row = new QHBoxLayout(w);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(new QCheckBox(w));
            row->addWidget(new QDateTimeEdit(w), 1);
        } else if (kind == u"TdbMonthCalendar") {
            w = new QCalendarWidget(parent);
        } else if (kind == u"TdbComboBox") {
            w = new QComboBox(parent);
        } else if (kind == u"TdbStringGrid") {
            auto *view = new QTableView(parent);
            auto *model = new QStandardItemModel(1, 3, view);
            model->setHorizontalHeaderLabels(QStringList{
                QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Created")});
            view->setModel(model);
            w = view;
        } else if (kind == u"TdbLabel" || kind == u"TdbImage" || kind == u"TdbImageDataBase") {
            w = new QLabel(caption, parent);
        } else if (kind == u"TdbPanel") {
            auto *frame = new QFrame(parent);
            frame->setFrameShape(QFrame::Panel);
            w = children = frame;
        } else if (kind == u"TdbGroupBox") {
            w = children = new QGroupBox(caption, parent);
        } else if (kind == u"TdbPageControl") {
            w = children = new QTabWidget(parent);
        } else {
            return;
        }
        ++m_widgets;
        w->setObjectName(e.attribute(QStringLiteral("Name")));
        if (kind != u"TdbTabSheet") {
            const auto number = [&e](const char *name) {
                return e.attribute(QString::fromLatin1(name)).toInt();
            };
            const int width = number("Width"), height = number("Height");
            w->setGeometry(number("Left"), number("Top"), width > 0 ? width : 80,
                           height > 0 ? height : 17);
        }
        if (children)
            buildChildren(e, children);
    }

    std::vector<std::unique_ptr<QDialog>> m_forms;
    int m_widgets = 0;
};

// The same three figures for the plain program.
Run plainOnce(const QString &formsPath)
{
    Run run;
    ThreadClock timer;
    timer.start();
    auto program = std::make_unique<PlainQtProgram>(formsPath);
    run.total = elapsedMs(timer);
    run.forms = program->forms();
    run.components = program->widgets();
    run.complete = run.forms > 0;

    timer.restart();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    run.posted = elapsedMs(timer);

    timer.restart();
    program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run.teardown = elapsedMs(timer);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The medians of one project size, ours and the plain program's.
struct Medians
{
    double total = 0, whole = 0, plainTotal = 0, plainWhole = 0;
};

std::vector<double> minAndMedian(const std::vector<double> &ms)
{
    return {*std::min_element(ms.begin(), ms.end()), median(ms)};
}

bool measure(int runs, int forms, int controls, Medians &result)
{
    QTemporaryDir folder;
    const QString formsPath = folder.filePath(QStringLiteral("forms.xml"));
    if (!folder.isValid() ||
        !writeFile(folder.filePath(QStringLiteral("tables.ini")), QString::fromUtf8(kTables)) ||
        !writeFile(formsPath, formsXml(forms, controls))) {
        std::fprintf(stderr, "cannot write the project into %s\n", qPrintable(folder.path()));
        return false;
    }
    const long baseline = statusKiB("VmHWM:");
    std::printf("project: %d forms x %d controls, forms.xml %lld KiB\n", forms, controls,
                QFile(formsPath).size() / 1024);

    // The first start creates the database (its dictionaries empty); they are then filled,
    // so the later starts read rows into their combo boxes and the main window's grid.
    const Run first = startOnce(folder.path());
    fillDictionaries(folder.filePath(QStringLiteral("sqlite.db")));
    // Ours and the plain program take turns, so that a slower spell of the machine hits
    // both alike.
    std::vector<Run> later, plain;
    for (int i = 1; i < runs; ++i) {
        later.push_back(startOnce(folder.path()));
        plain.push_back(plainOnce(formsPath));
    }

    std::vector<double> construct, total, posted, teardown, whole;
    std::vector<double> plainTotal, plainPosted, plainTeardown, plainWhole;
    bool complete = first.complete;
    for (size_t i = 0; i < later.size(); ++i) {
        const Run &run = later[i];
        construct.push_back(run.construct);
        total.push_back(run.total);
        posted.push_back(run.posted);
        teardown.push_back(run.teardown);
        whole.push_back(run.total + run.posted + run.teardown);
        complete = complete && run.complete && plain[i].complete;
        plainTotal.push_back(plain[i].total);
        plainPosted.push_back(plain[i].posted);
        plainTeardown.push_back(plain[i].teardown);
        plainWhole.push_back(plain[i].total + plain[i].posted + plain[i].teardown);
    }
    std::printf("forms built %d, components %d; the plain program: %d forms, %d widgets%s\n",
                first.forms, first.components, plain.front().forms, plain.front().components,
                complete ? "" : "   (a start-up did not run to its end: see the messages)");
    const auto row = [](const char *what, const std::vector<double> &ms, double scale = 1) {
        std::printf("%-38s %10.1f %10.1f\n", what, *std::min_element(ms.begin(), ms.end()) * scale,
                    median(ms) * scale);
    };
    const auto ratio = [](const char *what, const std::vector<double> &ours,
                          const std::vector<double> &floor) {
        const std::vector<double> a = minAndMedian(ours), b = minAndMedian(floor);
        std::printf("%-38s %9.2fx %9.2fx\n", what, a[0] / b[0], a[1] / b[1]);
    };
    std::printf("%-38s %10s %10s\n", "", "min", "median");
    std::printf("%-38s %10.1f\n", "first start, ms (creates the database)", first.total);
    row("later starts: fixed windows, ms", construct);
    row("later starts: to end of FormShow, ms", total);
    row("  per control, us", total, 1000.0 / std::max(1, first.components));
    row("first event-loop pass, ms", posted);
    row("end of the program, ms", teardown);
    row("plain Qt: forms built and shown, ms", plainTotal);
    row("plain Qt: first event-loop pass, ms", plainPosted);
    row("plain Qt: end of the program, ms", plainTeardown);
    ratio("start-up / plain Qt", total, plainTotal);
    ratio("start, first pass and end / plain Qt", whole, plainWhole);
    std::printf("peak RSS (VmHWM): %ld KiB, %ld KiB before the first start\n", statusKiB("VmHWM:"),
                baseline);
    result = {median(total), median(whole), median(plainTotal), median(plainWhole)};
    return complete;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vantrel"));
    WindowsFonts::install();

    const QStringList args = application.arguments();
    const int runs = std::max(2, args.value(1, QStringLiteral("5")).toInt());
    std::vector<int> sizes;
    for (const QString &size : args.value(2, QStringLiteral("200,800")).split(u','))
        sizes.push_back(std::max(1, size.toInt()));
    const int controls = std::max(30, args.value(3, QStringLiteral("50")).toInt());

    bool complete = true;
    std::vector<Medians> medians(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0)
            std::printf("\n");
        complete = measure(runs, sizes[i], controls, medians[i]) && complete;
    }
    // How the time grows with the project, against how the plain program's grows.
    for (size_t i = 1; i < sizes.size(); ++i) {
        const Medians &a = medians[i], &b = medians.front();
        std::printf("\n%d / %d forms (medians): start-up %.2fx (plain Qt %.2fx), start, first "
                    "pass and end %.2fx (plain Qt %.2fx)\n",
                    sizes[i], sizes.front(), a.total / b.total, a.plainTotal / b.plainTotal,
                    a.whole / b.whole, a.plainWhole / b.plainWhole);
    }
    return complete ? 0 : 1;
}
