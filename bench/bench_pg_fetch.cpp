// Fetching a large query through Query on PostgreSQL, against a raw libpq
// loop that reads every cell into memory with the same conversions (numbers
// to double, texts to QString from UTF-8, dates to a day count), on the same
// data in the same process. The two run in turn, pair after pair; the median
// of the pairs' time ratios is printed with their minimum and maximum.
//
// The server: PLANT_PG_CONNINFO when set (a superuser's connection string
// without dbname), else a throwaway cluster started with the tests' script
// and stopped at the end. Without either the benchmark says so and skips.
//
//   bench_pg_fetch [rows] [pairs]      (default 100000 rows of 25 columns, 9 pairs)

#include "BenchSupport.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Session.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

#ifndef PLANT_SOURCE_DIR
#error "PLANT_SOURCE_DIR must name the project's folder"
#endif

namespace {

// Fills a ledger table in a database of its own, then times the same ordered select over it
// through libpq alone and through Query. main finds or starts a server, creates the database over
// an admin connection, runs the pairs and drops the database at the end. kindOf fixes each
// column's type for both createData and rawLoop, so the table and its raw reading change together.
// Both timed functions connect inside the measured span and return their seconds with the row
// count, which main compares before it takes a ratio.
constexpr int kColumns = 25;

// A throwaway cluster, stopped when the benchmark ends.
class Cluster {
public:
    // ok_ stays false when the folder or the start script fails, and the destructor then has
    // nothing to stop.
    Cluster()
    {
        if (!dir_.isValid())
            return;
        state_ = dir_.filePath(QStringLiteral("cluster.state"));
        // Ports run from 20000 to 49999, picked by process id so that parallel runs rarely meet:
        // process 31234 takes 20000 + 1234 = 21234.
        port_ = 20000 + int(getpid() % 30000);
        ok_ = run({QStringLiteral("start"), state_, QString::number(port_)});
    }
    // The body runs before dir_ is destroyed, so the folder of the state file still exists when
    // the script is asked to stop.
    ~Cluster()
    {
        if (ok_)
            run({QStringLiteral("stop"), state_});
    }
    bool ok() const { return ok_; }
    QString conninfo() const { return QStringLiteral("host=127.0.0.1 port=%1 user=postgres").arg(port_); }

private:
    static bool run(const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(PLANT_SOURCE_DIR "/tests/support/pg_test_cluster.sh"), args);
        // True only if the script ends normally with code 0 within two minutes; a script that
        // cannot be started makes waitForFinished return false as well.
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir dir_;
    QString state_;
    int port_ = 0;
    bool ok_ = false;
};

// The caller owns the result and ends it with PQfinish. A failed attempt is released here, after
// its message is printed, because the message belongs to the connection.
PGconn* connect(const QString& conninfo)
{
    PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "connection failed: %s", PQerrorMessage(c));
        PQfinish(c);
        return nullptr;
    }
    return c;
}

// Any status other than the two accepted ones ends the process, so callers go on without checking.
void exec(PGconn* c, const std::string& sql)
{
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s\n%s", sql.c_str(), PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
}

enum class Kind { Number, Text, Date };
// The test for 3 comes first, so column 15 is text and not a date. Columns 1 to 24 give 8 texts, 3
// dates (5, 10, 20) and 13 numbers.
Kind kindOf(int c)
{
    return c % 3 == 0 ? Kind::Text : c % 5 == 0 ? Kind::Date : Kind::Number;
}

// The insert names no columns, so each pass of the loop must add one entry to both strings in the
// same order, or values land under the wrong type.
void createData(PGconn* c, int rows)
{
    std::string ddl = "create table ledger (id integer primary key";
    std::string select = "insert into ledger select r";
    for (int col = 1; col < kColumns; ++col) {
        const std::string name = "c" + std::to_string(col);
        switch (kindOf(col)) {
        case Kind::Text:
            ddl += ", " + name + " varchar(40)";
            select += ", 'Produto cárneo ' || (r % 997) || ' lote " + std::to_string(col) + "'";
            break;
        case Kind::Date:
            ddl += ", " + name + " timestamp";
            // The dates repeat every 365 rows: row 366 gets 2023-03-15 plus one day, still at
            // 06:00.
            select += ", timestamp '2023-03-15 06:00:00' + (r % 365) * interval '1 day'";
            break;
        case Kind::Number:
            ddl += ", " + name + " numeric";
            // One number in eleven is null: in c1, row 10 is null (10 + 1 = 11) and row 2 holds 2
            // * 1.5 + 1 = 4.
            select += ", case when (r + " + std::to_string(col) + ") % 11 = 0 then null else r * 1.5 + "
                      + std::to_string(col) + " end";
            break;
        }
    }
    exec(c, ddl + ")");
    exec(c, select + " from generate_series(1, " + std::to_string(rows) + ") r");
    exec(c, "analyze ledger");
}

// "2023-03-15 06:00:00" to days since the engine's epoch, read at fixed places.
double days(const char* t)
{
    auto n = [t](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i)
            v = v * 10 + (t[at + i] - '0');
        return v;
    };
    // The whole part is the Julian day and the fraction the time of day: 2023-03-15 06:00:00 gives
    // 2460019 + 21600 / 86400 = 2460019.25.
    const qint64 jd = QDate(n(0, 4), n(5, 2), n(8, 2)).toJulianDay();
    return double(jd) + (n(11, 2) * 3600 + n(14, 2) * 60 + n(17, 2)) / 86400.0;
}

using RawValue = std::variant<std::monostate, double, QString>;

struct Measure {
    double seconds;
    size_t rows;
};

Measure rawLoop(const QString& conninfo)
{
    const auto t0 = std::chrono::steady_clock::now();
    PGconn* c = connect(conninfo);
    if (!c)
        std::exit(1);
    // PQexec returns once the whole result is in client memory, so the server's text and the
    // converted rows exist side by side until PQclear.
    PGresult* r = PQexec(c, "select * from ledger order by id");
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(1);
    }
    const int n = PQntuples(r);
    std::vector<std::vector<RawValue>> rows;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        std::vector<RawValue> row(kColumns);
        for (int col = 0; col < kColumns; ++col) {
            // A null cell keeps the monostate; PQgetvalue would give an empty string for it, which
            // strtod turns into 0.
            if (PQgetisnull(r, i, col))
                continue;
            const char* v = PQgetvalue(r, i, col);
            // The id needs its own test ahead of kindOf, which calls column 0 text.
            if (col == 0)
                row[size_t(col)] = std::strtod(v, nullptr);
            else if (kindOf(col) == Kind::Text)
                row[size_t(col)] = QString::fromUtf8(v, PQgetlength(r, i, col));
            else if (kindOf(col) == Kind::Date)
                row[size_t(col)] = days(v);
            else
                row[size_t(col)] = std::strtod(v, nullptr);
        }
        rows.push_back(std::move(row));
    }
    PQclear(r);
    // Freeing the result counts towards the time; closing the connection and freeing the converted
    // rows do not.
    const auto t1 = std::chrono::steady_clock::now();
    PQfinish(c);
    return {std::chrono::duration<double>(t1 - t0).count(), rows.size()};
}

// Building the session and the database objects is timed, as connecting is in rawLoop. The clock
// stops while q still holds its rows, before the locals are destroyed.
Measure engineFetch(const QString& conninfo)
{
    const auto t0 = std::chrono::steady_clock::now();
    data::Session session(QStringLiteral("Bench"));
    data::Database db(session, QStringLiteral("Data_Base"));
    db.setDriverName(QStringLiteral("postgres"));
    db.setParams({QStringLiteral("SERVER NAME=") + conninfo});
    data::Query q(session);
    q.setSql(QStringLiteral("select * from ledger order by id"));
    q.open();
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(t1 - t0).count(), size_t(q.recordCount())};
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    // At least one pair runs, so the median, minimum and maximum have a value to work on.
    const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;

    QString server = qEnvironmentVariable("PLANT_PG_CONNINFO");
    // Declared outside the block so that a cluster started here lives until main returns, after
    // the database is dropped.
    std::unique_ptr<Cluster> cluster;
    if (server.isEmpty()) {
        cluster = std::make_unique<Cluster>();
        if (!cluster->ok()) {
            std::printf("skipped: no PostgreSQL server could be started (set PLANT_PG_CONNINFO to use one)\n");
            return 0;
        }
        server = cluster->conninfo();
    }
    const std::string name = "bench_fetch_" + std::to_string(getpid());
    // The admin connection stays on another database, since PostgreSQL does not drop the one a
    // session is connected to.
    PGconn* admin = connect(server + QStringLiteral(" dbname=postgres"));
    if (!admin)
        return 1;
    exec(admin, "create database " + name);
    const QString conninfo = server + QStringLiteral(" dbname=") + QString::fromStdString(name);
    int status = 0;
    {
        PGconn* c = connect(conninfo);
        createData(c, rows);
        PQfinish(c);

        engineFetch(conninfo);   // warm the server's cache
        std::vector<double> ratios, rawSeconds, engineSeconds;
        for (int i = 0; i < pairs; ++i) {
            const Measure raw = rawLoop(conninfo);
            const Measure eng = engineFetch(conninfo);
            // Times over different row counts cannot be compared. The loop is left with break
            // rather than return so that the database is still dropped below.
            if (raw.rows != size_t(rows) || eng.rows != size_t(rows)) {
                std::fprintf(stderr, "row counts differ: raw %zu, engine %zu\n", raw.rows, eng.rows);
                status = 1;
                break;
            }
            // Each ratio comes from two neighbouring runs, so a slow spell of the machine tends to
            // hit both sides: 1.05 s against 1.00 s gives 1.05.
            ratios.push_back(eng.seconds / raw.seconds);
            rawSeconds.push_back(raw.seconds);
            engineSeconds.push_back(eng.seconds);
        }
        if (status == 0) {
            std::printf("rows: %d x %d columns, %d pairs\n", rows, kColumns, pairs);
            std::printf("raw libpq loop: median %.3f s\n", bench::median(rawSeconds));
            std::printf("Query::open:    median %.3f s\n", bench::median(engineSeconds));
            std::printf("time ratio: median %.2f, min %.2f, max %.2f (goal <= 1.10)\n", bench::median(ratios),
                        *std::min_element(ratios.begin(), ratios.end()),
                        *std::max_element(ratios.begin(), ratios.end()));
        }
    }
    // force ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    exec(admin, "drop database " + name + " with (force)");
    PQfinish(admin);
    return status;
}
