// The dataset engine on a real database (a SQLite file, or a PostgreSQL
// database when the program runs as @postgres): parameters, navigation,
// events, cached updates written through update statements inside a
// transaction.

#include "data/DataSource.h"
#include "data/Query.h"
#include "data/UpdateSql.h"
#include "support/EngineFixture.h"

#include <QRegularExpression>

#include <QTest>

using namespace data;

namespace {

// The parameter names are the column names of itemQuery()'s select, so the fields of a pending row
// can supply the values by name.
const QStringList kInsert = {"insert into ITEM (ID, NOME, PESO, DATA) values (:ID, :NOME, :PESO, :DATA)"};
// ID is both written and searched for, so the statement needs two values of it. When a test
// changes ID from 2 to 20, :ID is 20 and :OLD_ID is still 2; with :ID in the where clause the row
// would not be found.
const QStringList kModify = {"update ITEM set ID = :ID, NOME = :NOME, PESO = :PESO, DATA = :DATA",
                             "where ID = :OLD_ID"};
const QStringList kDelete = {"delete from ITEM where ID = :OLD_ID"};

}   // namespace

// Qt Test runs init() before and cleanup() after each test slot, and again for each row of a _data
// slot. Every case therefore starts from the same three rows of ITEM and may change them freely.
class TestQuery : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EngineFixture> fx;
    // Queries get this object as a bare pointer, so it must live as long as they use it. They are
    // locals of the tests and are gone before cleanup() resets it.
    std::unique_ptr<UpdateSql> upd;

    // Gives an open query standing on its first row. The order by ID fixes the positions the tests
    // rely on: recNo 0, 1 and 2 are IDs 1, 2 and 3. With cached updates on, a posted change stays
    // in the query until applyUpdates() sends it through upd.
    std::unique_ptr<Query> itemQuery()
    {
        auto q = std::make_unique<Query>(fx->session);
        q->setSql(QStringList{"select ID, NOME, PESO, DATA", "from ITEM", "order by ID"});
        q->setCachedUpdates(true);
        q->setUpdateObject(upd.get());
        q->open();
        return q;
    }

    // Reads ITEM through a second query, so the result shows what the database holds and not what
    // another query has cached. A null comes out as empty text, and numbers use a decimal comma:
    // row 1 gives "1|Picanha|10,5" and row 3, without a weight, "3|Maminha|".
    QStringList tableRows()
    {
        Query q(fx->session);
        q.setSql(QStringLiteral("select ID, NOME, PESO from ITEM order by ID"));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString() + "|" + q.field(1).asString() + "|" + q.field(2).asString();
        return out;
    }

private Q_SLOTS:
    // The three rows cover nulls of two kinds: row 2 has no DATA and row 3 has no PESO. Tests
    // depend on these exact values and on the IDs being 1 to 3.
    void init()
    {
        fx = std::make_unique<test::EngineFixture>();
        // The two variants differ only in how the columns are declared. The engine must derive the
        // same field types from both, since fieldTypesFollowDeclarations() has one set of
        // expectations for the two databases.
        fx->exec(test::onPostgres()
                     ? "create table ITEM (ID NUMERIC(10) primary key, NOME VARCHAR(20) not null, PESO NUMERIC, "
                       "DATA TIMESTAMP(0))"
                     : "create table ITEM (ID INTEGER primary key, NOME VARCHAR(20) not null, PESO NUMBER, DATA DATE)");
        // The statement names no columns, so the values must follow the column order of the create
        // table above.
        const QString insert = QStringLiteral("insert into ITEM values (:ID, :NOME, :PESO, :DATA)");
        fx->exec(
            insert,
            {{"ID", Value(1.0)}, {"NOME", Value("Picanha")}, {"PESO", Value(10.5)}, {"DATA", Value(DateTime(45356))}});
        fx->exec(insert, {{"ID", Value(2.0)}, {"NOME", Value("Alcatra")}, {"PESO", Value(20.0)}, {"DATA", Value()}});
        fx->exec(
            insert,
            {{"ID", Value(3.0)}, {"NOME", Value("Maminha")}, {"PESO", Value()}, {"DATA", Value(DateTime(45357.5))}});
        upd = std::make_unique<UpdateSql>();
        upd->setSql(UpdateKind::Insert, kInsert);
        upd->setSql(UpdateKind::Modify, kModify);
        upd->setSql(UpdateKind::Delete, kDelete);
    }

    void cleanup()
    {
        upd.reset();
        fx.reset();
    }

    // Field types come from the column declarations: ID is a Float field even where the column is
    // declared INTEGER. Names are looked up without regard to case, hence the mixed spellings.
    void fieldTypesFollowDeclarations()
    {
        auto q = itemQuery();
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(q->fieldByName("id").type(), FieldType::Float);
        QCOMPARE(q->fieldByName("Nome").type(), FieldType::String);
        // The size is the length in VARCHAR(20), not the length of the text in the current row.
        QCOMPARE(q->fieldByName("NOME").size(), 20);
        QCOMPARE(q->fieldByName("PESO").type(), FieldType::Float);
        QCOMPARE(q->fieldByName("DATA").type(), FieldType::DateTime);
        QCOMPARE(q->fieldByName("DATA").asDateTime(), DateTime::fromDate(2024, 3, 5));
        QCOMPARE(q->fieldByName("PESO").value(), Value(10.5));
        // Row 2 was stored without a DATA, so the typed field has to report null here.
        q->next();
        QVERIFY(q->fieldByName("DATA").isNull());
        // The two lookups differ for an unknown name: findField() returns null for the caller to
        // test, while fieldByName() throws.
        QVERIFY(!q->findField("NOPE"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->fieldByName("NOPE"));
    }

    // Each row gives a statement, the parameter names expected from it in order, and the number of
    // records it returns once its first parameter is set to 2.
    void namedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("rows");
        // The second use is written in lower case, yet there is one parameter and it keeps the
        // first spelling, N. With N = 2 the condition matches IDs 2 and 3, so two rows.
        QTest::newRow("name used twice is one parameter")
            << "select ID from ITEM where ID = :N or ID = :n + 1" << QStringList{"N"} << 2;
        // The line break ends the -- comment, so :N after it counts while :A, :B and :C do not. No
        // name equals ':B', which leaves ID >= 2 to decide: two rows.
        QTest::newRow("quoted text and comments hold none")
            << "select ID from ITEM /* :A */ where NOME <> ':B' -- :C\n and ID >= :N" << QStringList{"N"} << 2;
        // Both comparisons after the first hold for every row, so only ID = 2 decides and one row
        // comes back.
        QTest::newRow("double colon is no parameter")
            << "select ID from ITEM where ID = :N and 'x::y' = 'x::y' and CAST(ID AS TEXT) = CAST(ID AS TEXT)"
            << QStringList{"N"} << 1;
        QTest::newRow("numeric name") << "select ID from ITEM where ID >= :1" << QStringList{"1"} << 2;
    }

    // The count is compared before the names, and a failed QCOMPARE leaves the test, so at(i) is
    // not asked for a parameter that does not exist.
    void namedParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, params);
        QFETCH(int, rows);
        Query q(fx->session);
        q.setSql(sql);
        QCOMPARE(q.params().count(), params.size());
        for (int i = 0; i < params.size(); ++i)
            QCOMPARE(q.params().at(i).name(), params[i]);
        // One assignment is enough even where the name occurs twice in the text, because both
        // places share the parameter.
        q.params().at(0).setValue(Value(2.0));
        q.open();
        QCOMPARE(q.recordCount(), rows);
    }

    void changingTheStatementKeepsParameterValuesAndCloses()
    {
        Query q(fx->session);
        q.setSql(QStringLiteral("select ID from ITEM where ID = :ID"));
        q.paramByName("id").setAsFloat(2);
        q.open();
        QCOMPARE(q.field(0).asInteger(), 2);
        // The added line is only an SQL comment, but it still changes the statement, and that
        // closes the query. The value 2 set before must survive, because the changed text still
        // contains :ID.
        q.addSql("/* Clausula ORDER BY */");
        QVERIFY(!q.isActive());
        QCOMPARE(q.paramByName("ID").value(), Value(2.0));
    }

    // eof() does not mean standing on the last row; it becomes true when next() finds nothing to
    // move to. Two steps reach recNo 2 with eof() false, the third stays on ID 3 and sets it, and
    // prior() goes to ID 2 and clears it.
    void navigation()
    {
        auto q = itemQuery();
        QVERIFY(q->bof());
        QCOMPARE(q->recNo(), 0);
        q->next();
        q->next();
        QVERIFY(!q->eof());
        q->next();
        QVERIFY(q->eof());
        QCOMPARE(q->field(0).asInteger(), 3);
        q->prior();
        QVERIFY(!q->eof());
        auto mark = q->bookmark();
        q->first();
        // The bookmark was taken on ID 2 and must lead back there after first() has moved away.
        q->gotoBookmark(mark);
        QCOMPARE(q->field(0).asInteger(), 2);
        QVERIFY(q->locate("NOME", Value("Maminha")));
        QCOMPARE(q->recNo(), 2);
        QVERIFY(!q->locate("NOME", Value("Fraldinha")));
    }

    // Makes one change of each kind in the cache, checks that the table is untouched, and then
    // writes them all in one transaction.
    void cachedInsertModifyDelete()
    {
        auto q = itemQuery();
        // modify row 2, with a key change so that :OLD_ID matters
        q->setRecNo(1);
        q->edit();
        q->fieldByName("ID").setAsFloat(20);
        // Text is read with a decimal comma, so "21,5" is stored as the number 21.5.
        q->fieldByName("PESO").setAsString("21,5");
        q->post();
        // post() does not replace the old value. It is still 2 and is what :OLD_ID needs to find
        // the row in the table.
        QCOMPARE(q->fieldByName("ID").oldValue(), Value(2.0));
        QCOMPARE(q->updateStatus(), UpdateStatus::Modified);
        // insert a new row
        q->append();
        q->fieldByName("ID").setAsFloat(4);
        q->fieldByName("NOME").setAsString("Cupim");
        q->post();
        // delete row 1
        q->first();
        q->deleteRecord();
        // Three rows plus the appended one less the deleted one is three again. The table also has
        // three, but those are the original rows.
        QCOMPARE(q->recordCount(), 3);
        QVERIFY(q->updatesPending());
        QCOMPARE(tableRows().size(), 3);   // nothing written yet

        // The order matters. applyUpdates() sends the statements but the changes stay pending in
        // the query; commitUpdates() gives them up, so it comes after the database commit. The
        // other way round, a failed commit would lose them.
        fx->db->startTransaction();
        q->applyUpdates();
        fx->db->commit();
        q->commitUpdates();
        QVERIFY(!q->updatesPending());
        // Row 1 is gone, and the row whose key became 20 now sorts last. The new row 4 was given
        // no weight and is stored with a null, which prints as nothing after the bar.
        QCOMPARE(tableRows(), (QStringList{"3|Maminha|", "4|Cupim|", "20|Alcatra|21,5"}));
    }

    // Posts a modification, a deletion and an insertion, then drops all three without touching the
    // database. The deleted row must return to its first position and not to the end, which is why
    // the names are compared in order.
    void cancelUpdatesRestoresEverything()
    {
        auto q = itemQuery();
        q->setRecNo(1);
        q->edit();
        q->fieldByName("NOME").setAsString("Contrafilé");
        q->post();
        q->first();
        q->deleteRecord();
        q->append();
        q->fieldByName("ID").setAsFloat(9);
        q->fieldByName("NOME").setAsString("Novo");
        q->post();
        q->cancelUpdates();
        QVERIFY(!q->updatesPending());
        QStringList names;
        for (q->first(); !q->eof(); q->next())
            names << q->fieldByName("NOME").asString();
        QCOMPARE(names, (QStringList{"Picanha", "Alcatra", "Maminha"}));
    }

    // A refused row must cost neither the table its old contents nor the user the pending changes.
    // Two changes are pending: an insert the table refuses and a valid edit of row 1. After the
    // rollback neither is stored, and after the correction both are.
    void failedApplyLosesNothing()
    {
        auto q = itemQuery();
        q->append();
        q->fieldByName("ID").setAsFloat(5);   // NOME left empty: the table refuses it
        q->fieldByName("PESO").setAsFloat(7.25);
        q->post();
        // Going back to row 1 also leaves the cursor there, which the checks of PESO after the
        // failure rely on.
        q->setRecNo(0);
        q->edit();
        q->fieldByName("PESO").setAsFloat(99);
        q->post();

        fx->db->startTransaction();
        try {
            q->applyUpdates();
            QFAIL("the database should have refused the row");
        } catch (const DatabaseError& e) {
            fx->db->rollback();
            // The dot stands for one character of either kind, because SQLite writes "NOT NULL"
            // and PostgreSQL "not-null"; the case option covers the rest.
            QVERIFY2(e.message().contains(QRegularExpression("not.null", QRegularExpression::CaseInsensitiveOption)),
                     qPrintable(e.message()));
            QVERIFY(e.sql().contains("insert into ITEM"));
        }
        QVERIFY(!fx->db->inTransaction());
        // Nothing written, nothing lost.
        QCOMPARE(tableRows(), (QStringList{"1|Picanha|10,5", "2|Alcatra|20", "3|Maminha|"}));
        QVERIFY(q->updatesPending());
        QCOMPARE(q->recordCount(), 4);
        QCOMPARE(q->fieldByName("PESO").value(), Value(99.0));
        // The old value is still the one read from the table, although 99 was already posted and
        // an apply was tried.
        QCOMPARE(q->fieldByName("PESO").oldValue(), Value(10.5));

        // Correct the value and save again.
        QVERIFY(q->locate("ID", Value(5.0)));
        // A row the database has never stored stays Inserted, even when edited again and posted.
        // If it turned into Modified, the update statement would be sent and would find no row
        // with ID 5.
        QCOMPARE(q->updateStatus(), UpdateStatus::Inserted);
        q->edit();
        q->fieldByName("NOME").setAsString("Fraldinha");
        q->post();
        QCOMPARE(q->updateStatus(), UpdateStatus::Inserted);
        fx->db->startTransaction();
        q->applyUpdates();
        fx->db->commit();
        q->commitUpdates();
        // The second attempt sends both changes: 99 for row 1, which had been waiting since the
        // failure, and the corrected row 5 with 7.25 printed as "7,25".
        QCOMPARE(tableRows(), (QStringList{"1|Picanha|99", "2|Alcatra|20", "3|Maminha|", "5|Fraldinha|7,25"}));
    }

    // The row is deleted behind the query's back, so its update matches nothing. For the SQL
    // database that is a success with zero rows; applyUpdates() has to turn it into an error, or
    // the user's change would vanish silently. The change stays pending.
    void modifyOfVanishedRowFails()
    {
        auto q = itemQuery();
        fx->exec("delete from ITEM where ID = 1");
        q->edit();
        q->fieldByName("NOME").setAsString("X");
        q->post();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->applyUpdates());
        QVERIFY(q->updatesPending());
    }

    // A query can serve as a list in memory: its three update statements are nothing but SQL
    // comments, so applying the changes leaves the database alone and still succeeds.
    void localCacheSendsNothing()
    {
        UpdateSql local;
        local.setSql(UpdateKind::Modify, {"/* inserido para permitir alterar */"});
        local.setSql(UpdateKind::Insert, {"/* inserido para permitir inserir */"});
        local.setSql(UpdateKind::Delete, {"/* inserido para permitir excluir */"});
        Query q(fx->session);
        // The condition 1 = 0 yields no rows but still defines the two text fields, so the list
        // starts empty with its columns in place.
        q.setSql(QStringList{"select '  ' conector, 'x' campo", "    from ITEM", "where 1 = 0"});
        q.setCachedUpdates(true);
        q.setUpdateObject(&local);
        q.open();
        QCOMPARE(q.recordCount(), 0);
        q.append();
        q.field(0).setAsString("E");
        q.field(1).setAsString("NOME");
        q.post();
        q.append();
        q.field(1).setAsString("PESO");
        q.post();
        // Of the two appended rows the first is changed from NOME to DATA and the second is
        // deleted. One row holding DATA must remain after the updates are committed.
        q.first();
        q.edit();
        q.field(1).setAsString("DATA");
        q.post();
        q.last();
        q.deleteRecord();
        fx->db->startTransaction();
        q.applyUpdates();
        fx->db->commit();
        q.commitUpdates();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field(1).asString(), QString("DATA"));
        QCOMPARE(tableRows().size(), 3);
    }

    // Form code depends on the exact order of these events, so each step compares the whole log
    // and then clears it. Nothing is applied here, which is why the select can leave out PESO and
    // DATA though the insert statement of upd uses them.
    void eventOrder()
    {
        QStringList log;
        Query q(fx->session);
        q.setSql(QStringLiteral("select ID, NOME from ITEM order by ID"));
        q.setCachedUpdates(true);
        q.setUpdateObject(upd.get());
        // Builds a handler that logs the given name. The name is captured by value, because the
        // parameter is gone once on() returns; the log is captured by reference and is declared
        // before the query, so it outlives the handlers.
        auto on = [&log](const char* name) { return [&log, name](Query&) { log << name; }; };
        q.beforeOpen = on("beforeOpen");
        q.afterOpen = on("afterOpen");
        q.beforeInsert = on("beforeInsert");
        q.onNewRecord = on("onNewRecord");
        q.afterInsert = on("afterInsert");
        q.beforePost = on("beforePost");
        q.afterPost = on("afterPost");
        q.beforeCancel = on("beforeCancel");
        q.afterCancel = on("afterCancel");
        q.beforeDelete = on("beforeDelete");
        q.afterDelete = on("afterDelete");
        q.beforeScroll = on("beforeScroll");
        q.afterScroll = on("afterScroll");
        q.beforeEdit = on("beforeEdit");
        q.afterEdit = on("afterEdit");

        q.open();
        // Opening arrives on a first record without leaving one, so there is an afterScroll but no
        // beforeScroll.
        QCOMPARE(log, (QStringList{"beforeOpen", "afterOpen", "afterScroll"}));
        log.clear();
        q.next();
        QCOMPARE(log, (QStringList{"beforeScroll", "afterScroll"}));
        log.clear();
        q.insert();
        QCOMPARE(log, (QStringList{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"}));
        // insert() puts the new row in front of the current one: the cursor stood on recNo 1, and
        // the new row takes that position.
        QCOMPARE(q.recNo(), 1);
        log.clear();
        q.fieldByName("ID").setAsFloat(7);
        q.fieldByName("NOME").setAsString("Costela");
        q.post();
        // Posting keeps the same record current, so no scroll events are expected. The same holds
        // for cancelling an edit below.
        QCOMPARE(log, (QStringList{"beforePost", "afterPost"}));
        log.clear();
        q.edit();
        q.cancel();
        QCOMPARE(log, (QStringList{"beforeEdit", "afterEdit", "beforeCancel", "afterCancel"}));
        log.clear();
        q.deleteRecord();
        QCOMPARE(log, (QStringList{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));
        log.clear();
        // Moving while editing posts a changed buffer first.
        q.edit();
        q.fieldByName("NOME").setAsString("Acém");
        q.first();
        QCOMPARE(log,
                 (QStringList{"beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeScroll", "afterScroll"}));
    }

    // Every change of the current record ends in afterScroll and a Scrolled
    // notice to the data sources, a cancelled insert and an undone delete too.
    // Steps: ops separated by blanks (next, last, insert, append, cancel,
    // delete, undo = cancelUpdates); only the last one is watched.
    void everyChangeOfTheCurrentRecordIsTold_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("current");   // ID of the current record afterwards; 0: none
        QTest::newRow("insert cancelled: back on the row it stood before") << 3 << "next insert cancel" << 2;
        QTest::newRow("append cancelled: back on the last row") << 3 << "last append cancel" << 3;
        QTest::newRow("insert cancelled on an empty list: no row") << 0 << "insert cancel" << 0;
        QTest::newRow("delete of an insert is its cancel") << 3 << "insert delete" << 1;
        // After the deletion of ID 2 the next row moves up into its place, so ID 3 is current.
        QTest::newRow("delete") << 3 << "next delete" << 3;
        QTest::newRow("delete undone: on the row back again") << 3 << "next delete undo" << 2;
        QTest::newRow("delete of the last row undone") << 3 << "last delete undo" << 3;
    }

    void everyChangeOfTheCurrentRecordIsTold()
    {
        QFETCH(int, rows);
        QFETCH(QString, steps);
        QFETCH(int, current);
        if (rows == 0)
            fx->exec("delete from ITEM");
        // Adds one for each Scrolled event and ignores the rest. It must outlive the data source
        // it is linked to, so it is declared before ds.
        struct Recorder : DataLink {
            int scrolled = 0;
            void dataEvent(DataEvent e, int) override { scrolled += e == DataEvent::Scrolled; }
            void sourceDestroyed(DataSource&) override {}
        } rec;
        auto q = itemQuery();
        DataSource ds(q.get());
        ds.addLink(&rec);
        int afterScroll = 0;
        q->afterScroll = [&afterScroll](Query&) { ++afterScroll; };
        const QStringList ops = steps.split(' ');
        for (qsizetype i = 0; i < ops.size(); ++i) {
            // Resetting both counters before every step leaves only the last step's events to be
            // checked.
            afterScroll = rec.scrolled = 0;
            const QString& op = ops[i];
            if (op == "next")
                q->next();
            else if (op == "last")
                q->last();
            else if (op == "insert")
                q->insert();
            else if (op == "append")
                q->append();
            else if (op == "cancel")
                q->cancel();
            else if (op == "delete")
                q->deleteRecord();
            else if (op == "undo")
                q->cancelUpdates();
            else
                QFAIL(qPrintable("unknown step " + op));
        }
        // The dataset's own event must come exactly once, whereas a link may be told more than
        // once.
        QCOMPARE(afterScroll, 1);
        QVERIFY(rec.scrolled >= 1);
        QCOMPARE(q->state(), DataSetState::Browse);
        // recNo is negative when there is no current record; the test then reports 0 without
        // reading a field. The cast is there because QCOMPARE wants both sides of the same type,
        // and asInteger() gives a qint64.
        QCOMPARE(q->recNo() < 0 ? 0 : q->fieldByName("ID").asInteger(), qint64(current));
    }

    // A record being inserted or edited keeps its dataset open: closing,
    // reopening or a new statement is refused with a clear error, and the
    // record stays as it was for the user to save or cancel.
    void closingIsRefusedWhileEditing_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("how");
        // Combines the two modes with the four ways of closing, which makes eight cases.
        for (bool inserting : {true, false}) {
            const char* mode = inserting ? "insert" : "edit";
            for (const char* how : {"close", "reopen", "new statement", "database closes its queries"})
                QTest::addRow("%s, %s", mode, how) << inserting << QString(how);
        }
    }

    void closingIsRefusedWhileEditing()
    {
        QFETCH(bool, inserting);
        QFETCH(QString, how);
        auto q = itemQuery();
        // A second open query with nothing being edited. It shows whether closeDataSets() goes on
        // to close the others when one dataset refuses.
        Query other(fx->session);
        other.setSql(QStringLiteral("select ID from ITEM"));
        other.open();
        bool closed = false;
        q->afterClose = [&closed](Query&) { closed = true; };
        q->next();
        if (inserting) {
            q->insert();
            q->fieldByName("ID").setAsFloat(9);
        } else {
            q->edit();
        }
        q->fieldByName("NOME").setAsString("Cupim");
        try {
            if (how == "close") {
                q->close();
            } else if (how == "reopen") {
                // close() is expected to throw here, so open() is not reached.
                q->close();
                q->open();
            } else if (how == "new statement") {
                q->setSql(QStringLiteral("select ID, NOME from ITEM"));
            } else {
                fx->db->closeDataSets();
            }
            QFAIL("the dataset was closed under its record");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains("grave ou cancele o registro"), qPrintable(e.message()));
        }
        QVERIFY(!closed);
        QCOMPARE(q->state(), inserting ? DataSetState::Insert : DataSetState::Edit);
        QCOMPARE(q->fieldByName("NOME").asString(), QString("Cupim"));
        // The statement is still the old one, so the refusal has to come before setSql() replaces
        // any text.
        QCOMPARE(q->sql().first(), QString("select ID, NOME, PESO, DATA"));
        // The unposted new row counts as a record: three rows from the table plus one while
        // inserting.
        QCOMPARE(q->recordCount(), inserting ? 4 : 3);
        // Every other query of the database was closed all the same.
        QCOMPARE(other.isActive(), how != "database closes its queries");
        // Once the record is posted the query may be closed, even though its change was not yet
        // applied to the database. Only the open edit stands in the way.
        q->post();
        q->close();
        QVERIFY(closed);
    }

    // A handler can stop a post by throwing Abort, which passes through post() to the caller. The
    // record stays in Insert state with its values, nothing becomes pending, and a later post()
    // succeeds once NOME is filled.
    void abortInBeforePostKeepsTheEdit()
    {
        auto q = itemQuery();
        q->beforePost = [](Query& ds) {
            if (ds.fieldByName("NOME").asString().isEmpty())
                throw Abort();
        };
        q->append();
        q->fieldByName("ID").setAsFloat(8);
        QVERIFY_THROWS_EXCEPTION(Abort, q->post());
        QCOMPARE(q->state(), DataSetState::Insert);
        QCOMPARE(q->fieldByName("ID").asInteger(), 8);
        QVERIFY(!q->updatesPending());
        q->fieldByName("NOME").setAsString("Paleta");
        q->post();
        QCOMPARE(q->state(), DataSetState::Browse);
        QVERIFY(q->updatesPending());
    }

    // Two refusals: writing to a field while the dataset is only browsing, and editing a query
    // that has neither cached updates nor an update object.
    void editingNeedsEditState()
    {
        auto q = itemQuery();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->fieldByName("NOME").setAsString("X"));
        Query readOnly(fx->session);
        readOnly.setSql(QStringLiteral("select * from ITEM"));
        readOnly.open();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, readOnly.edit());
    }

    void dataSourceTellsLinks()
    {
        struct Recorder : DataLink {
            QList<DataEvent> events;
            DataSource* gone = nullptr;
            void dataEvent(DataEvent e, int) override { events << e; }
            void sourceDestroyed(DataSource& s) override { gone = &s; }
        } rec;
        auto q = itemQuery();
        {
            DataSource ds(q.get());
            ds.addLink(&rec);
            q->next();
            q->edit();
            q->fieldByName("NOME").setAsString("Y");
            q->cancel();
            QVERIFY(rec.events.contains(DataEvent::Scrolled));
            QVERIFY(rec.events.contains(DataEvent::StateChanged));
            QVERIFY(rec.events.contains(DataEvent::FieldChanged));
        }
        // The source died while the link was still bound: the link was told.
        QVERIFY(rec.gone != nullptr);
        // The query goes after its data source, so it must no longer hold on to the source that
        // left.
        q.reset();
    }

    void databaseErrorsCarryTheServerText()
    {
        Query q(fx->session);
        q.setSql(QStringLiteral("select NOPE from ITEM"));
        try {
            q.open();
            QFAIL("expected an error");
        } catch (const DatabaseError& e) {
            // PostgreSQL folds an unquoted name to lower case and reports "nope"; SQLite repeats
            // the name as it was written.
            const QString serverText = test::onPostgres() ? "column \"nope\" does not exist" : "no such column: NOPE";
            QVERIFY2(e.message().contains(serverText), qPrintable(e.message()));
            QCOMPARE(e.sql(), QString("select NOPE from ITEM"));
            QVERIFY(!e.nativeCode().isEmpty());
        }
        QVERIFY(!q.isActive());
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
