#include "TdbFileToDatabase.h"

#include <QAction>
#include <QMenu>

TdbFileToDatabase::TdbFileToDatabase(QWidget *parent)
    : QLineEdit(parent), FLeftButton(addAction(QIcon(), QLineEdit::LeadingPosition)),
      FRightButton(addAction(QIcon(), QLineEdit::TrailingPosition))
{
    // The path comes from the dialogs and from the record, never from typing.
    setReadOnly(true);
    FLeftButton->setObjectName(QStringLiteral("LeftButton"));
    FRightButton->setObjectName(QStringLiteral("RightButton"));
    CreatePopupMenu();
}

void TdbFileToDatabase::ClearEx()
{
    setText(QString());
    dbFileName.clear();
    dbID = -1;
    dbFileIsChanged = false;
    FRightButton->setEnabled(false);
}

void TdbFileToDatabase::setButtonImages(const QList<QIcon> &images)
{
    const auto image = [&images](int index) {
        return index < images.size() ? images.at(index).pixmap(16, 16) : QPixmap();
    };
    const auto compose = [&image](int normal, int hot, int pressed, int disabled) {
        QIcon icon;
        icon.addPixmap(image(normal), QIcon::Normal);
        icon.addPixmap(image(hot), QIcon::Active);
        icon.addPixmap(image(pressed), QIcon::Selected);
        if (disabled >= 0)
            icon.addPixmap(image(disabled), QIcon::Disabled);
        return icon;
    };
    FRightButton->setIcon(compose(0, 1, 2, 3));
    FLeftButton->setIcon(compose(4, 5, 6, -1));
}

void TdbFileToDatabase::CreatePopupMenu()
{
    FPopupMenu = new QMenu(this);
    FRunFile = FPopupMenu->addAction(QStringLiteral("Open file"));
    FRunFile->setObjectName(QStringLiteral("mniRunFile"));
    FSaveFile = FPopupMenu->addAction(QStringLiteral("Save file"));
    FSaveFile->setObjectName(QStringLiteral("mniSaveFile"));
    FPopupMenu->addSeparator();
    FDeleteFile = FPopupMenu->addAction(QStringLiteral("Delete file"));
    FDeleteFile->setObjectName(QStringLiteral("mniDeleteFile"));
    connect(FPopupMenu, &QMenu::aboutToShow, this, &TdbFileToDatabase::PopupMenuPopup);
}

void TdbFileToDatabase::PopupMenuPopup()
{
    // These captions are English whatever the interface language.
    switch (dbType) {
    case tflStore:
        FRunFile->setText(QStringLiteral("Open file"));
        FSaveFile->setText(QStringLiteral("Save file"));
        FSaveFile->setVisible(true);
        FDeleteFile->setText(QStringLiteral("Delete file"));
        break;
    case tflLinkFile:
        FRunFile->setText(QStringLiteral("Open file"));
        FSaveFile->setText(QStringLiteral("Open folder with file"));
        FSaveFile->setVisible(true);
        FDeleteFile->setText(QStringLiteral("Clear"));
        break;
    case tflLinkFolder:
        FRunFile->setText(QStringLiteral("Open"));
        FSaveFile->setVisible(false);
        FDeleteFile->setText(QStringLiteral("Clear"));
        break;
    }
}
