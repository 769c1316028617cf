#pragma once

#include <QString>

#include <memory>

class Project;
class QWidget;
class SqlConnection;

// Opens the project's database on a PostgreSQL server (a libpq connection URI). A login
// refused for want of a password asks for it in a password box and tries again; the
// password stays in the connection's memory for this session, never written anywhere.
// A server that cannot be reached, or refuses the login, is told with its address and its
// answer; then nothing is returned and the caller sends the user to the Options dialog.
std::unique_ptr<SqlConnection> OpenServerDatabase(Project &project, QWidget *parent,
                                                  const QString &uri);
