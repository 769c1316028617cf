#pragma once

class QObject;

// Qt's own texts (the Yes and No of confirmations, file dialogs, the text edits' pop-up
// menus) and the engine's messages given through Qt's translation (EngineTranslator) in
// the interface language: Russian translations for Russian, the built-in English
// otherwise. The translators belong to owner and leave the application with it. Answers
// whether Qt's Russian texts were found.
bool InstallQtTranslations(QObject &owner, bool russian);
