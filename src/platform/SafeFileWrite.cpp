#include "SafeFileWrite.h"

#include "EngineError.h"

#include <QDir>
#include <QSaveFile>

#include <unistd.h>

void WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    const auto failure = [&path] {
        return EngineError(
            QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path)));
    };

    // Unbuffered, so each write reaches the file at once and reports its own failure; a
    // buffered one may accept the bytes and lose them at commit() without a word. The
    // temporary file gets the old one's permissions and goes away unless committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failure();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            throw failure();
        written += qsizetype(n);
    }
    // A disk that takes the data lazily reports a full disk only here.
    if (!file.flush() || ::fsync(file.handle()) != 0 || file.size() != bytes.size()
        || file.error() != QFileDevice::NoError)
        throw failure();
    if (!file.commit())
        throw failure();
}
