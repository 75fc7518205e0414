// A short demonstration of the data engine on a SQLite file: opens (or
// creates) the file, keys two stock entries through a query with cached
// updates, saves them inside a transaction, and lists the ledger with the
// screens' display formats.
//
//   engine_demo [file]        (default: out/engine-demo.db)

#include "data/Database.h"
#include "data/DateTime.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/TransactionGuard.h"
#include "data/UpdateSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace data;

namespace {

// Converts to UTF-8 so accented product names keep their letters on output; the temporary byte
// array lives until printf returns.
void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("out/engine-demo.db");
    // SQLite can create a missing file but not its folder, so the parent directories are made
    // before the database is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());

    try {
        Database db(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=demo")});
        db.open();
        // An existing table and its rows are kept, so a second run adds to the ledger. The
        // statement has no parameters, and the callback answers null for any name.
        db.connection().execute(QStringLiteral("create table if not exists LANCAMENTO ("
                                               " SEQUENCIAL NUMBER primary key, DATA_SALDO DATE not null,"
                                               " PRODUTO VARCHAR(40) not null, QUANTIDADE NUMBER, VALOR_TOTAL NUMBER)"),
                                [](const QString&) { return Value(); });

        UpdateSql upd;
        // Only an insert statement is given because the program only appends; each parameter bears
        // the name of the column it fills.
        upd.insertSql() =
            QStringList{"insert into LANCAMENTO (SEQUENCIAL, DATA_SALDO, PRODUTO, QUANTIDADE, VALOR_TOTAL)",
                        "values (:SEQUENCIAL, :DATA_SALDO, :PRODUTO, :QUANTIDADE, :VALOR_TOTAL)"};
        Query q;
        q.setSql(QStringList{"select SEQUENCIAL, DATA_SALDO, PRODUTO, QUANTIDADE, VALOR_TOTAL", "from LANCAMENTO",
                             "order by SEQUENCIAL"});
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();

        // The query is sorted by SEQUENCIAL, so the last record holds the highest key. An empty
        // table starts at 1; if the last key is 2, the two entries below get 3 and 4.
        const double next = q.isEmpty() ? 1 : (q.last(), q.fieldByName("SEQUENCIAL").asFloat() + 1);
        const DateTime today = DateTime::fromQDateTime(QDateTime::currentDateTime()).datePart();
        const struct {
            const char* product;
            double quantity, total;
        } entries[] = {{"000123 - Picanha bovina resfriada", 125.5, 7843.75}, {"000456 - Costela suína", 80, 1920}};
        double key = next;
        for (const auto& e : entries) {
            q.append();
            q.fieldByName("SEQUENCIAL").setAsFloat(key++);
            q.fieldByName("DATA_SALDO").setAsDateTime(today);
            q.fieldByName("PRODUTO").setAsString(QString::fromUtf8(e.product));
            q.fieldByName("QUANTIDADE").setAsFloat(e.quantity);
            q.fieldByName("VALOR_TOTAL").setAsFloat(e.total);
            q.post();
        }
        {
            TransactionGuard tx(db);
            q.applyUpdates();
            tx.commit();
        }
        // Runs only once the transaction has committed, so a failed save never gets this far.
        q.commitUpdates();

        q.fieldByName("QUANTIDADE").setDisplayFormat(QStringLiteral("##,###,##0.000000"));
        q.fieldByName("VALOR_TOTAL").setDisplayFormat(QStringLiteral(",0.00;(,0.00)"));
        print(QStringLiteral("Banco de dados: %1").arg(QFileInfo(path).absoluteFilePath()));
        // Positive widths align right and negative ones left. They must match the widths in the
        // loop below, or the headings drift from their columns.
        print(QStringLiteral("%1  %2  %3  %4  %5")
                  .arg(QStringLiteral("Seq."), 5)
                  .arg(QStringLiteral("Data"), -10)
                  .arg(QStringLiteral("Produto"), -36)
                  .arg(QStringLiteral("Quantidade"), 18)
                  .arg(QStringLiteral("Valor total"), 14));
        // Appending left the cursor away from the start, so first() is needed to list the rows of
        // earlier runs too.
        for (q.first(); !q.eof(); q.next())
            print(QStringLiteral("%1  %2  %3  %4  %5")
                      .arg(q.fieldByName("SEQUENCIAL").displayText(), 5)
                      .arg(q.fieldByName("DATA_SALDO").displayText(), -10)
                      .arg(q.fieldByName("PRODUTO").displayText(), -36)
                      .arg(q.fieldByName("QUANTIDADE").displayText(), 18)
                      .arg(q.fieldByName("VALOR_TOTAL").displayText(), 14));
        print(QStringLiteral("%1 lançamentos.").arg(q.recordCount()));
        return 0;
    } catch (const Error& e) {
        // Errors go to stderr with exit code 1, apart from the listing on stdout.
        std::fprintf(stderr, "Erro: %s\n", e.message().toUtf8().constData());
        return 1;
    }
}
