#pragma once

#include <QString>

#include <span>

// One text of a table of interface texts (TLang, the designer's, the preview's): its name
// and the member that holds it, so that every text of a table can be walked in both
// languages (by the checks that no text is missing, by a later merge of the tables).
template <typename Table> struct TextKey
{
    const char *name;
    QString Table::*member;
};

// Every text of a table, in the order of its members.
template <typename Table> using TextKeys = std::span<const TextKey<Table>>;
