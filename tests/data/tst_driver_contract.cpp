// What every driver promises the engine, asserted alike on the engine the
// program runs on (SQLite, and PostgreSQL as @postgres): values of every
// column type going in and coming back, Null and Oracle's empty text,
// parameters, hostile texts, transactions and savepoints, a refused statement
// undoing only itself, waiting for another connection's lock, and a
// connection that breaks. Where the engines differ by design, the row says
// so beside what each one does.

#include "data/Driver.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/UpdateSql.h"
#include "support/EngineFixture.h"
#include "support/Refusal.h"
#include "support/ShortLockWaits.h"

#include <QTest>
#include <functional>
#include <thread>

using namespace data;
using namespace Qt::StringLiterals;

namespace {

using Binds = QHash<QString, Value>;

// Looks the names up in params; a name it does not know is refused, as the
// engine's own lookups refuse it.
ParamLookup lookup(const Binds& params)
{
    return [params](const QString& name) -> Value {
        const auto it = params.constFind(name);
        if (it == params.constEnd())
            throw DatabaseError(ErrorCategory::Usage, u"parâmetro desconhecido: "_s + name);
        return *it;
    };
}

Value scalar(Connection& c, const QString& sql, const Binds& params = {})
{
    auto cursor = c.openCursor(sql, lookup(params));
    std::vector<Value> row;
    return cursor->next(row) ? row.front() : Value();
}

qint64 count(Connection& c, const QString& where = u"1 = 1"_s, const Binds& params = {})
{
    return scalar(c, u"select count(*) from ITEM where "_s + where, params).toInteger();
}

// One table with a column of each kind the plant uses. SQLite takes the
// field types from the declarations, PostgreSQL from its own types.
const char* const kSqliteItem =
    "create table ITEM (ID INTEGER primary key, NOME VARCHAR(20) not null, PAI INTEGER references ITEM (ID),"
    " QTD NUMBER check (QTD >= 0), GRANDE NUMBER(19), PESO NUMBER(15,5), DATA DATE, ATIVO BOOLEAN, FOTO BLOB,"
    " OBS VARCHAR(4000), UF CHAR(2))";
const char* const kPostgresItem =
    "create table ITEM (ID NUMERIC(10) primary key, NOME VARCHAR(20) not null, PAI NUMERIC(10) references ITEM (ID),"
    " QTD NUMERIC(6) check (QTD >= 0), GRANDE NUMERIC(19), PESO NUMERIC(15,5), DATA TIMESTAMP, ATIVO BOOLEAN,"
    " FOTO BYTEA, OBS TEXT, UF CHAR(2))";

// A statement the test provokes inside a transaction.
using Provoke = std::function<void(Connection& c)>;

}   // namespace

Q_DECLARE_METATYPE(data::Value)
Q_DECLARE_METATYPE(data::ErrorCategory)
Q_DECLARE_METATYPE(Provoke)

class TestDriverContract : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EngineFixture> fx;
    std::unique_ptr<Connection> c;

    // Another connection to the same database, as another workstation's.
    std::unique_ptr<Connection> connect() const
    {
        return openConnection(test::engineName(), {fx->target(), test::EngineFixture::userName(), {}});
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<test::EngineFixture>();
        c = connect();
        c->execute(QString::fromLatin1(test::onPostgres() ? kPostgresItem : kSqliteItem), lookup({}));
    }

    void cleanup()
    {
        c.reset();
        fx.reset();
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<Value>("sent");
        QTest::addColumn<Value>("read");
        QTest::addColumn<int>("type");

        const auto same = [](const char* name, const QString& column, const Value& v, FieldType type) {
            QTest::newRow(name) << column << v << v << int(type);
        };
        const qint64 twoTo53 = qint64(1) << 53;
        QTest::newRow("integer into a number")
            << u"GRANDE"_s << Value(qint64(12)) << Value(12.0) << int(FieldType::Float);
        QTest::newRow("negative integer") << u"GRANDE"_s << Value(-7) << Value(-7.0) << int(FieldType::Float);
        QTest::newRow("big integer, the largest a double holds exactly")
            << u"GRANDE"_s << Value(twoTo53) << Value(double(twoTo53)) << int(FieldType::Float);
        QTest::newRow("big negative integer")
            << u"GRANDE"_s << Value(-twoTo53) << Value(-double(twoTo53)) << int(FieldType::Float);
        same("fraction", u"PESO"_s, Value(10.125), FieldType::Float);
        same("negative fraction", u"PESO"_s, Value(-0.1), FieldType::Float);
        QTest::newRow("text as a number") << u"PESO"_s << Value(u"7.5"_s) << Value(7.5) << int(FieldType::Float);
        // NUMBER(15,5): the server rounds to the declared scale; SQLite keeps
        // what it is given (a declared precision is only a name there).
        QTest::newRow("fraction beyond the declared scale")
            << u"PESO"_s << Value(1.234567) << Value(test::onPostgres() ? 1.23457 : 1.234567) << int(FieldType::Float);
        same("date", u"DATA"_s, Value(DateTime::fromDate(2024, 2, 29)), FieldType::DateTime);
        same("date and time", u"DATA"_s, Value(DateTime::fromDateTime(2024, 3, 5, 14, 30, 0)), FieldType::DateTime);
        same("date and time with milliseconds", u"DATA"_s, Value(DateTime::fromDateTime(2024, 2, 29, 18, 30, 15, 250)),
             FieldType::DateTime);
        same("the last second of the calendar", u"DATA"_s, Value(DateTime::fromDateTime(9999, 12, 31, 23, 59, 59)),
             FieldType::DateTime);
        same("a date before 1900", u"DATA"_s, Value(DateTime::fromDate(1899, 12, 1)), FieldType::DateTime);
        same("the null date: before every other day, not Null", u"DATA"_s, Value(DateTime::null()),
             FieldType::DateTime);
        same("blob with zero bytes", u"FOTO"_s, Value(QByteArray("BM\x00\x01\xff\x00zz", 8)), FieldType::Blob);
        same("empty blob: empty, not Null", u"FOTO"_s, Value(QByteArray("")), FieldType::Blob);
        same("true", u"ATIVO"_s, Value(true), FieldType::Boolean);
        same("false", u"ATIVO"_s, Value(false), FieldType::Boolean);
        same("accented text with quotes", u"OBS"_s, Value(u"Câmara d'água \"ç\""_s), FieldType::String);
        same("fixed-width text", u"UF"_s, Value(u"SP"_s), FieldType::String);
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, column);
        QFETCH(Value, sent);
        QFETCH(Value, read);
        QFETCH(int, type);
        QCOMPARE(
            c->execute(u"insert into ITEM (ID, NOME, %1) values (1, 'x', :V)"_s.arg(column), lookup({{u"V"_s, sent}})),
            qint64(1));
        auto cursor = c->openCursor(u"select %1 from ITEM"_s.arg(column), lookup({}));
        QCOMPARE(int(cursor->columns().at(0).type), type);
        std::vector<Value> row;
        QVERIFY(cursor->next(row));
        QCOMPARE(row.at(0), read);
        QVERIFY(!cursor->next(row));
        // What was read back finds its row again.
        if (read.type() != Value::Type::Bytes)
            QCOMPARE(count(*c, column + u" = :V"_s, {{u"V"_s, read}}), 1);
    }

    // Numbers come back as doubles, but the database keeps an integer beyond
    // them exactly.
    void bigIntegersAreKeptExactly()
    {
        const qint64 big = 123456789012345678;
        c->execute(u"insert into ITEM (ID, NOME, GRANDE) values (1, 'x', :V)"_s, lookup({{u"V"_s, Value(big)}}));
        QCOMPARE(count(*c, u"GRANDE = :V"_s, {{u"V"_s, Value(big)}}), 1);
        QCOMPARE(count(*c, u"GRANDE = :V"_s, {{u"V"_s, Value(big + 1)}}), 0);
        QCOMPARE(scalar(*c, u"select GRANDE from ITEM"_s), Value(double(big)));
    }

    void nullInEveryType_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("type");
        QTest::newRow("number") << u"GRANDE"_s << int(FieldType::Float);
        QTest::newRow("fraction") << u"PESO"_s << int(FieldType::Float);
        QTest::newRow("date") << u"DATA"_s << int(FieldType::DateTime);
        QTest::newRow("boolean") << u"ATIVO"_s << int(FieldType::Boolean);
        QTest::newRow("blob") << u"FOTO"_s << int(FieldType::Blob);
        QTest::newRow("text") << u"OBS"_s << int(FieldType::String);
        QTest::newRow("fixed-width text") << u"UF"_s << int(FieldType::String);
    }

    void nullInEveryType()
    {
        QFETCH(QString, column);
        QFETCH(int, type);
        c->execute(u"insert into ITEM (ID, NOME, %1) values (1, 'x', :V)"_s.arg(column), lookup({{u"V"_s, Value()}}));
        auto cursor = c->openCursor(u"select %1 from ITEM"_s.arg(column), lookup({}));
        QCOMPARE(int(cursor->columns().at(0).type), type);
        std::vector<Value> row;
        QVERIFY(cursor->next(row));
        QVERIFY(row.at(0).isNull());
        QCOMPARE(count(*c, column + u" is null"_s), 1);
    }

    // As in Oracle, the empty text is Null: stored so, read so, and refused
    // where a value is required.
    void emptyTextIsNull()
    {
        c->execute(u"insert into ITEM (ID, NOME, OBS, UF) values (1, 'x', :T, :U)"_s,
                   lookup({{u"T"_s, Value(u""_s)}, {u"U"_s, Value(u""_s)}}));
        QCOMPARE(count(*c, u"OBS is null and UF is null"_s), 1);
        QCOMPARE(scalar(*c, u"select OBS from ITEM"_s), Value());
        const DatabaseError e = test::refusalOf([&] {
            c->execute(u"insert into ITEM (ID, NOME) values (2, :T)"_s, lookup({{u"T"_s, Value(u""_s)}}));
        });
        QCOMPARE(categoryName(e.category()), categoryName(ErrorCategory::NotNull));
        QCOMPARE(count(*c), 1);
    }

    void columnsAsOracleReportsThem()
    {
        c->execute(u"insert into ITEM (ID, NOME, UF) values (1, 'x', 'SP')"_s, lookup({}));
        auto cursor =
            c->openCursor(uR"(select NOME, nome "Nome", UF "UF", OBS, 1 + 1 as soma from ITEM)"_s, lookup({}));
        QStringList names;
        for (const ColumnInfo& col : cursor->columns())
            names << col.name;
        QCOMPARE(names, (QStringList{u"NOME"_s, u"Nome"_s, u"UF"_s, u"OBS"_s, u"SOMA"_s}));
        QCOMPARE(cursor->columns().at(0).size, 20);
        QCOMPARE(cursor->columns().at(2).size, 2);
        QCOMPARE(int(cursor->columns().at(4).type), int(FieldType::Float));
        std::vector<Value> row;
        QVERIFY(cursor->next(row));
        QCOMPARE(row, (std::vector<Value>{Value(u"x"_s), Value(u"x"_s), Value(u"SP"_s), Value(), Value(2.0)}));
    }

    // Names reach the lookup in capitals without the colon, each once per
    // statement however often it is written; Oracle's positional :1, :2 are
    // names too; a colon inside a quoted text is no parameter.
    void parametersByName()
    {
        QStringList asked;
        const Binds values{{u"ID"_s, Value(1)}, {u"TEXTO"_s, Value(u"dois"_s)}};
        const ParamLookup recording = [&](const QString& name) {
            asked << name;
            return lookup(values)(name);
        };
        QCOMPARE(
            c->execute(u"insert into ITEM (ID, NOME, OBS) values (:Id, 'x', :texto || ':nada' || :TEXTO)"_s, recording),
            qint64(1));
        asked.sort();
        QCOMPARE(asked, (QStringList{u"ID"_s, u"TEXTO"_s}));
        QCOMPARE(scalar(*c, u"select OBS from ITEM where ID = :id and OBS like :texto || '%'"_s, values),
                 Value(u"dois:nadadois"_s));
        QCOMPARE(scalar(*c, u"select OBS from ITEM where ID = :1 and OBS like :2"_s,
                        {{u"1"_s, Value(1)}, {u"2"_s, Value(u"%nada%"_s)}}),
                 Value(u"dois:nadadois"_s));
    }

    // One name written where the types differ (a VARCHAR and a CHAR
    // column, a column and a text expression, a number and a text column):
    // Oracle and SQLite bind it in each place, and so does the server, where
    // each place is a parameter of its own. A place that gives no type (IS
    // NULL) is read as text, bytes as bytes. Every row ends with NOME 'RS'.
    void repeatedNameInDifferentlyTypedPlaces_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Value>("value");
        const Value rs(u"RS"_s);
        QTest::newRow("varchar and char columns") << u"insert into ITEM (ID, NOME, UF) values (1, :T, :T)"_s << rs;
        QTest::newRow("varchar column and text")
            << u"insert into ITEM (ID, NOME, OBS) values (1, :T, :T || '!')"_s << rs;
        QTest::newRow("three places") << u"insert into ITEM (ID, NOME, UF, OBS) values (1, :T, :T, :T || '!')"_s << rs;
        QTest::newRow("set and where") << u"update ITEM set NOME = :T where OBS is null or OBS <> :T || '!'"_s << rs;
        QTest::newRow("where against a number and a text column")
            << u"update ITEM set NOME = 'RS' where ID = :T or OBS = :T"_s << Value(u"1"_s);
        QTest::newRow("Null tested for null, then compared")
            << u"update ITEM set NOME = 'RS' where :T is null or NOME = :T"_s << Value();
        QTest::newRow("compared, then tested for null")
            << u"update ITEM set NOME = 'RS' where NOME = :T or :T is null"_s << Value(u"um"_s);
        QTest::newRow("bytes stored and tested for null")
            << u"update ITEM set NOME = 'RS', FOTO = :T where :T is not null"_s
            << Value(QByteArray("\xff\xfe\x00\x80", 4));
        QTest::newRow("anonymous block") << u"begin delete ITEM; insert into ITEM (ID, NOME, UF) values (1, :T, :T); "
                                            "update ITEM set OBS = :T || '!' where UF = :T; end;"_s
                                         << rs;
    }

    void repeatedNameInDifferentlyTypedPlaces()
    {
        QFETCH(QString, sql);
        QFETCH(Value, value);
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'um')"_s, lookup({}));
        if (sql.startsWith(u"insert"))
            c->execute(u"delete ITEM"_s, lookup({}));
        QString refusal;
        try {
            c->execute(sql, lookup({{u"T"_s, value}}));
        } catch (const DatabaseError& e) {
            refusal = e.message();
        }
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(scalar(*c, u"select NOME from ITEM"_s), Value(u"RS"_s));
    }

    // A name the lookup does not know fails the statement with the lookup's
    // own error; nothing of it is done, and an open transaction goes on.
    void unknownParameterRunsNothing()
    {
        c->beginTransaction();
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'um')"_s, lookup({}));
        const DatabaseError e = test::refusalOf([&] {
            c->execute(u"insert into ITEM (ID, NOME) values (:ID, :NOME)"_s, lookup({{u"ID"_s, Value(2)}}));
        });
        QCOMPARE(e.message(), u"parâmetro desconhecido: NOME"_s);
        QVERIFY(c->inTransaction());
        c->commit();
        QCOMPARE(count(*c), 1);
    }

    void hostileTextsAsParameters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << u"O'Brien'); delete from ITEM; --"_s;
        QTest::newRow("backslash") << u"C:\\temp\\'\\"_s;
        QTest::newRow("percent") << u"100%"_s;
        QTest::newRow("underscore") << u"_a_"_s;
        QTest::newRow("10,000 characters") << QString(10000, u'ç');
        QTest::newRow("non-ASCII") << u"Açougue São João — 🐂 ½ kg"_s;
    }

    void hostileTextsAsParameters()
    {
        QFETCH(QString, text);
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'um')"_s, lookup({}));
        c->execute(u"insert into ITEM (ID, NOME, OBS) values (2, 'dois', :T)"_s, lookup({{u"T"_s, Value(text)}}));
        QCOMPARE(scalar(*c, u"select OBS from ITEM where ID = 2"_s), Value(text));
        QCOMPARE(scalar(*c, u"select ID from ITEM where OBS = :T"_s, {{u"T"_s, Value(text)}}), Value(2.0));
        QCOMPARE(scalar(*c, u"select length(OBS) from ITEM where ID = 2"_s).toInteger(), qint64(text.toUcs4().size()));
        QCOMPARE(count(*c), 2);
    }

    // Neither engine would receive such a text whole: it is refused before
    // the statement runs.
    void textWithNulIsRefused()
    {
        const QString text = u"antes"_s + QChar(u'\0') + u"depois"_s;
        const DatabaseError e = test::refusalOf([&] {
            c->execute(u"insert into ITEM (ID, NOME, OBS) values (1, 'um', :T)"_s, lookup({{u"T"_s, Value(text)}}));
        });
        QCOMPARE(categoryName(e.category()), categoryName(ErrorCategory::Usage));
        QVERIFY2(e.message().contains(u"U+0000"), qPrintable(e.message()));
        QCOMPARE(test::refusalOf([&] {
                     scalar(*c, u"select ID from ITEM where OBS = :T"_s, {{u"T"_s, Value(text)}});
                 }).category(),
                 ErrorCategory::Usage);
        QCOMPARE(count(*c), 0);
    }

    // Another connection sees the work once committed, never before (and is
    // not held up reading meanwhile); rolled back, it is gone.
    void commitAndRollback()
    {
        auto other = connect();
        QVERIFY(!c->inTransaction());
        c->beginTransaction();
        QVERIFY(c->inTransaction());
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'um')"_s, lookup({}));
        QCOMPARE(count(*c), 1);
        QCOMPARE(count(*other), 0);
        c->commit();
        QVERIFY(!c->inTransaction());
        QCOMPARE(count(*other), 1);

        c->beginTransaction();
        c->execute(u"insert into ITEM (ID, NOME) values (2, 'dois')"_s, lookup({}));
        c->execute(u"update ITEM set NOME = 'mudado' where ID = 1"_s, lookup({}));
        c->rollback();
        QVERIFY(!c->inTransaction());
        c->rollback();   // none open: nothing to do, no error
        QCOMPARE(count(*c), 1);
        QCOMPARE(scalar(*other, u"select NOME from ITEM"_s), Value(u"um"_s));
    }

    // Savepoints nest; undoing one undoes the work since it (later savepoints
    // with it), releasing one keeps the work; a name set twice is undone to
    // its most recent setting first.
    void nestedSavepoints()
    {
        const auto insert = [&](int id) {
            c->execute(u"insert into ITEM (ID, NOME) values (:ID, 'x')"_s, lookup({{u"ID"_s, Value(id)}}));
        };
        const auto ids = [&] {
            auto cursor = c->openCursor(u"select ID from ITEM order by ID"_s, lookup({}));
            QList<qint64> list;
            std::vector<Value> row;
            while (cursor->next(row))
                list << row.front().toInteger();
            return list;
        };
        c->beginTransaction();
        insert(1);
        c->setSavepoint("externo");
        insert(2);
        c->setSavepoint("interno");
        insert(3);
        c->undoToSavepoint("interno");
        QCOMPARE(ids(), (QList<qint64>{1, 2}));
        c->setSavepoint("interno");
        insert(4);
        c->releaseSavepoint("interno");
        c->setSavepoint("interno");
        insert(5);
        c->undoToSavepoint("externo");   // takes "interno" with it
        QCOMPARE(ids(), (QList<qint64>{1}));
        QVERIFY(c->inTransaction());

        c->setSavepoint("repetido");
        insert(6);
        c->setSavepoint("repetido");
        insert(7);
        c->undoToSavepoint("repetido");
        QCOMPARE(ids(), (QList<qint64>{1, 6}));
        c->undoToSavepoint("repetido");
        QCOMPARE(ids(), (QList<qint64>{1}));

        c->setSavepoint("guardado");
        insert(8);
        c->releaseSavepoint("guardado");
        c->commit();
        QCOMPARE(ids(), (QList<qint64>{1, 8}));
    }

    // As in Oracle, a statement refused inside a transaction undoes only its
    // own work, all of it: the transaction's earlier work stays and it goes on.
    void refusedStatementUndoesOnlyItself_data()
    {
        QTest::addColumn<Provoke>("provoke");
        QTest::addColumn<ErrorCategory>("category");
        QTest::newRow("repeated key") << Provoke([](Connection& c) {
            c.execute(u"insert into ITEM (ID, NOME) values (1, 'outro')"_s, lookup({}));
        }) << ErrorCategory::Unique;
        QTest::newRow("missing parent") << Provoke([](Connection& c) {
            c.execute(u"insert into ITEM (ID, NOME, PAI) values (9, 'filho', 99)"_s, lookup({}));
        }) << ErrorCategory::ForeignKey;
        QTest::newRow("parent still referred to")
            << Provoke([](Connection& c) { c.execute(u"delete ITEM where ID = 1"_s, lookup({})); })
            << ErrorCategory::ForeignKey;
        QTest::newRow("required value missing")
            << Provoke([](Connection& c) { c.execute(u"insert into ITEM (ID, NOME) values (9, null)"_s, lookup({})); })
            << ErrorCategory::NotNull;
        QTest::newRow("check refused") << Provoke([](Connection& c) {
            c.execute(u"update ITEM set QTD = -1 where ID = 2"_s, lookup({}));
        }) << ErrorCategory::Check;
        QTest::newRow("refused on its second row") << Provoke([](Connection& c) {
            // Rows 1 (5 -> 2) and 2 (10 -> 7) would pass; row 3 (2 -> -1) is refused.
            c.execute(u"update ITEM set QTD = QTD - 3"_s, lookup({}));
        }) << ErrorCategory::Check;
        QTest::newRow("query of an unknown column")
            << Provoke([](Connection& c) { c.openCursor(u"select NAO_EXISTE from ITEM"_s, lookup({})); })
            << ErrorCategory::Other;
        QTest::newRow("query refused while it runs") << Provoke([](Connection& c) {
            // SQLite divides by zero into Null; it refuses an integer overflow.
            c.openCursor(test::onPostgres() ? u"select 1 / 0 from dual"_s
                                            : u"select abs(-9223372036854775807 - 1) from dual"_s,
                         lookup({}));
        }) << ErrorCategory::Other;
        QTest::newRow("block refused half-way") << Provoke([](Connection& c) {
            c.execute(
                u"BEGIN UPDATE ITEM SET QTD = 0 WHERE ID = 2; INSERT INTO ITEM (ID, NOME) VALUES (1, 'b'); END;"_s,
                lookup({}));
        }) << ErrorCategory::Unique;
    }

    void refusedStatementUndoesOnlyItself()
    {
        QFETCH(Provoke, provoke);
        QFETCH(ErrorCategory, category);
        c->execute(u"insert into ITEM (ID, NOME, QTD) values (1, 'um', 5)"_s, lookup({}));
        c->beginTransaction();
        c->execute(u"insert into ITEM (ID, NOME, PAI, QTD) values (2, 'dois', 1, 10)"_s, lookup({}));
        c->execute(u"insert into ITEM (ID, NOME, QTD) values (3, 'tres', 2)"_s, lookup({}));
        const DatabaseError e = test::refusalOf([&] { provoke(*c); });
        QCOMPARE(categoryName(e.category()), categoryName(category));
        QVERIFY(c->inTransaction());
        c->execute(u"insert into ITEM (ID, NOME, QTD) values (4, 'quatro', 0)"_s, lookup({}));
        c->commit();
        auto cursor = c->openCursor(u"select ID, NOME, QTD from ITEM order by ID"_s, lookup({}));
        QStringList rows;
        std::vector<Value> row;
        while (cursor->next(row))
            rows << u"%1 %2 %3"_s.arg(row[0].toText(), row[1].toText(), row[2].toText());
        QCOMPARE(rows, (QStringList{u"1 um 5"_s, u"2 dois 10"_s, u"3 tres 2"_s, u"4 quatro 0"_s}));
    }

    // An anonymous block runs whole or not at all, in a transaction or alone.
    void blockRunsAtomically_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("on its own") << false;
        QTest::newRow("inside a transaction") << true;
    }

    void blockRunsAtomically()
    {
        QFETCH(bool, inTransaction);
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'a')"_s, lookup({}));
        if (inTransaction)
            c->beginTransaction();
        const QString block =
            u"BEGIN UPDATE ITEM SET NOME = :n WHERE ID = 1; INSERT INTO ITEM (ID, NOME) VALUES (:id, :n);"
            " DELETE ITEM WHERE ID = 1; END;"_s;
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 c->execute(block, lookup({{u"N"_s, Value(u"b"_s)}, {u"ID"_s, Value(1.0)}})));
        QCOMPARE(c->inTransaction(), inTransaction);
        QCOMPARE(scalar(*c, u"select NOME from ITEM"_s), Value(u"a"_s));
        QCOMPARE(c->execute(block, lookup({{u"N"_s, Value(u"b"_s)}, {u"ID"_s, Value(2.0)}})), qint64(3));
        if (inTransaction)
            c->commit();
        QCOMPARE(scalar(*c, u"select ID || '-' || NOME from ITEM"_s), Value(u"2-b"_s));
    }

    // A write that meets another connection's uncommitted one waits for it
    // (SQLite: for the file's write lock; PostgreSQL: for the row) and goes
    // on once that commits.
    void heldWriteIsWaitedFor()
    {
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'a')"_s, lookup({}));
        auto other = connect();
        c->beginTransaction();
        c->execute(u"update ITEM set NOME = 'first' where ID = 1"_s, lookup({}));
        std::thread first([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            c->commit();
        });
        other->execute(u"update ITEM set NOME = NOME || ' second' where ID = 1"_s, lookup({}));
        first.join();
        QCOMPARE(scalar(*c, u"select NOME from ITEM"_s), Value(u"first second"_s));
    }

    // ... up to the driver's lock wait: then it is refused as a lock timeout,
    // and the waiting connection is usable again once the lock is gone.
    void heldWriteTimesOut()
    {
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'a')"_s, lookup({}));
        std::unique_ptr<Connection> other;
        {
            test::ShortLockWaits shortWaits;
            other = connect();
        }
        c->beginTransaction();
        c->execute(u"update ITEM set NOME = 'held' where ID = 1"_s, lookup({}));
        const DatabaseError e = test::refusalOf([&] { other->execute(u"delete ITEM where ID = 1"_s, lookup({})); });
        QCOMPARE(categoryName(e.category()), categoryName(ErrorCategory::LockTimeout));
        // Beside the category, each engine's own code and text.
        if (test::onPostgres()) {
            QCOMPARE(e.nativeCode(), u"55P03"_s);
            QVERIFY2(e.message().contains(u"lock timeout"), qPrintable(e.message()));
        } else {
            QCOMPARE(e.nativeCode(), u"5"_s);
            QVERIFY2(e.message().contains(u"locked"), qPrintable(e.message()));
        }
        QVERIFY(!other->inTransaction());
        c->rollback();
        QCOMPARE(other->execute(u"delete ITEM where ID = 1"_s, lookup({})), qint64(1));
        QCOMPARE(count(*c), 0);
    }

    // The server ends the connection in the middle of a transaction: the
    // statement fails as a lost connection, the transaction is gone with
    // nothing of it kept, and every later statement fails the same way.
    void lostConnection()
    {
        if (!test::onPostgres())
            QSKIP("SQLite has no server that could drop the connection");
        c->beginTransaction();
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'a')"_s, lookup({}));
        const qint64 pid = scalar(*c, u"select pg_backend_pid() from dual"_s).toInteger();
        test::PgTestDatabase::admin().executeScript(u"SELECT pg_terminate_backend(%1)"_s.arg(pid));
        const DatabaseError e =
            test::refusalOf([&] { c->execute(u"insert into ITEM (ID, NOME) values (2, 'b')"_s, lookup({})); });
        QCOMPARE(categoryName(e.category()), categoryName(ErrorCategory::LostConnection));
        QCOMPARE(e.nativeCode(), u"08006"_s);
        QVERIFY2(e.message().startsWith(u"A conexão com o servidor PostgreSQL foi perdida"), qPrintable(e.message()));
        QVERIFY(!c->inTransaction());
        c->rollback();   // never throws, even now
        QCOMPARE(test::refusalOf([&] { c->commit(); }).category(), ErrorCategory::LostConnection);
        QCOMPARE(test::refusalOf([&] { scalar(*c, u"select 1 from dual"_s); }).category(),
                 ErrorCategory::LostConnection);
        QCOMPARE(count(*connect()), 0);
    }

    // A dataset with cached updates writes a blob and a date, and reads them
    // back as written.
    void datesAndBlobsThroughADataset()
    {
        c->execute(test::onPostgres()
                       ? u"create table EMPRESA (CODIGO NUMERIC primary key, DATA TIMESTAMP, LOGOTIPO BYTEA)"_s
                       : u"create table EMPRESA (CODIGO NUMBER primary key, DATA DATE, LOGOTIPO BLOB)"_s,
                   lookup({}));
        UpdateSql upd;
        upd.insertSql() = QStringList{u"insert into EMPRESA values (:CODIGO, :DATA, :LOGOTIPO)"_s};
        upd.modifySql() = QStringList{u"update EMPRESA set LOGOTIPO = :LOGOTIPO where CODIGO = :OLD_CODIGO"_s};
        Query q(fx->session);
        q.setSql(u"select CODIGO, DATA, LOGOTIPO from EMPRESA"_s);
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();
        QCOMPARE(q.fieldByName(u"LOGOTIPO"_s).type(), FieldType::Blob);
        const QByteArray bitmap("BM\x00\x01\xff\x00zz", 8);
        q.append();
        q.fieldByName(u"CODIGO"_s).setAsFloat(1);
        q.fieldByName(u"DATA"_s).setAsDateTime(DateTime::fromDate(2024, 2, 29));
        QVERIFY(!q.fieldByName(u"LOGOTIPO"_s).isModified());
        q.fieldByName(u"LOGOTIPO"_s).setValue(Value(bitmap));
        QVERIFY(q.fieldByName(u"LOGOTIPO"_s).isModified());
        q.post();
        QVERIFY(!q.fieldByName(u"LOGOTIPO"_s).isModified());
        q.applyUpdates();
        q.commitUpdates();
        QCOMPARE(fx->scalar(u"select DATA from EMPRESA"_s).toFloat(), DateTime::fromDate(2024, 2, 29).days());
        q.close();
        q.open();
        QCOMPARE(q.fieldByName(u"LOGOTIPO"_s).value().bytes(), bitmap);
        QCOMPARE(q.fieldByName(u"DATA"_s).asDateTime().toDateString(), u"29/02/2024"_s);
    }
};

QTEST_GUILESS_MAIN(TestDriverContract)
#include "tst_driver_contract.moc"
