#pragma once

#include <QColor>
#include <QPalette>

// Colours as the designer tool writes them: 0x00BBGGRR for an RGB colour, 0xFF0000nn for
// system colour nn, taken from the palette the widget would use.
QColor vclColor(qint32 value, const QPalette &palette);
