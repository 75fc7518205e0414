#pragma once
// Creating plant databases on SQLite (and on PostgreSQL): the plant's objects,
// the demo plant, and large ledgers for benchmarks.
//
// A plant database is one SQLite file holding every schema (ORVEK_MAT.PRODUTO
// is the table ORVEK_MAT__PRODUTO; see sqlite/sql/schema_dicionario.sql). Its
// routines (packages, functions, the online accounting) live in the loadable
// extension libplantdb_sqlite.so, which the engine's SQLite driver loads into
// every connection; open plant databases through data::Database as usual.
//
// Balances (ORVEK_MAT.ESTOQUE_ATUAL_ALMOXARIFADO / ...2) are computed from
// the ledger up to the given moment, voided entries left out; warehouse 0
// means every warehouse of the session's company (of every company when the
// session's company is 0). See sqlite/StockBalance.h. They read the running
// balance per material and warehouse (ORVEK_MAT.SALDO_ESTOQUE) that the
// ledger's triggers keep, on both engines: whatever writes the ledger keeps
// it, the demo plant and the generator included; a load that turns the
// triggers off rebuilds it afterwards (on PostgreSQL
// orvek_mat.saldo_estoque_refaz()).
//
// The role ORVEK_USER is enabled with "SET ROLE ORVEK_USER IDENTIFIED BY p";
// its password is an installation setting chosen by whoever creates the
// database. It is stored only as a salted hash and never written to any
// output, log or error text.
//
// The demo plant (createDemoDatabase):
//   companies   1 Frigorífico Santa Helena (the plant), 2 Santa Helena Pantanal
//               (a branch), each with its legal name and a bitmap logo
//   users       (pass any of them as USER NAME; the host's default is orvek$admin)
//     ORVEK$ADMIN     inserts, changes and deletes; sees company 1; cost objects
//                     100, 110, 120, 130, 140 (inactive) released to him
//     ORVEK$PRODUCAO  inserts and changes, may not delete; company 1; cost
//                     objects 110, 120
//     ORVEK$CONSULTA  read-only (may not insert, change or delete); company 1;
//                     no cost object
//     ORVEK$MATRIZ    full rights; companies 1 and 2; cost objects 100, 110,
//                     120, 130, 150, 200
//     ORVEK$DESLIGADO inactive: treated like an unknown user
//     any other user  may do nothing and sees no company
//   warehouses  1 to 4 and 6 active in company 1, 5 inactive, 10 and 11 in
//               company 2 (not visible to ORVEK$ADMIN)
//   products    37 products of a beef plant (text codes such as '2001' and
//               'IND-001'; '9001' inactive) on 34 materials in KG, UN, CX, PC
//               and SC with their equivalent units; stock price table 1 of
//               company 1 (no price for '5003' and '9001')
//   movement    incoming 1 to 7 (2 and 4 need a cost object, 6 leaves the flag
//   types       empty, 3 has no accounting account) and outgoing 20 to 23
//   cost        100 to 150 of company 1 (140 inactive, 150 released only to
//   objects     ORVEK$MATRIZ) and 200 of company 2
//   periods     the months of the last year; every month before the previous
//               one is closed for accounting
//   ledger      about a year of entries up to the given day: manual production,
//               dispatches, losses, goods receipts (a few of them keyed as 'MAN'
//               with their ITEM_ENTRADA), about 3% voided
//
// Everything here throws data::DatabaseError on failure.

#include <QDate>
#include <QString>

namespace plantdb {

// Creates a new plant database at path with every object and no data but the
// dictionary, sequences, the role ORVEK_USER and the error texts. Refuses an
// existing non-empty file and an empty password.
void createSchema(const QString& path, const QString& rolePassword);

struct DemoOptions {
    QDate today = QDate::currentDate();   // the ledger and the periods end here
    bool withLedger = true;               // false: master data only, as the generator's base
};

// Creates the demo plant described above at path.
void createDemoDatabase(const QString& path, const QString& rolePassword, const DemoOptions& options = {});

struct GeneratorReport {
    qint64 rows = 0;        // ledger entries written
    qint64 elapsedMs = 0;   // time spent writing them
};

// Appends rows ledger entries to a plant database holding the demo master
// data, in one transaction: the same mix as the demo's, spread over the days
// up to today (about 2000 entries a day, at least a year), keys following the
// sequence, which is moved past them. The online accounting is not run for
// these entries, as for any history brought in by a loader. The same seed
// gives the same entries. Meant for benchmark databases: a file that no
// connection has opened in WAL mode is written with its rollback journal in
// memory, so a crash (not an error) half-way may leave it damaged.
GeneratorReport generateLedger(const QString& path, qint64 rows, quint32 seed = 1);

// The same plant on a PostgreSQL server, in the database the connection
// string names (it must hold no plant yet; the connection's user must be
// allowed to create schemas and roles there, e.g. the database's owner with
// CREATEROLE). The objects live in the schemas ORVEK, ORVEK_MAT, ...; the
// routines are PL/pgSQL (sql in postgres/sql/); the session's tables are
// private to each connection; the engine's Oracle functions are installed
// too. Database roles: ORVEK_USER (no login; SET ROLE checks the password
// against a stored hash) and, for the demo, one login role per user of the
// list above, without password (the server's authentication decides how they
// log in), members of ORVEK_USER.
//
// The online accounting keeps the inconsistencies of a refused posting in a
// transaction of their own, through the extension dblink: a second
// connection to the server's own socket as the plant's owner, without a
// password. So a superuser creates the plant (or dblink is installed in the
// database beforehand and the owner may connect so), and the server's rules
// for local connections let it in ("peer" for the postgres system user, as
// Debian installs it, or "trust"). Without that a refusal still reads as
// usual, and says that its inconsistencies could not be recorded.
void createPostgresSchema(const QString& conninfo, const QString& rolePassword);
// The demo plant described above, with the same rows as on SQLite.
void createPostgresDemoDatabase(const QString& conninfo, const QString& rolePassword, const DemoOptions& options = {});

// Whether the SQLite file at path holds a plant database (the dictionary,
// the users and the companies), found by reading it read-only: the file is never
// created nor changed. A file SQLite cannot read as a database (not a
// database, locked by another program, unreadable) throws DatabaseError in
// the user's words, naming the file.
bool isPlantDatabase(const QString& path);

// A new role password for an installation: 29 capital letters and digits
// from the system's secure random source, beginning with a letter (SET ROLE
// sends it unquoted).
QString randomRolePassword();

}   // namespace plantdb
