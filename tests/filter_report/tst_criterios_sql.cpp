// The criteria filter over a real plant query on SQLite and on PostgreSQL
// (@postgres, see FilterLedger.h for the rows): the statement each operator and field kind makes, the rows it
// brings back, hostile values found literally or refused with the table left
// as it was, the test statement, the parameters given back and the ORDER BY
// section kept. The dialog runs as the browse screen runs it (Filtro over a
// plain query) and is confirmed at once.

#include "FilterLedger.h"
#include "data/DateTime.h"
#include "data/Query.h"
#include "filter_report/C_FiltroGlobal2.h"
#include "filter_report/CriteriosSql.h"
#include "framework/C_EntryGrid5.h"
#include "filter_report/TitleOrdering.h"
#include "plantdb/PlantFixture.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "ui/Application.h"

#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Keys = QList<int>;

// A value cannot hold a bar itself: it would be cut there, and parts after the fifth are dropped.
const QString kSeparador = u"|"_s;

// The list is a static inside the function, built at its first call, so this reference does not
// depend on the order in which globals are initialised.
const QStringList& kComando = test::filterStatement();

// A criteria row written "CONECTOR|CAMPO|OPERADOR|VALOR1|VALOR2".
filtro::Criterio criterio(const QString& text)
{
    // Empty parts are kept, so "E||IGUAL|10" yields an empty CAMPO instead of moving IGUAL into
    // its place.
    QStringList p = text.split(kSeparador);
    while (p.size() < 5)
        p << QString();
    // The padding above makes these five indexes valid for short rows too: "E|DOCUMENTO|NULO" has
    // three parts and gets two empty values.
    return {p[0], p[1], p[2], p[3], p[4]};
}

}   // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every case starts
// with a new plant, the six rows and an unfiltered open query. The tests drive that query through
// filtra, then read its statement, its rows and the recorded messages.
class TestCriteriosSql : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DemoPlant> plant;
    // Belongs to the plant's session, so it must go before the plant does; the declaration order
    // and cleanup both see to that.
    std::unique_ptr<data::Query> main;
    test::MessageRecorder* messages = nullptr;
    QStringList errors;
    // Holds what the last call of filtra sent, since filtra empties it just before the dialog
    // runs.
    QStringList sent;   // statements the session sent, as written

    // Runs the dialog over rows as the browse screen does and answers it.
    bool filtra(const QStringList& rows, bool confirm = true)
    {
        // The dialog is new at each call, so no criteria carry over from an earlier one: the rows
        // given are the whole filter, and an empty list means no criteria.
        TF_FiltroGlobal2 dialog(plant->session());
        dialog.Q_Criterio.open();
        for (const QString& r : rows) {
            const filtro::Criterio c = criterio(r);
            dialog.Q_Criterio.append();
            const std::pair<const char*, QString> values[] = {{"CONECTOR", c.conector},
                                                              {"CAMPO", c.campo},
                                                              {"OPERADOR", c.operador},
                                                              {"VALOR1", c.valor1},
                                                              {"VALOR2", c.valor2}};
            for (const auto& [field, value] : values)
                dialog.Q_Criterio.fieldByName(QString::fromLatin1(field)).setAsString(value);
            dialog.Q_Criterio.post();
        }
        // Set up before Filtro, because a modal dialog keeps the caller waiting until it is
        // closed; the click has to come from inside that wait.
        auto answer = test::whenModal([confirm](QWidget* modal) {
            modal->findChild<QToolButton*>(confirm ? u"B_OK"_s : u"B_Cancela"_s)->click();
        });
        sent.clear();
        dialog.Filtro(*main);
        // Tells whether the filter was applied, not which button was clicked: a refused statement
        // also gives false although B_OK was pressed.
        return dialog.OK;
    }

    // Column 0 is SEQUENCIAL_MATERIAL, the first column of the browse statement, which numbers the
    // ledger rows 1 to 6. The keys keep the order of the result, so comparing them also checks an
    // ORDER BY.
    Keys rowKeys() const
    {
        Keys out;
        for (int r = 0; r < main->recordCount(); ++r)
            out << int(main->valueAt(r, 0).toInteger());
        return out;
    }

    // The lines after "WHERE ", or nothing when the statement has no WHERE section.
    QStringList condicoes() const
    {
        const QStringList sql = main->sql();
        // Looks for a whole line equal to "WHERE ", so the lower-case where inside the wrapped
        // statement's own line is not taken for the section.
        const qsizetype where = sql.indexOf(u"WHERE "_s);
        if (where < 0)
            return {};
        QStringList out = sql.mid(where + 1);
        // The ORDER BY marker ends the conditions; without one they run to the last line.
        const qsizetype orderBy = out.indexOf(marcadorOrderBy());
        return orderBy < 0 ? out : out.mid(0, orderBy);
    }

    // A fingerprint of the table, row count and total quantity, compared before and after a
    // filter. The ledger rows contribute 6 and 210.5, so a delete smuggled in through a value
    // would show.
    QString ledger()
    {
        return plant->scalar(u"select count(*) || '/' || sum(QUANTIDADE) from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE"_s)
            .toText();
    }

private Q_SLOTS:
    void init()
    {
        plant = std::make_unique<test::DemoPlant>(u"orvek$admin"_s, false);
        // The rows must be in the table before the query opens below, or the first result would
        // lack them.
        test::writeFilterLedger(plant->session());
        main = std::make_unique<data::Query>(plant->session());
        main->setSql(kComando);
        // Each ledger quantity is above 0, so the statement's own condition lets the six rows
        // through and the criteria alone decide what is left.
        main->paramByName(u"QTD_MIN"_s).setValue(data::Value(0.0));
        main->open();
        messages = test::MessageRecorder::install();
        errors.clear();
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        // Installed last, so the inserts and the first opening of the query are not recorded.
        plant->session().statementObserver = [this](const QString& sql) { sent << sql; };
    }

    void cleanup()
    {
        // The handler captures this test object and the message service is the recorder, so both
        // are taken out before the objects they report on are destroyed.
        ui::Application::instance().setExceptionHandler(nullptr);
        ui::setMessageService(nullptr);
        main.reset();
        plant.reset();
    }

    void statementAndRows_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("lines");   // the conditions after "WHERE "; empty: not checked
        QTest::addColumn<Keys>("keys");

        // Numbers.
        QTest::newRow("number IGUAL") << QStringList{"E|QUANTIDADE|IGUAL|10"} << QStringList{"  \"QUANTIDADE\" = 10"}
                                      << Keys{1};
        // The blanks around 10 must not reach the statement.
        QTest::newRow("number DIFERENTE") << QStringList{"E|QUANTIDADE|DIFERENTE| 10 "}
                                          << QStringList{"  \"QUANTIDADE\" <> 10"} << Keys{2, 3, 4, 5, 6};
        QTest::newRow("number MAIOR") << QStringList{"E|QUANTIDADE|MAIOR|30"} << QStringList{} << Keys{4, 5, 6};
        QTest::newRow("number MAIOR IGUAL")
            << QStringList{"E|QUANTIDADE|MAIOR IGUAL|30"} << QStringList{"  \"QUANTIDADE\" >= 30"} << Keys{3, 4, 5, 6};
        // Row 2 holds exactly 20.5 and stays out, so a value cut to 20 or rounded to 21 is not
        // what makes this pass: 21 would let row 2 in.
        QTest::newRow("number MENOR, decimal point")
            << QStringList{"E|QUANTIDADE|MENOR|20.5"} << QStringList{} << Keys{1};
        QTest::newRow("number MENOR IGUAL, sign")
            << QStringList{"E|QUANTIDADE|MENOR IGUAL|+20.5"} << QStringList{"  \"QUANTIDADE\" <= +20.5"} << Keys{1, 2};
        // Both bounds count: 20.5, 30 and 40 lie within 20 to 40.
        QTest::newRow("number ENTRE") << QStringList{"E|QUANTIDADE|ENTRE|20|40"}
                                      << QStringList{"  \"QUANTIDADE\" BETWEEN 20 AND 40"} << Keys{2, 3, 4};
        // Each element loses its blanks and quotes, so '60' is written as the number 60.
        QTest::newRow("number DENTRO, quotes and blanks")
            << QStringList{"E|QUANTIDADE|DENTRO|10, 30 ,'60'"} << QStringList{"  \"QUANTIDADE\" IN (10,30,60)"}
            << Keys{1, 3, 6};
        // NULO takes no value, so the 99 is ignored, and no row lacks its number. The expected
        // line ends in a blank.
        QTest::newRow("number NULO") << QStringList{"E|SEQUENCIAL_MATERIAL|NULO|99"}
                                     << QStringList{"  \"SEQUENCIAL_MATERIAL\" IS NULL "} << Keys{};
        // Text.
        QTest::newRow("text IGUAL, a quote")
            << QStringList{"E|HISTORICO|IGUAL|O'BRIEN"} << QStringList{"  \"HISTORICO\" = 'O''BRIEN'"} << Keys{1};
        // Under = the underscore is a plain character, so AXB in row 4 is not found.
        QTest::newRow("text IGUAL, underscore literal")
            << QStringList{"E|DOCUMENTO|IGUAL|A_B"} << QStringList{} << Keys{3};
        // Wildcards in the value keep their meaning under LIKE: 'NF%00%' matches NF-100, NF-200
        // and NF-300.
        QTest::newRow("text INICIADO, wildcards inside")
            << QStringList{"E|DOCUMENTO|INICIADO|NF%00"} << QStringList{"  \"DOCUMENTO\" LIKE 'NF%00%'"}
            << Keys{1, 2, 6};
        // The pattern becomes 'A_%', where the underscore stands for one character, so both A_B
        // and AXB match.
        QTest::newRow("text INICIADO, underscore")
            << QStringList{"E|DOCUMENTO|INICIADO|A_"} << QStringList{} << Keys{3, 4};
        QTest::newRow("text FINALIZADO") << QStringList{"E|DOCUMENTO|FINALIZADO|00"}
                                         << QStringList{"  \"DOCUMENTO\" LIKE '%00'"} << Keys{1, 2, 6};
        QTest::newRow("text CONTENDO, non-ASCII")
            << QStringList{"E|HISTORICO|CONTENDO|ção"} << QStringList{"  \"HISTORICO\" LIKE '%ção%'"} << Keys{4};
        // The second backslash stands right before the closing wildcard and must count as a
        // character, not as an escape of the percent sign, for C:\TEMP\X to be found.
        QTest::newRow("text CONTENDO, backslashes") << QStringList{"E|HISTORICO|CONTENDO|\\TEMP\\"}
                                                    << QStringList{"  \"HISTORICO\" LIKE '%\\TEMP\\%'"} << Keys{3};
        QTest::newRow("text IGUAL, backslashes")
            << QStringList{"E|HISTORICO|IGUAL|C:\\TEMP\\X"} << QStringList{} << Keys{3};
        QTest::newRow("text ENTRE") << QStringList{"E|DOCUMENTO|ENTRE|NF-100|NF-200"}
                                    << QStringList{"  \"DOCUMENTO\" BETWEEN 'NF-100' AND 'NF-200'"} << Keys{1, 2};
        QTest::newRow("text DENTRO with and without quotes")
            << QStringList{"E|DOCUMENTO|DENTRO|'NF-100', NF-300"}
            << QStringList{"  \"DOCUMENTO\" IN ('NF-100','NF-300')"} << Keys{1, 6};
        QTest::newRow("text NULO") << QStringList{"E|DOCUMENTO|NULO"} << QStringList{"  \"DOCUMENTO\" IS NULL "}
                                   << Keys{5};
        // Hostile values are searched for literally.
        QTest::newRow("text ending the literal") << QStringList{"E|HISTORICO|IGUAL|' or 1=1 --"}
                                                 << QStringList{"  \"HISTORICO\" = ''' or 1=1 --'"} << Keys{5};
        QTest::newRow("text with a second statement")
            << QStringList{"E|HISTORICO|IGUAL|'); delete from ORVEK_MAT.CONTA_CORRENTE_ESTOQUE; --"} << QStringList{}
            << Keys{6};
        QTest::newRow("text of 10,000 characters")
            << QStringList{u"E|HISTORICO|IGUAL|"_s + QString(9990, u'x') + u"' or 1=1 --"_s} << QStringList{} << Keys{};
        // The whole value is one list element that equals no DOCUMENTO. Had it closed the list,
        // '1'='1' would be true and rows would come back.
        QTest::newRow("text DENTRO ending the list")
            << QStringList{"E|DOCUMENTO|DENTRO|NF-100') or ('1'='1"} << QStringList{} << Keys{};
        // Dates.
        QTest::newRow("date IGUAL, short form")
            << QStringList{"E|DATA_SALDO|IGUAL|5/3/2024"}
            << QStringList{"  \"DATA_SALDO\" = TO_DATE('05/03/2024', 'DD-MM-YYYY')"} << Keys{2, 3};
        QTest::newRow("date MAIOR") << QStringList{"E|DATA_SALDO|MAIOR|10/03/2024"} << QStringList{} << Keys{5, 6};
        // Both days count, so rows 1 and 4 on the bounds are found along with the two of 5 March.
        QTest::newRow("date ENTRE") << QStringList{"E|DATA_SALDO|ENTRE|01/03/2024|10/03/2024"}
                                    << QStringList{"  \"DATA_SALDO\" BETWEEN TO_DATE('01/03/2024', 'DD-MM-YYYY') "
                                                   "AND TO_DATE('10/03/2024', 'DD-MM-YYYY')"}
                                    << Keys{1, 2, 3, 4};
        QTest::newRow("date DENTRO") << QStringList{"E|DATA_SALDO|DENTRO|01/03/2024,'15/03/2024'"} << QStringList{}
                                     << Keys{1, 5};
        // Connectors.
        QTest::newRow("OU") << QStringList{"E|QUANTIDADE|MAIOR|40", "OU|DOCUMENTO|IGUAL|A_B"}
                            << QStringList{"  \"QUANTIDADE\" > 40", "OR  \"DOCUMENTO\" = 'A_B'"} << Keys{3, 5, 6};
        // The first row's connector is not written, as nothing precedes it; an OR right after
        // WHERE would not be valid SQL. Row 2 (20.5) and row 3 (30) are above 10 and dated 5
        // March.
        QTest::newRow("E") << QStringList{"OU|QUANTIDADE|MAIOR|10", "E|DATA_SALDO|IGUAL|05/03/2024"} << QStringList{}
                           << Keys{2, 3};
    }

    void statementAndRows()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, lines);
        QFETCH(Keys, keys);
        const QString before = ledger();
        QVERIFY(filtra(rows));
        QCOMPARE(messages->texts(), QStringList());
        QVERIFY(errors.isEmpty());
        QVERIFY(main->isActive());
        QCOMPARE(rowKeys(), keys);
        // The browse statement must stay untouched as the first four lines; the marker then sits
        // at index 4, "WHERE " at 5 and the conditions from 6 on.
        QCOMPARE(main->sql().mid(0, kComando.size()), kComando);
        QCOMPARE(main->sql().at(kComando.size()), marcadorWhere());
        QCOMPARE(main->sql().at(kComando.size() + 1), u"WHERE "_s);
        if (!lines.isEmpty())
            QCOMPARE(condicoes(), lines);
        QCOMPARE(ledger(), before);
    }

    // A statement the rows cannot make, or the database refuses: the
    // message, and the query as it was, open with its rows.
    void refusedStatement_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        const QString erro = u"Erro no Critério de Seleção!"_s;
        QTest::newRow("number that is text") << QStringList{"E|QUANTIDADE|IGUAL|abc"} << erro;
        // The decimal sign is a point, whatever a Brazilian user may type; 10,5 is not read as
        // 10.5.
        QTest::newRow("number with a comma") << QStringList{"E|QUANTIDADE|IGUAL|10,5"} << erro;
        QTest::newRow("number with SQL after it") << QStringList{"E|QUANTIDADE|IGUAL|1 or 1=1"} << erro;
        // Arabic-Indic digits are digits to Unicode, and to QChar::isDigit, but not to SQL.
        QTest::newRow("number, non-ASCII digits") << QStringList{"E|QUANTIDADE|IGUAL|١٠"} << erro;
        QTest::newRow("empty number") << QStringList{"E|QUANTIDADE|IGUAL|"} << erro;
        QTest::newRow("empty DENTRO list") << QStringList{"E|DOCUMENTO|DENTRO| "} << erro;
        QTest::newRow("field that is not one") << QStringList{"E|QUANTIDADE\" or 1=1 --|IGUAL|10"} << erro;
        // Field names are compared with case, which matters because the statement puts them in
        // double quotes.
        QTest::newRow("field in another case") << QStringList{"E|quantidade|IGUAL|10"} << erro;
        QTest::newRow("no field") << QStringList{"E||IGUAL|10"} << erro;
        QTest::newRow("unknown operator") << QStringList{"E|QUANTIDADE|= 1 or 1|10"} << erro;
        // The bad connector is on the second row, where a connector is actually written.
        QTest::newRow("unknown connector") << QStringList{"E|QUANTIDADE|IGUAL|10", "X|QUANTIDADE|IGUAL|20"} << erro;
        // QString can hold a NUL in the middle, while code that reads C strings would stop there
        // and lose the closing quote.
        QTest::newRow("text holding NUL")
            << QStringList{u"E|HISTORICO|IGUAL|a"_s + QChar(u'\0') + u"' or 1=1 --"_s} << erro;
        QTest::newRow("date that is no date")
            << QStringList{"E|DATA_SALDO|IGUAL|31/02/2024"} << filtro::mensagemDataInvalida();
        QTest::newRow("date with a time")
            << QStringList{"E|DATA_SALDO|IGUAL|05/03/2024 10:00"} << filtro::mensagemDataInvalida();
        // A date field is read as a date under every operator that takes a value here, and 03 is
        // not a whole date.
        QTest::newRow("date under LIKE") << QStringList{"E|DATA_SALDO|CONTENDO|03"} << filtro::mensagemDataInvalida();
        // The date message wins although the number's error comes in an earlier row.
        QTest::newRow("invalid date after an invalid number")
            << QStringList{"E|QUANTIDADE|IGUAL|x", "E|DATA_SALDO|IGUAL|x"} << filtro::mensagemDataInvalida();
    }

    void refusedStatement()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        const QString before = ledger();
        // The dialog is confirmed, so false here comes from the refusal.
        QVERIFY(!filtra(rows));
        QCOMPARE(messages->texts(), QStringList{message});
        QCOMPARE(messages->shown.first().icon, ui::Icon::Error);
        QVERIFY(errors.isEmpty());
        // Equal to the plain statement, so not even a WHERE marker may be left behind.
        QCOMPARE(main->sql(), kComando);
        QVERIFY(main->isActive());
        QCOMPARE(rowKeys(), Keys({1, 2, 3, 4, 5, 6}));
        QCOMPARE(ledger(), before);
    }

    void theDateMessageBreaksTheLine()
    {
        // The line feed comes before the carriage return, the reverse of the usual CR LF pair; the
        // text is compared exactly.
        QCOMPARE(filtro::mensagemDataInvalida(), u"Data Inválida!\n\rFormato válido : DD/MM/AAAA"_s);
    }

    // The test statement: the new WHERE section with "AND 1 = 0", or
    // "WHERE 1 = 0" without criteria, with the parameters captured by
    // position; neither part of the ORDER BY section. The main query gets
    // its parameter values back.
    void theStatementIsTestedFirst()
    {
        main->setSql(ordenaPorCampo(kComando, u"QUANTIDADE"_s, u"DESC"_s, WhereMarkerRule::WhenStatementHasNone));
        // With 25 as the minimum, rows 3 to 6 remain (30, 40, 50, 60); QUANTIDADE below 55 then
        // drops row 6, and the descending order gives 5, 4, 3.
        main->paramByName(u"QTD_MIN"_s).setValue(data::Value(25.0));
        main->open();
        QVERIFY(filtra({"E|QUANTIDADE|MENOR|55"}));
        // One statement for the test, one for reopening the query with the filter.
        QCOMPARE(sent.size(), 2);
        // The condition 1 = 0 is never true, so the database has to accept the whole statement but
        // returns no rows.
        QVERIFY2(sent[0].endsWith(u"WHERE \n  \"QUANTIDADE\" < 55\nAND 1 = 0"_s), qPrintable(sent[0]));
        QVERIFY(!sent[0].contains(u"ORDER BY"_s));
        QCOMPARE(rowKeys(), Keys({5, 4, 3}));
        QCOMPARE(main->sql().mid(main->sql().size() - 2),
                 QStringList({marcadorOrderBy(), u"ORDER BY \"QUANTIDADE\" DESC"_s}));
        QCOMPARE(main->paramByName(u"QTD_MIN"_s).value().toFloat(), 25.0);

        // Without criteria the minimum of 25 still holds, so row 6 comes back but rows 1 and 2 do
        // not.
        QVERIFY(filtra({}));
        QVERIFY2(sent[0].endsWith(u"\nWHERE 1 = 0"_s), qPrintable(sent[0]));
        QCOMPARE(rowKeys(), Keys({6, 5, 4, 3}));
    }

    // A second filter replaces the first; an empty list of rows takes the
    // WHERE section away; the ORDER BY section stays at the end.
    void aNewFilterReplacesTheOld()
    {
        // The empty direction gives an ORDER BY with nothing after the field name, which sorts
        // ascending. QTD_MIN is not set again, so the expected rows rely on the 0 from init
        // staying with the query.
        main->setSql(
            ordenaPorCampo(kComando, u"SEQUENCIAL_MATERIAL"_s, QString(), WhereMarkerRule::WhenStatementHasNone));
        main->open();
        QVERIFY(filtra({"E|QUANTIDADE|MAIOR|30"}));
        // Quantities below 30 give rows 1 and 2, the missing DOCUMENTO gives row 5. Rows 4 and 6,
        // which the first filter found, must be gone.
        QVERIFY(filtra({"E|QUANTIDADE|MENOR|30", "OU|DOCUMENTO|NULO"}));
        QCOMPARE(main->sql().count(marcadorWhere()), 1);
        QCOMPARE(main->sql().count(u"WHERE "_s), 1);
        QCOMPARE(main->sql().last(), u"ORDER BY \"SEQUENCIAL_MATERIAL\""_s);
        QCOMPARE(rowKeys(), Keys({1, 2, 5}));
        QVERIFY(filtra({}));
        // The WHERE marker goes together with its section, leaving the browse statement directly
        // followed by the ordering.
        QCOMPARE(main->sql(), (kComando + QStringList{marcadorOrderBy(), u"ORDER BY \"SEQUENCIAL_MATERIAL\""_s}));
        QCOMPARE(rowKeys(), Keys({1, 2, 3, 4, 5, 6}));
    }

    void cancelChangesNothing()
    {
        QVERIFY(filtra({"E|QUANTIDADE|IGUAL|10"}));
        const QStringList filtered = main->sql();
        // Starts from a filtered query, so a cancel that cleared the filter would be noticed as
        // well as one that applied the new value.
        QVERIFY(!filtra({"E|QUANTIDADE|IGUAL|20"}, false));
        QCOMPARE(main->sql(), filtered);
        QCOMPARE(rowKeys(), Keys{1});
        // A cancelled dialog does not even send the test statement.
        QVERIFY(sent.isEmpty());
        QVERIFY(messages->shown.isEmpty());
    }
};

// Supplies main with the application object that the dialogs need. The class has Q_OBJECT inside a
// .cpp file, so its moc output is included after it.
QTEST_MAIN(TestCriteriosSql)
#include "tst_criterios_sql.moc"
