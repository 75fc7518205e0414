// The browse screens' base, driven through a small descendant on a plant
// database: which commands the user's rights and the rows enable (hidden
// buttons left alone), the Enter key with and without key preview, and the
// captions following the module's language on every open screen.

#include "TestScreens.h"
#include "support/ModalHelper.h"
#include "ui/ToolbarFrame.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>

using test::ItemPlant;
using test::Rights;
using test::TF_Itens;

namespace {

void activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

}   // namespace

class TestEntryGrid5 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ativa_Desativa_Botoes as the screen shows itself (rights read, query
    // opened) and whenever the query opens again.
    void commandEnabling_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<Rights>("rights");
        QTest::addColumn<QString>("hidden");       // button the descendant hides, if any
        QTest::addColumn<bool>("hiddenEnabled");   // the state it was left in
        QTest::addColumn<int>("width");            // window width; 0 = the base's
        QTest::addColumn<bool>("novo");
        QTest::addColumn<bool>("altera");
        QTest::addColumn<bool>("exclui");
        QTest::addColumn<bool>("print");

        QTest::newRow("empty, all rights")
            << 0 << true << Rights{} << "" << false << 0 << true << false << false << false;
        QTest::newRow("empty, NO_Insert")
            << 0 << true << Rights{true, false, false} << "" << false << 0 << false << false << false << false;
        QTest::newRow("empty, NO_Update and NO_Delete")
            << 0 << true << Rights{false, true, true} << "" << false << 0 << true << false << false << false;
        QTest::newRow("rows, all rights") << 3 << true << Rights{} << "" << false << 0 << true << true << true << true;
        QTest::newRow("rows, NO_Delete") << 3 << true << Rights{false, false, true} << "" << false << 0 << true << true
                                         << false << true;
        QTest::newRow("rows, NO_Update plays no part")
            << 3 << true << Rights{false, true, false} << "" << false << 0 << true << true << true << true;
        QTest::newRow("rows, NO_Insert") << 3 << true << Rights{true, false, false} << "" << false << 0 << false << true
                                         << true << true;
        QTest::newRow("rows, user without a rights row")
            << 3 << false << Rights{} << "" << false << 0 << false << true << false << true;
        // Hidden buttons keep the state the descendant left them in.
        QTest::newRow("rows, Print hidden and disabled")
            << 3 << true << Rights{} << "B_Print" << false << 0 << true << true << true << false;
        QTest::newRow("empty, Print hidden and enabled")
            << 0 << true << Rights{} << "B_Print" << true << 0 << true << false << false << true;
        QTest::newRow("rows, Delete hidden and disabled")
            << 3 << true << Rights{} << "B_Exclui" << false << 0 << true << true << false << true;
        QTest::newRow("rows and NO_Delete, Delete hidden and enabled")
            << 3 << true << Rights{false, false, true} << "B_Exclui" << true << 0 << true << true << true << true;
        QTest::newRow("empty, Edit hidden and enabled")
            << 0 << true << Rights{} << "B_Altera" << true << 0 << true << true << false << false;
        // A button the tool bar cannot fit is still a visible command.
        QTest::newRow("rows, window narrower than its tool bar")
            << 3 << true << Rights{} << "" << false << 200 << true << true << true << true;
    }

    void commandEnabling()
    {
        QFETCH(int, rows);
        QFETCH(bool, hasUser);
        QFETCH(Rights, rights);
        QFETCH(QString, hidden);
        QFETCH(bool, hiddenEnabled);
        QFETCH(int, width);
        QFETCH(bool, novo);
        QFETCH(bool, altera);
        QFETCH(bool, exclui);
        QFETCH(bool, print);

        ItemPlant plant(rows);
        if (hasUser)
            plant.setRights(rights);
        else
            plant.removeRights();
        TF_Itens s;
        if (width > 0)
            s.resize(width, s.height());
        // Commands the base never changes.
        s.B_Localiza->setEnabled(false);
        s.B_Filtro->setEnabled(false);
        QToolButton* hiddenButton = hidden.isEmpty() ? nullptr : s.findChild<QToolButton*>(hidden);
        if (!hidden.isEmpty())
            QVERIFY(hiddenButton);
        // Every command starts in the state opposite to the expected one, so
        // each must be set by the base (a hidden one must not be).
        const std::pair<QToolButton*, bool> commands[] = {
            {s.B_Novo, novo}, {s.B_Altera, altera}, {s.B_Exclui, exclui}, {s.B_Print, print}};
        for (auto [button, expected] : commands)
            button->setEnabled(!expected);
        for (auto [item, expected] :
             {std::pair{s.Novo1, novo}, {s.Altera1, altera}, {s.Exclui1, exclui}, {s.Imprime1, print}})
            item->setEnabled(!expected);
        if (hiddenButton) {
            ui::ToolbarFrame::setVisible(s.ToolBar1, hiddenButton, false);
            hiddenButton->setEnabled(hiddenEnabled);
        }

        auto check = [&](const char* when) {
            const QByteArray at = QByteArray(QTest::currentDataTag()) + " / " + when;
            QVERIFY2(s.B_Novo->isEnabled() == novo, at);
            QVERIFY2(s.B_Altera->isEnabled() == altera, at);
            QVERIFY2(s.B_Exclui->isEnabled() == exclui, at);
            QVERIFY2(s.B_Print->isEnabled() == print, at);
            QVERIFY2(s.Novo1->isEnabled() == novo, at);
            QVERIFY2(s.Altera1->isEnabled() == altera, at);
            QVERIFY2(s.Exclui1->isEnabled() == exclui, at);
            QVERIFY2(s.Imprime1->isEnabled() == print, at);
            QVERIFY2(!s.B_Localiza->isEnabled() && !s.B_Filtro->isEnabled() && s.B_Sair->isEnabled(), at);
            if (hiddenButton)
                QVERIFY2(!hiddenButton->isVisible(), at);
        };

        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QVERIFY(plant.errors.isEmpty());
        QCOMPARE(s.MainTable.recordCount(), rows);
        if (width > 0)
            QVERIFY(!s.B_Print->isVisible());   // in the tool bar's overflow
        check("on show");
        if (QTest::currentTestFailed())
            return;
        // Reopening (as a filter does) decides again from the same facts.
        s.MainTable.close();
        s.MainTable.open();
        check("after reopening");
    }

    // A screen that opens its query before it is shown (to bind its
    // parameters, say) must not touch the buttons it hid either.
    void hiddenButtonUntouchedBeforeShow()
    {
        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        ui::ToolbarFrame::setVisible(s.ToolBar1, s.B_Print, false);
        ui::ToolbarFrame::setVisible(s.ToolBar1, s.B_Altera, false);
        s.B_Print->setEnabled(false);
        s.B_Altera->setEnabled(false);
        s.MainTable.open();
        QVERIFY(!s.B_Print->isEnabled());
        QVERIFY(!s.Imprime1->isEnabled());
        QVERIFY(!s.B_Altera->isEnabled());
        QVERIFY(!s.Altera1->isEnabled());
        QVERIFY(s.B_Exclui->isEnabled());
    }

    // The commands follow the rows the editor saves and deletes.
    void commandsFollowSavesAndDeletes()
    {
        ItemPlant plant(0);
        plant.setRights({});
        TF_Itens s;
        activate(s);
        QVERIFY(!s.B_Altera->isEnabled());
        s.MainTable.append();
        s.MainTable.fieldByName("CODIGO").setAsString("7");
        s.MainTable.fieldByName("NOME").setAsString("PALETA");
        s.MainTable.post();   // AfterPost
        QVERIFY(s.B_Altera->isEnabled() && s.Altera1->isEnabled());
        QVERIFY(s.B_Exclui->isEnabled() && s.B_Print->isEnabled());
        s.MainTable.deleteRecord();   // AfterDelete
        QVERIFY(!s.B_Altera->isEnabled() && !s.Altera1->isEnabled());
        QVERIFY(!s.B_Exclui->isEnabled() && !s.Exclui1->isEnabled() && !s.Imprime1->isEnabled());
        s.MainTable.cancelUpdates();
    }

    // While the editor is open on a record of the list, no command of the
    // screen runs (a click that comes late, an item's shortcut): the list,
    // the record and the screen stay as the editor has them.
    void commandsAreInertWhileARecordIsEdited_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("new record") << true;
        QTest::newRow("change") << false;
    }

    void commandsAreInertWhileARecordIsEdited()
    {
        QFETCH(bool, inserting);
        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        activate(s);
        s.MainTable.setRecNo(1);
        test::TF_ItemDetalhe& e = s.editor();
        bool checked = false;
        auto watcher = test::whenModal([&](QWidget*) {
            const auto closer = qScopeGuard([&e] { e.done(QDialog::Rejected); });
            s.MainTable.fieldByName("NOME").setAsString("COSTELA");
            const int recNo = s.MainTable.recNo();
            for (QToolButton* b : {s.B_Novo, s.B_Altera, s.B_Exclui, s.B_Localiza, s.B_Filtro, s.B_Print, s.B_Sair})
                b->click();
            for (QAction* a : {s.Novo1, s.Altera1, s.Exclui1, s.Filtro1, s.Imprime1, s.Sair1})
                a->trigger();
            QVERIFY(e.isVisible());
            QVERIFY(s.isVisible());
            QCOMPARE(s.MainTable.state(), inserting ? data::DataSetState::Insert : data::DataSetState::Edit);
            QCOMPARE(s.MainTable.recNo(), recNo);
            QCOMPARE(s.MainTable.fieldByName("NOME").asString(), QString("COSTELA"));
            QVERIFY(plant.messages->shown.isEmpty());
            checked = true;
        });
        (inserting ? s.B_Novo : s.B_Altera)->click();
        QVERIFY(checked);
        QCOMPARE(s.MainTable.state(), data::DataSetState::Browse);
        QCOMPARE(test::cachedRows(s.MainTable), (QStringList{"1:BANHA:30", "2:CARNE:10", "3:ALCATRA:20"}));
        QVERIFY(plant.errors.isEmpty());
    }

    // A delete the database refuses brings the record back, and with it the
    // commands it allows.
    void aRefusedDeleteBringsTheCommandsBack()
    {
        ItemPlant plant(1);
        plant.setRights({});
        // Another table refers to the item: the database refuses to delete it.
        plant.host->exec("create table ITEM_USO (CODIGO NUMERIC references ITEM (CODIGO))");
        plant.host->exec("insert into ITEM_USO (CODIGO) values (1)");
        TF_Itens s;
        activate(s);
        plant.messages->answers = {ui::Answer::Yes};
        s.B_Exclui->click();
        QCOMPARE(plant.errors.size(), 1);
        QCOMPARE(s.MainTable.recordCount(), 1);
        QVERIFY(s.B_Altera->isEnabled() && s.Altera1->isEnabled());
        QVERIFY(s.B_Exclui->isEnabled() && s.Exclui1->isEnabled());
        QVERIFY(s.B_Print->isEnabled() && s.Imprime1->isEnabled());
    }

    // Escape does not close a browse screen; "&Sair" and its item do.
    void closesOnlyByItsCommand()
    {
        ItemPlant plant(1);
        plant.setRights({});
        TF_Itens s;
        activate(s);
        QTest::keyClick(&s, Qt::Key_Escape);
        QVERIFY(s.isVisible());
        s.Sair1->trigger();
        QVERIFY(!s.isVisible());
    }

    // The remembered criteria live while the screen is open.
    void criteriaQueryLivesWhileOpen()
    {
        ItemPlant plant(1);
        plant.setRights({});
        TF_Itens s;
        activate(s);
        QVERIFY(s.Q_Criterio_Filtro2.isActive());
        QVERIFY(s.Q_Criterio_Filtro2.isEmpty());
        QCOMPARE(s.Q_Criterio_Filtro2.fieldCount(), 5);
        s.B_Sair->click();
        QVERIFY(!s.isVisible());
        QVERIFY(!s.Q_Criterio_Filtro2.isActive());
        QVERIFY(plant.errors.isEmpty());
    }

    // Enter moves to the next control once the descendant turns key preview
    // on; in the classic grid it selects the next column (wrapping) without
    // moving to another row; a memo keeps its Enter either way.
    void enterKey_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("column");   // the grid's column before Enter
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("columnAfter");

        QTest::newRow("edit, no preview") << false << "edFiltro" << 0 << "edFiltro" << 0;
        QTest::newRow("edit, preview") << true << "edFiltro" << 0 << "DBGrid1" << 0;
        QTest::newRow("grid, next column") << true << "DBGrid1" << 0 << "DBGrid1" << 1;
        QTest::newRow("grid, last column wraps") << true << "DBGrid1" << 2 << "DBGrid1" << 0;
        QTest::newRow("memo, preview") << true << "memoNota" << 0 << "memoNota" << 0;
        QTest::newRow("memo, no preview") << false << "memoNota" << 0 << "memoNota" << 0;
    }

    void enterKey()
    {
        QFETCH(bool, preview);
        QFETCH(QString, from);
        QFETCH(int, column);
        QFETCH(QString, focusAfter);
        QFETCH(int, columnAfter);

        ItemPlant plant(3);
        plant.setRights({});
        TF_Itens s;
        s.setKeyPreview(preview);
        QCOMPARE(s.keyPreview(), preview);
        activate(s);
        s.MainTable.setRecNo(1);
        s.DBGrid1->setSelectedColumn(column);
        auto* start = s.findChild<QWidget*>(from);
        QVERIFY(start);
        start->setFocus();
        QVERIFY(start->hasFocus());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(start))
            QTest::keyClicks(memo, "a");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(s.DBGrid1->selectedColumn(), columnAfter);
        QCOMPARE(s.MainTable.recNo(), 1);
        QVERIFY(!s.MainTable.isEditing());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(start)) {
            QTest::keyClicks(memo, "b");
            QCOMPARE(memo->toPlainText(), QString("a\nb"));
        }
        s.setKeyPreview(false);
        QVERIFY(!s.keyPreview());
    }

    // Switching the module's language re-translates every open screen, the
    // browse screen and its editor alike.
    void languageSwitch_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("sair");
        QTest::addColumn<QString>("altera");
        QTest::newRow("English") << 3 << "&New"
                                 << "E&xit"
                                 << "&Edit";
        QTest::newRow("Spanish") << 2 << "&Nuevo"
                                 << "&Salir"
                                 << "&Edita";
        QTest::newRow("Portuguese") << 1 << "&Novo"
                                    << "&Sair"
                                    << "&Altera";
    }

    void languageSwitch()
    {
        QFETCH(int, language);
        QFETCH(QString, novo);
        QFETCH(QString, sair);
        QFETCH(QString, altera);

        ItemPlant plant(1);
        plant.setRights({});
        TF_Itens s;
        activate(s);
        test::TF_ItemDetalhe& e = s.editor();
        e.show();
        // Start from another language, so each case sees a change.
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language == 1 ? 3 : 1);
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
        QCOMPARE(s.B_Novo->text(), novo);
        QCOMPARE(s.Novo1->text(), novo);
        QCOMPARE(s.B_Sair->text(), sair);
        QCOMPARE(s.Sair1->text(), sair);
        QCOMPARE(s.B_Altera->text(), altera);
        QCOMPARE(s.Altera1->text(), altera);
        QCOMPARE(e.B_Novo->text(), novo);
        QCOMPARE(e.Novo1->text(), novo);
        QCOMPARE(e.B_Sair->text(), sair);
        QCOMPARE(e.Sair1->text(), sair);
        QCOMPARE(e.B_Grava->text(), QString("&Grava"));   // Portuguese only
        e.hide();
    }
};

QTEST_MAIN(TestEntryGrid5)
#include "tst_entry_grid5.moc"
