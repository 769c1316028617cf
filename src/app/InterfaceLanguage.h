#pragma once

class Project;
class TfrmMainVantrel;
class TfrmOptionsVantrel;

// Fills the project's LangStrings with the English texts, or the Russian ones when the
// user's language is one of those whose users read Russian, and relabels the main menu and
// the Options dialog to match.
void SelectInterfaceLanguage(Project &project, TfrmMainVantrel &main, TfrmOptionsVantrel *options);
