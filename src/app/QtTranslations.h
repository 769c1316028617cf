#pragma once

class QObject;

// Qt's own texts (the Yes and No of confirmations, file dialogs, the Find dialog's
// buttons, the text edits' pop-up menus) in the interface language: Qt's Russian
// translations for Russian, Qt's built-in English otherwise. The translator belongs to
// owner and leaves the application with it. Answers whether Russian texts were found.
bool InstallQtTranslations(QObject &owner, bool russian);
