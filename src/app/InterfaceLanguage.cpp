#include "InterfaceLanguage.h"

#include "QtTranslations.h"
#include "TfrmMainVantrel.h"
#include "TfrmOptionsVantrel.h"
#include "TfrmVantrelAbout.h"
#include "TfrmVantrelImageViewer.h"
#include "project/Project.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The About window and the picture viewer follow the language like the rest.
void relabelFixedWindows(const TLang &texts, TfrmMainVantrel &main)
{
    if (TfrmVantrelAbout *about = main.aboutWindow())
        about->applyTexts(texts);
    if (TfrmVantrelImageViewer *viewer = main.imageViewer())
        viewer->setWindowTitle(texts.Picture_viewer);
}

} // namespace

void SelectInterfaceLanguage(Project &project, TfrmMainVantrel &main, TfrmOptionsVantrel *options)
{
    project.LangStrings = TLang::english();
    const bool russian = LanguageSelectsRussian(project.languageId);
    InstallQtTranslations(main, russian);
    if (!russian) {
        relabelFixedWindows(project.LangStrings, main);
        return;
    }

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
        options->rbDBFilename->setText(QStringLiteral("Выбрать местоположение файла базы данных."));
        options->lbPath->setText(QStringLiteral(
            "Допустимо использовать базу данных в сети (пример: /mnt/PCNAME/Folder/sqlite.db)"));
        options->bCancel->setText(QStringLiteral("Отмена"));
    }
    project.LangStrings = TLang::russian();
    relabelFixedWindows(project.LangStrings, main);
}
