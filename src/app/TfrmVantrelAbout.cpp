#include "TfrmVantrelAbout.h"

#include "platform/SqliteConnection.h"
#include "platform/WindowPlacement.h"
#include "project/Lang.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSysInfo>

TfrmVantrelAbout::TfrmVantrelAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVantrelAbout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(591, 408);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture = sidePicture();
    Image1->setPixmap(picture);
    Image1->setGeometry(QRect(QPoint(9, 8), picture.size()));

    LinkLabel1 = new QLabel(this);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setTextFormat(Qt::RichText);
    LinkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The click comes to LinkLabel1LinkClick; Qt must not hand the target to the desktop
    // on its own.
    LinkLabel1->setOpenExternalLinks(false);
    LinkLabel1->setGeometry(200, 28, 184, 17);
    connect(LinkLabel1, &QLabel::linkActivated, this, &TfrmVantrelAbout::LinkLabel1LinkClick);

    Label2 = new QLabel(QStringLiteral("Vantrel %1").arg(QStringLiteral(VANTREL_VERSION)), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(200, 51);
    Label2->adjustSize();

    // What the program is and what it runs on, in the space above the bevel: the first
    // thing asked when a user reports a problem.
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setGeometry(200, 84, 369, 260);

    // A bevel drawn as a line along the top of its box.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(200, 358, 369, 15);
    auto *line = new QFrame(Bevel1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, 0, Bevel1->width(), 2);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(494, 371, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfrmVantrelAbout::Button1Click);
    applyTexts(TLang::english());
}

void TfrmVantrelAbout::applyTexts(const TLang &texts)
{
    setWindowTitle(texts.About);
    LinkLabel1->setText(texts.Designed_by.toHtmlEscaped() +
                        QStringLiteral("<a href=\"#\">Quorvane 1.36</a>"));
    Label3->setText(texts.About_the_program + QStringLiteral("\n\nQt %1 (%2)\n%3")
                                                  .arg(QString::fromLatin1(qVersion()),
                                                       QSysInfo::prettyProductName(),
                                                       SqliteConnection::libraryVersion()));
}

void TfrmVantrelAbout::showEvent(QShowEvent *event)
{
    // Centred on the screen, not over the main window.
    if (!event->spontaneous())
        CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TfrmVantrelAbout::Button1Click()
{
    accept();
}

void TfrmVantrelAbout::LinkLabel1LinkClick(const QString &link)
{
    // The link's target "#" is the label's own anchor, not a web address: there is no
    // product site to send the browser to, so nothing is opened.
    Q_UNUSED(link);
}

QPixmap TfrmVantrelAbout::sidePicture()
{
    QPixmap picture(169, 350);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0.0, QColor(0x1d, 0x3a, 0x5f));
    gradient.setColorAt(1.0, QColor(0x6f, 0xa8, 0xd6));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 60));
    for (int y = 40; y < picture.height(); y += 40)
        painter.drawLine(0, y + 20, picture.width(), y - 20);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    // The name reads upwards along the panel.
    painter.translate(picture.width() / 2.0, picture.height() / 2.0);
    painter.rotate(-90);
    painter.drawText(
        QRect(-picture.height() / 2, -picture.width() / 2, picture.height(), picture.width()),
        Qt::AlignCenter, QStringLiteral("Vantrel"));
    return picture;
}
