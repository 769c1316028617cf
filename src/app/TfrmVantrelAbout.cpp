#include "TfrmVantrelAbout.h"

#include <QLabel>
#include <QPushButton>

TfrmVantrelAbout::TfrmVantrelAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVantrelAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(591, 408);
    auto *label = new QLabel(QStringLiteral("Vantrel %1").arg(QStringLiteral(VANTREL_VERSION)),
                             this);
    label->setObjectName(QStringLiteral("Label2"));
    label->move(200, 51);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(494, 371, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
