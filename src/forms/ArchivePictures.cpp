#include "ArchivePictures.h"

#include "controls/TdbImage.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "project/PictureArchive.h"
#include "project/Project.h"

void LoadPicture(Project &project, const QByteArray &picture, const QString &sName)
{
    const auto parts = SplitArchiveEntryName(sName);
    if (!parts)
        return;
    TdbImage *target = nullptr;
    for (FormBase *form : project.forms()) {
        if (form->name() != parts->formName)
            continue;
        for (QObject *component : form->components())
            if (auto *image = qobject_cast<TdbImage *>(component);
                image && image->objectName() == parts->imageName)
                target = image;
    }
    const QByteArray format = PictureFormatOfExtension(parts->extension);
    if (!target || format.isEmpty())
        return;
    target->loadFromData(picture, format);
}

void LoadPictureArchive(Project &project, const QString &path)
{
    int index = 0;
    ReadPictureArchive(path, [&](ArchiveEntry &entry) {
        ++index;
        try {
            LoadPicture(project, entry.data, entry.name);
        } catch (const EngineError &e) {
            // The decoder knows neither the file nor the entry its bytes came from.
            throw EngineError(QStringLiteral("The picture archive %1: picture %2 (%3) cannot be "
                                             "shown. %4")
                                  .arg(path)
                                  .arg(index)
                                  .arg(entry.name, e.message()));
        }
    });
}
