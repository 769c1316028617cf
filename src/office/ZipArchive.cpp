#include "ZipArchive.h"

#include "platform/EngineError.h"
#include "platform/PlatformText.h"
#include "platform/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QScopeGuard>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <list>

namespace {

[[noreturn]] void fail(const char *what, zip_error_t *error)
{
    const QString message =
        QStringLiteral("Cannot build the zip archive (%1): %2")
            .arg(QLatin1String(what), QString::fromUtf8(zip_error_strerror(error)));
    throw EngineError(message);
}

[[noreturn]] void cannotWrite(const QString &path)
{
    throw EngineError(platformText("Unable to write to %1").arg(QDir::toNativeSeparators(path)));
}

struct ZipDiscard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

} // namespace

// What libzip reads a joined entry from: the head, the body device, the tail.
struct JoinedParts
{
    QByteArray head, tail;
    std::unique_ptr<QIODevice> body;
    qint64 headAt = 0, tailAt = 0; // read so far
    bool bodyRead = false;
    zip_error_t error{};

    zip_int64_t read(char *out, zip_uint64_t wanted)
    {
        const qint64 want = qint64(std::min<zip_uint64_t>(wanted, 1 << 30));
        qint64 done = 0;
        const auto copy = [&](const QByteArray &bytes, qint64 &at) {
            const qint64 n = std::min(bytes.size() - at, want - done);
            if (n > 0) {
                std::memcpy(out + done, bytes.constData() + at, size_t(n));
                at += n;
                done += n;
            }
        };
        copy(head, headAt);
        while (done < want && !bodyRead) {
            const qint64 n = body->read(out + done, want - done);
            if (n < 0) {
                zip_error_set(&error, ZIP_ER_READ, 0);
                return -1;
            }
            bodyRead = n == 0;
            done += n;
        }
        if (bodyRead)
            copy(tail, tailAt);
        return done;
    }

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length,
                                zip_source_cmd_t command)
    {
        auto *parts = static_cast<JoinedParts *>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            parts->headAt = parts->tailAt = 0;
            parts->bodyRead = false;
            if (!parts->body->reset()) {
                zip_error_set(&parts->error, ZIP_ER_OPEN, 0);
                return -1;
            }
            return 0;
        case ZIP_SOURCE_READ:
            return parts->read(static_cast<char *>(data), length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            stat->size =
                zip_uint64_t(parts->head.size() + parts->body->size() + parts->tail.size());
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&parts->error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&parts->error);
            delete parts;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&parts->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

struct ZipArchive::State
{
    zip_source_t *buffer = nullptr; // the archive's bytes; kept alive past zip_close
    zip_t *archive = nullptr;
    std::list<QByteArray> kept; // the entries' bytes, read by libzip at zip_close

    ~State()
    {
        if (archive)
            zip_discard(archive);
        if (buffer)
            zip_source_free(buffer);
    }
};

ZipArchive::ZipArchive() : m_state(std::make_unique<State>())
{
    zip_error_t error;
    zip_error_init(&error);
    m_state->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!m_state->buffer)
        fail("buffer", &error);
    // The archive takes a reference of its own; ours keeps the bytes readable after close.
    zip_source_keep(m_state->buffer);
    m_state->archive = zip_open_from_source(m_state->buffer, ZIP_TRUNCATE, &error);
    if (!m_state->archive) {
        zip_source_free(m_state->buffer); // the reference the archive did not take
        fail("open", &error);
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive() = default;

void ZipArchive::add(const QString &name, const QByteArray &bytes, bool stored)
{
    if (!m_state->archive)
        throw EngineError(QStringLiteral("The zip archive is already closed"));
    // libzip reads the bytes only when the archive closes: the archive keeps them (shared,
    // not copied) until then.
    m_state->kept.push_back(bytes);
    const QByteArray &kept = m_state->kept.back();
    zip_source_t *source =
        zip_source_buffer(m_state->archive, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source)
        fail("entry", zip_get_error(m_state->archive));
    addSource(name, source, stored);
}

void ZipArchive::addJoined(const QString &name, const QByteArray &head,
                           std::unique_ptr<QIODevice> body, const QByteArray &tail)
{
    if (!m_state->archive)
        throw EngineError(QStringLiteral("The zip archive is already closed"));
    auto *parts = new JoinedParts{head, tail, std::move(body)};
    zip_error_init(&parts->error);
    zip_source_t *source = zip_source_function(m_state->archive, JoinedParts::callback, parts);
    if (!source) {
        zip_error_fini(&parts->error);
        delete parts;
        fail("entry", zip_get_error(m_state->archive));
    }
    addSource(name, source, false);
}

void ZipArchive::addSource(const QString &name, zip_source *source, bool stored)
{
    const zip_int64_t index = zip_file_add(m_state->archive, name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        fail("entry", zip_get_error(m_state->archive));
    }
    if (zip_set_file_compression(m_state->archive, zip_uint64_t(index),
                                 stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)
        fail("compression", zip_get_error(m_state->archive));
}

void ZipArchive::finish(const QString &path)
{
    if (!m_state->archive)
        throw EngineError(QStringLiteral("The zip archive is already closed"));
    if (zip_close(m_state->archive) != 0)
        fail("close", zip_get_error(m_state->archive));
    m_state->archive = nullptr;
    m_state->kept.clear();

    zip_source_t *src = m_state->buffer;
    if (zip_source_open(src) != 0)
        fail("read", zip_source_error(src));
    const auto close = qScopeGuard([src] { zip_source_close(src); });
    SafeFileWriter file(path);
    char chunk[65536];
    zip_int64_t n;
    while ((n = zip_source_read(src, chunk, sizeof chunk)) > 0)
        file.write(QByteArrayView(chunk, qsizetype(n)));
    if (n < 0)
        fail("read", zip_source_error(src));
    file.commit();
}

void ZipArchive::rewriteEntry(const QString &path, const char *name,
                              const std::function<QByteArray(QByteArray)> &change)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(
        zip_open(QFile::encodeName(path).constData(), 0, &error));
    if (!archive)
        cannotWrite(path);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), name, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        cannotWrite(path);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_file_t *file = zip_fopen_index(archive.get(), stat.index, 0);
    if (!file)
        cannotWrite(path);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (read != zip_int64_t(stat.size))
        cannotWrite(path);

    const QByteArray changed = change(std::move(bytes));

    // libzip reads the new bytes when it closes the archive, and frees its copy then.
    void *copy = std::malloc(size_t(changed.size()));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, changed.constData(), size_t(changed.size()));
    zip_source_t *source = zip_source_buffer(archive.get(), copy, zip_uint64_t(changed.size()), 1);
    if (!source) {
        std::free(copy);
        cannotWrite(path);
    }
    if (zip_file_replace(archive.get(), stat.index, source, 0) != 0) {
        zip_source_free(source);
        cannotWrite(path);
    }
    if (zip_close(archive.get()) != 0)
        cannotWrite(path);
    archive.release();
}
