#pragma once

#include "UserLanguage.h"

#include <QString>

#include <span>

// The engine's own texts live in text tables, one per subsystem, all made the same way: a
// struct of QString members (the texts, first, in the order of keys()), with
//
//     static T english();
//     static T russian();
//     static T forLanguage(int windowsLanguageId); // textsForLanguage<T>(id)
//     static TextKeys<T> keys();                   // every text, in member order
//
// The table travels to the code that shows its texts: a member of the object that speaks
// (the project's TLang, the connection's PlatformTexts), or built from the language the
// request carries (the report's, the designer's). keys() lets the checks walk every text in
// both languages.

// One text of a table: its name and the member that holds it.
template <typename Table> struct TextKey
{
    const char *name;
    QString Table::*member;
};

// Every text of a table, in the order of its members.
template <typename Table> using TextKeys = std::span<const TextKey<Table>>;

// The table of the interface language for a Windows language identifier.
template <typename Table> Table textsForLanguage(int windowsLanguageId)
{
    return LanguageSelectsRussian(windowsLanguageId) ? Table::russian() : Table::english();
}
