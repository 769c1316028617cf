#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

// A connection of the benchmark's own, straight on SQLite, to the file the engine has open:
// for writing test data quickly and for the floor a fill is measured against (SQLite alone
// stepping the same statement). Opened as the engine opens its own: one thread, no mutex.
class RawSqlite
{
public:
    explicit RawSqlite(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~RawSqlite() { sqlite3_close_v2(m_db); }
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    sqlite3 *get() const { return m_db; }
    void exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_db = nullptr;
};
