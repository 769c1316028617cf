#pragma once

#include <QString>
#include <QStringList>

// Forms are laid out in pixels for the faces of the Windows desktop (Tahoma 8 pt above
// all). Metric-compatible faces from Debian stand in for them, so a caption that fits on
// Windows fits here: Wine's Tahoma and MS Sans Serif, and Liberation for Arial, Times New
// Roman and Courier New. The faces are registered with the program even where fontconfig
// does not list their folders, and each Windows name is mapped to its stand-in.
namespace WindowsFonts {

// Registers the stand-in faces found in the given folders (the Debian locations when empty)
// and the name substitutions. Returns the families that were registered.
QStringList install(const QStringList &folders = {});

// The face that will draw a Windows face name here.
QString standInFor(const QString &windowsFace);

} // namespace WindowsFonts
