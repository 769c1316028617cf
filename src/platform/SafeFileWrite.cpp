#include "SafeFileWrite.h"

#include "EngineError.h"
#include "PlatformText.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// Pieces are gathered up to this size and written at once.
constexpr qsizetype kChunk = 1 << 20;

} // namespace

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path), m_file(path)
{
    // Unbuffered, so each write reaches the file at once and reports its own failure; a
    // buffered one may accept the bytes and lose them at commit() without a word. The
    // temporary file gets the old one's permissions and goes away unless committed.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
}

void SafeFileWriter::fail() const
{
    throw EngineError(platformText("Unable to write to %1").arg(QDir::toNativeSeparators(m_path)));
}

void SafeFileWriter::writeAll(QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = m_file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            fail();
        done += qsizetype(n);
    }
    m_written += bytes.size();
}

void SafeFileWriter::flushBuffer()
{
    writeAll(m_buffer);
    m_buffer.clear();
}

void SafeFileWriter::write(QByteArrayView bytes)
{
    if (m_buffer.size() + bytes.size() < kChunk) {
        m_buffer.append(bytes);
        return;
    }
    flushBuffer();
    // A large piece goes out as it is, not copied first.
    if (bytes.size() >= kChunk)
        writeAll(bytes);
    else
        m_buffer.append(bytes);
}

void SafeFileWriter::commit()
{
    flushBuffer();
    // A disk that takes the data lazily reports a full disk only here.
    if (!m_file.flush() || ::fsync(m_file.handle()) != 0 || m_file.size() != m_written ||
        m_file.error() != QFileDevice::NoError)
        fail();
    if (!m_file.commit())
        fail();
}

void WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    SafeFileWriter file(path);
    file.write(bytes);
    file.commit();
}

void CopyFileSafely(const QString &source, const QString &path)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        throw EngineError(
            platformText("Unable to write to %1").arg(QDir::toNativeSeparators(path)));
    SafeFileWriter file(path);
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(kChunk);
        if (chunk.isEmpty())
            throw EngineError(
                platformText("Unable to write to %1").arg(QDir::toNativeSeparators(path)));
        file.write(chunk);
    }
    file.commit();
}
