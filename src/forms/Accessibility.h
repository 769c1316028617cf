#pragma once

class FormBase;

// Gives every control built from forms.xml a name a screen reader can speak: its own
// caption where it has one, otherwise the caption of the label nearest to its left on the
// same line or just above it, otherwise its component name. The component name itself is
// the object name and the accessible description, so automated tools find every control.
void NameControlsForAccessibility(FormBase &form);
