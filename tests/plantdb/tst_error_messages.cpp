// orvek.pkg_erro.mensagem_erro: readable Portuguese texts for the common
// refusals, and the plant's own constraints refuse bad ledger entries with
// messages it can read.

#include "ModuleStatements.h"
#include "PlantFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace test;
using namespace test::statements;

// Checks how raw database errors become sentences a user can read. Literal error texts go through
// the translation statement in one group of tests; in the others the plant refuses a real write,
// and the technical text it gives goes through the same helper. That second path ties the engine's
// actual wording to what the translation recognises. The cases with engine wording are picked by
// onPostgres(), since PostgreSQL and SQLite report the same refusal with different names in it.
// Tests of refused writes also look at the ledger afterwards, or show that a permitted write still
// works.
class TestErrorMessages : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPlant> plant;

    // Runs the translation inside the database: the technical text is bound to the parameter named
    // 1 and the single value returned is the user's sentence. The tests that provoke errors call
    // this after the refusal, so the plant's connection must still be usable then.
    QString userText(const QString& technical)
    {
        return plant->scalar(errorMessage(), {{u"1"_s, data::Value(technical)}}).toText();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so keys and
    // voidings written by one row are not there for the next.
    void init() { plant = std::make_unique<DemoPlant>(); }
    // Runs even after a failed comparison, which leaves the test function early, so the plant is
    // dropped in that case too.
    void cleanup() { plant.reset(); }

    // Qt Test calls a _data function before init(), so plant is null here. Rows may use literals
    // and onPostgres(), but nothing that needs a connection.
    void userTexts_data()
    {
        // The column types and their order must match what each row streams in and what QFETCH
        // asks for; Qt Test aborts on a mismatch.
        QTest::addColumn<QString>("technical");
        QTest::addColumn<QString>("text");

        // Shared by several rows below: different technical causes must end in exactly this one
        // text.
        const QString lost = u"A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o "
                             u"problema continuar, avise o suporte."_s;
        const QString busy = u"O registro está em uso por outro usuário ou o banco de dados está ocupado. Aguarde "
                             u"alguns instantes e tente novamente."_s;

        // The engine's own refusals: the plant's text when there is one,
        // else one naming the key, column or rule.
        if (onPostgres()) {
            // PostgreSQL names the key in lower case and gives no column here, so the plant's text
            // has to be found from the constraint name alone, whatever its case.
            QTest::newRow("unique key with a text")
                << u"duplicate key value violates unique constraint \"produto_codigo_produto_key\""_s
                << u"Já existe um produto com este código."_s;
            // The message holds just the name item_preco_pkey, yet the expected text lists two
            // columns and the owner of the table. Those details cannot be cut out of the message;
            // they have to be looked up from the key's name.
            QTest::newRow("unique key of two columns")
                << u"duplicate key value violates unique constraint \"item_preco_pkey\""_s
                << u"Registro duplicado: já existe um registro com o mesmo valor de SEQUENCIAL_TABELA_PRECO, "
                   u"SEQUENCIAL_PRODUTO em ORVEK_VEN.ITEM_PRECO."_s;
            // A key the plant does not know leaves nothing to look up, so its name is shown in
            // capitals instead of a list of columns.
            QTest::newRow("unique key of another system")
                << u"duplicate key value violates unique constraint \"uk_outro\""_s
                << u"Registro duplicado: a chave UK_OUTRO não permite valores repetidos."_s;
            QTest::newRow("required value with a text")
                << u"null value in column \"data_saldo\" of relation \"conta_corrente_estoque\" violates not-null "
                   u"constraint"_s
                << u"Informe a data do movimento do lançamento de estoque."_s;
            // The message gives the relation without its schema, while the expected text says
            // ORVEK_MAT.MATERIAL; the owner has to be added by the translation.
            QTest::newRow("required value without a text")
                << u"null value in column \"descricao\" of relation \"material\" violates not-null constraint"_s
                << u"Campo obrigatório não informado: DESCRICAO (ORVEK_MAT.MATERIAL)."_s;
            // "insert or update" means the referring row was refused, so the value it points to is
            // missing. The next row uses the same constraint from the other side.
            QTest::newRow("unknown reference")
                << u"insert or update on table \"conta_corrente_estoque\" violates foreign key constraint "
                   u"\"fk_cce_almoxarifado\""_s
                << u"O almoxarifado informado não está cadastrado."_s;
            // The constraint has a text of its own, but that text says the warehouse is not
            // registered, which would be wrong when the warehouse exists and is being deleted. The
            // direction of the refusal therefore decides before the constraint's text is used.
            QTest::newRow("record in use, reference with a text")
                << u"update or delete on table \"almoxarifado\" violates foreign key constraint "
                   u"\"fk_cce_almoxarifado\" on table \"conta_corrente_estoque\""_s
                << u"O registro não pode ser excluído ou alterado porque é usado em outros cadastros "
                   u"(restrição FK_CCE_ALMOXARIFADO)."_s;
            QTest::newRow("check rule with a text")
                << u"new row for relation \"conta_corrente_estoque\" violates check constraint \"ck_cce_quantidade\""_s
                << u"O peso do lançamento de estoque não pode ser negativo."_s;
            QTest::newRow("check rule without a text")
                << u"new row for relation \"x\" violates check constraint \"ck_outra_regra\""_s
                << u"Valor não permitido pela regra de validação CK_OUTRA_REGRA."_s;
            QTest::newRow("lock timeout") << u"canceling statement due to lock timeout"_s << busy;
            QTest::newRow("deadlock") << u"deadlock detected"_s << busy;
            QTest::newRow("server shut down") << u"terminating connection due to administrator command"_s << lost;
            // The driver puts a Portuguese sentence before the server's English one; the mixture
            // must still be recognised as a lost connection and not be shown as it is.
            QTest::newRow("connection lost by the driver")
                << u"A conexão com o servidor PostgreSQL foi perdida: server closed the connection unexpectedly"_s
                << lost;
        } else {
            // SQLite names the column instead of the key, and the table carries its schema as a
            // prefix with two underscores. ORVEK_VEN__PRODUTO.CODIGO_PRODUTO must lead to the same
            // text as PostgreSQL's key name does.
            QTest::newRow("unique key with a text") << u"UNIQUE constraint failed: ORVEK_VEN__PRODUTO.CODIGO_PRODUTO"_s
                                                    << u"Já existe um produto com este código."_s;
            // Each column arrives with its full table name. The expected text names the table
            // once, with ORVEK_VEN__ITEM_PRECO turned back into ORVEK_VEN.ITEM_PRECO, and keeps
            // the columns in the order given.
            QTest::newRow("unique key of two columns")
                << u"UNIQUE constraint failed: ORVEK_VEN__ITEM_PRECO.SEQUENCIAL_TABELA_PRECO, "
                   u"ORVEK_VEN__ITEM_PRECO.SEQUENCIAL_PRODUTO"_s
                << u"Registro duplicado: já existe um registro com o mesmo valor de SEQUENCIAL_TABELA_PRECO, "
                   u"SEQUENCIAL_PRODUTO em ORVEK_VEN.ITEM_PRECO."_s;
            QTest::newRow("required value with a text")
                << u"NOT NULL constraint failed: ORVEK_MAT__CONTA_CORRENTE_ESTOQUE.DATA_SALDO"_s
                << u"Informe a data do movimento do lançamento de estoque."_s;
            QTest::newRow("required value without a text")
                << u"NOT NULL constraint failed: ORVEK_MAT__MATERIAL.DESCRICAO"_s
                << u"Campo obrigatório não informado: DESCRICAO (ORVEK_MAT.MATERIAL)."_s;
            // SQLite gives neither the constraint nor the direction, so one sentence has to cover
            // both an unknown code and a record in use.
            QTest::newRow("SQLite reference")
                << u"FOREIGN KEY constraint failed"_s
                << u"Operação recusada: um código informado não está cadastrado, ou o registro é usado em outros "
                   u"cadastros."_s;
            QTest::newRow("check rule with a text") << u"CHECK constraint failed: CK_CCE_QUANTIDADE"_s
                                                    << u"O peso do lançamento de estoque não pode ser negativo."_s;
            QTest::newRow("check rule without a text")
                << u"CHECK constraint failed: CK_OUTRA_REGRA"_s
                << u"Valor não permitido pela regra de validação CK_OUTRA_REGRA."_s;
            QTest::newRow("locked database") << u"database is locked"_s << busy;
            // An I/O error on the database file counts as a lost connection, because waiting and
            // trying again, as the busy text advises, does not fit it.
            QTest::newRow("file out of reach") << u"disk I/O error"_s << lost;
        }
        // Oracle's refusals, on every engine.
        QTest::newRow("Oracle unique key")
            << u"ORA-00001: unique constraint (ORVEK_VEN.UK_PRODUTO_EAN) violated"_s
            << u"Registro duplicado: a chave UK_PRODUTO_EAN não permite valores repetidos."_s;
        // Oracle gives owner, table and column as three quoted names; the field's own text must be
        // found from them without the quotes.
        QTest::newRow("Oracle required value")
            << u"ORA-01400: cannot insert NULL into (\"ORVEK_MAT\".\"CONTA_CORRENTE_ESTOQUE\".\"CODIGO_ALMOXARIFADO\")"_s
            << u"Informe o almoxarifado do lançamento de estoque."_s;
        // Oracle's wording follows the client's language. The code ORA-02291 and the name in
        // parentheses stay the same, so the translation must rest on these and not on the English
        // words.
        QTest::newRow("unknown reference, Portuguese Oracle text")
            << u"ORA-02291: restrição de integridade (ORVEK_MAT.FK_CCE_ALMOXARIFADO) violada - chave mãe não "
               u"localizada"_s
            << u"O almoxarifado informado não está cadastrado."_s;
        QTest::newRow("unknown reference, English Oracle text")
            << u"ORA-02291: integrity constraint (ORVEK_MAT.FK_X) violated - parent key not found"_s
            << u"O código informado não está cadastrado (restrição FK_X)."_s;
        QTest::newRow("record in use")
            << u"ORA-02292: integrity constraint (ORVEK_MAT.FK_Y) violated - child record found"_s
            << u"O registro não pode ser excluído ou alterado porque é usado em outros cadastros (restrição FK_Y)."_s;
        QTest::newRow("record in use, reference with a text of its own")
            << u"ORA-02292: integrity constraint (ORVEK_MAT.FK_CCE_ALMOXARIFADO) violated - child record found"_s
            << u"O registro não pode ser excluído ou alterado porque é usado em outros cadastros "
               u"(restrição FK_CCE_ALMOXARIFADO)."_s;
        // This name differs from the weight rule CK_CCE_QUANTIDADE by its final 2. Matching by
        // prefix would answer with the weight's text instead of the quantity's, so the whole name
        // has to be compared.
        QTest::newRow("Oracle check rule") << u"ORA-02290: check constraint (ORVEK_MAT.CK_CCE_QUANTIDADE2) violated"_s
                                           << u"A quantidade do lançamento de estoque não pode ser negativa."_s;
        // Busy and lost connections.
        QTest::newRow("Oracle busy resource")
            << u"ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"_s << busy;
        QTest::newRow("Oracle deadlock") << u"ORA-00060: deadlock detected while waiting for resource"_s << busy;
        QTest::newRow("Oracle lost connection") << u"ORA-03113: end-of-file on communication channel"_s << lost;
        QTest::newRow("server gone") << u"server closed the connection unexpectedly"_s << lost;
        // Online accounting.
        QTest::newRow("online accounting")
            << u"ORA-20900: CTB_ONLINE - Lançamento de estoque 5 não contabilizado: x.\nORA-06512: at line 1"_s
            << u"A contabilização on-line recusou a operação: Lançamento de estoque 5 não contabilizado: x."_s;
        // Anything else: without the technical prefix.
        QTest::newRow("application error")
            << u"ORA-20010: Saldo insuficiente no almoxarifado.\nORA-06512: at \"ORVEK_MAT.PKG_ESTOQUE\", line 12"_s
            << u"Saldo insuficiente no almoxarifado."_s;
        // Both codes must go. Removing a single prefix would leave "ORA-20002:" in front of the
        // user's text.
        QTest::newRow("nested codes") << u"ORA-20001: ORA-20002: Empresa 9 não cadastrada."_s
                                      << u"Empresa 9 não cadastrada."_s;
        QTest::newRow("PostgreSQL prefix")
            << u"ERROR:  relation \"x\" does not exist"_s << u"relation \"x\" does not exist"_s;
        // A line break alone is no reason to cut: the second line stays here, while the rows above
        // lose theirs because it is an ORA-06512 trace line.
        QTest::newRow("plain text, several lines")
            << u"Primeira linha\nSegunda linha"_s << u"Primeira linha\nSegunda linha"_s;
        // The accounting marker is matched with its case. In small letters the text passes through
        // unchanged, without the sentence about online accounting.
        QTest::newRow("marker in small letters is not accounting") << u"ctb_online falhou"_s << u"ctb_online falhou"_s;
    }

    void userTexts()
    {
        QFETCH(QString, technical);
        QFETCH(QString, text);
        QCOMPARE(userText(technical), text);
    }

    // Null in must give null out, not one of the fallback sentences. The value is read directly
    // because userText() would turn it into text and hide the difference.
    void emptyMessage() { QVERIFY(plant->scalar(errorMessage(), {{u"1"_s, data::Value()}}).isNull()); }

    // Each row spoils one field of an otherwise valid entry, so the refusal can be put down to
    // that field. The expected texts are the same on every engine, although the technical messages
    // behind them differ.
    void badEntriesAreRefusedReadably_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<data::Value>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("no movement date")
            << u"DATA_SALDO"_s << data::Value() << u"Informe a data do movimento do lançamento de estoque."_s;
        QTest::newRow("no warehouse") << u"CODIGO_ALMOXARIFADO"_s << data::Value()
                                      << u"Informe o almoxarifado do lançamento de estoque."_s;
        QTest::newRow("unknown warehouse")
            << u"CODIGO_ALMOXARIFADO"_s << data::Value(999.0) << u"O almoxarifado informado não está cadastrado."_s;
        // The same refusal with the code bound as text: the reference check must work on the
        // converted value and not depend on the type of the parameter.
        QTest::newRow("unknown warehouse as text")
            << u"CODIGO_ALMOXARIFADO"_s << data::Value(u"77"_s) << u"O almoxarifado informado não está cadastrado."_s;
        // Just below zero, so a rule that first rounded the weight to two decimals would see 0 and
        // let it through.
        QTest::newRow("negative weight") << u"QUANTIDADE"_s << data::Value(-0.001)
                                         << u"O peso do lançamento de estoque não pode ser negativo."_s;
        QTest::newRow("negative quantity") << u"QUANTIDADE2"_s << data::Value(-3.0)
                                           << u"A quantidade do lançamento de estoque não pode ser negativa."_s;
        QTest::newRow("negative unit value") << u"VALOR_UNITARIO"_s << data::Value(-1.0)
                                             << u"O valor unitário do lançamento de estoque não pode ser negativo."_s;
        QTest::newRow("no movement type") << u"CODIGO_TIPO_MOVIMENTACAO"_s << data::Value()
                                          << u"Informe o tipo de movimentação do lançamento de estoque."_s;
        QTest::newRow("unknown movement type") << u"CODIGO_TIPO_MOVIMENTACAO"_s << data::Value(98.0)
                                               << u"O tipo de movimentação informado não está cadastrado."_s;
        QTest::newRow("unknown cost object")
            << u"CODIGO_OBJETO_CUSTO"_s << data::Value(999.0) << u"O objeto de custo informado não está cadastrado."_s;
        QTest::newRow("unknown unit") << u"CODIGO_UNIDADE_DIGITADA"_s << data::Value(u"XX"_s)
                                      << u"A unidade de medida informada não está cadastrada."_s;
        QTest::newRow("unknown material")
            << u"CODIGO_MATERIAL"_s << data::Value(5.0) << u"O material do produto informado não está cadastrado."_s;
        QTest::newRow("unknown operation")
            << u"OPERACAO"_s << data::Value(u"X"_s)
            << u"A operação do lançamento de estoque deve ser E (entrada) ou S (saída)."_s;
        // Replaces the new entry's key with 1, so this row depends on the demo ledger already
        // holding an entry with that key.
        QTest::newRow("repeated key") << u"SEQUENCIAL_MATERIAL"_s << data::Value(1.0)
                                      << u"Já existe um lançamento de estoque com este sequencial."_s;
    }

    void badEntriesAreRefusedReadably()
    {
        QFETCH(QString, field);
        QFETCH(data::Value, value);
        QFETCH(QString, text);
        constexpr double key = 900700;
        const QString technical = plant->errorOf(insertEntry(), with(newEntry(key), field, value));
        QCOMPARE(userText(technical), text);
        // Counts by document number and not by key, because the repeated key row changes the key
        // itself. Zero means that the refused insert left nothing behind.
        QCOMPARE(plant->scalar(u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE where DOCUMENTO = 'OP-TESTE'"_s),
                 data::Value(0.0));
    }

    void aChangeCannotBreakTheRulesEither()
    {
        // The entry has to be stored in a valid form first; an update that finds no row would
        // break no rule and prove nothing.
        plant->exec(insertEntry(), newEntry(900800));
        const QString technical =
            plant->errorOf(modifyEntry(), with(changedEntry(900800), u"CODIGO_ALMOXARIFADO"_s, data::Value(999.0)));
        QCOMPARE(userText(technical), u"O almoxarifado informado não está cadastrado."_s);
    }

    // A voided entry stays as the record of its voiding: the plant itself
    // refuses to delete it, whoever asks, with a readable text; a live one
    // goes.
    void aVoidedEntryCannotBeDeleted()
    {
        plant->exec(insertEntry(), newEntry(900600));
        plant->exec(insertEntry(), newEntry(900601));
        // The voiding record is written before the entry is pointed at it, so the number 77 exists
        // when the update below uses it.
        plant->exec({u"insert into ORVEK_MAT.ANULAMENTO_ESTOQUE (SEQUENCIAL_ANULAMENTO, DATA_ANULAMENTO, USUARIO, "
                     u"MOTIVO) values (:S, :D, 'ORVEK$ADMIN', 'digitado em dobro')"_s},
                    {{u"S"_s, data::Value(77.0)}, {u"D"_s, today()}});
        plant->exec({u"update ORVEK_MAT.CONTA_CORRENTE_ESTOQUE set SEQUENCIAL_ANULAMENTO = 77 "
                     u"where SEQUENCIAL_MATERIAL = 900600"_s});

        const QString technical =
            plant->errorOf(deleteEntry(), {{u"OLD_SEQUENCIAL_MATERIAL"_s, data::Value(900600.0)}});
        QCOMPARE(userText(technical), u"Um lançamento de estoque anulado não pode ser excluído."_s);
        // Counts both entries at once: 2 after each refused delete, 1 after the permitted one.
        const QString remaining = u"select count(*) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE "
                                  u"where SEQUENCIAL_MATERIAL in (900600, 900601)"_s;
        QCOMPARE(plant->scalar(remaining), data::Value(2.0));
        // Nor does a delete of several rows take it along.
        QVERIFY(!plant
                     ->errorOf({u"delete from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE "
                                u"where SEQUENCIAL_MATERIAL in (900600, 900601)"_s})
                     .isEmpty());
        // Still 2, not 1: the refusal undoes the whole statement, so the live entry 900601 that
        // was named in it stays as well.
        QCOMPARE(plant->scalar(remaining), data::Value(2.0));

        // The same statement succeeds for the entry without a voiding, which shows that the
        // refusals above come from the voiding and not from a ban on deleting.
        QCOMPARE(plant->exec(deleteEntry(), {{u"OLD_SEQUENCIAL_MATERIAL"_s, data::Value(900601.0)}}), 1);
        QCOMPARE(plant->scalar(remaining), data::Value(1.0));
    }

    void warehouseInUseCannotBeDeleted()
    {
        // Depends on the demo ledger having entries in warehouse 1. DELETE without FROM is
        // Oracle's short form and is sent as it stands.
        const QString technical = plant->errorOf({u"delete ORVEK_MAT.ALMOXARIFADO where CODIGO_ALMOXARIFADO = 1"_s});
        // SQLite does not say which reference failed; the server does.
        QCOMPARE(userText(technical),
                 onPostgres() ? u"O registro não pode ser excluído ou alterado porque é usado em outros cadastros "
                                u"(restrição FK_CCE_ALMOXARIFADO)."_s
                              : u"Operação recusada: um código informado não está cadastrado, ou o registro é usado "
                                u"em outros cadastros."_s);
    }

    void busyDatabase()
    {
        // One workstation writes an entry; another that may not wait, writing
        // the same one, gets the "busy" text (SQLite: the database is held;
        // PostgreSQL: the key is).
        const auto other = [this] {
            // The guard lives just as long as this lambda, so it covers the opening of the second
            // connection and is gone before either of them writes.
            NoLockWait noWait;
            return plant->connect();
        }();

        // The transaction stays open across the second write. Committing before it would release
        // the lock, and the second writer would meet a repeated key instead of a busy database.
        plant->db().startTransaction();
        plant->exec(insertEntry(), newEntry(900900));
        QString technical;
        try {
            other->exec(insertEntry(), newEntry(900900));
        } catch (const data::DatabaseError& e) {
            technical = e.message();
        }
        // Rolled back before any check, because a failing check leaves the function at once, and
        // because userText() uses this same connection.
        plant->db().rollback();
        QVERIFY2(!technical.isEmpty(), "the second writer did not wait and was not refused");
        QCOMPARE(userText(technical), u"O registro está em uso por outro usuário ou o banco de dados está ocupado. "
                                      u"Aguarde alguns instantes e tente novamente."_s);
    }
};

// Starts the tests with a core application, without a GUI. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestErrorMessages)
#include "tst_error_messages.moc"
