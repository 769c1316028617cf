#pragma once

#include <QIcon>
#include <QList>

// The engine's own pictures for the controls' image lists, drawn rather than loaded so
// that they need no files.

// The button glyphs, 16 x 16, in the order of the built-in icon names: New, Edit, Delete,
// OK, Cancel, Search, Printer, Report, Save, Exit, Excel, Database.
QList<QIcon> ButtonIcons();
// The picture field's toolbar, 24 x 24: open, save, delete.
QList<QIcon> ImageDataBaseIcons();
// The file field's buttons, 16 x 16: the right (menu) button normal, hot, pressed and
// disabled, then the left (choose) button normal, hot and pressed.
QList<QIcon> ButtonEditIcons();
