// Large ledgers for benchmarks (see generateLedger in PlantDb.h).

#include "LedgerWriter.h"
#include "PlantDb.h"
#include "PlantDbInternal.h"

#include "data/Errors.h"

#include <QElapsedTimer>

namespace plantdb {

using namespace Qt::StringLiterals;

GeneratorReport generateLedger(const QString& path, qint64 rows, quint32 seed)
{
    if (rows < 0)
        throw data::DatabaseError(u"O número de lançamentos não pode ser negativo."_s);
    SqliteDb db(path, SqliteDb::Mode::OpenExisting);
    internal::registerLoaderRoutines(db);
    // One transaction, no sync per page, and a fresh file's rollback journal
    // in memory: a failure rolls back, but a crash half-way may damage the
    // file (these databases are for benchmarks). A file the engine has
    // opened stays in WAL mode, as its other connections need.
    db.exec("PRAGMA busy_timeout = 10000");
    if (db.scalarText("PRAGMA journal_mode").compare(u"wal"_s, Qt::CaseInsensitive) != 0)
        db.exec("PRAGMA journal_mode = MEMORY");
    db.exec("PRAGMA synchronous = OFF");
    db.exec("PRAGMA cache_size = -262144");

    QElapsedTimer timer;
    timer.start();
    const QDate today = QDate::currentDate();
    const qint64 days = std::max<qint64>(365, rows / 2000);
    db.exec("BEGIN IMMEDIATE");
    LedgerWriter writer(db, seed, today.addDays(-days / 2));
    for (qint64 d = 0; d < days; ++d) {
        // Spread the rows evenly; the earlier days take the remainder.
        const qint64 count = rows / days + (d < rows % days ? 1 : 0);
        writer.writeDay(today.addDays(d - days + 1), int(count));
    }
    writer.finish();
    db.exec("COMMIT");
    return {writer.written(), timer.elapsed()};
}

}   // namespace plantdb
