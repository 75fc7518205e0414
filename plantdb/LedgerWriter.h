#pragma once
// Writes plausible stock-ledger entries over the demo plant's master data:
// manual production (some with cost objects), goods receipts with their
// ITEM_ENTRADA (a few keyed by hand as 'MAN'), returns, dispatches, losses
// and cuts sent to the boning room, about 3% of them voided. Outgoing
// entries never take a warehouse's balance of a material below zero.
//
// Used by the demo plant (a year of entries) and by the generator (millions):
// statements are prepared once, values bound, and the caller holds the
// transaction. Keys continue after the ledger's largest key and the
// sequence's value; finish() moves the sequences past the keys used.
//
//   LedgerWriter w(db, 42);
//   for (QDate d = first; d <= last; d = d.addDays(1))
//       w.writeDay(d, 10);
//   w.finish();

#include "SqliteDb.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <memory>
#include <random>
#include <vector>

namespace plantdb {

class LedgerWriter {
public:
    // Reads the master data; throws data::DatabaseError when the database
    // does not hold the demo plant's master data. Entries of the inactive
    // warehouse are written only up to inactiveSince.
    LedgerWriter(SqliteDb& db, quint32 seed, QDate inactiveSince);
    ~LedgerWriter();
    LedgerWriter(const LedgerWriter&) = delete;
    LedgerWriter& operator=(const LedgerWriter&) = delete;

    void writeDay(QDate day, int entries);
    void finish();
    qint64 written() const { return written_; }

private:
    struct Material {
        qint64 code = 0;
        QString unit;
        QStringList otherUnits;
        double averageWeight = 1.0;
        double price = 0.0;   // per unit of the material's own unit
        int group = 0;        // 10 carcasses, 11/12 cuts, 13 offal, 14 by-products, 15 processed
    };
    struct Entry;

    void loadMasterData(SqliteDb& db);
    void writeOne(QDate day);
    qint64 pickWarehouse(const Material& m, QDate day);
    qint64 pickCostObject(int movementType);
    void store(Entry& e, QDate day);

    double uniform(double low, double high);
    int between(int low, int high);   // inclusive
    bool chance(double p) { return uniform(0.0, 1.0) < p; }

    SqliteDb& db_;
    std::mt19937 random_;
    QDate inactiveSince_;
    std::vector<Material> materials_;
    QHash<qint64, double> balances_;   // material * 1000 + warehouse -> kilograms
    std::unique_ptr<Statement> insertEntry_;
    std::unique_ptr<Statement> insertVoiding_;
    std::unique_ptr<Statement> insertReceipt_;
    qint64 nextKey_ = 1;
    qint64 nextVoiding_ = 1;
    qint64 nextReceipt_ = 1;
    qint64 written_ = 0;
};

}   // namespace plantdb
