// Every statement the module sends, as it sends it (marker comments, line
// breaks, parameters), runs on the demo plant through data::Query; SELECTs
// return the rows the demo data holds for them.

#include "ModuleStatements.h"
#include "PlantFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace test;
using namespace test::statements;

namespace {

// Runs the module's SQL against a demo plant, one data row per statement, each with its parameters
// and the row count it must return. Two negative counts are markers, which no real count can
// equal: this one sends the statement through exec, the other asks for at least one row. Small
// builders wrap the inner statements of lookups and lists as the dialogs do, so the marker
// comments and added clauses are parsed too. Further tests look where a count says too little: the
// query plan, the ledger after writes, the rows of the list, and the types and names of fields.
constexpr int kExec = -1;       // runs with execSql, no rows
constexpr int kSomeRows = -2;   // at least one row

// Tests that insert use kKnownEntry + 1, that is 900002, to stay clear of this one. It is a double
// because the tests bind and compare ledger keys as floating point values; whole numbers of this
// size are exact in it.
constexpr double kKnownEntry = 900001;   // a manual incoming entry of today, added by init()

// The text becomes a single list element even when it contains line breaks of its own.
QStringList lines(const QString& text)
{
    return {text};
}

// A caller's statement as the lookup dialog wraps it.
QStringList lookup(const QString& sql, const QStringList& where = {}, const QString& orderBy = {})
{
    // Both marker comments are sent even when no clause follows them. A search gives SELECT * FROM
    // ( sql ) with the WHERE line after the first marker, so its conditions see the inner
    // statement's result names, not its table columns.
    QStringList l{u"SELECT * FROM ("_s, sql, u")"_s, u"/* Clausula WHERE */"_s};
    l << where << u"/* Clausula ORDER BY */"_s;
    // The name is quoted because aliases such as Código mix capitals, small letters and accents;
    // unquoted, it would be folded and not be found.
    if (!orderBy.isEmpty())
        l << u"ORDER BY \"%1\""_s.arg(orderBy);
    return l;
}

// The same for the multi-select lookup dialog.
QStringList multiLookup(const QString& sql, const QStringList& tail = {})
{
    QStringList l{u"SELECT T.*  FROM ("_s, sql, u") T "_s, u"/* Clausula WHERE */"_s};
    // The first tail item goes after the WHERE marker and the rest after the ORDER BY marker. For
    // the active warehouses this gives WHERE ... LIKE :PESQUISA, then the ORDER BY comment, then
    // AND ATIVO = 1; as the marker is just a comment, the condition still belongs to the WHERE. An
    // empty tail leaves the two markers alone.
    return l << tail.mid(0, 1) << u"/* Clausula ORDER BY */"_s << tail.mid(1);
}

// Callers pass a tail that begins with the WHERE marker, so the list's statement has to end at a
// point where a WHERE clause may follow.
QStringList mainTableWith(const QStringList& tail)
{
    return mainTable() << tail;
}

// Warehouse and product are bound as text, as they come from the screen's boxes, with "0" standing
// for no restriction. The period runs from 400 days ago to today, so it takes in the entry that
// init() adds.
Binds listFilter(const QString& warehouse, const QString& product)
{
    return {{u"P_DATA_INI"_s, daysAgo(400)},
            {u"P_DATA_FIM"_s, today(0)},
            {u"P_CODIGO_ALMOXARIFADO"_s, data::Value(warehouse)},
            {u"P_CODIGO_PRODUTO"_s, data::Value(product)}};
}

// Shared by the row that runs the statement and the test that reads its plan, so both look at the
// same values.
Binds averageWeightBinds()
{
    return {{u"CODIGO_MATERIAL"_s, data::Value(1101.0)},
            {u"CODIGO_UNIDADE_DIGITADA"_s, data::Value(u"CX"_s)},
            {u"SEQUENCIAL_MATERIAL"_s, data::Value(0.0)}};
}

// Binds the key as text to the parameter named 1, even where the column may be numeric, such as a
// warehouse code. The statements have to work with that conversion.
Binds text1(const QString& key)
{
    return {{u"1"_s, data::Value(key)}};
}

// The lookups' statements as the screens hand them to the dialogs.
const QString kProductLookup = productLookup().join(u'\n');
// Joined with line breaks into one string, because the wrappers take the inner statement as a
// single item between their parentheses.
const QString kWarehouseLookup = warehouseLookup().join(u'\n');

}   // namespace

class TestModuleStatements : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPlant> plant;

private Q_SLOTS:
    // Runs before every data row, so a row that deletes or changes the known entry does not
    // disturb the next one. The insert comes through the module's own statement; if that fails,
    // the other tests fail with it.
    void init()
    {
        plant = std::make_unique<DemoPlant>();
        plant->exec(insertEntry(), newEntry(kKnownEntry));
    }

    void cleanup() { plant.reset(); }

    // Filled before init() has made a plant, so nothing here can be read from the database. This
    // is why the known entry has a fixed key, which the rows for modify and delete can name in
    // advance.
    void statementRuns_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<Binds>("binds");
        QTest::addColumn<int>("rows");

        // The hand-over and the set-up of a connection of the module's own.
        QTest::newRow("session parameters") << lines(sessionParameters()) << Binds{} << 0;
        // This statement and the other set-up ones return no rows to count, so these rows pass
        // when the plant accepts the statement.
        QTest::newRow("session parameters consumed") << lines(consumeSessionParameters()) << Binds{} << kExec;
        QTest::newRow("set role") << lines(setRole()) << Binds{{u"senha"_s, data::Value(kRolePassword)}} << kExec;
        QTest::newRow("nls parameters") << lines(nlsParameters()) << Binds{} << kExec;
        QTest::newRow("set company") << lines(setCompany()) << Binds{{u"empresa"_s, data::Value(1.0)}} << kExec;

        // Utility routines.
        QTest::newRow("company name") << lines(companyName()) << Binds{{u"empresa"_s, data::Value(1.0)}} << 1;
        QTest::newRow("company logo") << companyLogo() << Binds{} << 1;
        QTest::newRow("current user") << lines(currentUser()) << Binds{} << 1;
        QTest::newRow("current company") << lines(currentCompany()) << Binds{} << 1;
        QTest::newRow("next key") << lines(u"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL SEQUENCIAL FROM DUAL"_s)
                                  << Binds{} << 1;
        QTest::newRow("server clock") << lines(serverClock()) << Binds{} << 1;

        // BuscaValor as the stock entry screens call it.
        QTest::newRow("product description")
            << lines(u"SELECT DESCRICAO FROM ORVEK_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1"_s) << text1(u"2001"_s) << 1;
        QTest::newRow("product of the filter")
            << lines(u"SELECT CODIGO_PRODUTO FROM ORVEK_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1"_s) << text1(u"IND-001"_s)
            << 1;
        QTest::newRow("material of the product")
            << lines(u"SELECT CODIGO_MATERIAL FROM ORVEK_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1"_s) << text1(u"2002"_s)
            << 1;
        QTest::newRow("product check") << lines(
            u"SELECT sequencial_produto FROM ORVEK_VEN.PRODUTO P WHERE CODIGO_PRODUTO = :1"_s)
                                       << text1(u"2001"_s) << 1;
        // The trailing blank must count: "2001 " finds nothing although "2001" finds one row. The
        // code is compared as text, without trimming and without conversion to a number.
        QTest::newRow("product check, unknown code")
            << lines(u"SELECT sequencial_produto FROM ORVEK_VEN.PRODUTO P WHERE CODIGO_PRODUTO = :1"_s)
            << text1(u"2001 "_s) << 0;
        QTest::newRow("warehouse name") << lines(
            u"SELECT nome FROM ORVEK_MAT.ALMOXARIFADO WHERE codigo_almoxarifado = :1"_s)
                                        << text1(u"5"_s) << 1;
        QTest::newRow("warehouse check") << lines(
            u"SELECT 1 FROM ORVEK_MAT.ALMOXARIFADO WHERE codigo_almoxarifado = :1"_s)
                                         << text1(u"3"_s) << 1;
        QTest::newRow("incoming movement type")
            << QStringList{u"SELECT requer_objeto_custo FROM Orvek_Mat.Tipo_Movimentacao WHERE Codigo_Tipo_Movimentacao = :1"_s,
                           u"AND ( Operacao in( 'E' ) )"_s}
            << text1(u"2"_s) << 1;
        // Movement type 20 is turned away by the second line, which admits incoming operations
        // alone; the incoming codes in the neighbouring rows still find their row.
        QTest::newRow("incoming movement type, outgoing code") << QStringList{
            u"SELECT requer_objeto_custo FROM Orvek_Mat.Tipo_Movimentacao WHERE Codigo_Tipo_Movimentacao = :1"_s,
            u"AND ( Operacao in( 'E' ) )"_s} << text1(u"20"_s) << 0;
        QTest::newRow("movement type description")
            << QStringList{u"SELECT descricao FROM Orvek_Mat.Tipo_Movimentacao WHERE Codigo_Tipo_Movimentacao = :1"_s,
                           u"AND ( Operacao in( 'E' ) )"_s}
            << text1(u"1"_s) << 1;
        QTest::newRow("cost object required") << lines(
            u"SELECT requer_objeto_custo FROM Orvek_Mat.Tipo_Movimentacao WHERE Codigo_Tipo_Movimentacao = :1"_s)
                                              << text1(u"4"_s) << 1;
        QTest::newRow("cost object description")
            << lines(u"SELECT descricao FROM ORVEK_GER.OBJETO_CUSTO WHERE codigo_objeto_custo = :1"_s)
            << text1(u"110"_s) << 1;
        QTest::newRow("cost object active flag")
            << lines(u"SELECT ativo FROM ORVEK_GER.OBJETO_CUSTO WHERE codigo_objeto_custo = :1"_s) << text1(u"140"_s)
            << 1;
        QTest::newRow("material unit") << lines(
            u"SELECT codigo_unidade_medida FROM Orvek_Mat.Material WHERE codigo_material = :1"_s)
                                       << text1(u"1101"_s) << 1;
        QTest::newRow("editor warehouse, active")
            << lines(u"SELECT nome FROM ORVEK_MAT.V_ALMOXARIFADO WHERE codigo_almoxarifado = :1"_s) << text1(u"1"_s)
            << 1;
        // The view hides warehouse 5, while the row above that reads the table directly finds its
        // name. The editor can therefore refuse a warehouse that still appears with its name
        // elsewhere.
        QTest::newRow("editor warehouse, inactive")
            << lines(u"SELECT nome FROM ORVEK_MAT.V_ALMOXARIFADO WHERE codigo_almoxarifado = :1"_s) << text1(u"5"_s)
            << 0;
        QTest::newRow("editor warehouse, other company")
            << lines(u"SELECT nome FROM ORVEK_MAT.V_ALMOXARIFADO WHERE codigo_almoxarifado = :1"_s) << text1(u"10"_s)
            << 0;

        // Error dialog and accounting inconsistencies.
        QTest::newRow("error message") << lines(errorMessage())
                                       << Binds{{u"1"_s, data::Value(u"database is locked\nsegunda linha"_s)}} << 1;
        QTest::newRow("record inconsistencies") << lines(recordInconsistencies()) << Binds{} << kExec;
        QTest::newRow("clear inconsistencies") << lines(clearInconsistencies()) << Binds{} << kExec;
        // Empty because the plant is new: what the row for recording inconsistencies wrote went
        // away with that row's own plant.
        QTest::newRow("inconsistency list") << inconsistencies() << Binds{} << 0;

        // Browse and editor bases.
        QTest::newRow("permission flags") << lines(permissions()) << Binds{} << 1;
        QTest::newRow("filter criteria rows") << criteriaRows() << Binds{} << 0;

        // The stock entry list and its balance.
        QTest::newRow("list before the first search") << mainTable()
                                                      << Binds{{u"P_DATA_INI"_s, data::Value()},
                                                               {u"P_DATA_FIM"_s, data::Value()},
                                                               {u"P_CODIGO_ALMOXARIFADO"_s, data::Value()},
                                                               {u"P_CODIGO_PRODUTO"_s, data::Value()}}
                                                      << 0;
        // The marker for at least one row is used because the number of entries depends on the
        // demo data within the period; the exact content is checked in separate tests below.
        QTest::newRow("list of one warehouse") << mainTable() << listFilter(u"1"_s, u"0"_s) << kSomeRows;
        QTest::newRow("list of one product") << mainTable() << listFilter(u"1"_s, u"2001"_s) << kSomeRows;
        // The order is given by the quoted result name after both markers, as a click on a column
        // title adds it.
        QTest::newRow("list ordered by a title click")
            << mainTableWith({u"/* Clausula WHERE */"_s, u"/* Clausula ORDER BY */"_s, u"ORDER BY \"DATA_SALDO\""_s})
            << listFilter(u"1"_s, u"0"_s) << kSomeRows;
        QTest::newRow("list ordered by a grid column, descending")
            << mainTableWith({u"/* Clausula WHERE */"_s, u"/* Clausula ORDER BY */"_s, u"ORDER BY \"PRODUTO\" DESC"_s})
            << listFilter(u"1"_s, u"0"_s) << kSomeRows;
        // AND binds tighter than OR, so this reads as: document starts with OP, or else type 1 or
        // 2 and not voided and within the dates. The date texts use slashes while the mask has
        // hyphens, a difference that Oracle's TO_DATE accepts and the plant has to accept too.
        QTest::newRow("list filtered by criteria") << mainTableWith(
            {u"/* Clausula WHERE */"_s, u"WHERE "_s, u"  \"DOCUMENTO\" LIKE 'OP%'"_s,
             u"OR  \"CODIGO_TIPO_MOVIMENTACAO\" IN (1,2)"_s, u"AND  \"SEQUENCIAL_ANULAMENTO\" IS NULL "_s,
             u"AND  \"DATA_SALDO\" BETWEEN TO_DATE('01/01/2000', 'DD-MM-YYYY') AND "
             u"TO_DATE('31/12/2099', 'DD-MM-YYYY')"_s})
                                                   << listFilter(u"1"_s, u"0"_s) << kSomeRows;
        // The added AND 1 = 0 makes the database check the user's criteria without returning a
        // row, so 0 is the right result for any valid filter. The doubled quote stands for one
        // apostrophe inside the literal.
        QTest::newRow("filter criteria test") << mainTableWith(
            {u"/* Clausula WHERE */"_s, u"WHERE "_s, u"  \"HISTORICO\" LIKE '%d''água%'"_s, u"AND 1 = 0"_s})
                                              << listFilter(u"1"_s, u"0"_s) << 0;
        // Here the warehouse is bound as a number, unlike in the list, where it is text. One row
        // is expected for the pair of product and warehouse.
        QTest::newRow("balance") << balance()
                                 << Binds{{u"P_CODIGO_PRODUTO"_s, data::Value(u"2001"_s)},
                                          {u"P_CODIGO_ALMOXARIFADO"_s, data::Value(1.0)}}
                                 << 1;

        // Writing entries.
        QTest::newRow("insert") << insertEntry() << newEntry(kKnownEntry + 1) << kExec;
        QTest::newRow("modify") << modifyEntry() << changedEntry(kKnownEntry) << kExec;
        QTest::newRow("delete") << deleteEntry() << Binds{{u"OLD_SEQUENCIAL_MATERIAL"_s, data::Value(kKnownEntry)}}
                                << kExec;
        QTest::newRow("unit check") << lines(unitCheck())
                                    << Binds{{u"CODIGO_MATERIAL"_s, data::Value(1101.0)},
                                             {u"CODIGO_UNIDADE_MEDIDA"_s, data::Value(u"CX"_s)}}
                                    << 1;

        // The detail editor.
        QTest::newRow("editor product") << editorProduct() << Binds{{u"CODIGO_PRODUTO"_s, data::Value(u"2001"_s)}} << 1;
        QTest::newRow("stock price") << stockPrice()
                                     << Binds{{u"CODIGO_EMPRESA"_s, data::Value(1.0)},
                                              {u"CODIGO_PRODUTO"_s, data::Value(u"2001"_s)}}
                                     << 1;
        QTest::newRow("cost object released")
            << costObjectReleased()
            << Binds{{u"p_objCusto"_s, data::Value(110.0)}, {u"p_usuario"_s, data::Value(u"ORVEK$ADMIN"_s)}} << 1;

        // Lookups: all rows, then a search, as the dialogs rewrite them.
        QTest::newRow("product lookup") << lookup(kProductLookup) << Binds{} << 37;
        // The pattern has to be in capitals because the column side goes through Upper(); a
        // pattern in small letters would find nothing where LIKE respects case.
        QTest::newRow("product lookup, starting with")
            << lookup(kProductLookup, {u"WHERE Upper(\"Produto\") LIKE :PESQUISA "_s}, u"Código"_s)
            << Binds{{u"PESQUISA"_s, data::Value(u"PICANHA%"_s)}} << 3;
        QTest::newRow("product lookup, containing, small letters")
            << lookup(kProductLookup, {u"WHERE Lower(\"Produto\") LIKE :PESQUISA "_s})
            << Binds{{u"PESQUISA"_s, data::Value(u"%bovin%"_s)}} << 15;
        QTest::newRow("editor product lookup")
            << lookup(editorProductLookup().join(u'\n'), {u"WHERE \"Código\" = :PESQUISA "_s})
            << Binds{{u"PESQUISA"_s, data::Value(u"2001"_s)}} << 1;
        QTest::newRow("editor warehouse lookup") << lookup(editorWarehouseLookup().join(u'\n')) << Binds{} << 5;
        QTest::newRow("movement type lookup, greater than")
            << lookup(movementTypeLookup().join(u'\n'), {u"WHERE \"Código\" > :PESQUISA "_s})
            << Binds{{u"PESQUISA"_s, data::Value(u"5"_s)}} << 2;
        QTest::newRow("cost object lookup") << lookup(costObjectLookup().join(u'\n')) << Binds{} << 4;
        QTest::newRow("unit lookup") << lookup(unitLookup(1101).join(u'\n')) << Binds{} << 3;
        // The three rows for this lookup belong together: 6 warehouses in all, 5 of them active
        // and 1 inactive. A change in the demo warehouses has to keep these counts in step.
        QTest::newRow("warehouse lookup") << multiLookup(kWarehouseLookup) << Binds{} << 6;
        // The pattern %% is what an empty search box leaves between the two wildcards. It matches
        // any name that is not null, so the flag alone reduces the 6 warehouses to 5.
        QTest::newRow("warehouse lookup, active only")
            << multiLookup(kWarehouseLookup, {u"WHERE Upper(\"Almoxarifado\") LIKE :PESQUISA "_s, u" AND ATIVO = 1 "_s})
            << Binds{{u"PESQUISA"_s, data::Value(u"%%"_s)}} << 5;
        QTest::newRow("warehouse lookup, inactive only")
            << multiLookup(kWarehouseLookup, {u"WHERE Upper(\"Almoxarifado\") LIKE :PESQUISA "_s, u" AND ATIVO = 0 "_s})
            << Binds{{u"PESQUISA"_s, data::Value(u"%DESATIVADA%"_s)}} << 1;
        QTest::newRow("usual weight per unit") << averageWeight() << averageWeightBinds() << 1;
        // The order clause is followed by a comment that repeats the direction; it must pass as a
        // comment. The pattern stops before the ending, so it finds both Resfriada and Resfriados.
        QTest::newRow("classic lookup ordered by a title click")
            << QStringList{u"select descricao, codigo_produto from orvek_ven.produto where descricao like :WordSearch"_s,
                           u" order by \"DESCRICAO\" ASC /* ORDER ASC */"_s}
            << Binds{{u"WordSearch"_s, data::Value(u"%Resfriad%"_s)}} << 13;
    }

    void statementRuns()
    {
        QFETCH(QStringList, sql);
        QFETCH(Binds, binds);
        QFETCH(int, rows);

        // The number of affected rows is not looked at here; writesReachTheLedger() checks it for
        // the ledger's own statements. A refused statement throws, which fails the row.
        if (rows == kExec) {
            plant->exec(sql, binds);
            return;
        }
        const auto q = plant->open(sql, binds);
        // The marker is tested before the exact count, since comparing the real count with -2
        // could not succeed.
        if (rows == kSomeRows)
            QVERIFY(q->recordCount() > 0);
        else
            QCOMPARE(q->recordCount(), rows);
    }

    void averageWeightIsOneIndexRange()
    {
        // Read before every save of an entry in boxes or pieces: the ledger's
        // index on material, unit and date answers it, however long the
        // ledger grows.
        const QString text = plant->planOf(averageWeight(), averageWeightBinds());
        // Compared without regard to case, because PostgreSQL reports index names in small
        // letters.
        QVERIFY2(text.contains(u"IX_CCE_MATERIAL_UNIDADE_DATA"_s, Qt::CaseInsensitive), qPrintable(text));
        // Finding the index name is not enough, as a plan can use it in one step and still read
        // the whole table in another. PostgreSQL calls such a full read Seq Scan; SQLite writes
        // SCAN and the table's name, but SEARCH for an index range.
        QVERIFY2(!text.contains(u"Seq Scan"_s) && !text.contains(u"SCAN ORVEK_MAT__CONTA"_s), qPrintable(text));
    }

    void writesReachTheLedger()
    {
        // One text with the key as a parameter serves for the inserted and for the deleted entry.
        const QString count = u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where SEQUENCIAL_MATERIAL = :k"_s;
        // The key has to be free at first; otherwise the count of 1 after the insert would prove
        // nothing.
        QCOMPARE(plant->scalar(count, {{u"k"_s, data::Value(kKnownEntry + 1)}}), data::Value(0.0));
        QCOMPARE(plant->exec(insertEntry(), newEntry(kKnownEntry + 1)), 1);
        QCOMPARE(plant->scalar(count, {{u"k"_s, data::Value(kKnownEntry + 1)}}), data::Value(1.0));

        // 12.5 has an exact binary form, so the value read back below can be compared for equality
        // without a tolerance.
        QCOMPARE(plant->exec(modifyEntry(), with(changedEntry(kKnownEntry), u"QUANTIDADE"_s, data::Value(12.5))), 1);
        QCOMPARE(
            plant->scalar(u"select QUANTIDADE from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where SEQUENCIAL_MATERIAL = :k"_s,
                          {{u"k"_s, data::Value(kKnownEntry)}}),
            data::Value(12.5));

        QCOMPARE(plant->exec(deleteEntry(), {{u"OLD_SEQUENCIAL_MATERIAL"_s, data::Value(kKnownEntry)}}), 1);
        QCOMPARE(plant->scalar(count, {{u"k"_s, data::Value(kKnownEntry)}}), data::Value(0.0));
    }

    void listShowsManualIncomingEntriesOnly()
    {
        // Every listed row is a manual incoming entry that no goods receipt
        // brought in, and the filter's warehouse and period hold.
        const auto q = plant->open(mainTable(), listFilter(u"2"_s, u"0"_s));
        // Without this check an empty list would pass, because the loop below would not run once.
        QVERIFY(q->recordCount() > 0);
        // Counts the manual entries that did come from a goods receipt. There must be some;
        // otherwise a list that filtered on ESPECIE alone would pass the loop, and the exclusion
        // of receipts would not be tested.
        const double receipts =
            plant
                ->scalar(u"select count(*) from ORVEK_MAT.ITEM_ENTRADA I, ORVEK_MAT.CONTA_CORRENTE_ESTOQUE C "
                         u"where I.SEQUENCIAL_MATERIAL = C.SEQUENCIAL_MATERIAL and C.ESPECIE = 'MAN'"_s)
                .toFloat();
        QVERIFY2(receipts > 0, "the demo keys some goods receipts by hand");
        for (q->first(); !q->eof(); q->next()) {
            QCOMPARE(q->fieldByName(u"ESPECIE"_s).asString(), u"MAN"_s);
            QCOMPARE(q->fieldByName(u"OPERACAO"_s).asString(), u"E"_s);
            QCOMPARE(q->fieldByName(u"CODIGO_ALMOXARIFADO"_s).value(), data::Value(2.0));
            const data::Value key = q->fieldByName(u"SEQUENCIAL_MATERIAL"_s).value();
            // Asked again for each listed key, directly from the receipts table, so the check does
            // not lean on the list's own conditions.
            QCOMPARE(plant->scalar(u"select count(*) from ORVEK_MAT.ITEM_ENTRADA where SEQUENCIAL_MATERIAL = :k"_s,
                                   {{u"k"_s, key}}),
                     data::Value(0.0));
        }
    }

    void listWithEveryWarehouse()
    {
        // "0" in the warehouse box means every warehouse (bound as text, as
        // the screen binds the box's text).
        const auto all = plant->open(mainTable(), listFilter(u"0"_s, u"0"_s));
        const auto one = plant->open(mainTable(), listFilter(u"1"_s, u"0"_s));
        // Makes sure that warehouse 1 has rows, so the comparison below is between two filled
        // lists and not merely between something and nothing.
        QVERIFY(one->recordCount() > 0);
        // As Oracle does, DECODE compares the text '0' with its first search
        // value 0 as a number: warehouse "0" lists every warehouse.
        QVERIFY(all->recordCount() > one->recordCount());
    }

    void listFieldsFollowTheLedgerColumns()
    {
        const auto q = plant->open(mainTable(), listFilter(u"1"_s, u"2001"_s));
        QCOMPARE(q->fieldByName(u"DATA_SALDO"_s).type(), data::FieldType::DateTime);
        QCOMPARE(q->fieldByName(u"DATA_DIGITACAO"_s).type(), data::FieldType::DateTime);
        QCOMPARE(q->fieldByName(u"QUANTIDADE"_s).type(), data::FieldType::Float);
        // The type has to come from the ledger's column and not from the current value: the first
        // row is the entry added by init(), which has no voiding.
        QCOMPARE(q->fieldByName(u"SEQUENCIAL_ANULAMENTO"_s).type(), data::FieldType::Float);
        QCOMPARE(q->fieldByName(u"HISTORICO"_s).type(), data::FieldType::String);
        // These are the declared widths of the columns, not the lengths of the texts in the
        // current row, so they hold for short and empty values as well.
        QCOMPARE(q->fieldByName(u"HISTORICO"_s).size(), 500);
        QCOMPARE(q->fieldByName(u"CODIGO_UNIDADE_DIGITADA"_s).size(), 6);
        QCOMPARE(q->fieldByName(u"DESCRICAO_ALMOXARIFADO"_s).size(), 40);
        // Newest first; the known entry of today leads.
        QCOMPARE(q->field(0).value(), data::Value(kKnownEntry));
        QCOMPARE(q->fieldByName(u"PRODUTO"_s).asString(), u"2001 - Picanha Resfriada"_s);
        QCOMPARE(q->fieldByName(u"ALMOXARIFADO"_s).asString(), u"1 - Câmara Fria 01 - Resfriados"_s);
        // With no cost object both halves are empty and just the separator is left. Code that
        // tests this field for emptiness has to reckon with " - ".
        QCOMPARE(q->fieldByName(u"OBJETO_CUSTO"_s).asString(), u" - "_s);
    }

    void resultNames_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("names");

        // An alias without quotes is folded to capitals, as Oracle does, so nome must arrive as
        // NOME on every engine.
        QTest::newRow("unquoted alias") << lines(u"select RAZAO_SOCIAL nome from ORVEK_FIS.EMPRESA"_s)
                                        << QStringList{u"NOME"_s};
        // Quoted aliases keep their case and accents, and must do so through the outer SELECT *
        // that the dialog puts around them.
        QTest::newRow("quoted aliases") << lookup(kProductLookup) << QStringList{u"Produto"_s, u"Código"_s};
        QTest::newRow("quoted USER") << lines(currentUser()) << QStringList{u"USER"_s};
        QTest::newRow("quoted Data") << lines(serverClock()) << QStringList{u"Data"_s};
        // Mixes both rules in one result: the quoted aliases stay as written, while the bare
        // column ATIVO comes out in capitals through T.*.
        QTest::newRow("inline view, bare column")
            << multiLookup(kWarehouseLookup) << QStringList{u"Almoxarifado"_s, u"Código"_s, u"ATIVO"_s};
    }

    void resultNames()
    {
        QFETCH(QStringList, sql);
        QFETCH(QStringList, names);
        const auto q = plant->open(sql);
        QStringList got;
        for (int i = 0; i < q->fieldCount(); ++i)
            got << q->field(i).name();
        // Compares the complete lists, so an extra, missing or reordered column fails as well as a
        // wrong name.
        QCOMPARE(got, names);
    }
};

// Runs without a GUI, as the tests build the dialogs' statements themselves and open no dialog.
QTEST_GUILESS_MAIN(TestModuleStatements)
#include "tst_module_statements.moc"
