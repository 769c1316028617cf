#include "controls/ImageToolbar.h"
#include "controls/TdbImageDataBase.h"
#include "forms/LoadForms.h"
#include "forms/TdbForm.h"
#include "platform/EngineError.h"
#include "platform/XmlNesting.h"

#include "RecordingEvents.h"
#include "TestProject.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSet>
#include <QToolButton>
#include <QtTest>

namespace {

// forms.xml made of the given form elements, loaded onto a main form that had the given
// name before, in a program whose own windows have the reserved names.
struct Loaded
{
    TestProject test;
    RecordingEvents events;
    TdbForm main{&events};
    QString error;

    Loaded(const QString &forms, const QString &mainName = QString(),
           const QStringList &reserved = QStringList())
    {
        main.setObjectName(mainName);
        main.setProject(test.project.get());
        test.project->addForm(&main);
        test.project->reservedFormNames = reserved;
        test.dir.writeText("forms.xml",
                           QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>%1"
                                          "</main>")
                               .arg(forms));
        try {
            LoadForms(main, test.dir.path("forms.xml"), *test.project, events);
        } catch (const EngineError &e) {
            error = e.message();
        }
    }
    ~Loaded() { test.project->removeForm(&main); }

    QStringList formNames() const
    {
        QStringList names;
        for (FormBase *form : test.project->forms())
            names.append(form->name());
        return names;
    }
};

// The timers still waiting on a form's objects, by the objects' class names.
QStringList pendingTimers(QWidget *form)
{
    QStringList owners;
    QList<QObject *> objects = form->findChildren<QObject *>();
    objects.prepend(form);
    for (QObject *object : objects)
        if (!QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty())
            owners.append(QString::fromLatin1(object->metaObject()->className()));
    return owners;
}

// The events still posted to a form's objects, by type and receiver's class, as the event
// loop would deliver them next.
class PostedEvents : public QObject
{
public:
    explicit PostedEvents(const QList<FormBase *> &forms)
    {
        for (FormBase *form : forms) {
            m_objects.insert(form->widget());
            for (QObject *object : form->widget()->findChildren<QObject *>())
                m_objects.insert(object);
        }
        qApp->installEventFilter(this);
        QCoreApplication::sendPostedEvents();
        qApp->removeEventFilter(this);
    }
    QStringList delivered;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_objects.contains(watched))
            delivered.append(QStringLiteral("%1 to %2")
                                 .arg(int(event->type()))
                                 .arg(QString::fromLatin1(watched->metaObject()->className())));
        return false;
    }

private:
    QSet<QObject *> m_objects;
};

// A form of each kind that leaves work behind when built hidden: item views (a grid, a
// calendar's month table), a page control, combo boxes and pickers.
QString busyForm(const QString &name)
{
    return QStringLiteral(
               "<%1 Width=\"500\" Height=\"400\">"
               "<TdbStringGrid Name=\"grid\" Width=\"300\" Height=\"100\" "
               "dbListFieldsNames=\"A,B\"/>"
               "<TdbMonthCalendar Name=\"cal\" Top=\"110\" Width=\"220\" Height=\"160\"/>"
               "<TdbComboBox Name=\"cb\" Left=\"240\" Top=\"110\" Width=\"100\"/>"
               "<TdbDateTimePicker Name=\"dt\" Left=\"240\" Top=\"140\" Width=\"120\"/>"
               "<TdbPageControl Name=\"pc\" Top=\"280\" Width=\"400\" Height=\"100\">"
               "<TdbTabSheet Name=\"ts\" Caption=\"One\"><TdbMemo Name=\"mm\"/></TdbTabSheet>"
               "</TdbPageControl></%1>")
        .arg(name);
}

// `count` elements `open` nested one per line inside a form (after the declaration and
// "<main>" on lines 1 and 2, the form's own line is 3), each closed by `close`.
QString nestedForm(const QString &form, int count, const QString &open, const QString &close)
{
    QString xml = QStringLiteral("\n<%1>\n").arg(form);
    for (int i = 0; i < count; ++i)
        xml += open.arg(i) + u'\n';
    for (int i = 0; i < count; ++i)
        xml += close;
    return xml + QStringLiteral("</%1>").arg(form);
}

} // namespace

class tst_FormLoading : public QObject
{
    Q_OBJECT

private slots:
    void formNames_data();
    void formNames();
    void hiddenFormsLeaveNoWorkBehind();
    void nestingPastTheBound_data();
    void nestingPastTheBound();
    void pictureFieldsShareTheirToolbarPictures();
};

void tst_FormLoading::formNames_data()
{
    QTest::addColumn<QString>("forms");
    QTest::addColumn<QString>("mainName");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("built");
    QTest::newRow("distinct names") << "<frmMain/><frmA/><frmB/>"
                                    << ""
                                    << "" << QStringList{"frmMain", "frmA", "frmB"};
    QTest::newRow("a later form repeats the main form's name in other case")
        << "<frmMain/><frmA/><FRMMAIN/><frmB/>"
        << ""
        << "A form named FRMMAIN already exists" << QStringList{"frmMain", "frmA"};
    QTest::newRow("two later forms of one name")
        << "<frmMain/><frmA/><frma/>"
        << ""
        << "A form named frma already exists" << QStringList{"frmMain", "frmA"};
    QTest::newRow("the name of one of the program's own windows")
        << "<frmMain/><FrmOptions/>"
        << ""
        << "A form named FrmOptions already exists" << QStringList{"frmMain"};
    QTest::newRow("the main form may keep the name it had")
        << "<frmStart/><frmA/>"
        << "frmStart"
        << "" << QStringList{"frmStart", "frmA"};
    QTest::newRow("the main form's old name is free once it is renamed")
        << "<frmMain/><frmStart/>"
        << "frmStart"
        << "" << QStringList{"frmMain", "frmStart"};
    QTest::newRow("no identifier")
        << "<frmMain/><frm-a/>"
        << ""
        << "Form name \"frm-a\" is not a valid identifier" << QStringList{"frmMain"};
    QTest::newRow("text and comments between forms are passed over")
        << "<frmMain/> text <!-- a note --><frmA/>"
        << ""
        << "" << QStringList{"frmMain", "frmA"};
}

void tst_FormLoading::formNames()
{
    QFETCH(QString, forms);
    QFETCH(QString, mainName);
    QFETCH(QString, error);
    QFETCH(QStringList, built);
    Loaded loaded(forms, mainName, {QStringLiteral("frmOptions")});
    QCOMPARE(loaded.error, error);
    QCOMPARE(loaded.formNames(), built);
}

void tst_FormLoading::nestingPastTheBound_data()
{
    QTest::addColumn<QString>("forms");
    QTest::addColumn<int>("line"); // of the first element too deep; 0: the file loads

    // "main" is level 1 and a form level 2, so a form holds kMaxXmlDepth - 2 levels of
    // controls; the first of them stands on line 4.
    const QString panel = QStringLiteral("<TdbPanel Name=\"p%1\" Width=\"50\" Height=\"50\">");
    const QString closePanel = QStringLiteral("</TdbPanel>");
    const int room = kMaxXmlDepth - 2;
    QTest::newRow("panels in panels to the bound")
        << nestedForm("frmMain", room, panel, closePanel) << 0;
    QTest::newRow("one panel more")
        << nestedForm("frmMain", room + 1, panel, closePanel) << 4 + room;
    // The fault is in a later form: not even the main form is built.
    QTest::newRow("too deep in the second form")
        << QStringLiteral("<frmMain><TdbEdit Name=\"e\"/></frmMain>") +
               nestedForm("frmB", room + 1, panel, closePanel)
        << 4 + room;
    // Elements the loader passes over count as much as controls: the DOM holds them all.
    QTest::newRow("unknown elements in an edit, 20000 deep")
        << QStringLiteral("<frmMain><TdbEdit Name=\"e\">") +
               nestedForm("X", 20000, QStringLiteral("<X i=\"%1\">"), QStringLiteral("</X>")) +
               QStringLiteral("</TdbEdit></frmMain>")
        << kMaxXmlDepth; // the outer X is level 4, on line 3
}

void tst_FormLoading::nestingPastTheBound()
{
    QFETCH(QString, forms);
    QFETCH(int, line);
    Loaded loaded(forms, QStringLiteral("designName"));
    if (line == 0) {
        QCOMPARE(loaded.error, QString());
        const QString innermost = QStringLiteral("p%1").arg(kMaxXmlDepth - 3);
        QVERIFY(loaded.main.findComponent(innermost));
        return;
    }
    const QString where =
        QStringLiteral("%1:%2: ").arg(loaded.test.dir.path("forms.xml")).arg(line);
    QVERIFY2(loaded.error.startsWith(where), qPrintable(loaded.error));
    QVERIFY2(loaded.error.contains(QString::number(kMaxXmlDepth)), qPrintable(loaded.error));
    // Refused before anything is built from it.
    QCOMPARE(loaded.formNames(), QStringList{QStringLiteral("designName")});
    QVERIFY(loaded.main.components().isEmpty());
}

void tst_FormLoading::hiddenFormsLeaveNoWorkBehind()
{
    // Each form's pending layouts and polish are done before the next form is built, so
    // nothing of the hidden forms waits for the event loop, where Qt's lists of pending
    // events and timers would have grown with every form of the project.
    Loaded loaded(busyForm("frmMain") + busyForm("frmA") + busyForm("frmB") + busyForm("frmC"));
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.formNames().size(), 4);
    for (FormBase *form : loaded.test.project->forms())
        QVERIFY2(pendingTimers(form->widget()).isEmpty(),
                 qPrintable(form->name() + ": " + pendingTimers(form->widget()).join(", ")));
    const PostedEvents posted(loaded.test.project->forms());
    QVERIFY2(posted.delivered.isEmpty(), qPrintable(posted.delivered.join(", ")));
}

void tst_FormLoading::pictureFieldsShareTheirToolbarPictures()
{
    // Drawn once for the whole project, not once for each picture field.
    const QString field = QStringLiteral("<TdbImageDataBase Name=\"%1\" Width=\"100\" "
                                         "Height=\"80\"/>");
    Loaded loaded(QStringLiteral("<frmMain>%1%2</frmMain><frmA>%3</frmA>")
                      .arg(field.arg("photo"), field.arg("logo"), field.arg("scan")));
    QCOMPARE(loaded.error, QString());
    QList<ImageToolbar *> toolbars;
    for (FormBase *form : loaded.test.project->forms())
        for (QObject *component : form->components())
            if (auto *picture = qobject_cast<TdbImageDataBase *>(component))
                toolbars.append(picture->toolBar());
    QCOMPARE(toolbars.size(), 3);
    for (ImageToolbar *toolbar : toolbars) {
        const QList<QToolButton *> buttons{toolbar->toolButtonOpen(), toolbar->toolButtonSave(),
                                           toolbar->toolButtonDelete()};
        const QList<QToolButton *> first{toolbars[0]->toolButtonOpen(),
                                         toolbars[0]->toolButtonSave(),
                                         toolbars[0]->toolButtonDelete()};
        for (int i = 0; i < buttons.size(); ++i) {
            QVERIFY(!buttons[i]->icon().isNull());
            QCOMPARE(buttons[i]->icon().cacheKey(), first[i]->icon().cacheKey());
        }
    }
}

QTEST_MAIN(tst_FormLoading)
#include "tst_formloading.moc"
