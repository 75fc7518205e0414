// The record editors' base on a real database, through the test browse
// screen and its editor: the save and delete protocol (commit, refusal,
// rollback, correction), the close question, the rights (NO_Update,
// NO_Insert, the read-only lock and its undoing), the focused edit's exit
// handler before a save, and the Enter key.

#include "TestScreens.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include "support/ModalHelper.h"
#include "ui/Guard.h"

using test::ItemPlant;
using test::Rights;
using test::TF_ItemDetalhe;
using test::TF_Itens;

Q_DECLARE_METATYPE(ui::Answer)

namespace {

// Runs open, which shows the editor modally, and act once the editor is up
// and active. Returns whether act left the editor open; if it did, the
// editor is then closed without its question.
bool whileOpen(TF_ItemDetalhe& e, const std::function<void()>& open, const std::function<void()>& act)
{
    bool stillOpen = false;
    bool reached = false;
    auto watcher = test::whenModal([&](QWidget* dialog) {
        reached = dialog == &e;
        // The editor's window counts as active as soon as its parent screen
        // is (a transient child); wait until it has the focus itself.
        if (reached && QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }))
            act();
        stillOpen = e.isVisible();
        if (stillOpen)
            e.done(QDialog::Rejected);
    });
    open();
    if (!reached)
        QTest::qFail("the editor was not shown modally", __FILE__, __LINE__);
    return stillOpen;
}

// Replaces the text of a data edit as the user does, leaving the focus in it.
void typeInto(ui::DBEdit* edit, const QString& text)
{
    edit->setFocus(Qt::TabFocusReason);
    QVERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

void fillNew(TF_ItemDetalhe& e, const QString& codigo, const QString& nome, const QString& peso)
{
    typeInto(e.edCodigo, codigo);
    typeInto(e.edNome, nome);
    typeInto(e.edPeso, peso);
}

// Positions the browse screen's query on the row of that code.
void goTo(TF_Itens& s, int codigo)
{
    QVERIFY(s.MainTable.locate(QStringLiteral("CODIGO"), data::Value(codigo)));
}

QString current(const data::Query& q, const char* field)
{
    return q.fieldByName(QString::fromLatin1(field)).asString();
}

const QStringList initialRows{"1:BANHA:30", "2:CARNE:10", "3:ALCATRA:20"};

// Runs a save command of the open editor.
void save(TF_ItemDetalhe& e, const QString& command)
{
    if (command == "B_Grava")
        e.B_Grava->click();
    else if (command == "Grava1")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    else if (command == "B_Novo")
        e.B_Novo->click();
    else if (command == "Novo1")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    else if (command == "close, Yes")
        e.B_Sair->click();
    else
        QFAIL("unknown command");
}

}   // namespace

class TestDetailGrid5 : public QObject {
    Q_OBJECT

    std::unique_ptr<ItemPlant> plant;
    std::unique_ptr<TF_Itens> screen;

    TF_Itens& openScreen(const Rights& rights = {}, int rows = 3)
    {
        plant = std::make_unique<ItemPlant>(rows);
        plant->setRights(rights);
        screen = std::make_unique<TF_Itens>();
        screen->show();
        [[maybe_unused]] const bool active = QTest::qWaitFor([this] { return screen->isActiveWindow(); });
        return *screen;
    }

private Q_SLOTS:
    void cleanup()
    {
        screen.reset();
        plant.reset();
    }

    // A save posts, applies, commits and empties the change log; "&Novo"
    // then offers a fresh record in the same editor.
    void saveCommits_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QStringList>("rows");
        const QStringList added = initialRows + QStringList{"10:PICANHA:5"};
        const QStringList changed{"1:BANHA:30", "2:PICANHA:5", "3:ALCATRA:20"};
        QTest::newRow("new, B_Grava") << false << "B_Grava" << false << added;
        QTest::newRow("new, Ctrl+S") << false << "Grava1" << false << added;
        QTest::newRow("new, B_Novo") << false << "B_Novo" << true << added;
        QTest::newRow("new, Ins") << false << "Novo1" << true << added;
        QTest::newRow("change, B_Grava") << true << "B_Grava" << false << changed;
        QTest::newRow("change, B_Novo") << true << "B_Novo" << true << changed;
    }

    void saveCommits()
    {
        QFETCH(bool, change);
        QFETCH(QString, command);
        QFETCH(bool, staysOpen);
        QFETCH(QStringList, rows);

        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        int commits = 0;
        bool inTransactionAtCommit = false;
        e.OnCommit = [&](bool isDelete) {
            QVERIFY(!isDelete);
            ++commits;
            inTransactionAtCommit = plant->database().inTransaction();
        };
        if (change)
            goTo(s, 2);
        bool freshRecord = false;
        const bool open = whileOpen(
            e, [&] { (change ? s.B_Altera : s.B_Novo)->click(); },
            [&] {
            if (change) {
                typeInto(e.edNome, "PICANHA");
                typeInto(e.edPeso, "5");
            } else {
                fillNew(e, "10", "PICANHA", "5");
            }
            save(e, command);
            freshRecord =
                s.MainTable.state() == data::DataSetState::Insert && s.MainTable.fieldByName("CODIGO").isNull();
            if (e.isVisible())
                e.B_Sair->click();   // nothing typed on the fresh record: no question
            });
        QVERIFY(!open);
        QCOMPARE(freshRecord, staysOpen);
        QVERIFY(plant->errors.isEmpty());
        QVERIFY(plant->messages->shown.isEmpty());
        QCOMPARE(commits, 1);
        QVERIFY(inTransactionAtCommit);
        QVERIFY(!plant->database().inTransaction());
        QCOMPARE(plant->itemRows(), rows);
        QVERIFY(!s.MainTable.updatesPending());
        QCOMPARE(s.MainTable.state(), data::DataSetState::Browse);
        QCOMPARE(s.MainTable.recordCount(), rows.size());
    }

    // A save the database refuses is rolled back and reported; the editor
    // stays open on the record in edit state with what the user typed, and
    // the corrected record then saves.
    void refusedSave_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("rows");
        const QStringList added = initialRows + QStringList{"10:PICANHA:5"};
        const QStringList changed{"1:BANHA:30", "2:PICANHA:5", "3:ALCATRA:20"};
        QTest::newRow("new, B_Grava") << false << "B_Grava" << added;
        QTest::newRow("new, B_Novo") << false << "B_Novo" << added;
        QTest::newRow("new, close, Yes") << false << "close, Yes" << added;
        QTest::newRow("change, B_Grava") << true << "B_Grava" << changed;
        QTest::newRow("change, close, Yes") << true << "close, Yes" << changed;
    }

    void refusedSave()
    {
        QFETCH(bool, change);
        QFETCH(QString, command);
        QFETCH(QStringList, rows);

        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        if (change)
            goTo(s, 2);
        const bool open = whileOpen(
            e, [&] { (change ? s.B_Altera : s.B_Novo)->click(); },
            [&] {
            if (change) {
                typeInto(e.edPeso, "5");
                typeInto(e.edNome, "");
            } else {
                fillNew(e, "10", "", "5");
                typeInto(e.edNome, "");
            }
            save(e, command);
            QCOMPARE(plant->errors.size(), 1);
            QVERIFY(e.isVisible());
            QCOMPARE(s.MainTable.state(), data::DataSetState::Edit);
            QCOMPARE(current(s.MainTable, "CODIGO"), QString(change ? "2" : "10"));
            QCOMPARE(current(s.MainTable, "PESO"), QString("5"));
            QVERIFY(s.MainTable.fieldByName("NOME").isNull());
            QCOMPARE(e.edPeso->text(), QString("5"));
            QVERIFY(!plant->database().inTransaction());
            QCOMPARE(plant->itemRows(), initialRows);

            typeInto(e.edNome, "PICANHA");
            plant->messages->answers = {ui::Answer::Yes};
            e.B_Grava->click();
            QVERIFY(!e.isVisible());
            });
        QVERIFY(!open);
        QCOMPARE(plant->errors.size(), 1);
        QCOMPARE(plant->itemRows(), rows);
        QVERIFY(!s.MainTable.updatesPending());
        QVERIFY(!plant->database().inTransaction());
        QCOMPARE(s.MainTable.state(), data::DataSetState::Browse);
    }

    // A save that fails after the row was written (here its commit hook,
    // having written a row of its own) undoes exactly the save's work: with
    // a transaction of the host's open, what the host wrote in it stays and
    // the transaction stays the host's to end; the corrected save then lands
    // once, and is committed only with the host's transaction.
    void failedSaveUndoesOnlyItsOwnWork_data()
    {
        QTest::addColumn<QString>("host");   // "" no transaction; "commit", "rollback": how the host ends it
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no transaction open") << "" << initialRows + QStringList{"10:PICANHA:5"};
        QTest::newRow("the host's, committed") << "commit" << initialRows + QStringList{"10:PICANHA:5", "50:HOST:1"};
        QTest::newRow("the host's, rolled back") << "rollback" << initialRows;
    }

    void failedSaveUndoesOnlyItsOwnWork()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, rows);

        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        data::Database& db = plant->database();
        if (!host.isEmpty()) {
            db.startTransaction();
            plant->host->exec("insert into ITEM (CODIGO, NOME, PESO) values (50, 'HOST', 1)");
        }
        const QStringList before = plant->itemRows();
        int saves = 0;
        e.OnCommit = [&](bool) {
            if (++saves > 1)
                return;
            plant->host->exec("insert into ITEM (CODIGO, NOME, PESO) values (99, 'HOOK', 1)");
            throw data::Error(QStringLiteral("Gravação recusada."));
        };
        const bool open = whileOpen(
            e, [&] { s.B_Novo->click(); },
            [&] {
            fillNew(e, "10", "PICANHA", "5");
            e.B_Grava->click();
            QCOMPARE(plant->errors, QStringList{"Gravação recusada."});
            QVERIFY(e.isVisible());
            QCOMPARE(s.MainTable.state(), data::DataSetState::Edit);
            QCOMPARE(plant->itemRows(), before);
            QCOMPARE(db.inTransaction(), !host.isEmpty());
            e.B_Grava->click();
            QVERIFY(!e.isVisible());
            });
        QVERIFY(!open);
        QCOMPARE(saves, 2);
        QCOMPARE(plant->errors.size(), 1);
        QVERIFY(!s.MainTable.updatesPending());
        QCOMPARE(db.inTransaction(), !host.isEmpty());
        if (host == "commit")
            db.commit();
        else if (host == "rollback")
            db.rollback();
        QCOMPARE(plant->itemRows(), rows);
    }

    // Deleting asks (unless told the answer), runs in a transaction, and on
    // any failure rolls back and brings the row back.
    void deleteRecord_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("given");   // Retorno when not asking
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<QString>("failure");   // "", "row gone", "commit hook"
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("committed");   // OnCommit(true) ran

        const int yes = TF_DetailGrid5::mrYes;
        QTest::newRow("asked, Yes") << true << 0 << ui::Answer::Yes << "" << true << true;
        QTest::newRow("asked, No") << true << yes << ui::Answer::No << "" << false << false;
        QTest::newRow("not asked, Yes given") << false << yes << ui::Answer::No << "" << true << true;
        QTest::newRow("not asked, 0 given") << false << 0 << ui::Answer::Yes << "" << false << false;
        QTest::newRow("not asked, No given") << false << 7 << ui::Answer::Yes << "" << false << false;
        QTest::newRow("row already gone from the database")
            << true << 0 << ui::Answer::Yes << "row gone" << false << false;
        QTest::newRow("commit hook refuses") << true << 0 << ui::Answer::Yes << "commit hook" << false << true;
    }

    void deleteRecord()
    {
        QFETCH(bool, ask);
        QFETCH(int, given);
        QFETCH(ui::Answer, answer);
        QFETCH(QString, failure);
        QFETCH(bool, deleted);
        QFETCH(bool, committed);

        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        bool hookRan = false;
        e.OnCommit = [&](bool isDelete) {
            QVERIFY(isDelete);
            hookRan = true;
            QVERIFY(plant->database().inTransaction());
            if (failure == "commit hook")
                throw data::Error(QStringLiteral("Exclusão recusada."));
        };
        QStringList dbRows = initialRows;
        if (failure == "row gone") {
            plant->host->exec("delete from ITEM where CODIGO = 2");
            dbRows.removeAt(1);
        }
        goTo(s, 2);
        plant->messages->answers = {answer};
        const bool ok = ui::guard([&] { e.ExcluiRegistro(s.MainTable, ask, given); });

        QCOMPARE(plant->messages->shown.size(), ask ? 1 : 0);
        if (ask)
            QCOMPARE(plant->messages->shown.first().text, QString("Deseja excluir registro?"));
        QCOMPARE(hookRan, committed);
        QCOMPARE(ok, failure.isEmpty());
        QCOMPARE(plant->errors.size(), failure.isEmpty() ? 0 : 1);
        QVERIFY(!plant->database().inTransaction());
        QVERIFY(!s.MainTable.updatesPending());
        if (deleted) {
            dbRows.removeAt(1);
            QCOMPARE(test::cachedRows(s.MainTable), (QStringList{"1:BANHA:30", "3:ALCATRA:20"}));
        } else {
            QCOMPARE(test::cachedRows(s.MainTable), initialRows);
        }
        QCOMPARE(plant->itemRows(), dbRows);
    }

    // Closing with unsaved changes asks; Cancel keeps the editor and the
    // edits, No discards them, Yes saves (and when that fails, stays open).
    void closeQuestion_data()
    {
        QTest::addColumn<QString>("nome");   // typed into NOME ("=" leaves it as it is)
        QTest::addColumn<QString>("how");    // B_Sair, Escape, Sair1
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("dbNome");       // row 2's NOME in the database afterwards
        QTest::addColumn<QString>("cachedNome");   // and in the screen's query

        QTest::newRow("Cancel") << "COSTELA"
                                << "B_Sair" << ui::Answer::Cancel << true << true << "CARNE"
                                << "COSTELA";
        QTest::newRow("Cancel, by Escape") << "COSTELA"
                                           << "Escape" << ui::Answer::Cancel << true << true << "CARNE"
                                           << "COSTELA";
        QTest::newRow("No") << "COSTELA"
                            << "B_Sair" << ui::Answer::No << true << false << "CARNE"
                            << "CARNE";
        QTest::newRow("No, by the menu item") << "COSTELA"
                                              << "Sair1" << ui::Answer::No << true << false << "CARNE"
                                              << "CARNE";
        QTest::newRow("Yes") << "COSTELA"
                             << "B_Sair" << ui::Answer::Yes << true << false << "COSTELA"
                             << "COSTELA";
        QTest::newRow("Yes, by Escape") << "COSTELA"
                                        << "Escape" << ui::Answer::Yes << true << false << "COSTELA"
                                        << "COSTELA";
        QTest::newRow("Yes failing") << ""
                                     << "B_Sair" << ui::Answer::Yes << true << true << "CARNE"
                                     << "";
        QTest::newRow("nothing changed") << "="
                                         << "B_Sair" << ui::Answer::Yes << false << false << "CARNE"
                                         << "CARNE";
        QTest::newRow("typed back the same") << "CARNE"
                                             << "B_Sair" << ui::Answer::Yes << false << false << "CARNE"
                                             << "CARNE";
    }

    void closeQuestion()
    {
        QFETCH(QString, nome);
        QFETCH(QString, how);
        QFETCH(ui::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, staysOpen);
        QFETCH(QString, dbNome);
        QFETCH(QString, cachedNome);

        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        goTo(s, 2);
        plant->messages->answers = {answer};
        bool editingWhileOpen = false;
        const bool open = whileOpen(
            e, [&] { s.B_Altera->click(); },
            [&] {
            if (nome != "=")
                typeInto(e.edNome, nome);   // the focus stays in the edit
            if (how == "B_Sair")
                e.B_Sair->click();
            else if (how == "Sair1")
                e.Sair1->trigger();
            else
                QTest::keyClick(e.edNome, Qt::Key_Escape);
            editingWhileOpen = s.MainTable.state() == data::DataSetState::Edit;
            if (e.isVisible())
                QCOMPARE(e.edNome->text(), nome == "=" ? QString("CARNE") : nome);
            });
        QCOMPARE(open, staysOpen);
        QCOMPARE(plant->messages->shown.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(plant->messages->shown.first().text, QString("Dados alterados. Deseja gravar o registro?"));
        if (staysOpen)
            QVERIFY(editingWhileOpen);
        QCOMPARE(plant->errors.size(), nome.isEmpty() ? 1 : 0);
        QCOMPARE(plant->itemRows().at(1), "2:" + dbNome + ":10");
        if (!staysOpen) {
            QCOMPARE(current(s.MainTable, "NOME"), cachedNome);
            QVERIFY(!s.MainTable.updatesPending());
        }
        QVERIFY(!plant->database().inTransaction());
    }

    // The editor can always be left: the question counts what the focused
    // box holds, but runs the box's check only for Yes (as a save does);
    // No discards the record unchecked.
    void leavingIsAlwaysPossible_data()
    {
        QTest::addColumn<QString>("peso");   // typed into PESO, the focus left there
        QTest::addColumn<bool>("refuse");    // PESO's exit check refuses
        QTest::addColumn<QString>("how");
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<int>("checks");   // runs of the exit check
        QTest::addColumn<int>("errors");

        QTest::newRow("refused by its check, No") << "99" << true << "B_Sair" << ui::Answer::No << false << 0 << 0;
        QTest::newRow("refused by its check, No, by Escape")
            << "99" << true << "Escape" << ui::Answer::No << false << 0 << 0;
        QTest::newRow("refused by its check, Cancel")
            << "99" << true << "B_Sair" << ui::Answer::Cancel << true << 0 << 0;
        QTest::newRow("refused by its check, Yes: checked and kept")
            << "99" << true << "B_Sair" << ui::Answer::Yes << true << 1 << 1;
        QTest::newRow("a text the field refuses, No")
            << "abc" << false << "B_Sair" << ui::Answer::No << false << 0 << 0;
        QTest::newRow("a text the field refuses, Yes: kept")
            << "abc" << false << "Escape" << ui::Answer::Yes << true << 0 << 1;
    }

    void leavingIsAlwaysPossible()
    {
        QFETCH(QString, peso);
        QFETCH(bool, refuse);
        QFETCH(QString, how);
        QFETCH(ui::Answer, answer);
        QFETCH(bool, staysOpen);
        QFETCH(int, checks);
        QFETCH(int, errors);

        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        goTo(s, 2);
        plant->messages->answers = {answer};
        int runs = -1;
        const bool open = whileOpen(
            e, [&] { s.B_Altera->click(); },
            [&] {
            typeInto(e.edPeso, peso);
            e.refusePeso = refuse;
            e.pesoExitRuns = 0;
            if (how == "B_Sair")
                e.B_Sair->click();
            else
                QTest::keyClick(e.edPeso, Qt::Key_Escape);
            runs = e.pesoExitRuns;
            if (e.isVisible()) {
                QCOMPARE(QApplication::focusWidget(), e.edPeso);
                QCOMPARE(e.edPeso->text(), peso);
            }
            e.refusePeso = false;
            });
        QCOMPARE(open, staysOpen);
        QCOMPARE(plant->messages->texts(), QStringList{"Dados alterados. Deseja gravar o registro?"});
        QCOMPARE(runs, checks);
        QCOMPARE(plant->errors.size(), errors);
        QCOMPARE(plant->itemRows(), initialRows);
        if (!staysOpen) {
            QCOMPARE(test::cachedRows(s.MainTable), initialRows);
            QVERIFY(!s.MainTable.updatesPending());
        }
        QVERIFY(!plant->database().inTransaction());
    }

    // Without the right to update nothing is asked and what was typed is
    // discarded, whether the editor was opened for a change or a new record.
    void noUpdateDiscardsWithoutAsking_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("change") << true;
        QTest::newRow("new") << false;
    }

    void noUpdateDiscardsWithoutAsking()
    {
        QFETCH(bool, change);
        TF_Itens& s = openScreen({false, true, false});
        TF_ItemDetalhe& e = s.editor();
        goTo(s, 2);
        const bool open = whileOpen(
            e, [&] { (change ? s.B_Altera : s.B_Novo)->click(); },
            [&] {
            if (change)
                typeInto(e.edNome, "COSTELA");
            else
                fillNew(e, "10", "PICANHA", "5");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // leaves the edit: written
            QVERIFY(s.MainTable.isEditing());
            e.B_Sair->click();
            });
        QVERIFY(!open);
        QVERIFY(plant->messages->shown.isEmpty());
        QVERIFY(plant->errors.isEmpty());
        QCOMPARE(s.MainTable.state(), data::DataSetState::Browse);
        QVERIFY(!s.MainTable.updatesPending());
        QCOMPARE(test::cachedRows(s.MainTable), initialRows);
        QCOMPARE(plant->itemRows(), initialRows);
    }

    // The editor's "&Novo" follows NO_Insert however it was opened.
    void newCommandFollowsNoInsert_data()
    {
        QTest::addColumn<bool>("noInsert");
        QTest::addColumn<bool>("change");
        QTest::newRow("NO_Insert, opened for a change") << true << true;
        QTest::newRow("NO_Insert, opened for a new record") << true << false;
        QTest::newRow("may insert, opened for a change") << false << true;
        QTest::newRow("may insert, opened for a new record") << false << false;
    }

    void newCommandFollowsNoInsert()
    {
        QFETCH(bool, noInsert);
        QFETCH(bool, change);
        TF_Itens& s = openScreen({noInsert, false, false});
        TF_ItemDetalhe& e = s.editor();
        goTo(s, 2);
        // A showing with the other rights came first.
        plant->setRights({!noInsert, false, false});
        whileOpen(
            e, [&] { e.AlteraRegistro(s.MainTable); }, [&] { e.B_Sair->click(); });
        plant->setRights({noInsert, false, false});

        bool novo = !noInsert, novo1 = !noInsert;
        int rowsWhileOpen = -1;
        whileOpen(
            e, [&] { change ? e.AlteraRegistro(s.MainTable) : e.NovoRegistro(s.MainTable); },
            [&] {
            novo = e.B_Novo->isEnabled();
            novo1 = e.Novo1->isEnabled();
            if (noInsert) {
                e.edNome->setFocus();
                QTest::keyClick(e.edNome, Qt::Key_Insert);   // Novo1's shortcut
                rowsWhileOpen = s.MainTable.recordCount();
            }
            e.done(QDialog::Rejected);
            });
        QCOMPARE(novo, !noInsert);
        QCOMPARE(novo1, !noInsert);
        if (noInsert)   // the shortcut did nothing: no record saved, none added
            QCOMPARE(rowsWhileOpen, change ? 3 : 4);
        QCOMPARE(plant->itemRows(), initialRows);
    }

    // The focused edit's text is written and its exit handler runs once
    // before every save; when the handler refuses, nothing is saved and the
    // focus is back on the field.
    void exitHandlerBeforeSave_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("peso");   // typed into the focused weight edit
        QTest::addColumn<bool>("refuse");    // the exit handler refuses it
        for (const char* command : {"B_Grava", "Grava1", "B_Novo", "close, Yes"}) {
            QTest::addRow("%s", command) << command << "7" << false;
            QTest::addRow("%s, handler refuses", command) << command << "7" << true;
        }
        // A text the field cannot take stops the save before the handler.
        QTest::addRow("B_Grava, not a number") << "B_Grava"
                                               << "7x" << false;
        QTest::addRow("close, Yes, not a number") << "close, Yes"
                                                  << "7x" << false;
    }

    void exitHandlerBeforeSave()
    {
        QFETCH(QString, command);
        QFETCH(QString, peso);
        QFETCH(bool, refuse);
        const bool stopped = refuse || peso != "7";

        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        int runsAtCommit = -1;
        QString pesoAtCommit;   // what the handler saw last before the commit
        e.OnCommit = [&](bool) {
            runsAtCommit = e.pesoExitRuns;
            pesoAtCommit = e.pesoSeenByExit.toText();
        };
        plant->messages->answers = {ui::Answer::Yes};
        const bool open = whileOpen(
            e, [&] { s.B_Novo->click(); },
            [&] {
            typeInto(e.edCodigo, "10");
            typeInto(e.edNome, "PICANHA");
            typeInto(e.edPeso, peso);   // focus stays here
            e.pesoExitRuns = 0;
            e.refusePeso = refuse;
            save(e, command);
            if (!stopped)
                return;
            QCOMPARE(e.pesoExitRuns, refuse ? 1 : 0);
            if (refuse)
                QCOMPARE(e.pesoSeenByExit.toText(), QString("7"));
            // Stopped before anything was posted, the focus on the field.
            QVERIFY(e.isVisible());
            QCOMPARE(runsAtCommit, -1);
            QCOMPARE(s.MainTable.state(), data::DataSetState::Insert);
            QCOMPARE(QApplication::focusWidget(), e.edPeso);
            QVERIFY(e.edPeso->hasExitHandler());
            QCOMPARE(plant->errors.size(), 1);
            if (refuse)
                QCOMPARE(plant->errors.first(), QString("Peso inválido."));
            QCOMPARE(e.edPeso->text(), peso);
            QCOMPARE(plant->itemRows(), initialRows);
            // Accepted now: the handler (given back) runs once more.
            e.refusePeso = false;
            typeInto(e.edPeso, "7");
            plant->messages->answers = {ui::Answer::Yes};
            save(e, command);
            });
        QCOMPARE(runsAtCommit, refuse ? 2 : 1);
        QCOMPARE(pesoAtCommit, QString("7"));
        if (open)
            QVERIFY(command == "B_Novo");
        QCOMPARE(plant->errors.size(), stopped ? 1 : 0);
        QCOMPARE(plant->itemRows(), initialRows + QStringList{"10:PICANHA:7"});
    }

    // Read-only (AlteraRegistro without the right to update): every tool
    // button and menu item but "&Sair" is disabled and every classic grid
    // read-only; the next NovoRegistro gives back what the lock stored.
    void readOnlyLock_data()
    {
        QTest::addColumn<bool>("changeInBetween");
        QTest::newRow("new record right after") << false;
        QTest::newRow("a change in between") << true;
    }

    void readOnlyLock()
    {
        QFETCH(bool, changeInBetween);
        TF_Itens& s = openScreen({false, true, false});
        TF_ItemDetalhe& e = s.editor();
        goTo(s, 2);
        // States of the editor before the lock, not all alike.
        e.B_Historico->setEnabled(false);
        e.Modifica1->setEnabled(false);
        e.grdItens->setReadOnly(false);
        auto* grdSomenteLeitura = new ui::DBGrid(QStringLiteral("grdSomenteLeitura"), e.clientArea());
        grdSomenteLeitura->setReadOnly(true);

        QStringList enabledWhileLocked;
        QStringList writableGrids;
        bool sairEnabled = false;
        bool editsWritable = false;
        whileOpen(
            e, [&] { s.B_Altera->click(); },
            [&] {
            for (QToolButton* b : e.findChildren<QToolButton*>())
                if (qstrcmp(b->metaObject()->className(), "QToolButton") == 0 && b->isEnabled())
                    enabledWhileLocked << b->objectName();
            for (QAction* a : e.findChildren<QAction*>())
                if (qstrcmp(a->metaObject()->className(), "QAction") == 0 && a->isEnabled() && !a->isSeparator())
                    enabledWhileLocked << a->objectName();
            for (ui::DBGrid* g : e.findChildren<ui::DBGrid*>())
                if (!g->isReadOnly())
                    writableGrids << g->objectName();
            sairEnabled = e.B_Sair->isEnabled() && e.Sair1->isEnabled();
            editsWritable = !e.edNome->isReadOnly();
            e.edNome->setFocus();   // where the editor would open again without its show handler
            e.B_Sair->click();
            });
        enabledWhileLocked.removeAll(QString());   // the tool bar's and menus' own actions
        QCOMPARE(enabledWhileLocked, (QStringList{"B_Sair", "Sair1"}));
        QVERIFY(writableGrids.isEmpty());
        QVERIFY(sairEnabled);
        QVERIFY(editsWritable);
        QVERIFY(e.SavedObjectsCount > 1);
        QVERIFY(plant->messages->shown.isEmpty());

        // A change with the right to update in between gets the show handler
        // back (the first field has the focus), not the controls' states ...
        plant->setRights({});
        if (changeInBetween) {
            QWidget* focusedOnChange = nullptr;
            whileOpen(
                e, [&] { e.AlteraRegistro(s.MainTable); },
                [&] {
                focusedOnChange = QApplication::focusWidget();
                e.edNome->setFocus();
                e.B_Sair->click();
                });
            QCOMPARE(focusedOnChange, e.edCodigo);
        }
        // ... the next new record gets the states the lock stored.
        bool grava = false, grava1 = false, novo = false, historico = true, modifica = true, adiciona = false;
        bool gridWritable = false, otherGridReadOnly = false;
        QWidget* focusedOnNew = nullptr;
        whileOpen(
            e, [&] { s.B_Novo->click(); },
            [&] {
            focusedOnNew = QApplication::focusWidget();
            grava = e.B_Grava->isEnabled();
            grava1 = e.Grava1->isEnabled();
            novo = e.B_Novo->isEnabled() && e.Novo1->isEnabled();
            historico = e.B_Historico->isEnabled();
            modifica = e.Modifica1->isEnabled();
            adiciona = e.Adiciona1->isEnabled();
            gridWritable = !e.grdItens->isReadOnly();
            otherGridReadOnly = grdSomenteLeitura->isReadOnly();
            e.B_Sair->click();
            });
        QVERIFY(grava && grava1 && novo && adiciona);
        QVERIFY(!historico);
        QVERIFY(!modifica);
        QVERIFY(gridWritable);
        QVERIFY(otherGridReadOnly);
        QCOMPARE(focusedOnNew, e.edCodigo);
        QCOMPARE(e.SavedObjectsCount, 0);
        QVERIFY(plant->errors.isEmpty());
    }

    // More components than the table holds: entry 0 and 512 locked ones,
    // never more; the rest are left as they are.
    void readOnlyLockKeepsToItsTable()
    {
        TF_Itens& s = openScreen({false, true, false});
        TF_ItemDetalhe& e = s.editor();
        auto* many = new QWidget(e.clientArea());
        for (int i = 0; i < 600; ++i)
            new QToolButton(many);
        whileOpen(
            e, [&] { s.B_Altera->click(); }, [&] { e.B_Sair->click(); });
        QCOMPARE(e.SavedObjectsCount, int(e.SavedObjects.size()));
        QCOMPARE(e.SavedObjects.size(), size_t(513));
        plant->setRights({});
        whileOpen(
            e, [&] { s.B_Novo->click(); }, [&] { e.B_Sair->click(); });
        QCOMPARE(e.SavedObjectsCount, 0);
        for (QToolButton* b : many->findChildren<QToolButton*>())
            QVERIFY(b->isEnabled());
    }

    // The view mode turns off New and Save for one showing only.
    void consultaRegistro()
    {
        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        goTo(s, 2);
        bool novo = true, grava = true;
        whileOpen(
            e, [&] { e.ConsultaRegistro(s.MainTable); },
            [&] {
            novo = e.B_Novo->isEnabled() || e.Novo1->isEnabled();
            grava = e.B_Grava->isEnabled() || e.Grava1->isEnabled();
            QCOMPARE(s.MainTable.state(), data::DataSetState::Browse);
            e.B_Sair->click();
            });
        QVERIFY(!novo && !grava);
        QVERIFY(e.B_Novo->isEnabled() && e.Novo1->isEnabled());
        QVERIFY(e.B_Grava->isEnabled() && e.Grava1->isEnabled());
        QVERIFY(plant->messages->shown.isEmpty());
    }

    // Enter moves to the next control, writing what was typed; in the
    // classic grid it selects the next column without changing rows; a memo
    // keeps its Enter.
    void enterKey_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("columnAfter");
        QTest::newRow("edit to the next edit") << "edNome" << 0 << "edPeso" << 0;
        QTest::newRow("last edit to the memo") << "edPeso" << 0 << "memoObs" << 0;
        QTest::newRow("grid, next column") << "grdItens" << 1 << "grdItens" << 2;
        QTest::newRow("grid, last column wraps") << "grdItens" << 2 << "grdItens" << 0;
        QTest::newRow("memo keeps Enter") << "memoObs" << 0 << "memoObs" << 0;
    }

    void enterKey()
    {
        QFETCH(QString, from);
        QFETCH(int, column);
        QFETCH(QString, focusAfter);
        QFETCH(int, columnAfter);

        TF_Itens& s = openScreen();
        TF_ItemDetalhe& e = s.editor();
        goTo(s, 2);
        QString focused;
        int selected = -1;
        int recNo = -1;
        QString memo;
        QString nome;
        whileOpen(
            e, [&] { s.B_Altera->click(); },
            [&] {
            e.grdItens->setSelectedColumn(column);
            auto* start = e.findChild<QWidget*>(from);
            start->setFocus();
            if (auto* edit = qobject_cast<ui::DBEdit*>(start))
                typeInto(edit, edit == e.edNome ? "COSTELA" : "5");
            if (start == e.memoObs)
                QTest::keyClicks(e.memoObs, "a");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (start == e.memoObs)
                QTest::keyClicks(e.memoObs, "b");
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            selected = e.grdItens->selectedColumn();
            recNo = s.MainTable.recNo();
            memo = e.memoObs->toPlainText();
            nome = current(s.MainTable, "NOME");
            e.done(QDialog::Rejected);
            });
        QCOMPARE(focused, focusAfter);
        QCOMPARE(selected, columnAfter);
        QCOMPARE(recNo, 1);
        if (from == "memoObs")
            QCOMPARE(memo, QString("a\nb"));
        if (from == "edNome")
            QCOMPARE(nome, QString("COSTELA"));   // written when Enter left the edit
        QVERIFY(plant->errors.isEmpty());
    }
};

QTEST_MAIN(TestDetailGrid5)
#include "tst_detail_grid5.moc"
