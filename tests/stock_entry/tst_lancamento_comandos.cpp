// The stock entry screen's commands after every road a clerk takes, on the
// demo plant's master data: the command states after inserts, changes, saves
// and deletes that were cancelled, refused or carried out (a voided entry can
// never be offered for deletion); keys typed ahead, which act in their order
// and never reach the list under an open editor; an editor that can always be
// left; and code boxes that keep or refuse what arrives in them.

#include "StockEntryPlant.h"

#include "data/Errors.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

using test::Entry;
using test::StockEntryPlant;

namespace {

const QString kQuestion = QStringLiteral("Dados alterados. Deseja gravar o registro?");

QString field(const data::Query& q, const char* name)
{
    return q.fieldByName(QString::fromLatin1(name)).asString();
}

// Queues keys as a clerk types them ahead: each is delivered by whatever
// event loop runs next (a modal editor's too), in order, to the window that
// has the keyboard then, as the window system delivers it (shortcuts and
// accelerators first; nothing to a window a modal one blocks).
void typeAhead(const QList<QKeyCombination>& keys)
{
    for (QKeyCombination k : keys) {
        QMetaObject::invokeMethod(
            qApp,
            [k] {
            QWidget* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() && w->windowHandle() == QGuiApplication::focusWindow())
                    window = w;
            QWidget* modal = QApplication::activeModalWidget();
            if (!window || (modal && modal != window))
                return;
            QWidget* target = window->focusWidget() ? window->focusWidget() : window;
            QTest::keyClick(target, k.key(), k.keyboardModifiers());
            },
            Qt::QueuedConnection);
    }
}

// Keys a complete new entry (product 2001, warehouse 1, movement type 1,
// 7 kg, unit KG, 2 pieces, document DOC) into the open editor.
void keyNewEntry(TF_LancamentoEstoqueDetalhe& e, const QString& documento)
{
    e.cxDBDateEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e.cxDBDateEdit1, QStringLiteral("05032024"));
    StockEntryPlant::key(e.dbCodProduto, QStringLiteral("2001"));
    StockEntryPlant::key(e.dbCodAlmoxarifado, QStringLiteral("1"));
    StockEntryPlant::key(e.dbCodTipoMov, QStringLiteral("1"));
    StockEntryPlant::key(e.DBEdit6, QStringLiteral("7"));
    StockEntryPlant::key(e.dbCodUnidade, QStringLiteral("KG"));
    StockEntryPlant::key(e.DBEdit3, QStringLiteral("2"));
    StockEntryPlant::key(e.DBEdit7, documento);
}

}   // namespace

class TestLancamentoComandos : public QObject {
    Q_OBJECT

    std::unique_ptr<StockEntryPlant> plant;

private Q_SLOTS:
    void init() { plant = std::make_unique<StockEntryPlant>(); }
    void cleanup() { plant.reset(); }

    // The list holds a live entry (1) and a voided one (2); each road starts
    // on one of them (or on an empty list) and ends with every command as
    // the current row says: a voided entry, or none, is never offered for
    // deletion, by button, menu item or shortcut.
    void commandsAfterEveryRoad_data()
    {
        QTest::addColumn<int>("start");   // SEQUENCIAL_MATERIAL of the current row; 0: empty list
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("exclui");   // the delete command afterwards
        QTest::newRow("new entry abandoned on a voided row") << 2 << "new, close, No" << false;
        QTest::newRow("new entry abandoned on a live row") << 1 << "new, close, No" << true;
        QTest::newRow("new entry abandoned on an empty list") << 0 << "new, close, No" << false;
        QTest::newRow("change abandoned on a voided row") << 2 << "change, close, No" << false;
        QTest::newRow("change saved on a voided row") << 2 << "change, save" << false;
        QTest::newRow("change saved on a live row") << 1 << "change, save" << true;
        QTest::newRow("refused save abandoned on a voided row") << 2 << "new, refused save, close, No" << false;
        QTest::newRow("refused save abandoned on an empty list") << 0 << "new, refused save, close, No" << false;
        QTest::newRow("refused change abandoned on a voided row") << 2 << "change, refused save, close, No" << false;
        QTest::newRow("delete refused by the plant") << 1 << "delete, refused" << true;
        QTest::newRow("delete not confirmed") << 1 << "delete, No" << true;
    }

    void commandsAfterEveryRoad()
    {
        QFETCH(int, start);
        QFETCH(QString, road);
        QFETCH(bool, exclui);
        if (start != 0) {
            plant->entry({.seq = 1, .date = "05/03/2024"});
            plant->entry({.seq = 2, .date = "04/03/2024", .anulado = true});
        }
        if (road == "delete, refused")   // March is closed: the accounting refuses
            plant->exec("insert into orvek_fis.periodo_contabil (codigo_empresa, data_inicial, data_final, situacao) "
                        "values (1, to_date('01/03/2024', 'DD/MM/YYYY'), to_date('31/03/2024', 'DD/MM/YYYY'), 'F')");
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        if (start != 0)
            QVERIFY(s.MainTable.locate("SEQUENCIAL_MATERIAL", start));
        const QStringList before = plant->ledger("documento, quantidade");

        const bool change = road.startsWith("change");
        if (road.startsWith("new") || change) {
            plant->messages->answers = {ui::Answer::No};
            const bool stillOpen = StockEntryPlant::whileEditorOpen(
                s, [&] { (change ? s.B_Altera : s.B_Novo)->click(); },
                [&](TF_LancamentoEstoqueDetalhe& e) {
                if (change)
                    StockEntryPlant::key(e.DBEdit7, "DOC-NOVO");
                if (road.contains("refused save")) {
                    if (change)   // an outgoing movement type: refused at saving
                        s.MainTable.fieldByName("CODIGO_TIPO_MOVIMENTACAO").setAsInteger(20);
                    e.B_Grava->click();
                    QVERIFY(e.isVisible());
                }
                if (road.endsWith("save"))
                    e.B_Grava->click();
                else
                    e.B_Sair->click();
                });
            QVERIFY(!stillOpen);
        } else {
            plant->messages->answers = {road.endsWith("No") ? ui::Answer::No : ui::Answer::Yes};
            s.B_Exclui->click();
            QCOMPARE(plant->errors.size(), road.endsWith("refused") ? 1 : 0);
        }

        // Back on the row it started on, with the commands that row allows.
        QCOMPARE(s.MainTable.state(), data::DataSetState::Browse);
        QCOMPARE(s.MainTable.isEmpty() ? 0 : s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asInteger(), qint64(start));
        QCOMPARE(s.B_Exclui->isEnabled(), exclui);
        QCOMPARE(s.Exclui1->isEnabled(), exclui);
        QCOMPARE(s.B_Altera->isEnabled(), start != 0);
        QCOMPARE(s.Altera1->isEnabled(), start != 0);
        QVERIFY(s.B_Novo->isEnabled() && s.Novo1->isEnabled());
        QVERIFY(s.B_Localiza->isEnabled() && s.Localiza1->isEnabled());
        if (road == "change, save")
            QCOMPARE(field(s.MainTable, "DOCUMENTO"), QString("DOC-NOVO"));
        else
            QCOMPARE(plant->ledger("documento, quantidade"), before);

        // The shortcut of a disabled delete asks nothing and deletes nothing.
        if (!exclui) {
            s.activateWindow();   // as the window manager does once the editor has gone
            QVERIFY(QTest::qWaitForWindowActive(&s));
            plant->messages->shown.clear();
            QTest::keyClick(&s, Qt::Key_Delete, Qt::ControlModifier);
            QVERIFY(plant->messages->shown.isEmpty());
            QCOMPARE(plant->ledger("1").size(), start == 0 ? 0 : 2);
        }
    }

    // Whatever the screen is asked, the plant keeps a voided entry.
    void thePlantKeepsAVoidedEntry()
    {
        plant->entry({.seq = 2, .anulado = true});
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        QVERIFY(!s.B_Exclui->isEnabled());
        // As a screen without the row rule would: straight through the editor base.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, s.F_LancamentoEstoqueDetalhe->ExcluiRegistro(
                                                          s.MainTable, false, TF_DetailGrid5::mrYes));
        QCOMPARE(plant->ledger("sequencial_anulamento"), QStringList{"2|2"});
        QCOMPARE(s.MainTable.recordCount(), 1);
        QCOMPARE(field(s.MainTable, "SEQUENCIAL_MATERIAL"), QString("2"));
    }

    // Keys typed ahead act in their order, and nothing reaches the list
    // under an open editor: the new entry is inserted, no entry is changed.
    void typedAheadKeysNeverOverwriteAnEntry_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("searchedFirst");   // the list was read again before the editor opened
        QTest::newRow("Alt+L then Ins") << "Alt+L Ins" << true;
        QTest::newRow("Ins then Alt+L") << "Ins Alt+L" << false;
        QTest::newRow("Ins, then a late click of Localiza") << "Ins late" << false;
    }

    void typedAheadKeysNeverOverwriteAnEntry()
    {
        QFETCH(QString, keys);
        QFETCH(bool, searchedFirst);
        // Keys above the sequence's: the new entry takes the sequence's next.
        plant->entry({.seq = 101, .date = "05/03/2024"});
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        plant->entry({.seq = 102, .date = "04/03/2024"});   // seen only by a new search
        const QStringList before = plant->ledger("documento, quantidade, codigo_material");

        TF_LancamentoEstoqueDetalhe& e = *s.F_LancamentoEstoqueDetalhe;
        bool reached = false;
        int listed = -1;
        auto watcher = test::whenModal([&](QWidget* dialog) {
            // However the checks below end, the editor closes: the keys wait in its loop.
            const auto closer = qScopeGuard([&e] {
                if (e.isVisible())
                    e.done(QDialog::Rejected);
            });
            reached = dialog == &e && QTest::qWaitFor([&e] { return e.isActiveWindow(); });
            if (!reached)
                return;
            QTest::qWait(300);   // the clerk looks at the screen: a late click would land now
            if (keys.endsWith("late")) {
                s.B_Localiza->click();
                s.Localiza1->trigger();
                QVERIFY_THROWS_EXCEPTION(data::DatabaseError, s.AplicaFiltros());
            }
            listed = s.MainTable.recordCount();
            QCOMPARE(s.MainTable.state(), data::DataSetState::Insert);
            keyNewEntry(e, "DOC-NOVO");
            QTest::keyClick(e.DBEdit7, Qt::Key_S, Qt::ControlModifier);
        });
        QList<QKeyCombination> sequence;
        for (const QString& k : keys.split(' '))
            if (k == "Ins")
                sequence << QKeyCombination(Qt::Key_Insert);
            else if (k == "Alt+L")
                sequence << QKeyCombination(Qt::AltModifier, Qt::Key_L);
        typeAhead(sequence);
        QTRY_VERIFY_WITH_TIMEOUT(reached && !e.isVisible(), 15000);
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));

        // The editor saw the list as it was when it opened (with the new row).
        QCOMPARE(listed, (searchedFirst ? 2 : 1) + 1);
        const QStringList after = plant->ledger("documento, quantidade, codigo_material");
        QCOMPARE(after.size(), before.size() + 1);
        for (const QString& row : before)
            QVERIFY2(after.contains(row), qPrintable(row + " was changed"));
        QCOMPARE(after.filter("DOC-NOVO").size(), 1);
        QVERIFY(after.filter("DOC-NOVO").first().endsWith("|DOC-NOVO|7|1101"));
    }

    // "Repetir último lançamento" is offered on a new entry once an entry
    // was saved in this screen, and nowhere else; disabled, Ctrl+R does
    // nothing. road: what happens before the editor is opened last (saves
    // through the editor, closes by No, a refused save).
    void repeatIsOfferedOnANewEntryOnceOneWasSaved_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("last");   // "new" or "change": how the editor is opened last
        QTest::addColumn<bool>("offered");
        QTest::newRow("nothing saved yet") << ""
                                           << "new" << false;
        QTest::newRow("a new entry abandoned") << "abandon"
                                               << "new" << false;
        QTest::newRow("a new entry refused at saving") << "refuse"
                                                       << "new" << false;
        QTest::newRow("one saved") << "save"
                                   << "new" << true;
        QTest::newRow("one saved, then one abandoned") << "save abandon"
                                                       << "new" << true;
        QTest::newRow("one saved, then one refused") << "save refuse"
                                                     << "new" << true;
        QTest::newRow("one saved, then a change opened") << "save"
                                                         << "change" << false;
    }

    void repeatIsOfferedOnANewEntryOnceOneWasSaved()
    {
        QFETCH(QString, road);
        QFETCH(QString, last);
        QFETCH(bool, offered);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        plant->messages->answers = {ui::Answer::No, ui::Answer::No};
        for (const QString& step : road.split(' ', Qt::SkipEmptyParts)) {
            StockEntryPlant::whileEditorOpen(
                s, [&] { s.B_Novo->click(); },
                [&](TF_LancamentoEstoqueDetalhe& e) {
                keyNewEntry(e, "DOC-" + step);
                if (step == "refuse")   // an outgoing movement type: refused at saving
                    s.MainTable.fieldByName("CODIGO_TIPO_MOVIMENTACAO").setAsInteger(20);
                if (step == "abandon")
                    e.B_Sair->click();
                else
                    e.B_Grava->click();
                if (step == "refuse") {
                    QVERIFY(e.isVisible());
                    QCOMPARE(e.B_Repetir->isEnabled(), road.startsWith("save"));   // still a new entry
                    e.B_Sair->click();
                }
                });
        }
        plant->messages->shown.clear();
        StockEntryPlant::whileEditorOpen(
            s, [&] { (last == "new" ? s.B_Novo : s.B_Altera)->click(); },
            [&](TF_LancamentoEstoqueDetalhe& e) {
            QCOMPARE(e.B_Repetir->isEnabled(), offered);
            QCOMPARE(e.Repetir1->isEnabled(), offered);
            QVERIFY(!e.B_Repetir->isHidden());
            const QString before = field(s.MainTable, "CODIGO_PRODUTO");
            e.DBEdit7->setFocus(Qt::TabFocusReason);
            QTest::keyClick(e.DBEdit7, Qt::Key_R, Qt::ControlModifier);
            if (offered) {
                QCOMPARE(field(s.MainTable, "CODIGO_PRODUTO"), QString("2001"));
                QCOMPARE(QApplication::focusWidget(), e.DBEdit6);
            } else {
                QCOMPARE(field(s.MainTable, "CODIGO_PRODUTO"), before);
                QCOMPARE(QApplication::focusWidget(), e.DBEdit7);
            }
            });
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
    }

    // The editor can always be left: with a code its box refuses, "&Sair"
    // and Esc ask the close question without running the box's check, and
    // "Não" discards the entry.
    void anEditorHoldingABadCodeCanBeLeft_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("how");
        QTest::newRow("unknown product, Sair") << "dbCodProduto"
                                               << "XYZ"
                                               << "B_Sair";
        QTest::newRow("unknown product, Esc") << "dbCodProduto"
                                              << "XYZ"
                                              << "Escape";
        QTest::newRow("unknown warehouse, Esc") << "dbCodAlmoxarifado"
                                                << "99"
                                                << "Escape";
        QTest::newRow("warehouse that is no code, Sair") << "dbCodAlmoxarifado"
                                                         << "1a"
                                                         << "B_Sair";
    }

    void anEditorHoldingABadCodeCanBeLeft()
    {
        QFETCH(QString, box);
        QFETCH(QString, code);
        QFETCH(QString, how);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        plant->messages->answers = {ui::Answer::No};
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            auto* edit = e.template findChild<ui::DBEdit*>(box);
            QVERIFY(edit);
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(edit, code);   // the focus stays in the box
            if (how == "B_Sair")
                e.B_Sair->click();
            else
                QTest::keyClick(edit, Qt::Key_Escape);
            });
        QVERIFY(!stillOpen);
        QCOMPARE(plant->messages->texts(), QStringList{kQuestion});
        QVERIFY(plant->errors.isEmpty());
        QVERIFY(s.MainTable.isEmpty());
        QVERIFY(plant->ledger("1").isEmpty());
    }

    // The editor's code boxes: what is no code is said in the screen's words,
    // once for each attempt to leave or save, never by the error dialog;
    // the movement-type box keeps digits only, whatever arrives.
    void editorCodeBoxesSayWhatIsNoCode_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        const QString almoxarifado = "Código de almoxarifado inválido!\rInforme um código numérico válido.";
        const QString objeto = "Código de objeto de custo inválido!\rInforme um código numérico válido.";
        QTest::newRow("warehouse, letters") << "dbCodAlmoxarifado"
                                            << "1a" << almoxarifado;
        QTest::newRow("warehouse, quote and wildcards") << "dbCodAlmoxarifado"
                                                        << "1' or '%_\\" << almoxarifado;
        QTest::newRow("warehouse, non-ASCII") << "dbCodAlmoxarifado" << QString::fromUtf8("ção") << almoxarifado;
        QTest::newRow("warehouse, 10,000 digits") << "dbCodAlmoxarifado" << QString(10000, '9') << almoxarifado;
        QTest::newRow("cost object, letters") << "dbCodObjCusto"
                                              << "x" << objeto;
    }

    void editorCodeBoxesSayWhatIsNoCode()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            StockEntryPlant::key(e.dbCodTipoMov, "2");   // a movement type that takes a cost object
            auto* edit = e.template findChild<ui::DBEdit*>(box);
            QVERIFY(edit && edit->isEnabled());
            edit->setFocus(Qt::TabFocusReason);
            QApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            plant->messages->shown.clear();
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(plant->messages->texts(), QStringList{warning});
            QCOMPARE(plant->messages->shown.first().caption, QString(".:: Advertência ::."));
            QCOMPARE(plant->messages->shown.first().icon, ui::Icon::Warning);
            QCOMPARE(QApplication::focusWidget(), edit);
            QCOMPARE(edit->text(), text);
            e.B_Grava->click();   // once more for the save, which does not start
            QCOMPARE(plant->messages->texts(), (QStringList{warning, warning}));
            QVERIFY(e.isVisible());
            });
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
        QVERIFY(plant->ledger("1").isEmpty());
    }

    void movementTypeBoxKeepsDigitsOnly()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            e.dbCodTipoMov->setFocus(Qt::TabFocusReason);
            QTest::sendKeyEvent(QTest::Click, e.dbCodTipoMov, Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x98\x80"),
                                Qt::NoModifier);
            QApplication::clipboard()->setText("1x");
            QTest::keyClick(e.dbCodTipoMov, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(e.dbCodTipoMov->text(), QString("1"));
            QTest::keyClick(e.dbCodTipoMov, Qt::Key_Tab);
            QCOMPARE(field(s.MainTable, "DESCRICAO_TIPO_MOVIMENTACAO"), QString("Entrada de Produção"));
            });
        QVERIFY(plant->messages->shown.isEmpty());
        QVERIFY(plant->errors.isEmpty());
    }

    // The filter panel's warehouse box keeps digits only; digits too many to
    // be a code are refused once, by its own warning, and nothing is
    // searched with them.
    void filterWarehouseBoxTakesCodesOnly_data()
    {
        QTest::addColumn<bool>("inTheBox");   // the focus is in the box at "&Localiza"
        QTest::newRow("pasted, searched from the box") << true;
        QTest::newRow("filled while the focus is elsewhere") << false;
    }

    void filterWarehouseBoxTakesCodesOnly()
    {
        QFETCH(bool, inTheBox);
        plant->entry({.seq = 1});
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        QCOMPARE(s.MainTable.recordCount(), 1);
        const QString warning = "Código de almoxarifado inválido!\rInforme um código numérico válido.";

        const QString arriving = QString::fromUtf8("2 ção\xF0\x9F\x98\x80") + QString(400, '9');
        if (inTheBox) {
            s.edtCodAlmoxarifado->setFocus(Qt::TabFocusReason);
            s.edtCodAlmoxarifado->selectAll();
            QApplication::clipboard()->setText(arriving);
            QTest::keyClick(s.edtCodAlmoxarifado, Qt::Key_V, Qt::ControlModifier);
        } else {
            s.edtCodProduto->setFocus(Qt::TabFocusReason);
            s.edtCodAlmoxarifado->setText(arriving);
        }
        // Digits only, and too many of them to be a code.
        QCOMPARE(s.edtCodAlmoxarifado->text(), "2" + QString(400, '9'));
        s.B_Localiza->click();
        QCOMPARE(plant->messages->texts(), QStringList{warning});
        QCOMPARE(QApplication::focusWidget(), s.edtCodAlmoxarifado);
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
        QCOMPARE(s.MainTable.recordCount(), 1);   // not searched again
    }

    // Typed text of any kind in the product filter only ever travels as a
    // value: no error, an empty description and an empty list. The one
    // character a database cannot take (NUL) is refused with a plain text,
    // and the list is not searched with it.
    void hostileProductFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("quote") << "2001' or '1'='1" << false;
        QTest::newRow("backslash") << "20\\01" << false;
        QTest::newRow("wildcards") << "%_" << false;
        QTest::newRow("NUL") << QString("20") + QChar(0) + "01" << true;
        QTest::newRow("10,000 characters") << QString(10000, 'A') << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("Ção\xF0\x9F\x98\x80") << false;
    }

    void hostileProductFilter()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        plant->entry({.seq = 1});
        TF_LancamentoEstoque& s = plant->openScreen();
        s.edtCodProduto->setFocus(Qt::TabFocusReason);
        s.edtCodProduto->setText(text);
        QTest::keyClick(s.edtCodProduto, Qt::Key_Tab);
        if (!refused)
            QCOMPARE(s.lblDescProduto->text(), QString());
        s.B_Localiza->click();
        if (refused) {
            QVERIFY(!plant->errors.isEmpty());
            for (const QString& error : plant->errors)
                QVERIFY2(error.contains("caractere nulo"), qPrintable(error));
        } else {
            QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));
        }
        QVERIFY(plant->messages->shown.isEmpty());
        // A refused reopen leaves the list closed; either way nothing is listed
        // and nothing is offered for a row.
        QCOMPARE(s.MainTable.isActive(), !refused);
        QVERIFY(s.MainTable.isEmpty());
        QVERIFY(!s.B_Altera->isEnabled() && !s.B_Exclui->isEnabled());
        QCOMPARE(s.edtCodProduto->text(), text);
    }
};

QTEST_MAIN(TestLancamentoComandos)
#include "tst_lancamento_comandos.moc"
