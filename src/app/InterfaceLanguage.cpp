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
    const bool russian = LanguageSelectsRussian(project.languageId);
    InstallQtTranslations(main, russian);
    project.LangStrings = russian ? TLang::russian() : TLang::english();
    const TLang &texts = project.LangStrings;

    main.mniFile->setTitle(texts.Menu_file);
    main.mniClose->setText(texts.Menu_close);
    main.mniOptions->setTitle(texts.Menu_options);
    main.mniDBLocation->setText(texts.Menu_database_location);
    main.mniReport->setText(texts.Menu_report_designer);
    main.mniAbout->setText(texts.Menu_about);
    if (options) {
        options->setWindowTitle(texts.Options_caption);
        options->gbDatabase->setTitle(texts.Options_database);
        options->rbAppFolder->setText(texts.Options_in_program_folder);
        options->rbDBFilename->setText(texts.Options_database_file);
        options->lbPath->setText(texts.Options_network_folder);
        options->bCancel->setText(texts.Cancel);
    }
    relabelFixedWindows(texts, main);
}
