#pragma once

#include <QString>

#include <stdexcept>

// The one exception type of the engine. Code throws it (or SqlError) and every entry
// point from Qt catches it at its boundary and shows message() in the error box, so no
// exception ever crosses the event loop.
class EngineError : public std::runtime_error
{
public:
    explicit EngineError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A statement SQLite refused; message() is SQLite's own text.
class SqlError : public EngineError
{
public:
    using EngineError::EngineError;
};
