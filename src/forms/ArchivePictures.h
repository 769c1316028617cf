#pragma once

#include <QByteArray>
#include <QString>

class Project;

// Puts one archived picture into the static image it names (prefix.form.image.ext): the
// last TdbImage of that name on the form of that name, both compared exactly. A name of
// another shape, a form or image that does not exist, or another extension is skipped;
// bytes the decoder rejects throw EngineError.
void LoadPicture(Project &project, const QByteArray &picture, const QString &sName);

// Reads graphics.dll once, in file order, placing each picture as it is unpacked. A damaged
// archive, or a picture the decoder rejects, throws EngineError naming the archive and the
// entry; the pictures before it stay placed.
void LoadPictureArchive(Project &project, const QString &path);
