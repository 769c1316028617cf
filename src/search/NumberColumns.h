#pragma once

#include "platform/SqlConnection.h"

#include <cstdint>
#include <vector>

// Which columns of a fill's result brought numbers and nothing else (NULLs aside), as
// SQLite holds the values: the grid shows those columns' texts at the right edge.
class NumberColumns
{
public:
    explicit NumberColumns(int count) : FSeen(size_t(count), 0) {}

    void see(int column, SqlResult::Storage storage)
    {
        using Storage = SqlResult::Storage;
        if (storage != Storage::Null)
            FSeen[size_t(column)] |=
                storage == Storage::Integer || storage == Storage::Real ? Number : Other;
    }
    bool onlyNumbers(int column) const { return FSeen[size_t(column)] == Number; }

private:
    enum : std::uint8_t
    {
        Number = 1,
        Other = 2
    };
    std::vector<std::uint8_t> FSeen;
};
