// Fetching a large query through Query, against a raw sqlite3_prepare /
// sqlite3_step loop that reads every column into memory, on the same data in
// the same process. The two run in turn, pair after pair; the median of the
// pairs' time ratios is printed with their minimum and maximum, beside the
// heap each holds once every row is in memory (mallinfo2, which is also its
// peak) and the page faults each run takes.
//
//   bench_query_fetch [rows] [pairs]      (default 100000 rows of 25 columns, 9 pairs)

#include "BenchSupport.h"
#include "data/Database.h"
#include "data/Driver.h"
#include "data/Query.h"
#include "data/Session.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <sqlite3.h>
#include <string>
#include <variant>
#include <vector>

namespace {

// Writes a ledger table to a temporary SQLite file and reads it back in pairs of runs, once with
// the sqlite3 calls and once through Query. rawLoop and engineFetch each measure their own time
// and heap growth while their rows are still held; counted wraps either one and adds the page
// faults. main stops at the first pair whose row counts are wrong, and otherwise gathers the
// ratios and prints them. The file must be filled and fetched once before the first pair, so that
// neither side pays for a cold start.
constexpr int kColumns = 25;

// Takes the three codes of a call that went well, so it serves for open, prepare, exec and step
// alike; any other code prints the connection's message and ends the process.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void createData(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    std::string ddl = "create table LEDGER (ID INTEGER primary key";
    for (int c = 1; c < kColumns; ++c) {
        // The same order of tests picks the values bound below, so both places must change
        // together; column 15 is text because 3 is tested before 5.
        const char* type = c % 3 == 0 ? "VARCHAR(40)" : c % 5 == 0 ? "DATE" : "NUMBER";
        ddl += ", C" + std::to_string(c) + " " + type;
    }
    ddl += ")";
    check(sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr), db);
    // One transaction around all the inserts spares SQLite a commit for each row.
    check(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db);
    std::string ins = "insert into LEDGER values (?";
    for (int c = 1; c < kColumns; ++c)
        ins += ",?";
    ins += ")";
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr), db);
    for (int r = 0; r < rows; ++r) {
        sqlite3_bind_int(st, 1, r + 1);
        for (int c = 1; c < kColumns; ++c) {
            if (c % 3 == 0) {
                const std::string text = "Produto cárneo " + std::to_string(r % 997) + " lote " + std::to_string(c);
                // Parameters count from 1 and the first is ID, hence c + 1. SQLITE_TRANSIENT makes
                // SQLite copy the text, which is gone before the step.
                sqlite3_bind_text(st, c + 1, text.c_str(), -1, SQLITE_TRANSIENT);
            } else if (c % 5 == 0) {
                // A day count with a quarter day as its time: row r = 400 gets 45000 + 35 + 0.25 =
                // 45035.25.
                sqlite3_bind_double(st, c + 1, 45000.0 + r % 365 + 0.25);
            } else if ((r + c) % 11 == 0) {
                sqlite3_bind_null(st, c + 1);
            } else {
                sqlite3_bind_double(st, c + 1, r * 1.5 + c);
            }
        }
        check(sqlite3_step(st), db);
        // A statement must be reset before values can be bound to it again for the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

using RawValue = std::variant<std::monostate, double, std::string>;

// The fetch functions fill the first three fields; faults keeps its 0 until counted sets it.
struct Measure {
    double seconds;
    size_t heap;
    size_t rows;
    long faults = 0;
};

// Counts for the whole process since it started, so only the difference of two readings says
// something about a run.
long minorFaults()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs one fetch and adds the page faults it took.
template <typename F>
Measure counted(F&& run)
{
    // The second reading comes after run has returned, so faults taken while its rows are freed
    // are included.
    const long before = minorFaults();
    Measure m = run();
    m.faults = minorFaults() - before;
    return m;
}

// Opening the file and preparing the statement are timed too, to match the session and database
// that engineFetch builds inside its span.
Measure rawLoop(const QString& path)
{
    const size_t before = bench::heapInUse();
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "select * from LEDGER order by ID", -1, &st, nullptr), db);
    std::vector<std::vector<RawValue>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<RawValue> row(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                break;
            case SQLITE_TEXT:
                // The text is copied because SQLite's pointer holds only until the next step.
                row[size_t(c)] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                             size_t(sqlite3_column_bytes(st, c)));
                break;
            default:
                // Takes integers as well as reals: a NUMBER column has numeric affinity, so 4.0 is
                // stored as the integer 4 and comes back with that type.
                row[size_t(c)] = sqlite3_column_double(st, c);
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    const auto t1 = std::chrono::steady_clock::now();
    // Read after the clock stops and while rows is alive and the connection open, so the heap
    // figure covers both but not the finalized statement.
    const Measure m{std::chrono::duration<double>(t1 - t0).count(), bench::heapInUse() - before, rows.size()};
    sqlite3_close(db);
    return m;
}

// The heap is read while q, db and session still exist, so it covers the engine's objects as well
// as the rows.
Measure engineFetch(const QString& path)
{
    const size_t before = bench::heapInUse();
    const auto t0 = std::chrono::steady_clock::now();
    data::Session session(QStringLiteral("Bench"));
    data::Database db(session, QStringLiteral("Data_Base"));
    db.setParams({QStringLiteral("SERVER NAME=") + path});
    data::Query q(session);
    q.setSql(QStringLiteral("select * from LEDGER order by ID"));
    q.open();
    const auto t1 = std::chrono::steady_clock::now();
    return Measure{std::chrono::duration<double>(t1 - t0).count(), bench::heapInUse() - before,
                   size_t(q.recordCount())};
}

}   // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    createData(path, rows);

    // Warm the page cache and leave the file in the journal mode the engine
    // sets, so both read it the same way.
    engineFetch(path);
    std::vector<double> ratios, rawSeconds, engineSeconds, heapRatios;
    long rawFaults = 0, engineFaults = 0;
    for (int i = 0; i < pairs; ++i) {
        const Measure raw = counted([&] { return rawLoop(path); });
        const Measure eng = counted([&] { return engineFetch(path); });
        // A fetch that lost rows would look fast and small, so the run ends with status 1 before
        // its figures count.
        if (raw.rows != size_t(rows) || eng.rows != size_t(rows)) {
            std::fprintf(stderr, "row counts differ: raw %zu, engine %zu\n", raw.rows, eng.rows);
            return 1;
        }
        ratios.push_back(eng.seconds / raw.seconds);
        rawSeconds.push_back(raw.seconds);
        engineSeconds.push_back(eng.seconds);
        heapRatios.push_back(double(eng.heap) / double(raw.heap));
        // Faults keep the worst run of each side, whereas times and heap are reported as medians.
        rawFaults = std::max(rawFaults, raw.faults);
        engineFaults = std::max(engineFaults, eng.faults);
        // The absolute heap sizes come from the first pair alone; the memory ratio at the end is
        // the median over all pairs.
        if (i == 0)
            std::printf("heap once fetched: raw %.1f MiB, engine %.1f MiB\n", raw.heap / 1048576.0,
                        eng.heap / 1048576.0);
    }
    std::printf("rows: %d x %d columns, %d pairs\n", rows, kColumns, pairs);
    std::printf("raw sqlite3 loop: median %.3f s, at most %ld page faults a run\n", bench::median(rawSeconds),
                rawFaults);
    std::printf("Query::open:      median %.3f s, at most %ld page faults a run\n", bench::median(engineSeconds),
                engineFaults);
    // The goals are only printed; missing them leaves the exit status at 0.
    std::printf("time ratio: median %.2f, min %.2f, max %.2f (goal <= 1.10)\n", bench::median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("memory ratio: %.2f (goal <= 1.2)\n", bench::median(heapRatios));
    return 0;
}
