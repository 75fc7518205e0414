// The table model over a dataset: what cells and headers show, the signals
// that follow each thing a dataset can do (checked by Qt's model tester as
// well), editing through the model, and moving the cursor past an unsaved
// insert.

#include "ItemData.h"
#include "data/Errors.h"
#include "ui/DataTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using ui::DataTableModel;

namespace {

// Arguments left out stay empty strings, which leaves header and format to the field.
DataTableModel::Column column(const QString& field, const QString& caption = {}, const QString& format = {})
{
    DataTableModel::Column c;
    c.fieldName = field;
    c.caption = caption;
    c.displayFormat = format;
    return c;
}

// Structural signals of a model, as text: "inserted 1", "removed 2", "reset".
class SignalLog : public QObject {
public:
    // The log is the context object of its connections, so they end with it, whichever of log and
    // model goes first. Changes of cell contents (dataChanged) are not recorded, and of a range of
    // rows just the first is noted.
    explicit SignalLog(DataTableModel& model)
    {
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int) { entries << QStringLiteral("inserted %1").arg(first); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int) { entries << QStringLiteral("removed %1").arg(first); });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { entries << QStringLiteral("reset"); });
    }
    QStringList entries;
};

}   // namespace

class TestDataTableModel : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ItemData> items;

    // Every cell shows what the dataset holds at that place.
    static bool matchesDataSet(const DataTableModel& model, const data::Query& q)
    {
        // A closed dataset must show as no rows; its record count is not asked for then.
        if (model.rowCount() != (q.isActive() ? q.recordCount() : 0))
            return false;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) {
                const data::Field* f = model.field(c);
                // The expected text is built from the dataset's own value and the field's format,
                // bypassing the model. A column with a display format of its own would therefore
                // not match; use this with models that show the fields as they are.
                const QString expected =
                    data::Field::displayTextOf(q.valueAt(r, f->index()), f->type(), f->displayFormat());
                if (model.index(r, c).data().toString() != expected)
                    return false;
            }
        return true;
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row too, so every case starts with a
    // fresh database, a clean update cache and the cursor on the first record.
    void init() { items = std::make_unique<test::ItemData>(); }
    void cleanup() { items.reset(); }

    void cellsShowTheFieldsAsFormatted_data()
    {
        QTest::addColumn<DataTableModel::Column>("shown");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("right");
        QTest::newRow("text") << column("NOME") << 0 << "Picanha"
                              << "NOME" << false;
        QTest::newRow("number with the field's format") << column("PESO") << 0 << "1.234,50"
                                                        << "Peso" << true;
        QTest::newRow("Null number") << column("PESO") << 1 << ""
                                     << "Peso" << true;
        // Both the column's format and its caption must win over the ",0.00" and "Peso" which the
        // test gives the field. 1234.5 shown without decimals is expected to round up to 1235.
        QTest::newRow("column format and caption over the field's")
            << column("PESO", "Peso (kg)", "0;(0)") << 0 << "1235"
            << "Peso (kg)" << true;
        QTest::newRow("date") << column("DATA") << 2 << "06/03/2024"
                              << "DATA" << false;
        // The header is expected in the field's own spelling, not in the one the column was asked
        // for.
        QTest::newRow("field name without regard to case") << column("nome") << 2 << "Maminha"
                                                           << "NOME" << false;
        // An unknown field name must not throw: the cell stays blank and the header falls back to
        // the name given.
        QTest::newRow("no such field: blank") << column("NOPE") << 0 << ""
                                              << "NOPE" << false;
    }

    void cellsShowTheFieldsAsFormatted()
    {
        QFETCH(DataTableModel::Column, shown);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, header);
        QFETCH(bool, right);
        items->field("PESO").setDisplayFormat(",0.00");
        items->field("PESO").setDisplayLabel("Peso");
        DataTableModel model(&items->source);
        // ID goes first so that the column under test sits at 1, which for PESO (field 2) and DATA
        // (field 3) differs from the field's index; a model mixing up the two would fail.
        model.setColumns({column("ID"), shown});
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.index(row, 1).data().toString(), text);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), header);
        const auto alignment = Qt::Alignment(model.index(row, 1).data(Qt::TextAlignmentRole).toInt());
        QCOMPARE(bool(alignment & Qt::AlignRight), right);
    }

    void allFieldsFollowEachOpen()
    {
        DataTableModel model(&items->source);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.fieldName(4), QString("OBS"));
        // The same model object lives through the close and the new query, so its automatic
        // columns must go and then be built anew from the new field list, where NOME is now column
        // 0.
        items->q().close();
        QCOMPARE(model.columnCount(), 0);
        items->q().setSql(QStringLiteral("select NOME, ID from ITEM order by ID"));
        items->q().open();
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QString("Alcatra"));
        // An explicit list keeps its columns while the dataset is closed.
        model.setFieldNames({"ID", "NOME"});
        items->q().close();
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.rowCount(), 0);
    }

    // The expected row numbers follow from the cursor being put on record 1 of the three rows 0 to
    // 2: an insert lands at 1, before Alcatra, an append at 3, after the last row.
    void viewsAreToldWhatTheDataSetDid_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("signals");
        QTest::newRow("insert") << "insert" << QStringList{"inserted 1"};
        QTest::newRow("append") << "append" << QStringList{"inserted 3"};
        QTest::newRow("cancel an insert") << "cancel insert" << QStringList{"inserted 1", "removed 1"};
        // Posting must add no signal of its own, since the row was already announced when the
        // insert began.
        QTest::newRow("post an insert") << "post insert" << QStringList{"inserted 1"};
        QTest::newRow("delete") << "delete" << QStringList{"removed 1"};
        QTest::newRow("delete the last row") << "delete last" << QStringList{"removed 2"};
        // An edit changes no structure, so the log stays empty; the comparison of all cells at the
        // end is what checks the new contents.
        QTest::newRow("post an edit") << "post edit" << QStringList{};
        QTest::newRow("cancel an edit") << "cancel edit" << QStringList{};
        // Bringing back a deleted row is announced as a reset, not as an insertion.
        QTest::newRow("undo a delete") << "cancel updates" << QStringList{"removed 1", "reset"};
        QTest::newRow("close") << "close" << QStringList{"reset"};
        QTest::newRow("close and reopen") << "reopen" << QStringList{"reset", "reset"};
        QTest::newRow("insert into an empty dataset") << "insert into empty" << QStringList{"inserted 0"};
    }

    void viewsAreToldWhatTheDataSetDid()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, signals);
        data::Query& q = items->q();
        // Reopened before the model exists, so that the resets of this preparation don't get into
        // the log.
        if (action == "insert into empty") {
            q.close();
            q.setSql(QStringLiteral("select ID, NOME, PESO, DATA, OBS from ITEM where ID > 99"));
            q.open();
        }
        DataTableModel model(&items->source);
        // Listens to the model from here on and turns any breach of the model rules, such as a row
        // count that disagrees with the signals, into a test failure. It has to be in place before
        // the action.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        SignalLog log(model);
        // Moving the cursor is not structural and leaves the log empty, so what follows is the
        // action's doing alone.
        q.setRecNo(1);
        if (action == "insert" || action == "insert into empty") {
            q.insert();
        } else if (action == "append") {
            q.append();
        } else if (action == "cancel insert") {
            q.insert();
            q.cancel();
        } else if (action == "post insert") {
            q.insert();
            q.fieldByName("NOME").setAsString("Cupim");
            q.post();
        } else if (action == "delete") {
            q.deleteRecord();
        } else if (action == "delete last") {
            q.last();
            q.deleteRecord();
        } else if (action == "post edit" || action == "cancel edit") {
            q.edit();
            q.fieldByName("NOME").setAsString("Cupim");
            action == "post edit" ? q.post() : q.cancel();
        } else if (action == "cancel updates") {
            q.deleteRecord();
            q.cancelUpdates();
        } else if (action == "close") {
            q.close();
        } else if (action == "reopen") {
            q.close();
            q.open();
        }
        QCOMPARE(log.entries, signals);
        // The right signals are not enough: the model must also agree with the dataset in row
        // count and in each cell's text.
        QVERIFY(matchesDataSet(model, q));
    }

    void theRowBeingEditedShowsTheEditingBuffer()
    {
        DataTableModel model(&items->source);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        data::Query& q = items->q();
        q.setRecNo(1);
        q.edit();
        q.fieldByName("NOME").setAsString("Cupim");
        // Read before any post, so the text has to come from the record being edited. Column 1 is
        // NOME, as the model shows all fields in query order.
        QCOMPARE(model.index(1, 1).data().toString(), QString("Cupim"));
        QVERIFY(!changed.isEmpty());
        // The last emission is the one looked at, since edit() and the assignment may each cause
        // some; the argument is the top-left cell of the changed range.
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
        // Emptied so that the next check sees what cancel() emits and not what the edit left
        // behind.
        changed.clear();
        q.cancel();
        QCOMPARE(model.index(1, 1).data().toString(), QString("Alcatra"));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
    }

    void setDataWritesTheCurrentRecord_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("modelReadOnly");
        QTest::addColumn<bool>("fieldReadOnly");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << "NOME"
                              << "Cupim" << false << false << true << "Cupim";
        QTest::newRow("number") << "PESO"
                                << "12,5" << false << false << true << "12,5";
        QTest::newRow("empty number is Null") << "PESO"
                                              << "" << false << false << true << "";
        // The refused text must leave Maminha's weight at 7.
        QTest::newRow("not a number") << "PESO"
                                      << "abc" << false << false << false << "7";
        QTest::newRow("read-only model") << "NOME"
                                         << "Cupim" << true << false << false << "Maminha";
        QTest::newRow("read-only field") << "NOME"
                                         << "Cupim" << false << true << false << "Maminha";
    }

    void setDataWritesTheCurrentRecord()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, modelReadOnly);
        QFETCH(bool, fieldReadOnly);
        QFETCH(bool, written);
        QFETCH(QString, stored);
        // Bad input in setData is expected to end up here as one message, with setData returning
        // false, instead of as an exception thrown at the view.
        test::ErrorLog errors;
        DataTableModel model(&items->source);
        model.setReadOnly(modelReadOnly);
        data::Field& f = items->q().fieldByName(field);
        f.setReadOnly(fieldReadOnly);
        // Row 2, while the cursor is still on record 0, so that a write has to move the cursor
        // first.
        const QModelIndex cell = model.index(2, f.index());
        QCOMPARE(bool(model.flags(cell) & Qt::ItemIsEditable), !modelReadOnly && !fieldReadOnly);
        QCOMPARE(model.setData(cell, text), written);
        // Reads as (written || text == "abc") ? 2 : 0. The bad number fails after the move to its
        // record, so the cursor is on 2 all the same, while a read-only refusal comes before any
        // move and leaves it on 0.
        QCOMPARE(items->q().recNo(), written || text == "abc" ? 2 : 0);
        QCOMPARE(items->q().valueAt(2, f.index()).toText(), stored);
        QCOMPARE(errors.messages.size(), text == "abc" ? 1 : 0);
    }

    void aCheckBoxColumnPostsAtOnce()
    {
        DataTableModel model(&items->source);
        DataTableModel::Column check = column("PESO");
        check.checkBox = true;
        model.setColumns({column("NOME"), check});
        // Any number other than zero counts as checked, here 1234.5.
        QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));   // Null
        QVERIFY(model.flags(model.index(1, 1)) & Qt::ItemIsUserCheckable);
        QVERIFY(model.setData(model.index(1, 1), int(Qt::Checked), Qt::CheckStateRole));
        // Browse means the change was posted by setData itself, unlike a text edit, for which this
        // file makes no such demand.
        QCOMPARE(items->q().state(), data::DataSetState::Browse);
        QCOMPARE(items->q().recNo(), 1);
        // Qt::Checked is the number 2, yet the field must hold 1: the check state is translated,
        // not stored as it comes.
        QCOMPARE(items->field("PESO").value(), data::Value(1.0));
        // The post goes to the update cache, so the change still waits to be applied.
        QVERIFY(items->q().updatesPending());
    }

    void movingPastAnUnsavedInsertAllowsForItsRow()
    {
        DataTableModel model(&items->source);
        data::Query& q = items->q();
        q.setRecNo(1);
        q.insert();   // rows: Picanha, (new), Alcatra, Maminha
        QCOMPARE(model.rowCount(), 4);
        // Leaving the untouched insert drops its row, so row 3 of four becomes record 2 of three.
        // Taken literally, 3 would point past the last record, which is why moveCursor has to
        // allow for the row that vanishes.
        model.moveCursor(3);   // Maminha, as the grid numbers it
        QCOMPARE(q.recordCount(), 3);
        QCOMPARE(q.fieldByName("NOME").asString(), QString("Maminha"));
        QCOMPARE(model.rowCount(), 3);
    }

    void aRefusedPostStopsTheMove()
    {
        DataTableModel model(&items->source);
        data::Query& q = items->q();
        // Leaving an edited record posts it first, and this handler refuses that post.
        q.beforePost = [](data::Query&) { throw data::Abort(); };
        q.edit();
        q.fieldByName("NOME").setAsString("Cupim");
        // moveCursor lets the exception through to its caller. The cursor and the Edit state must
        // be as before, so that the user's unsaved text is not lost.
        QVERIFY_THROWS_EXCEPTION(data::Abort, model.moveCursor(2));
        QCOMPARE(q.recNo(), 0);
        QCOMPARE(q.state(), data::DataSetState::Edit);
    }
};

// Supplies main() with the application object that the models and widgets need. The include after
// it is required because a class with Q_OBJECT is declared in a .cpp file, and must come after
// that class.
QTEST_MAIN(TestDataTableModel)
#include "tst_datatablemodel.moc"
