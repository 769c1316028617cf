#include "app/TfrmVantrelAbout.h"

#include "ModalDriver.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class tst_AboutWindow : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void layout_data();
    void layout();
    void designedByLink();
    void nameAndVersion();
    void sidePicture();
    void okClosesTheModalWindow();
};

void tst_AboutWindow::window()
{
    TfrmVantrelAbout about;
    QCOMPARE(about.objectName(), QStringLiteral("frmVantrelAbout"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.size(), QSize(591, 408));
    // Fixed: the user cannot resize it, and it has no minimise or maximise box.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(about.windowFlags() & Qt::WindowSystemMenuHint);
}

void tst_AboutWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("side picture") << "Image1" << QRect(9, 8, 169, 350);
    QTest::newRow("link label") << "LinkLabel1" << QRect(200, 28, 184, 17);
    QTest::newRow("bevel") << "Bevel1" << QRect(200, 358, 369, 15);
    QTest::newRow("OK button") << "Button1" << QRect(494, 371, 75, 25);
}

void tst_AboutWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TfrmVantrelAbout about;
    const auto *component = about.findChild<QWidget *>(name);
    QVERIFY(component);
    QCOMPARE(component->parentWidget(), &about);
    QCOMPARE(component->geometry(), geometry);
}

void tst_AboutWindow::designedByLink()
{
    // "Designed By " as plain text, then one link whose target is "#".
    TfrmVantrelAbout about;
    QTextDocument document;
    document.setHtml(about.LinkLabel1->text());
    QCOMPARE(document.toPlainText(), QStringLiteral("Designed By Quorvane 1.36"));
    QStringList plain;
    QStringList linked;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isAnchor()) {
            linked << fragment.text();
            QCOMPARE(fragment.charFormat().anchorHref(), QStringLiteral("#"));
        } else {
            plain << fragment.text();
        }
    }
    QCOMPARE(plain, QStringList{QStringLiteral("Designed By ")});
    QCOMPARE(linked, QStringList{QStringLiteral("Quorvane 1.36")});
    // "#" is no address: Qt must not pass it to the desktop when the link is clicked.
    QVERIFY(!about.LinkLabel1->openExternalLinks());
}

void tst_AboutWindow::nameAndVersion()
{
    TfrmVantrelAbout about;
    QCOMPARE(about.Label2->pos(), QPoint(200, 51));
    QCOMPARE(about.Label2->text(), QStringLiteral("Vantrel " VANTREL_VERSION));
    // The whole line shows: the label is sized to its text.
    QVERIFY(about.Label2->width() >= about.Label2->sizeHint().width());
    // The space between the version and the bevel tells what the program runs on, and all
    // of that text fits its box.
    QVERIFY(about.Label3->geometry().top() > about.Label2->geometry().bottom());
    QVERIFY(about.Label3->geometry().bottom() < about.Bevel1->geometry().top());
    QVERIFY(about.Label3->text().contains(QString::fromLatin1(qVersion())));
    QVERIFY(about.Label3->text().contains(QStringLiteral("SQLite 3.")));
    QVERIFY(about.Label3->heightForWidth(about.Label3->width()) <= about.Label3->height());
}

void tst_AboutWindow::sidePicture()
{
    TfrmVantrelAbout about;
    const QImage picture = about.Image1->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(169, 350));
    // A painted panel, not an empty one: its top and bottom differ.
    QVERIFY(picture.pixelColor(4, 2) != picture.pixelColor(4, 347));
}

void tst_AboutWindow::okClosesTheModalWindow()
{
    TfrmVantrelAbout about;
    bool shownModal = false;
    whenModalShown<TfrmVantrelAbout>([&](TfrmVantrelAbout *shown) {
        shownModal = shown == &about;
        QTest::mouseClick(shown->Button1, Qt::LeftButton);
    });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
    QVERIFY(shownModal);
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(tst_AboutWindow)

#include "tst_aboutwindow.moc"
