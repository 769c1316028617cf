#pragma once

#include <QString>

struct TLang;

// What the database said when it refused a statement for a constraint of a table or a name
// it does not know, told in the interface language's words that name the table and the
// field: "NOT NULL constraint failed: Orders.id_Customers" becomes "The field id_Customers of
// the table Orders must be filled in.". table is the one the action wrote, for the texts of
// the database that name none; any other text comes back as it is.
QString DatabaseErrorInWords(const QString &message, const QString &table, const TLang &lang);
