/*
 * Draws random stock movements one at a time and inserts them through prepared statements, keeping
 * an in-memory balance per material and warehouse. The constructor loads the materials, takes the
 * next free keys and sums the existing balances; writeDay then has writeOne choose an entry and
 * store write it. Each stored entry that is not voided updates the balance that later draws
 * consult, so the ledger must not be changed elsewhere in the meantime. The choices share one
 * random generator, which makes the order of the draws part of the result. finish must run after
 * the last day and before the caller commits.
 */
#include "LedgerWriter.h"

#include "data/Errors.h"

#include <cmath>

namespace plantdb {

using namespace Qt::StringLiterals;

namespace {

// Codes of the demo plant (sqlite/sql/demo_cadastros.sql).
constexpr qint64 kCutWarehouses[] = {1, 2, 3, 4};
// Every warehouse and movement code used here is also listed in the check in loadMasterData;
// change both together.
constexpr qint64 kInactiveWarehouse = 5;
constexpr qint64 kByProductWarehouse = 6;
constexpr qint64 kBranchWarehouse = 10;

constexpr int kProduction = 1, kBoning = 2, kProcessed = 4, kReturn = 5, kByProducts = 6, kPurchase = 7;
constexpr int kDispatch = 20, kToBoning = 21, kLoss = 22;

// The repeated name gives that user two thirds of the entries.
const QString kUsers[] = {u"ORVEK$ADMIN"_s, u"ORVEK$PRODUCAO"_s, u"ORVEK$PRODUCAO"_s};
const QString kSuppliers[] = {u"Fazenda Boa Vista Agropecuária"_s, u"Pecuária Rio Negro Ltda."_s,
                              u"Agropecuária Três Lagoas S.A."_s, u"Frigorífico Parceiro Ltda."_s};
const QString kRemarks[] = {u"Produção turno A"_s, u"Produção turno B"_s, u"Conferido pela qualidade"_s,
                            u"Reprocesso de embalagem"_s, u"Lote liberado pelo SIF"_s};
const QString kVoidReasons[] = {u"Lançamento em duplicidade"_s, u"Peso digitado errado"_s, u"Almoxarifado incorreto"_s};

// Halves round away from zero: 2.5 with 0 decimals gives 3.
double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Counts from the same day as the accounting periods of the demo plant, so ledger dates and period
// limits share one scale.
double dayNumber(QDate day)
{
    return double(QDate(1899, 12, 30).daysTo(day));
}

}   // namespace

// One movement on its way from writeOne to store. The material pointer refers into materials_,
// which stays unchanged once the constructor has loaded it. The weight in kilograms is what moves
// the balance; units is the count of pieces it was derived from.
struct LedgerWriter::Entry {
    qint64 warehouse = 0;
    const Material* material = nullptr;
    std::optional<qint64> costObject;
    int movementType = 0;
    QString operation;
    QString kind = u"MAN"_s;
    QString document;
    QString remarks;
    QString unit;
    double weight = 0.0;
    double units = 0.0;
    bool voided = false;
    bool receipt = false;
};

LedgerWriter::LedgerWriter(SqliteDb& db, quint32 seed, QDate inactiveSince)
    : db_(db), random_(seed), inactiveSince_(inactiveSince)
{
    loadMasterData(db);
    insertEntry_ = std::make_unique<Statement>(
        db.get(),
        "INSERT INTO ORVEK_MAT__CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, SEQUENCIAL_ANULAMENTO,"
        " CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, DATA_SALDO, VALOR_UNITARIO, VALOR_TOTAL,"
        " ESPECIE, DOCUMENTO, OPERACAO, CODIGO_TIPO_MOVIMENTACAO, QUANTIDADE_DIGITADA, CODIGO_UNIDADE_DIGITADA,"
        " QUANTIDADE, QUANTIDADE2, HISTORICO, USUARIO, DATA_DIGITACAO)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)",
        raiseDatabaseError);
    insertVoiding_ = std::make_unique<Statement>(
        db.get(),
        "INSERT INTO ORVEK_MAT__ANULAMENTO_ESTOQUE (SEQUENCIAL_ANULAMENTO, DATA_ANULAMENTO, USUARIO, MOTIVO)"
        " VALUES (?1, ?2, ?3, ?4)",
        raiseDatabaseError);
    insertReceipt_ = std::make_unique<Statement>(
        db.get(),
        "INSERT INTO ORVEK_MAT__ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, NUMERO_NOTA, SERIE_NOTA, NOME_FORNECEDOR,"
        " DATA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE, VALOR_UNITARIO, SEQUENCIAL_MATERIAL)"
        " VALUES (?1, ?2, '1', ?3, ?4, ?5, ?6, ?7, ?8)",
        raiseDatabaseError);

    // MAX skips NULL, so an empty table leaves the sequence's value to decide, and when both are
    // missing the first key is 1. With 500 in the table and 480 in the sequence the next key is
    // 501.
    auto next = [&db](const char* sql) {
        const data::Value last = db.scalar(sql);
        return (last.isNull() ? 0 : qint64(last.toFloat())) + 1;
    };
    nextKey_ =
        next("SELECT MAX(V) FROM (SELECT MAX(SEQUENCIAL_MATERIAL) V FROM ORVEK_MAT__CONTA_CORRENTE_ESTOQUE"
             " UNION ALL SELECT LAST_VALUE FROM ORA_SEQUENCES WHERE NAME = 'ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE')");
    nextVoiding_ =
        next("SELECT MAX(V) FROM (SELECT MAX(SEQUENCIAL_ANULAMENTO) V FROM ORVEK_MAT__ANULAMENTO_ESTOQUE"
             " UNION ALL SELECT LAST_VALUE FROM ORA_SEQUENCES WHERE NAME = 'ORVEK_MAT.SQ_ANULAMENTO_ESTOQUE')");
    nextReceipt_ = next("SELECT MAX(V) FROM (SELECT MAX(SEQUENCIAL_ITEM_ENTRADA) V FROM ORVEK_MAT__ITEM_ENTRADA"
                        " UNION ALL SELECT LAST_VALUE FROM ORA_SEQUENCES WHERE NAME = 'ORVEK_MAT.SQ_ITEM_ENTRADA')");

    // Balances so far, so that outgoing entries stay within them.
    Statement balances(db.get(),
                       "SELECT CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,"
                       " TOTAL(CASE OPERACAO WHEN 'E' THEN QUANTIDADE ELSE -QUANTIDADE END)"
                       " FROM ORVEK_MAT__CONTA_CORRENTE_ESTOQUE WHERE SEQUENCIAL_ANULAMENTO IS NULL"
                       " GROUP BY CODIGO_MATERIAL, CODIGO_ALMOXARIFADO",
                       raiseDatabaseError);
    // The key packs two codes into one number, which stays unique while warehouse codes are below
    // 1000: material 1001 in warehouse 10 becomes 1001010.
    while (balances.step())
        balances_.insert(balances.int64(0) * 1000 + balances.int64(1), balances.real(2));
}

LedgerWriter::~LedgerWriter() = default;

// The rows are ordered by code because writeOne picks a material by its index; another order would
// give different entries for the same seed.
void LedgerWriter::loadMasterData(SqliteDb& db)
{
    // Each material with its stock price (from the first product that has one).
    Statement s(db.get(),
                "SELECT M.CODIGO_MATERIAL, M.CODIGO_UNIDADE_MEDIDA, M.PESO_MEDIO,"
                " (SELECT I.PRECO FROM ORVEK_VEN__PRODUTO P JOIN ORVEK_VEN__ITEM_PRECO I"
                "   ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND I.SEQUENCIAL_TABELA_PRECO = 1"
                "  WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL ORDER BY P.SEQUENCIAL_PRODUTO LIMIT 1),"
                " (SELECT GROUP_CONCAT(E.CODIGO_UNIDADE_MEDIDA) FROM ORVEK_MAT__UNIDADE_EQUIVALENTE E"
                "  WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL)"
                " FROM ORVEK_MAT__MATERIAL M WHERE M.ATIVO = 1 ORDER BY M.CODIGO_MATERIAL",
                raiseDatabaseError);
    while (s.step()) {
        Material m;
        m.code = s.int64(0);
        m.unit = s.text(1);
        // Without an average weight a unit counts as 1 kg, and without a price 2.5 is used, so
        // weights and values never become zero for lack of data.
        m.averageWeight = s.isNull(2) ? 1.0 : s.real(2);
        m.price = s.isNull(3) ? 2.5 : s.real(3);
        m.otherUnits = s.text(4).split(u',', Qt::SkipEmptyParts);
        // The code's leading digits are the group: 1403 / 100 gives 14.
        m.group = int(m.code / 100);
        materials_.push_back(m);
    }
    // The counts must equal the lengths of the two lists, 7 and 9, so one missing code is enough
    // to refuse the database.
    const bool demoCodes = db.scalar("SELECT COUNT(*) FROM ORVEK_MAT__ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO IN"
                                     " (1, 2, 3, 4, 5, 6, 10)")
                                   .toFloat()
                               == 7
                           && db.scalar("SELECT COUNT(*) FROM ORVEK_MAT__TIPO_MOVIMENTACAO WHERE"
                                        " CODIGO_TIPO_MOVIMENTACAO IN (1, 2, 4, 5, 6, 7, 20, 21, 22)")
                                      .toFloat()
                                  == 9;
    if (materials_.empty() || !demoCodes)
        throw data::DatabaseError(u"O banco não tem os cadastros da planta de demonstração."_s);
}

// Each call advances random_, so adding, removing or reordering draws changes all later entries
// for a given seed.
double LedgerWriter::uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random_);
}

int LedgerWriter::between(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random_);
}

void LedgerWriter::writeDay(QDate day, int entries)
{
    for (int i = 0; i < entries; ++i)
        writeOne(day);
}

// By-products have a single warehouse. For the others 10% go to the branch, then before
// inactiveSince_ 10% of the remaining 90%, that is 9%, to the inactive warehouse, and the rest is
// split evenly among the four cut warehouses.
qint64 LedgerWriter::pickWarehouse(const Material& m, QDate day)
{
    if (m.group == 14)
        return kByProductWarehouse;
    if (chance(0.10))
        return kBranchWarehouse;
    // The day is tested first, so from inactiveSince_ on this random draw is not made at all.
    if (day < inactiveSince_ && chance(0.10))
        return kInactiveWarehouse;
    return kCutWarehouses[between(0, 3)];
}

qint64 LedgerWriter::pickCostObject(int movementType)
{
    if (movementType == kProcessed)
        return 130;
    return chance(0.5) ? 110 : 120;
}

void LedgerWriter::writeOne(QDate day)
{
    Entry e;
    e.material = &materials_[size_t(between(0, int(materials_.size()) - 1))];
    const Material& m = *e.material;
    e.warehouse = pickWarehouse(m, day);
    const bool carcass = m.group == 10;
    e.units = carcass ? between(2, 40) : between(5, 120);
    // Varies the average by up to 8% either way: 10 units of 2 kg weigh between 18.4 and 21.6 kg.
    e.weight = roundTo(e.units * m.averageWeight * uniform(0.92, 1.08), 3);
    // Reads 0 for a pair not seen yet, without adding it to the hash.
    const double balance = balances_.value(m.code * 1000 + e.warehouse);

    const double r = uniform(0.0, 1.0);
    // An outgoing entry needs more than twice its weight in stock, so over half the balance
    // remains after it. With 150 kg in stock a draw of 100 kg becomes an incoming entry even when
    // r is below 0.40, and an empty warehouse always starts with an incoming one.
    if (r < 0.40 && balance > e.weight * 2) {
        e.operation = u"S"_s;
        if (r < 0.30) {
            e.movementType = kDispatch;
            e.kind = u"EXP"_s;
            e.document = u"PED-%1"_s.arg(between(1, 999999), 6, 10, QLatin1Char('0'));
        } else if (r < 0.36 || !carcass) {
            // Takes r from 0.30 to 0.36, and up to 0.40 for anything but carcasses, since only
            // carcasses are sent to boning.
            e.movementType = kLoss;
        } else {
            e.movementType = kToBoning;
            e.costObject = pickCostObject(kToBoning);
        }
    } else {
        e.operation = u"E"_s;
        // When the stock was too low for an outgoing entry, r may still be below 0.40 here, so
        // purchases are more frequent while balances are small. By-products and processed goods
        // are never purchased.
        if (r < 0.48 && m.group != 14 && m.group != 15) {
            e.movementType = kPurchase;
            e.receipt = true;
            e.kind = chance(0.15) ? u"MAN"_s : u"NFE"_s;
            e.document = u"NF %1"_s.arg(between(1000, 999999));
        } else if (r < 0.52) {
            e.movementType = kReturn;
        } else if (m.group == 14) {
            e.movementType = kByProducts;
        } else if (m.group == 15) {
            e.movementType = kProcessed;
            e.costObject = pickCostObject(kProcessed);
        } else if (m.group != 10 && chance(0.6)) {
            e.movementType = kBoning;
            e.costObject = pickCostObject(kBoning);
        } else {
            e.movementType = kProduction;
        }
        // Only a purchase already has its document number at this point; other incoming entries
        // get an order number such as OP-00042.
        if (e.document.isEmpty())
            e.document = u"OP-%1"_s.arg(between(1, 99999), 5, 10, QLatin1Char('0'));
    }
    e.unit = !m.otherUnits.isEmpty() && chance(0.15) ? m.otherUnits[between(0, int(m.otherUnits.size()) - 1)] : m.unit;
    if (chance(0.25))
        e.remarks = kRemarks[between(0, 4)];
    // Receipts are never voided, so no ITEM_ENTRADA row written here points to a voided entry.
    e.voided = !e.receipt && chance(0.03);
    store(e, day);
}

void LedgerWriter::store(Entry& e, QDate day)
{
    const Material& m = *e.material;
    // The price applies to the material's own unit, while unitValue is per unit of the entry. At
    // 20 per KG, 50 kg in 10 boxes are worth 1000: 20 per unit value when entered in KG, 100 when
    // entered in boxes.
    const double value = m.unit == u"KG" ? m.price * e.weight : m.price * e.units;
    const double unitValue = roundTo(e.unit == u"KG" ? value / e.weight : value / e.units, 6);
    const double total = roundTo(unitValue * (e.unit == u"KG" ? e.weight : e.units), 2);
    const double date = dayNumber(day);
    const QString& user = kUsers[between(0, 2)];

    // Stays null for a valid entry; the constructor's balance query counts only rows whose voiding
    // key is null.
    data::Value voiding;
    if (e.voided) {
        voiding = data::Value(nextVoiding_++);
        insertVoiding_->bind(1, voiding)
            .bind(2, date + uniform(0.3, 1.7))
            .bind(3, user)
            .bind(4, kVoidReasons[between(0, 2)]);
        insertVoiding_->run();
    }
    const qint64 key = nextKey_++;
    // The statement is reused for each entry, and all 19 parameters are bound every time, so no
    // value carries over from the previous row.
    Statement& s = *insertEntry_;
    s.bind(1, key).bind(2, voiding).bind(3, e.warehouse).bind(4, m.code);
    s.bind(5, e.costObject ? data::Value(*e.costObject) : data::Value());
    s.bind(6, date).bind(7, unitValue).bind(8, total).bind(9, e.kind).bind(10, e.document).bind(11, e.operation);
    s.bind(12, qint64(e.movementType)).bind(13, e.weight).bind(14, e.unit).bind(15, e.weight).bind(16, e.units);
    s.bind(17, e.remarks.isEmpty() ? data::Value() : data::Value(e.remarks)).bind(18, user);
    // Places the typing time between 06:00 and 18:00 of the day; five decimals of a day are a
    // little under one second.
    s.bind(19, roundTo(date + uniform(0.25, 0.75), 5));
    s.run();

    // The receipt row carries the ledger key just used, and mid(3) drops the "NF " prefix: "NF
    // 48213" is stored as "48213".
    if (e.receipt) {
        insertReceipt_->bind(1, nextReceipt_++)
            .bind(2, e.document.mid(3))
            .bind(3, kSuppliers[between(0, 3)])
            .bind(4, date)
            .bind(5, m.code)
            .bind(6, e.weight)
            .bind(7, unitValue)
            .bind(8, key);
        insertReceipt_->run();
    }
    // Follows the same rule as the constructor's query: a voided entry leaves the balance alone.
    if (!e.voided) {
        double& balance = balances_[m.code * 1000 + e.warehouse];
        balance += e.operation == u"E" ? e.weight : -e.weight;
    }
    ++written_;
}

// Each next key is one past the last one used, hence the minus 1. MAX keeps a sequence from moving
// backwards. Without this step the sequences would later hand out keys that the ledger already
// holds.
void LedgerWriter::finish()
{
    Statement s(db_.get(), "UPDATE ORA_SEQUENCES SET LAST_VALUE = MAX(LAST_VALUE, ?2) WHERE NAME = ?1",
                raiseDatabaseError);
    s.bind(1, u"ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE"_s).bind(2, nextKey_ - 1);
    s.run();
    s.bind(1, u"ORVEK_MAT.SQ_ANULAMENTO_ESTOQUE"_s).bind(2, nextVoiding_ - 1);
    s.run();
    s.bind(1, u"ORVEK_MAT.SQ_ITEM_ENTRADA"_s).bind(2, nextReceipt_ - 1);
    s.run();
}

}   // namespace plantdb
