#include "platform/DialogParent.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

class tst_DialogParent : public QObject
{
    Q_OBJECT

private slots:
    // With nothing active (no window shown yet) the box belongs to the caller's window, also
    // when the caller hands in a control inside it.
    void callerWindowWhenNothingIsActive()
    {
        QMainWindow main;
        auto *edit = new QLineEdit(&main);
        QCOMPARE(DialogParent(edit), &main);
        QCOMPARE(DialogParent(&main), &main);
        QCOMPARE(DialogParent(nullptr), nullptr);
    }

    // An error raised while an edit form runs modally is reported by the main window's
    // handlers with the main window as their window; the box must go over the form.
    void modalFormOverTheCaller()
    {
        QMainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QDialog form(&main);
        QWidget *chosen = nullptr;
        QWidget *chosenForNothing = nullptr;
        QTimer::singleShot(0, &form, [&] {
            chosen = DialogParent(&main);
            chosenForNothing = DialogParent(nullptr);
            form.accept();
        });
        form.exec();
        QCOMPARE(chosen, &form);
        QCOMPARE(chosenForNothing, &form);
        // Once the form is closed the main window is the caller's own again.
        QCOMPARE(DialogParent(&main), &main);
    }

    // A window the user works in without modality (the location dialog the start-up opens)
    // takes the boxes of its work.
    void activeWindowOverTheCaller()
    {
        QMainWindow main;
        main.show();
        QWidget options;
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        options.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &options);
        QCOMPARE(DialogParent(&main), &options);
    }
};

QTEST_MAIN(tst_DialogParent)
#include "tst_dialogparent.moc"
