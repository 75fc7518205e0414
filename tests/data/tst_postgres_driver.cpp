// What the PostgreSQL driver adds beneath the engine contract (which
// tst_driver_contract holds on both engines), on a real server: parameters
// whose type the server infers, Oracle's conversions and ROWID, errors with
// the server's text and SQLSTATE, several workstations writing at once, a
// refused login, and quoted texts read as standard SQL whatever the server's
// default (a server that cannot promise that is refused), and a host's C
// interface on the server.

#include "data/Driver.h"
#include "data/Errors.h"
#include "data/dbengine.h"
#include "support/PgTestDatabase.h"

#include <QSet>
#include <QtEndian>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace data;
using namespace Qt::StringLiterals;

namespace {

using Params = QHash<QString, Value>;

// The map is captured by value, so the returned function stays valid after a temporary such as
// lookup({}) is gone. Keys match by exact case, and the tests write them in upper case even where
// the SQL says :p.
ParamLookup lookup(const Params& params)
{
    return [params](const QString& name) -> Value {
        // An unknown name throws instead of yielding an empty value, so a misspelt parameter
        // cannot pass for a null one.
        if (!params.contains(name))
            throw DatabaseError(u"parâmetro "_s + name);
        return params.value(name);
    };
}

std::unique_ptr<Connection> openOn(const test::PgTestDatabase& db)
{
    return openConnection(u"postgres"_s, {db.conninfo(), {}, {}});
}

// Reads at most one row. An empty vector means the query had no rows, which scalar() relies on
// before it takes the first column.
std::vector<Value> firstRow(Connection& c, const QString& sql, const Params& params = {})
{
    auto cursor = c.openCursor(sql, lookup(params));
    std::vector<Value> row;
    if (!cursor->next(row))
        row.clear();
    return row;
}

Value scalar(Connection& c, const QString& sql, const Params& params = {})
{
    const auto row = firstRow(c, sql, params);
    return row.empty() ? Value() : row.front();
}

// Turns a thrown DatabaseError into a value to inspect. If the work succeeds, the result carries
// the code "none" and the text "no error", so the caller's checks on code or message fail. Other
// exception types pass through.
DatabaseError errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DatabaseError& e) {
        return e;
    }
    return DatabaseError(u"no error"_s, u"none"_s);
}

// A server that speaks just enough of PostgreSQL's protocol to let a client
// in and to answer every query with "SET", while it keeps reporting
// standard_conforming_strings as off (an old server, or a pooler that drops
// the client's settings). One client, on a loopback port of its own.
class StubbornServer {
public:
    // Binding and listening finish before the constructor returns, so a client may connect at
    // once: the system queues it until serve() accepts.
    StubbornServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads back
        // which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 1) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            qFatal("no loopback port for the stub server");
        port_ = ntohs(address.sin_port);
        // Started last, because serve() uses listener_ from its first line.
        thread_ = std::thread([this] { serve(); });
    }
    // The join waits for serve() to end. Once a client is in, that takes the client hanging up or
    // sending its 'X' message, so no connection to this server may outlive it.
    ~StubbornServer()
    {
        ::shutdown(listener_, SHUT_RDWR);   // ends a waiting accept
        ::close(listener_);
        thread_.join();
    }
    StubbornServer(const StubbornServer&) = delete;
    StubbornServer& operator=(const StubbornServer&) = delete;

    // The two disable settings matter: libpq could otherwise open with an encryption request,
    // which serve() would take for the start-up packet. The timeout bounds the wait if the stub
    // does not answer.
    QString conninfo() const
    {
        return u"host=127.0.0.1 port=%1 dbname=plant sslmode=disable gssencmode=disable connect_timeout=5"_s.arg(port_);
    }

private:
    // A stream socket may deliver fewer bytes than asked for, so this loops until n have arrived.
    // False means the peer closed or the read failed.
    static bool readAll(int s, char* into, size_t n)
    {
        while (n > 0) {
            const ssize_t got = ::read(s, into, n);
            if (got <= 0)
                return false;
            into += got;
            n -= size_t(got);
        }
        return true;
    }
    static quint32 toInt(const char* p) { return qFromBigEndian<quint32>(p); }
    // Writes one protocol message: a type byte, a big-endian length, then the body. The length
    // counts its own four bytes but not the type byte, so 'Z' with the body "I" carries length 5
    // and takes six bytes on the wire.
    static void message(int s, char type, const QByteArray& body)
    {
        QByteArray m(1, type);
        const quint32 length = qToBigEndian<quint32>(quint32(body.size() + 4));
        m.append(reinterpret_cast<const char*>(&length), 4).append(body);
        (void)!::write(s, m.constData(), size_t(m.size()));
    }
    static QByteArray int32(quint32 v)
    {
        const quint32 big = qToBigEndian(v);
        return QByteArray(reinterpret_cast<const char*>(&big), 4);
    }

    // Serves one client in the order libpq expects: start-up packet in, then authentication,
    // parameters, key data and ready-for-query out, and after that one answer per message until
    // the client leaves.
    void serve()
    {
        const int s = ::accept(listener_, nullptr, nullptr);
        if (s < 0)
            return;
        char header[8];
        // The start-up packet (no encryption is asked for).
        if (readAll(s, header, 4)) {
            // The start-up packet has no type byte, only a length that includes itself, hence the
            // 4 taken off. Its content is read to clear the stream and then ignored, so any user
            // name gets in.
            QByteArray body(int(toInt(header)) - 4, '\0');
            readAll(s, body.data(), size_t(body.size()));
            message(s, 'R', int32(0));   // authenticated
            // The last entry is the one the test turns on; the others make the stub look like an
            // ordinary UTF-8 server.
            const std::pair<const char*, const char*> parameters[] = {
                {"server_version", "15.0"}, {"server_encoding", "UTF8"}, {"client_encoding", "UTF8"},
                {"DateStyle", "ISO, YMD"},  {"integer_datetimes", "on"}, {"standard_conforming_strings", "off"}};
            for (const auto& [name, value] : parameters)
                message(s, 'S', QByteArray(name) + '\0' + QByteArray(value) + '\0');
            message(s, 'K', int32(1) + int32(2));
            // 'I' tells the client that the server is idle, outside a transaction, and ready for a
            // query.
            message(s, 'Z', "I");
            // Later messages do carry a type byte, so their header is five bytes long. 'X' is the
            // client's goodbye.
            while (readAll(s, header, 5) && header[0] != 'X') {
                QByteArray query(int(toInt(header + 1)) - 4, '\0');
                if (!readAll(s, query.data(), size_t(query.size())))
                    break;
                // The length of 4 takes in the closing NUL, which the protocol requires after the
                // command tag. No parameter report follows, so the client goes on seeing the
                // setting as off.
                message(s, 'C', QByteArray("SET", 4));
                message(s, 'Z', "I");
            }
        }
        ::close(s);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}   // namespace

// Each test gets a fresh database in db and a connection to it in c, both made by init() and
// dropped by cleanup(). A test can therefore count on an empty ITEM table and a sequence that
// starts at 1.
class TestPostgresDriver : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PgTestDatabase> db;
    // Declared after db so that it is destroyed before it, the same order cleanup() follows.
    std::unique_ptr<Connection> c;

private Q_SLOTS:
    // A skip here skips every test of the class, so a machine without a server reports no
    // failures.
    void initTestCase()
    {
        if (!test::PgTestDatabase::available())
            QSKIP("PLANT_PG_CONNINFO not set: no PostgreSQL server for this run");
    }

    void init()
    {
        db = std::make_unique<test::PgTestDatabase>();
        c = openOn(*db);
        // PostgreSQL folds unquoted names to lower case, which is why the error texts checked
        // below say "nome" and "item_pkey".
        c->execute(u"CREATE TABLE ITEM (ID NUMERIC(10) PRIMARY KEY, NOME VARCHAR(20) NOT NULL, PESO NUMERIC(15,5),"
                   " DATA TIMESTAMP, ATIVO BOOLEAN, FOTO BYTEA, OBS TEXT, UF CHAR(2))"_s,
                   lookup({}));
        c->execute(u"CREATE SEQUENCE SQ_ITEM"_s, lookup({}));
    }

    // The connection goes first: PostgreSQL will not drop a database while a session is still open
    // on it.
    void cleanup()
    {
        c.reset();
        db.reset();
    }

    void serverInfersParameterTypes()
    {
        c->execute(u"insert into ITEM (ID, NOME, DATA) values (12, 'Picanha', :D)"_s,
                   lookup({{u"D"_s, Value(DateTime::fromDateTime(2024, 3, 5, 14, 30, 0))}}));
        // A code typed in a text box matches the numeric key.
        QCOMPARE(scalar(*c, u"select NOME from ITEM where ID = :1"_s, {{u"1"_s, Value(u"12"_s)}}), Value(u"Picanha"_s));
        // Oracle's date arithmetic and TRUNC of a date parameter.
        QCOMPARE(scalar(*c, u"select count(*) from ITEM where DATA between TRUNC(:D) and TRUNC(:D) + 0.99999"_s,
                        {{u"D"_s, Value(DateTime::fromDateTime(2024, 3, 5, 8, 0, 0))}}),
                 Value(1.0));
        // PostgreSQL has no operator that adds a plain number to a timestamp, so this works only
        // if the number is taken as days: 5 March 14:30 plus 36 hours is 7 March 02:30.
        QCOMPARE(scalar(*c, u"select DATA + 1.5 from ITEM"_s), Value(DateTime::fromDateTime(2024, 3, 7, 2, 30, 0)));
        QCOMPARE(scalar(*c, u"select SQ_ITEM.NEXTVAL from dual"_s), Value(1.0));
    }

    // Where Oracle reads a number or a date as text (Upper, Lower, LIKE), an
    // empty date box's date, and ROWID, which finds its row again.
    void oracleConversionsRowidAndTheNullDate()
    {
        c->execute(u"insert into ITEM (ID, NOME, PESO, DATA) values (1230, 'Alcatra', 2.5, :D)"_s,
                   lookup({{u"D"_s, Value(DateTime::fromDateTime(2024, 3, 5, 14, 30, 0))}}));
        // PESO has five decimals, so PostgreSQL alone would write 2.50000; Oracle's text form is
        // 2.5.
        QCOMPARE(scalar(*c, u"select Upper(ID) || Lower(PESO) || Upper(NOME) from ITEM"_s), Value(u"12302.5ALCATRA"_s));
        QCOMPARE(scalar(*c,
                        u"select count(*) from ITEM where ID like :p and PESO not like '%9%' and DATA like '05/03/%'"_s,
                        {{u"P"_s, Value(u"%23%"_s)}}),
                 Value(1.0));
        // The opposite of the query above: 1230 holds no 9 and the date does match, so a
        // conversion that matched everything would show here.
        QCOMPARE(scalar(*c, u"select count(*) from ITEM where ID like '%9%' or DATA not like '05/03/%'"_s), Value(0.0));

        auto cursor = c->openCursor(u"select I.ROWID, NOME from ITEM I"_s, lookup({}));
        QCOMPARE(cursor->columns().at(0).name, u"ROWID"_s);
        std::vector<Value> row;
        QVERIFY(cursor->next(row));
        // The value goes back exactly as the cursor gave it, with no conversion in between.
        QCOMPARE(scalar(*c, u"select NOME from ITEM where ROWID = :r"_s, {{u"R"_s, row.at(0)}}), Value(u"Alcatra"_s));

        // From an empty start date: every day up to the end; to an empty end date: none.
        const QString range = u"select count(*) from ITEM where DATA between TRUNC(:INI) and (TRUNC(:FIM)+0.99999)"_s;
        const Value day(DateTime::fromDate(2024, 3, 5));
        const Value empty(DateTime::null());
        // An SQL NULL as the start would make the comparison unknown and count nothing. The result
        // of 1 shows the empty date acting as one earlier than any real day, which also explains
        // the 0 when it is the end.
        QCOMPARE(scalar(*c, range, {{u"INI"_s, empty}, {u"FIM"_s, day}}), Value(1.0));
        QCOMPARE(scalar(*c, range, {{u"INI"_s, day}, {u"FIM"_s, empty}}), Value(0.0));
    }

    void errorsCarryTheServerTextAndSqlState_data()
    {
        // Each row holds a failing statement, its SQLSTATE and a fragment of the server's text.
        // Only the fragment has to appear, so the rest of the message may vary.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("repeated key") << u"insert into ITEM (ID, NOME) values (1, 'b')"_s << u"23505"_s
                                      << u"duplicate key value violates unique constraint \"item_pkey\""_s;
        QTest::newRow("missing value") << u"insert into ITEM (ID) values (2)"_s << u"23502"_s
                                       << u"null value in column \"nome\""_s;
        QTest::newRow("unknown column") << u"update ITEM set NOPE = 1"_s << u"42703"_s << u"nope"_s;
        QTest::newRow("text too long") << u"update ITEM set UF = 'ABC'"_s << u"22001"_s << u"character(2)"_s;
    }

    void errorsCarryTheServerTextAndSqlState()
    {
        QFETCH(QString, sql);
        QFETCH(QString, state);
        QFETCH(QString, text);
        // Gives the "repeated key" row an ID 1 to collide with.
        c->execute(u"insert into ITEM (ID, NOME) values (1, 'a')"_s, lookup({}));
        const DatabaseError e = errorOf([&] { c->execute(sql, lookup({})); });
        QCOMPARE(e.nativeCode(), state);
        QVERIFY2(e.message().contains(text), qPrintable(e.message()));
        // The error must quote the statement as the caller wrote it.
        QCOMPARE(e.sql(), sql);
    }

    void workstationsInsertingAtOnceLoseNothing()
    {
        constexpr int kWorkstations = 4;
        constexpr int kEntries = 200;
        std::atomic<int> failures = 0;
        std::vector<std::thread> threads;
        for (int w = 0; w < kWorkstations; ++w) {
            // w is captured by value because the loop changes it; the rest is shared by reference
            // and outlives the threads, which are joined below. Each thread opens its own
            // connection, since one libpq connection cannot be used by two threads at once.
            threads.emplace_back([&, w] {
                try {
                    auto mine = openOn(*db);
                    for (int i = 0; i < kEntries; ++i) {
                        mine->beginTransaction();
                        const Value key = scalar(*mine, u"SELECT SQ_ITEM.NEXTVAL SEQUENCIAL FROM DUAL"_s);
                        mine->execute(u"insert into ITEM (ID, NOME) values (:k, :n)"_s,
                                      lookup({{u"K"_s, key}, {u"N"_s, Value(u"w%1"_s.arg(w))}}));
                        mine->commit();
                    }
                } catch (const Error&) {
                    // Counted rather than rethrown: an exception that leaves a thread's function
                    // ends the whole program.
                    ++failures;
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(failures.load(), 0);
        const auto row = firstRow(*c, u"select count(*), count(distinct ID), min(ID), max(ID) from ITEM"_s);
        // Four workstations with 200 entries each make 800 rows. As many distinct keys running
        // from 1 to 800 means that none was handed out twice and none was drawn and then lost,
        // since a sequence does not take numbers back on rollback.
        QCOMPARE(row, (std::vector<Value>{Value(800.0), Value(800.0), Value(1.0), Value(800.0)}));
        QCOMPARE(scalar(*c, u"select count(*) from ITEM where NOME = 'w3'"_s), Value(double(kEntries)));
    }

    // The message has to name the user so that the operator can tell which login failed, but must
    // not repeat the password.
    void refusedConnectionSaysWhy()
    {
        const DatabaseError e = errorOf([&] {
            openConnection(u"postgres"_s, {db->conninfo(), u"ninguem"_s, u"SenhaSecreta123"_s});
        });
        QCOMPARE(e.nativeCode(), u"08001"_s);
        QVERIFY2(e.message().contains(u"ninguem"), qPrintable(e.message()));
        QVERIFY(!e.message().contains(u"SenhaSecreta123"));
    }

    void quotedTextsAreStandardWhateverTheServersDefault()
    {
        // A database whose default reads a backslash as an escape, as old
        // servers did: the engine's connections read quoted texts as
        // written, and LIKE has no escape character, as in Oracle.
        test::PgTestDatabase::admin().executeScript(
            u"ALTER DATABASE %1 SET standard_conforming_strings = off"_s.arg(db->name()));
        // A new database default reaches only sessions started after it, so c cannot be used here.
        auto fresh = openOn(*db);
        QCOMPARE(scalar(*fresh, u"select current_setting('standard_conforming_strings') from dual"_s), Value(u"on"_s));
        // The SQL text is 'a\'. If the backslash were an escape, it would swallow the closing
        // quote and the statement would fall apart.
        QCOMPARE(scalar(*fresh, u"select 'a\\' || 'b' from dual"_s), Value(u"a\\b"_s));
        const QString like = u"select count(*) from dual where :t like :p"_s;
        // With PostgreSQL's default escape, the pattern a\b would match "ab" and not "a\b", the
        // reverse of these two results. In the third, a pattern ending in a backslash would be an
        // error.
        QCOMPARE(scalar(*fresh, like, {{u"T"_s, Value(u"a\\b"_s)}, {u"P"_s, Value(u"a\\b"_s)}}), Value(1.0));
        QCOMPARE(scalar(*fresh, like, {{u"T"_s, Value(u"ab"_s)}, {u"P"_s, Value(u"a\\b"_s)}}), Value(0.0));
        QCOMPARE(scalar(*fresh, like, {{u"T"_s, Value(u"barra\\"_s)}, {u"P"_s, Value(u"%\\"_s)}}), Value(1.0));
    }

    void refusesAServerWithoutStandardTexts()
    {
        // Lives until the end of the test, so its destructor joins the thread after the connection
        // attempt is over.
        StubbornServer server;
        const DatabaseError e = errorOf([&] { openConnection(u"postgres"_s, {server.conninfo(), u"orvek"_s, {}}); });
        QVERIFY2(e.message().contains(u"standard_conforming_strings"_s), qPrintable(e.message()));
    }

    // The calls return 0 on success and -1 on failure, while dbengine_exists answers 1 or 0 and
    // keeps -1 for an error, so a missing table is not mistaken for a missing row.
    void hostsOpenThroughTheCInterface()
    {
        dbengine_db* handle = nullptr;
        QCOMPARE(dbengine_open("postgres", db->conninfo().toUtf8().constData(), "postgres", nullptr, &handle), 0);
        const char* names[] = {"id", "nome"};
        const char* values[] = {"5", "Cupim"};
        QCOMPARE(dbengine_exec_params(handle, "insert into ITEM (ID, NOME) values (:id, :nome)", 2, names, values), 0);
        // NOME is left out although it is NOT NULL. The failure leaves its text on the handle, and
        // the handle goes on working for the calls after it.
        QCOMPARE(dbengine_exec(handle, "insert into ITEM (ID) values (6)"), -1);
        QVERIFY(QByteArray(dbengine_last_error(handle)).contains("nome"));
        // names + 1 and values + 1 step past the id pair, leaving just "nome" and "Cupim" for the
        // single parameter.
        QCOMPARE(dbengine_exists(handle, "select 1 from ITEM where NOME = :nome", 1, names + 1, values + 1), 1);
        const char* other[] = {"Acém"};
        QCOMPARE(dbengine_exists(handle, "select 1 from ITEM where NOME = :nome", 1, names + 1, other), 0);
        QCOMPARE(dbengine_exists(handle, "select 1 from NADA", 0, nullptr, nullptr), -1);
        dbengine_close(handle);
        // Read through the other connection, which sees the row only if the C call's insert was
        // committed.
        QCOMPARE(scalar(*c, u"select NOME from ITEM where ID = 5"_s), Value(u"Cupim"_s));
    }
};

QTEST_GUILESS_MAIN(TestPostgresDriver)
#include "tst_postgres_driver.moc"
