#include "InterfaceLanguage.h"

#include "QtTranslations.h"
#include "TfrmMainVantrel.h"
#include "TfrmOptionsVantrel.h"
#include "project/Project.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

void SelectInterfaceLanguage(Project &project, TfrmMainVantrel &main, TfrmOptionsVantrel *options)
{
    project.LangStrings = TLang::english();
    const bool russian = LanguageSelectsRussian(project.languageId);
    InstallQtTranslations(main, russian);
    if (!russian)
        return;

    main.mniFile->setTitle(QStringLiteral("&Файл"));
    main.mniClose->setText(QStringLiteral("&Закрыть"));
    main.mniOptions->setTitle(QStringLiteral("&Инструменты"));
    main.mniDBLocation->setText(QStringLiteral("&Расположение файла базы данных"));
    main.mniReport->setText(QStringLiteral("&Открыть дизайнер отчетов"));
    main.mniAbout->setText(QStringLiteral("&О программе"));
    if (options) {
        options->setWindowTitle(QStringLiteral("Настройка"));
        options->gbDatabase->setTitle(QStringLiteral(" Файл базы данных "));
        options->rbAppFolder->setText(
            QStringLiteral("Сохранять файл базы данных в папке с программой."));
        options->rbDBFilename->setText(
            QStringLiteral("Выбрать местоположение файла базы данных."));
        options->lbPath->setText(QStringLiteral(
            "Допустимо использовать базу данных в сети (пример: /mnt/PCNAME/Folder/sqlite.db)"));
        options->bCancel->setText(QStringLiteral("Отмена"));
    }
    project.LangStrings = TLang::russian();
}
