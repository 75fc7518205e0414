// The utility routines of U_ORVEK against a real database: the
// statements they send (exactly, and only when they should), what they make
// of rows, nulls and missing rows, and which failures they swallow, replace
// or let through.

#include "OrvekDatabase.h"
#include "session/U_ORVEK.h"

#include "data/Field.h"
#include "data/Query.h"

#include <QTest>
#include <functional>

using data::Value;

namespace data {
// Readable values in failure messages.
char* toString(const Value& v)
{
    // QCOMPARE finds this overload by argument-dependent lookup, so it has to stay in the
    // namespace of Value. QTest::toString allocates the returned array and QCOMPARE frees it with
    // delete[], so a pointer into a temporary string would not do. An integer 7 prints as its type
    // name followed by (7).
    return QTest::toString(v.typeName() + QLatin1Char('(') + v.toText() + QLatin1Char(')'));
}
}   // namespace data

using Setup = std::function<void(test::OrvekDatabase&)>;
using Change = std::function<void(data::Query&)>;
using Call = std::function<void()>;
// The data tables carry these types: addColumn and QFETCH find a column's type through its
// metatype. The macro has to stand outside any namespace, before the first use.
Q_DECLARE_METATYPE(data::Value)
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Call)

class TestUOrvek : public QObject {
    Q_OBJECT

    std::unique_ptr<test::OrvekDatabase> fx;

private Q_SLOTS:
    // Qt Test calls this before each data row as well as each plain test, so every row starts with
    // an empty `sent`, company 1 and the sequence at 41. The _data functions run earlier, without
    // a fixture; that is why their rows carry lambdas taking the database instead of using fx.
    void init() { fx = std::make_unique<test::OrvekDatabase>(); }
    // The old fixture has to go before init() makes the next: make_unique builds the new object
    // before the assignment destroys the old one, whose destructor would then clear the statement
    // observer the new one had just set.
    void cleanup() { fx.reset(); }

    // ---- RazaoSocialEmpresa ---------------------------------------------------

    void razaoSocialEmpresa_data()
    {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("expected");
        // False where the answer must come without any statement being sent.
        QTest::addColumn<bool>("asksServer");
        QTest::newRow("zero: all companies") << 0.0 << "<Todas>" << false;
        QTest::newRow("negative: all companies") << -3.0 << "<Todas>" << false;
        // Only the letters a to z are raised: 'Comércio Ação Ltda' keeps its é, ç and ã. A
        // Unicode-aware upper-casing would fail here.
        QTest::newRow("accented letters keep their case") << 1.0 << "COMéRCIO AçãO LTDA" << true;
        QTest::newRow("lower-case name") << 2.0 << "FRIGORíFICO SUL" << true;
        // A missing company gives empty text, not an error.
        QTest::newRow("no row") << 99.0 << "" << true;
        // Rounding or truncating 1.5 would give 2 or 1, both stored companies, so the empty answer
        // shows that the fraction reached the comparison.
        QTest::newRow("fraction is bound as it is") << 1.5 << "" << true;
    }

    void razaoSocialEmpresa()
    {
        QFETCH(double, codigo);
        QFETCH(QString, expected);
        QFETCH(bool, asksServer);
        QCOMPARE(RazaoSocialEmpresa(codigo), expected);
        // The code stays out of the text and travels as the parameter :empresa, so one expected
        // statement serves all the rows that ask the server.
        const QStringList statement{"select RAZAO_SOCIAL NOME from ORVEK_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"};
        QCOMPARE(fx->sent, asksServer ? statement : QStringList());
    }

    // ---- LogotipoEmpresa ------------------------------------------------------

    void logotipoEmpresaDecodesTheCurrentCompanysBitmap()
    {
        // No setCompany is needed: the template's TEST_COMPANY holds 1, the company with the BMP
        // logo.
        const std::optional<QImage> image = LogotipoEmpresa();
        QCOMPARE(fx->sent.size(), 1);
        // Splitting at the line break compares both lines exactly, including the blank that opens
        // the second. The size check above has to come first, as it ends the test before an empty
        // list is indexed.
        QCOMPARE(fx->sent[0].split('\n'), QStringList({"SELECT LOGOTIPO FROM ORVEK_FIS.EMPRESA",
                                                       " WHERE CODIGO_EMPRESA = ORVEK.PKG_ORVEK.GET_EMPRESA"}));
        QVERIFY(image.has_value());
        const QImage expected = test::OrvekDatabase::logo();
        QCOMPARE(image->size(), expected.size());
        // The decoder picks its own pixel format, and images of different formats compare unequal,
        // so the result is brought to the format logo() uses before the pixels are compared.
        QCOMPARE(image->convertToFormat(QImage::Format_RGB32), expected);
    }

    void logotipoEmpresaNone_data()
    {
        QTest::addColumn<Setup>("setup");
        // EMPRESA holds codes 1 to 3, so 99 selects nothing.
        QTest::newRow("no row for the company") << Setup([](auto& db) { db.setCompany(Value(99)); });
        QTest::newRow("null logo") << Setup([](auto& db) { db.setCompany(Value(2)); });
        // Company 3 holds a valid PNG of the same picture. Detecting the format from the data
        // would decode it, so this row pins that only a BMP counts.
        QTest::newRow("logo that is no bitmap") << Setup([](auto& db) { db.setCompany(Value(3)); });
        // Get_Empresa answers null, and a comparison with null matches no row.
        QTest::newRow("no company in the session") << Setup([](auto& db) { db.setCompany(Value()); });
        // The table goes while the connection stays open, so the error arises in the statement
        // itself; the next row fails earlier, for want of the database.
        QTest::newRow("statement fails") << Setup([](auto& db) { db.dropTable(QStringLiteral("ORVEK_FIS.EMPRESA")); });
        QTest::newRow("no database") << Setup([](auto& db) { db.db.reset(); });
    }

    void logotipoEmpresaNone()
    {
        QFETCH(Setup, setup);
        setup(*fx);
        std::optional<QImage> image;
        // The contract is an empty result for every kind of failure, so an exception of any type
        // fails the row. The image is declared outside the block to be checked after it.
        try {
            image = LogotipoEmpresa();
        } catch (...) {
            QFAIL("LogotipoEmpresa let an error through");
        }
        QVERIFY(!image.has_value());
    }

    // ---- UsuarioAtual, EmpresaAtual, DataHoraServidor ---------------------------

    void usuarioAtualAsTheServerSpellsIt()
    {
        // The fixture logs in as orvek$admin; the answer comes back in upper case on both engines.
        QCOMPARE(UsuarioAtual(), QStringLiteral("ORVEK$ADMIN"));
        QCOMPARE(fx->sent, QStringList{"select user \"USER\" from dual"});
    }

    void empresaAtual_data()
    {
        QTest::addColumn<Value>("answer");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << Value(7) << qint64(7);
        QTest::newRow("number with decimals zero") << Value(3.0) << qint64(3);
        // 2147483647 is 2^31 - 1, the top of the signed 32-bit range; the test after this one
        // takes the next number up.
        QTest::newRow("largest 32-bit code") << Value(qint64(2147483647)) << qint64(2147483647);
        // Having no company is not an error here: null turns into 0, while LogotipoEmpresa answers
        // the same state with no image.
        QTest::newRow("null reads as 0") << Value() << qint64(0);
    }

    void empresaAtual()
    {
        QFETCH(Value, answer);
        QFETCH(qint64, expected);
        // setCompany executes on the connection directly, not through a query, so it leaves no
        // entry in `sent` and the exact comparison below sees just the routine's own statement.
        fx->setCompany(answer);
        QCOMPARE(EmpresaAtual(), Value(expected));
        QCOMPARE(fx->sent, QStringList{"select ORVEK.PKG_ORVEK.Get_Empresa EMPRESA from dual"});
    }

    void empresaAtualOutside32BitsIsAConversionError()
    {
        // 2147483648 is 2^31, one past the range. It must raise an error, not wrap round to a
        // negative company code.
        fx->setCompany(Value(qint64(2147483648)));
        QVERIFY_THROWS_EXCEPTION(data::ConversionError, EmpresaAtual());
    }

    void dataHoraServidorIsTheServersClock()
    {
        // A fixed moment in the past, with both a date and a time of day: an answer taken from the
        // local clock, or one that lost its time, could not equal it.
        const data::DateTime server = data::DateTime::fromDateTime(2019, 12, 31, 23, 59, 58);
        fx->setServerClock(server);
        QCOMPARE(DataHoraServidor(), server);
        QCOMPARE(fx->sent, QStringList{"SELECT SYSDATE \"Data\" FROM DUAL"});
    }

    // ---- BuscaValor -----------------------------------------------------------

    void buscaValorStatement_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("without condition: one line")
            << "" << QStringList{"SELECT DESCRICAO FROM ORVEK_MAT.TIPO_MOVIMENTACAO WHERE CODIGO = :1"};
        // The condition is wrapped in AND (...) with its own blanks kept, which is where the
        // spaces inside the outer parentheses come from. The parentheses also keep an OR within a
        // condition from escaping the key comparison.
        QTest::newRow("condition on a second line, unchanged")
            << " Operacao in( 'E' ) "
            << QStringList{"SELECT DESCRICAO FROM ORVEK_MAT.TIPO_MOVIMENTACAO WHERE CODIGO = :1",
                           "AND ( Operacao in( 'E' ) )"};
    }

    void buscaValorStatement()
    {
        QFETCH(QString, condition);
        QFETCH(QStringList, lines);
        // A key that would change the statement if it were written into it.
        // It is no number: SQLite finds no row, PostgreSQL refuses it as
        // Oracle does (an invalid number).
        const Value key("1 or 1=1");
        // Both engine branches share this call, and just one of them runs, so exactly one
        // statement is expected afterwards.
        const auto buscaValor = [&] {
            return BuscaValor("ORVEK_MAT.TIPO_MOVIMENTACAO", "DESCRICAO", "CODIGO", condition, key);
        };
        if (test::onPostgres())
            QVERIFY_THROWS_EXCEPTION(data::DatabaseError, buscaValor());
        else
            QCOMPARE(buscaValor(), Value());
        // This holds on PostgreSQL too, where the call has just thrown: a statement is recorded
        // because it was sent, not because it succeeded.
        QCOMPARE(fx->sent.size(), 1);
        QCOMPARE(fx->sent[0].split('\n'), lines);
    }

    void buscaValor_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<Value>("key");
        QTest::addColumn<Value>("expected");

        const QString produto = "ORVEK_VEN.PRODUTO";
        const QString tipo = "ORVEK_MAT.TIPO_MOVIMENTACAO";
        const QString operacaoE = " Operacao in( 'E' ) ";
        QTest::newRow("text key") << produto << "DESCRICAO"
                                  << "CODIGO_PRODUTO"
                                  << "" << Value("10") << Value("Picanha");
        QTest::newRow("number result") << produto << "PRECO"
                                       << "CODIGO_PRODUTO"
                                       << "" << Value("10") << Value(10.5);
        // The key column is text holding '12', so the float 12.0 has to be bound as "12"; "12.0"
        // would find nothing.
        QTest::newRow("float key travels as its text") << produto << "DESCRICAO"
                                                       << "CODIGO_PRODUTO"
                                                       << "" << Value(12.0) << Value("Alcatra");
        QTest::newRow("quote in the key") << produto << "DESCRICAO"
                                          << "CODIGO_PRODUTO"
                                          << "" << Value("O'Brien") << Value("Cupim");
        // Written between quotes into the statement, this key would make the condition true for
        // every product. Bound as a parameter it is merely a code that no product has.
        QTest::newRow("key that would open every row") << produto << "DESCRICAO"
                                                       << "CODIGO_PRODUTO"
                                                       << "" << Value("10' or '1'='1") << Value();
        QTest::newRow("no row") << produto << "DESCRICAO"
                                << "CODIGO_PRODUTO"
                                << "" << Value("99") << Value();
        // Product 10 exists but its OBS is null. The result equals that of a missing row, so a
        // caller cannot tell the two apart.
        QTest::newRow("null value") << produto << "OBS"
                                    << "CODIGO_PRODUTO"
                                    << "" << Value("10") << Value();
        // Nothing equals null in SQL, so no row is found; the statement is sent all the same, as
        // the count in buscaValor() requires.
        QTest::newRow("null key") << produto << "DESCRICAO"
                                  << "CODIGO_PRODUTO"
                                  << "" << Value() << Value();
        QTest::newRow("condition admits the row") << tipo << "DESCRICAO"
                                                  << "CODIGO" << operacaoE << Value(1) << Value("Produção");
        // Row 2 does exist, with OPERACAO 'S', so it is the condition and not the key that leaves
        // the result null.
        QTest::newRow("condition excludes the row") << tipo << "DESCRICAO"
                                                    << "CODIGO" << operacaoE << Value(2) << Value();
    }

    void buscaValor()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, keyColumn);
        QFETCH(QString, condition);
        QFETCH(Value, key);
        QFETCH(Value, expected);
        QCOMPARE(BuscaValor(table, column, keyColumn, condition, key), expected);
        QCOMPARE(fx->sent.size(), 1);
    }

    // ---- ProximoSequencial ----------------------------------------------------

    void proximoSequencialTrimsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("already trimmed") << "ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE";
        QTest::newRow("blanks") << "  ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE ";
        QTest::newRow("tabs and line ends") << "\tORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE\r\n";
        // QString::trimmed() would leave these two characters in place, since it strips white
        // space only; the routine has to cut control characters as well. The escape \x01 ends
        // where it does because O is no hex digit: a name starting with A to F would be drawn into
        // it.
        QTest::newRow("other control characters") << QString("\x01ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE\x1f");
    }

    void proximoSequencialTrimsTheName()
    {
        QFETCH(QString, name);
        // The sequence's last value is 41, so the first call gives 42, in every row, because each
        // has its own copy of the database.
        QCOMPARE(ProximoSequencial(name), 42.0);
        // This has to stand between the two calls, as the second one adds another statement to
        // `sent`.
        QCOMPARE(fx->sent, QStringList{"SELECT ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE.NEXTVAL SEQUENCIAL FROM DUAL"});
        QCOMPARE(ProximoSequencial(name), 43.0);   // each call uses one value up
    }

    void proximoSequencialFailure_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const Setup none = [](auto&) {};
        // The message carries the trimmed name, without the leading blank and the line end.
        QTest::newRow("missing sequence") << none << " ORVEK_MAT.SQ_NAO_EXISTE\n"
                                          << "Sequence ORVEK_MAT.SQ_NAO_EXISTE não existe!";
        QTest::newRow("name the statement cannot hold") << none << "SQ_LOTE?"
                                                        << "Sequence SQ_LOTE? não existe!";
        // The name trims to nothing, which leaves two blanks side by side in the message.
        QTest::newRow("blank name") << none << "  "
                                    << "Sequence  não existe!";
        // The sequence itself is not what is missing, yet the message is the same: whatever the
        // cause, the routine reports the sequence as not existing.
        QTest::newRow("sequence table missing")
            << Setup([](auto& db) { db.dropTable(QStringLiteral("ORA_SEQUENCES")); })
            << "ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE"
            << "Sequence ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE não existe!";
        QTest::newRow("no database") << Setup([](auto& db) { db.db.reset(); }) << " ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE"
                                     << "Sequence ORVEK_MAT.SQ_CONTA_CORRENTE_ESTOQUE não existe!";
    }

    void proximoSequencialFailure()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // The skip has to come before setup(): the PostgreSQL template has no ORA_SEQUENCES, so
        // dropping it would itself raise an error.
        if (test::onPostgres() && QTest::currentDataTag() == QByteArrayView("sequence table missing"))
            QSKIP("PostgreSQL keeps its sequences itself, not in a table of the database");
        setup(*fx);
        try {
            ProximoSequencial(name);
            QFAIL("no error");
        } catch (const data::Error& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // ---- errors reach the caller ------------------------------------------------

    void databaseErrorsReachTheCaller_data()
    {
        // Each call is wrapped so that it runs after the test has removed the database.
        // LogotipoEmpresa and ProximoSequencial are left out because they swallow or replace such
        // errors, as their own tests show.
        QTest::addColumn<Call>("call");
        // The code has to be above zero: for 0 or less the routine answers "<Todas>" without a
        // statement, and nothing would fail.
        QTest::newRow("RazaoSocialEmpresa") << Call([] { RazaoSocialEmpresa(1); });
        QTest::newRow("UsuarioAtual") << Call([] { UsuarioAtual(); });
        QTest::newRow("BuscaValor") << Call(
            [] { BuscaValor("ORVEK_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", "", "10"); });
        QTest::newRow("EmpresaAtual") << Call([] { EmpresaAtual(); });
        QTest::newRow("DataHoraServidor") << Call([] { DataHoraServidor(); });
    }

    void databaseErrorsReachTheCaller()
    {
        QFETCH(Call, call);
        fx->db.reset();   // "Data_Base" is gone: every statement fails
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, call());
    }

    void buscaValorStatementErrorReachesTheCaller()
    {
        try {
            BuscaValor("ORVEK_VEN.PRODUTO", "NAO_EXISTE", "CODIGO_PRODUTO", "", "10");
            QFAIL("no error");
        } catch (const data::DatabaseError& e) {
            // PostgreSQL folds unquoted names to lower case and reports nao_existe, hence the
            // comparison that ignores case.
            QVERIFY2(e.message().contains("NAO_EXISTE", Qt::CaseInsensitive), qPrintable(e.message()));
        }
    }

    // ---- RegistroAlterado -------------------------------------------------------

    void registroAlteradoWithoutCurrentRecord()
    {
        // A null pointer is a permitted argument and counts as unchanged.
        QVERIFY(!RegistroAlterado(nullptr));

        data::Query q;
        q.setSql("select CODIGO_PRODUTO, DESCRICAO from ORVEK_VEN.PRODUTO where CODIGO_PRODUTO = '99'");
        q.setCachedUpdates(true);
        QVERIFY(!RegistroAlterado(&q));   // closed
        q.open();
        QVERIFY(!RegistroAlterado(&q));   // no record
        q.append();
        // Appending alone is no change; a value has to be set first.
        QVERIFY(!RegistroAlterado(&q));
        q.fieldByName("DESCRICAO").setValue(Value("Fraldinha"));
        QVERIFY(RegistroAlterado(&q));   // a new record of an empty query is a record
        q.cancel();
        QVERIFY(!RegistroAlterado(&q));
    }

    void registroAlterado_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("expected");
        // The returned lambda captures by value because it runs in a later test call, after this
        // function's locals are gone. `field` is copied as a pointer only, so pass string
        // literals.
        auto set = [](const char* field, Value v) { return [=](data::Query& q) { q.fieldByName(field).setValue(v); }; };
        auto editing = [](Change c) {
            return Change([=](data::Query& q) {
                q.edit();
                c(q);
            });
        };
        auto inserting = [](Change c) {
            return Change([=](data::Query& q) {
                q.append();
                c(q);
            });
        };
        const Change nothing = [](data::Query&) {};

        QTest::newRow("browse") << nothing << false;
        QTest::newRow("edit: nothing changed") << editing(nothing) << false;
        // While editing, null and empty text count as equal. The insert row for empty text below
        // expects the opposite.
        QTest::newRow("edit: null to empty text") << editing(set("OBS", Value(QString()))) << false;
        QTest::newRow("edit: null to text") << editing(set("OBS", Value("sem osso"))) << true;
        QTest::newRow("edit: text changed") << editing(set("DESCRICAO", Value("Picanha Maturada"))) << true;
        // The value is compared with the one the record had, so writing it twice and ending at
        // 'Picanha' is no change.
        QTest::newRow("edit: text changed back") << editing([](data::Query& q) {
            q.fieldByName("DESCRICAO").setValue(Value("Maminha"));
            q.fieldByName("DESCRICAO").setValue(Value("Picanha"));
        }) << false;
        QTest::newRow("edit: number set to the same value") << editing(set("PRECO", Value(10.5))) << false;
        QTest::newRow("edit: number changed") << editing(set("PRECO", Value(11))) << true;
        QTest::newRow("edit: number to null") << editing(set("PRECO", Value())) << true;
        QTest::newRow("edit: blob written") << editing(set("FOTO", Value(QByteArray("BM")))) << true;
        // FOTO is null in product 10 and is set to null again, yet the result is true: for a blob
        // the write itself counts, not a comparison of contents.
        QTest::newRow("edit: blob written with what it held") << editing(set("FOTO", Value())) << true;
        // post() ends the blob's changed state, so a second edit() starts clean although FOTO now
        // differs from what was first read.
        QTest::newRow("edit again after a posted blob change") << editing([](data::Query& q) {
            q.fieldByName("FOTO").setValue(Value(QByteArray("BM")));
            q.post();
            q.edit();
        }) << false;
        QTest::newRow("insert: nothing set") << inserting(nothing) << false;
        // On a new record an empty text counts as a value that was set, as does the zero in the
        // next row.
        QTest::newRow("insert: empty text") << inserting(set("OBS", Value(QString()))) << true;
        QTest::newRow("insert: a zero") << inserting(set("PRECO", Value(0))) << true;
        QTest::newRow("insert: blob only") << inserting(set("FOTO", Value(QByteArray("BM")))) << true;
        // The handler has to be in place before append(), which runs it. The default it fills in
        // counts as a change although the user entered nothing.
        QTest::newRow("insert: default of the new record") << Change([](data::Query& q) {
            q.onNewRecord = [](data::Query& r) { r.fieldByName("DESCRICAO").setValue(Value("Nova")); };
            q.append();
        }) << true;
        // After post() the query is back in browse state, where the answer is false even though
        // DESCRICAO differs from the row first read.
        QTest::newRow("posted change, back in browse") << editing([](data::Query& q) {
            q.fieldByName("DESCRICAO").setValue(Value("Maminha"));
            q.post();
        }) << false;
    }

    void registroAlterado()
    {
        QFETCH(Change, change);
        QFETCH(bool, expected);
        data::Query q;
        q.setSql("select CODIGO_PRODUTO, DESCRICAO, PRECO, OBS, FOTO from ORVEK_VEN.PRODUTO "
                 "where CODIGO_PRODUTO = '10'");
        q.setCachedUpdates(true);
        q.open();
        // The blob rows rely on FOTO being typed as a blob by both engines; with another type they
        // would exercise the ordinary value comparison instead.
        QCOMPARE(q.fieldByName("FOTO").type(), data::FieldType::Blob);
        change(q);
        QCOMPARE(RegistroAlterado(&q), expected);
    }

    // ---- IIf ------------------------------------------------------------------

    void iif_data()
    {
        QTest::addColumn<Value>("condition");
        QTest::addColumn<bool>("takesFirst");
        QTest::newRow("true") << Value(true) << true;
        QTest::newRow("false") << Value(false) << false;
        QTest::newRow("integer not zero") << Value(-2) << true;
        QTest::newRow("integer zero") << Value(0) << false;
        QTest::newRow("float zero") << Value(0.0) << false;
        QTest::newRow("text True, any case") << Value("tRUE") << true;
        QTest::newRow("text False") << Value("False") << false;
        // Text is read as a number too, so "0" is false and not a conversion error like "talvez"
        // further down.
        QTest::newRow("text number") << Value("0") << false;
    }

    void iif()
    {
        QFETCH(Value, condition);
        QFETCH(bool, takesFirst);
        const Value first("sim");
        // The second value is null on purpose: IIf has to hand back the chosen value as it is,
        // even when there is nothing in it.
        const Value second = Value();
        QCOMPARE(IIf(condition, first, second), takesFirst ? first : second);
    }

    void iifConversionError_data()
    {
        QTest::addColumn<Value>("condition");
        // Null is refused instead of being taken as false, so a caller with a nullable condition
        // has to deal with it first.
        QTest::newRow("null") << Value();
        QTest::newRow("text that is no Boolean") << Value("talvez");
        // A DateTime can be built from a plain number, but a date is still not accepted as a
        // nonzero number would be.
        QTest::newRow("date") << Value(data::DateTime(45356.0));
    }

    void iifConversionError()
    {
        QFETCH(Value, condition);
        QVERIFY_THROWS_EXCEPTION(data::ConversionError, IIf(condition, Value(1), Value(2)));
    }
};

// The guiless main creates a QCoreApplication, which is enough as QImage needs no GUI application,
// so the tests run without a display.
QTEST_GUILESS_MAIN(TestUOrvek)
#include "tst_u_orvek.moc"
