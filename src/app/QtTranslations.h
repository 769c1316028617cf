#pragma once

class QObject;

// Qt's own texts (the Yes and No of confirmations, file dialogs, the text edits' pop-up
// menus) in the interface language: Qt's Russian catalogue, and the few texts of its file
// dialog that the catalogue lacks, for Russian; the built-in English otherwise. The
// engine's own texts are in its text tables, never translated through Qt. The
// translators belong to owner and leave the application with it. Answers whether Qt's
// Russian texts were found.
bool InstallQtTranslations(QObject &owner, bool russian);
