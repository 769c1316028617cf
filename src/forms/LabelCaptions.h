#pragma once

class FormBase;

// A Windows label draws "&&" as one ampersand and underlines the letter after a single "&".
// Qt does the same for a label with a buddy (the control it names, given by the
// accessibility pass) but shows a label without one as written, ampersands and all. Such a
// label gets its caption drawn the Windows way, without taking a key: a letter it would
// take could belong to a button of the same form. Runs after the accessibility pass.
void ShowFreeLabelCaptions(FormBase &form);
