#pragma once
// What the two plant database tools share: the role password options and
// replacing an existing database file.
//
//   --role-password-file FILE      the password is the first line of FILE
//   --new-role-password-file FILE  no password given: a new random one is
//                                  written to FILE (a new file, readable by
//                                  its owner only); it is never printed

#include <QCommandLineParser>
#include <QString>
#include <functional>

namespace plantdb::tools {

void addPasswordOptions(QCommandLineParser& parser);

// The role password the options name; throws std::runtime_error with a
// message for the user (never holding the password).
QString rolePassword(const QCommandLineParser& parser);

// Removes the database file and its journals when force is set; otherwise
// refuses an existing file.
void prepareTarget(const QString& path, bool force);

// Runs body, printing a failure to stderr; returns the exit code.
int run(const std::function<int()>& body);

void print(const QString& line);

}   // namespace plantdb::tools
