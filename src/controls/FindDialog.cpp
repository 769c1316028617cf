#include "FindDialog.h"

#include "project/Lang.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindDialog::FindDialog(const TLang &texts, QWidget *parent)
    : QDialog(parent), edFindText(new QLineEdit(this)),
      cbMatchCase(new QCheckBox(texts.Match_case, this)),
      bFindNext(new QPushButton(texts.Find_next, this)),
      bCancel(new QPushButton(texts.Cancel, this))
{
    setWindowTitle(texts.Find);
    setModal(false);
    edFindText->setObjectName(QStringLiteral("edFindText"));
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    bFindNext->setObjectName(QStringLiteral("bFindNext"));
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto *label = new QLabel(texts.Find_what, this);
    label->setBuddy(edFindText);
    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(edFindText, 0, 1);
    layout->addWidget(bFindNext, 0, 2);
    layout->addWidget(cbMatchCase, 1, 0, 1, 2);
    layout->addWidget(bCancel, 1, 2);

    // As in the desktop's own find dialog: nothing to find, nothing to press.
    bFindNext->setDefault(true);
    bFindNext->setEnabled(false);
    connect(edFindText, &QLineEdit::textChanged, this,
            [this](const QString &text) { bFindNext->setEnabled(!text.isEmpty()); });
    connect(bFindNext, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindDialog::findText() const
{
    return edFindText->text();
}

void FindDialog::setFindText(const QString &text)
{
    edFindText->setText(text);
}

bool FindDialog::matchCase() const
{
    return cbMatchCase->isChecked();
}

void FindDialog::setMatchCase(bool on)
{
    cbMatchCase->setChecked(on);
}
