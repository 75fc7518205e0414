#pragma once
// The host's command line.

#include <QString>
#include <QStringList>

struct HostOptions {
    QString database;             // SQLite file of the plant
    bool databaseGiven = false;   // --database was given: the file must be a plant already
    QString postgres;             // connection string; when set, used instead of the file
    QString user = QStringLiteral("orvek$admin");
    QString company = QStringLiteral("1");
    QString language = QStringLiteral("1");
    bool modal = true;
    bool tour = false;     // the scripted tour even with a display
    QString screenshots;   // where the headless tour writes its pictures
    QString module;        // the module's shared library
    bool help = false;
    QString error;   // a bad command line: what is wrong, in Portuguese

    static HostOptions parse(const QStringList& arguments, const QString& programDir);
    static QString usage();
};
