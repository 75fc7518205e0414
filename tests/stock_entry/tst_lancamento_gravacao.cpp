// Storing manual entries end to end, on the demo plant's master data: the
// defaults of a new entry, the total, the row written and shown, the balance
// after the commit; every refusal with its text and nothing written; a
// database refusal rolled back with the row kept for correction; changes that
// never touch the entry's date, material, user or keying time; deleting; and
// what the user's rights allow; the question before saving a weight per
// unit far from the product's usual one.

#include "StockEntryPlant.h"

#include "data/Errors.h"
#include "ui/DBLabel.h"
#include "ui/GridTableView.h"

#include <QAction>
#include <QTest>

using test::Entry;
using test::StockEntryPlant;

namespace {

QString field(const data::Query& q, const char* name)
{
    return q.fieldByName(QString::fromLatin1(name)).asString();
}

// Keys a complete new entry of product 2001 (material 1101) in warehouse 1
// with movement type 1, leaving the focus on the document box.
void keyValidEntry(TF_LancamentoEstoqueDetalhe& e, const QString& unidade = QStringLiteral("KG"))
{
    e.cxDBDateEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e.cxDBDateEdit1, QStringLiteral("05032024"));
    StockEntryPlant::key(e.dbCodProduto, QStringLiteral("2001"));
    StockEntryPlant::key(e.dbCodAlmoxarifado, QStringLiteral("1"));
    StockEntryPlant::key(e.dbCodTipoMov, QStringLiteral("1"));
    StockEntryPlant::key(e.DBEdit6, QStringLiteral("12,5"));
    StockEntryPlant::key(e.dbCodUnidade, unidade);
    StockEntryPlant::key(e.DBEdit3, QStringLiteral("3"));
    e.DBEdit7->setFocus(Qt::TabFocusReason);
}

}   // namespace

class TestLancamentoGravacao : public QObject {
    Q_OBJECT

    std::unique_ptr<StockEntryPlant> plant;

private Q_SLOTS:
    void init() { plant = std::make_unique<StockEntryPlant>(); }
    void cleanup() { plant.reset(); }

    void newEntryEndToEnd_data()
    {
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<double>("total");
        // Picanha's stock price is 69,90; weight 12,5; quantity 3.
        QTest::newRow("kilograms: price x weight") << "KG" << 69.9 * 12.5;
        QTest::newRow("boxes: price x quantity") << "CX" << 69.9 * 3;
        QTest::newRow("unit typed in small letters") << "kg" << 69.9 * 12.5;
    }

    void newEntryEndToEnd()
    {
        QFETCH(QString, unidade);
        QFETCH(double, total);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("2001"), QStringLiteral("0"));
        QVERIFY(s.MainTable.isEmpty());
        QVERIFY(s.gbSaldo->isVisible());

        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            data::Query& q = s.MainTable;
            QCOMPARE(q.state(), data::DataSetState::Insert);
            // The defaults, with the product of the filter.
            QVERIFY(!q.fieldByName("SEQUENCIAL_MATERIAL").isNull());
            QCOMPARE(field(q, "OPERACAO"), QString("E"));
            QCOMPARE(field(q, "ESPECIE"), QString("MAN"));
            QCOMPARE(field(q, "USUARIO"), QString("ORVEK$ADMIN"));
            QCOMPARE(q.fieldByName("DATA_DIGITACAO").value().toDateTime(), plant->host->serverClock());
            QCOMPARE(field(q, "CODIGO_PRODUTO"), QString("2001"));
            QCOMPARE(field(q, "CODIGO_MATERIAL"), QString("1101"));
            QCOMPARE(field(q, "DESCRICAO_PRODUTO"), QString("Picanha Resfriada"));
            QVERIFY(q.fieldByName("VALOR_UNITARIO").isNull());

            // Leaving the product fills price and unit; the unit keyed later wins.
            StockEntryPlant::key(e.dbCodProduto, QStringLiteral("2001"));
            QCOMPARE(q.fieldByName("VALOR_UNITARIO").asFloat(), 69.9);
            QCOMPARE(field(q, "CODIGO_UNIDADE_DIGITADA"), QString("KG"));
            keyValidEntry(e, unidade);
            StockEntryPlant::key(e.DBEdit4, QStringLiteral("69,9"));   // leaving the price sets the total
            QCOMPARE(q.fieldByName("VALOR_TOTAL").asFloat(), total);
            e.B_Grava->click();
            });
        QVERIFY2(!stillOpen, qPrintable(plant->messages->texts().join(" / ") + plant->errors.join(" / ")));
        QVERIFY(plant->errors.isEmpty());

        // Written once, keyed quantity = weight, unit in capitals, date cut to the day.
        const QStringList rows = plant->ledger(
            "codigo_material, codigo_almoxarifado, codigo_tipo_movimentacao, quantidade, quantidade_digitada, "
            "quantidade2, codigo_unidade_digitada, especie, operacao, usuario, data_saldo");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].section('|', 1),
                 "1101|1|1|12,5|12,5|3|" + unidade.toUpper() + "|MAN|E|ORVEK$ADMIN|05/03/2024");

        // The list shows the new texts at once, without being read again.
        data::Query& q = s.MainTable;
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(field(q, "PRODUTO"), QString("2001 - Picanha Resfriada"));
        QCOMPARE(field(q, "ALMOXARIFADO"), QString("1 - Câmara Fria 01 - Resfriados"));
        QCOMPARE(field(q, "TIPO_MOVIMENTACAO"), QString("1 - Entrada de Produção"));
        QCOMPARE(field(q, "OBJETO_CUSTO"), QString(" - "));
        QCOMPARE(q.fieldByName("QUANTIDADE_DIGITADA").asFloat(), 12.5);
        QVERIFY(!q.updatesPending());

        // The balance box includes the entry just saved.
        QVERIFY(s.gbSaldo->isVisible());
        QCOMPARE(s.Q_Saldo.fieldByName("SALDO_ATUAL_KG").asFloat(), 12.5);
        QCOMPARE(s.Q_Saldo.fieldByName("SALDO_ATUAL_UN").asFloat(), 3.0);
        QVERIFY(!s.lblSaldoQuilos->text().isEmpty());
    }

    // Picanha (material 1101) keyed as 12,5 kg in 3 units of the entry's unit
    // (4,17 kg per unit), against a history written into the ledger.
    void averageWeight_data()
    {
        QTest::addColumn<QList<test::Entry>>("history");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<int>("answer");   // -1: no question expected
        QTest::addColumn<QString>("question");

        auto entry = [](int seq, double peso, double quantidade, const QString& unidade = "CX") {
            Entry e;
            e.seq = seq;
            e.material = 1101;
            e.date = "01/03/2024";
            e.quantidade = peso;
            e.quantidade2 = quantidade;
            e.unidade = unidade;
            return e;
        };
        const QString farBelow = "Peso médio de 4,2 kg por CX; o usual para este produto é 20,0 kg por CX. Confirma?";
        Entry old = entry(901, 40, 2);
        old.date = "05/12/2023";   // 91 days before the server's date
        Entry voided = entry(902, 40, 2);
        voided.anulado = true;
        Entry otherMaterial = entry(903, 40, 2);
        otherMaterial.material = 1102;

        QTest::newRow("no history") << QList<Entry>{} << "CX" << -1 << "";
        QTest::newRow("usual: 4,0 kg per box")
            << QList<Entry>{entry(901, 30, 8), entry(902, 10, 2)} << "CX" << -1 << "";
        QTest::newRow("far below, Yes saves")
            << QList<Entry>{entry(901, 40, 2)} << "CX" << int(ui::Answer::Yes) << farBelow;
        QTest::newRow("far below, No keeps editing")
            << QList<Entry>{entry(901, 30, 1), entry(902, 10, 1)} << "cx" << int(ui::Answer::No) << farBelow;
        QTest::newRow("far above") << QList<Entry>{entry(901, 3, 1)} << "CX" << int(ui::Answer::Yes)
                                   << "Peso médio de 4,2 kg por CX; o usual para este produto é 3,0 kg por CX. "
                                      "Confirma?";
        QTest::newRow("history older than 90 days") << QList<Entry>{old} << "CX" << -1 << "";
        QTest::newRow("voided history") << QList<Entry>{voided} << "CX" << -1 << "";
        QTest::newRow("history of another material") << QList<Entry>{otherMaterial} << "CX" << -1 << "";
        QTest::newRow("history in another unit") << QList<Entry>{entry(901, 40, 2, "PC")} << "CX" << -1 << "";
        QTest::newRow("kilograms are never compared") << QList<Entry>{entry(901, 40, 2, "KG")} << "KG" << -1 << "";
    }

    void averageWeight()
    {
        QFETCH(QList<test::Entry>, history);
        QFETCH(QString, unidade);
        QFETCH(int, answer);
        QFETCH(QString, question);
        for (const Entry& e : history)
            plant->entry(e);
        if (answer >= 0)
            plant->messages->answers.push_back(ui::Answer(answer));
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        QWidget* focusAfterSave = nullptr;
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            keyValidEntry(e, unidade);
            e.B_Grava->click();
            focusAfterSave = e.focusWidget();
            });
        const QStringList questions = [&] {
            QStringList out;
            for (const test::ShownMessage& m : plant->messages->shown)
                if (m.icon == ui::Icon::Question)
                    out << m.text;
            return out;
        }();
        QCOMPARE(questions, answer >= 0 ? QStringList{question} : QStringList{});
        QVERIFY(plant->errors.isEmpty());
        const bool kept = answer == int(ui::Answer::No);
        QCOMPARE(stillOpen, kept);
        QCOMPARE(plant->ledger("quantidade").size(), history.size() + (kept ? 0 : 1));
        if (kept)
            QCOMPARE(focusAfterSave, s.F_LancamentoEstoqueDetalhe->DBEdit6);
    }

    void averageWeightIsAskedOncePerFigures()
    {
        // Confirmed once, the figures are not asked again when the database
        // refuses the save and the corrected entry is saved.
        Entry e;
        e.seq = 901;
        e.material = 1101;
        e.date = "01/03/2024";
        e.quantidade = 40;
        e.quantidade2 = 2;
        e.unidade = "CX";
        plant->entry(e);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& ed) {
            keyValidEntry(ed, "CX");
            StockEntryPlant::key(ed.dbCodTipoMov, QStringLiteral("3"));   // refused by the online accounting
            ed.DBEdit7->setFocus(Qt::TabFocusReason);
            ed.B_Grava->click();
            QCOMPARE(plant->errors.size(), 1);
            StockEntryPlant::key(ed.dbCodTipoMov, QStringLiteral("1"));
            ed.DBEdit7->setFocus(Qt::TabFocusReason);
            ed.B_Grava->click();
            });
        QVERIFY(!stillOpen);
        int questions = 0;
        for (const test::ShownMessage& m : plant->messages->shown)
            questions += m.icon == ui::Icon::Question && m.text.startsWith("Peso médio");
        QCOMPARE(questions, 1);
        QCOMPARE(plant->ledger("quantidade").size(), 2);

        // A change that leaves weight, quantity and unit alone asks nothing;
        // a new weight is compared again.
        plant->messages->shown.clear();
        plant->messages->answers.push_back(ui::Answer::No);
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Altera->click(); },
            [&](auto& ed) {
            StockEntryPlant::key(ed.DBEdit7, QStringLiteral("NF 12"));
            ed.B_Grava->click();
            QVERIFY(!ed.isVisible());
            });
        QVERIFY(plant->messages->shown.isEmpty());
        plant->messages->answers.push_back(ui::Answer::No);
        const bool kept = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Altera->click(); },
            [&](auto& ed) {
            StockEntryPlant::key(ed.DBEdit6, QStringLiteral("13"));
            ed.B_Grava->click();
            });
        QVERIFY(kept);
        QCOMPARE(plant->messages->shown.size(), 1);
        QVERIFY(plant->messages->shown[0].text.startsWith("Peso médio de 4,3 kg por CX"));
    }

    void newEntryWithoutFilteredProductStartsEmpty()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        double first = 0;
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto&) {
            QVERIFY(s.MainTable.fieldByName("CODIGO_PRODUTO").isNull());
            QVERIFY(s.MainTable.fieldByName("CODIGO_MATERIAL").isNull());
            first = s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asFloat();
            });
        // The abandoned row used its key up: the next one gets another.
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto&) { QVERIFY(s.MainTable.fieldByName("SEQUENCIAL_MATERIAL").asFloat() > first); });
        QVERIFY(s.MainTable.isEmpty());
        QVERIFY(plant->ledger("1").isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown product") << "CODIGO_PRODUTO=XYZ;DESCRICAO_PRODUTO=Nada"
                                         << "Produto informado(XYZ - Nada) não encontrado no cadastro de produtos!";
        QTest::newRow("unknown warehouse") << "CODIGO_ALMOXARIFADO=99;DESCRICAO_ALMOXARIFADO="
                                           << "Almoxarifado informado(99 - ) não encontrado!";
        QTest::newRow("outgoing movement type")
            << "CODIGO_TIPO_MOVIMENTACAO=20;DESCRICAO_TIPO_MOVIMENTACAO=Saída para Expedição"
            << "Tipo de Movimentação informado(20 - Saída para Expedição) não encontrado!";
        QTest::newRow("cost object required, none given") << "CODIGO_TIPO_MOVIMENTACAO=2"
                                                          << "Objeto de Custo informado( - ) não encontrada!";
        QTest::newRow("inactive cost object")
            << "CODIGO_TIPO_MOVIMENTACAO=2;CODIGO_OBJETO_CUSTO=140;DESCRICAO_OBJETO_CUSTO=Graxaria"
            << "Objeto de Custo informado (140 - Graxaria) não está ativo!\rInforme um objeto de custo ativo.";
        QTest::newRow("cost object not released to the user")
            << "CODIGO_TIPO_MOVIMENTACAO=4;CODIGO_OBJETO_CUSTO=150;DESCRICAO_OBJETO_CUSTO=Embalagem"
            << "Objeto de Custo informado (150 - Embalagem) não está liberado para o usuário \"ORVEK$ADMIN\"!\r"
               "Informe um objeto de custo válido.";
        QTest::newRow("unit the material does not admit") << "CODIGO_UNIDADE_DIGITADA=SC"
                                                          << "Unidade de Medida Inválida!";
    }

    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        QWidget* focusAfter = nullptr;
        QString documento;
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            keyValidEntry(e);
            StockEntryPlant::key(e.DBEdit7, QStringLiteral("OP-1"));
            e.DBEdit7->setFocus(Qt::TabFocusReason);
            for (const QString& assignment : change.split(';')) {
                const QStringList pair = assignment.split('=');
                s.MainTable.fieldByName(pair[0]).setAsString(pair[1]);
            }
            plant->messages->shown.clear();
            e.B_Grava->click();
            focusAfter = QApplication::focusWidget();
            documento = field(s.MainTable, "DOCUMENTO");
            QCOMPARE(s.MainTable.state(), data::DataSetState::Insert);
            QVERIFY(!s.MainTable.database().inTransaction());
            });
        QVERIFY(stillOpen);
        QCOMPARE(plant->messages->texts(), QStringList{message});
        QCOMPARE(plant->messages->shown.front().caption, QString(".:: Advertência ::."));
        QCOMPARE(plant->messages->shown.front().icon, ui::Icon::Warning);
        QVERIFY(plant->errors.isEmpty());
        QCOMPARE(documento, QString("OP-1"));
        QVERIFY(plant->ledger("1").isEmpty());
        if (message.startsWith("Unidade"))
            QCOMPARE(focusAfter, s.F_LancamentoEstoqueDetalhe->dbCodUnidade);
    }

    void costObjectOnlyCheckedWhenRequired_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("not required (0)") << 1;
        QTest::newRow("flag empty") << 6;
    }

    void costObjectOnlyCheckedWhenRequired()
    {
        QFETCH(int, tipo);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            keyValidEntry(e);
            // An inactive cost object that the user may not use either.
            s.MainTable.fieldByName("CODIGO_TIPO_MOVIMENTACAO").setAsInteger(tipo);
            s.MainTable.fieldByName("CODIGO_OBJETO_CUSTO").setAsInteger(150);
            e.B_Grava->click();
            });
        QVERIFY(!stillOpen);
        QVERIFY(plant->messages->shown.isEmpty());
        QCOMPARE(plant->ledger("codigo_tipo_movimentacao, codigo_objeto_custo").size(), 1);
    }

    void databaseRefusalRollsBackAndKeepsTheRow()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            keyValidEntry(e);
            // Type 3 has no accounting account: the online accounting refuses it.
            StockEntryPlant::key(e.dbCodTipoMov, QStringLiteral("3"));
            e.DBEdit7->setFocus(Qt::TabFocusReason);
            e.B_Grava->click();
            QCOMPARE(plant->errors.size(), 1);
            QVERIFY2(plant->errors[0].contains("CTB_ONLINE"), qPrintable(plant->errors[0]));
            QVERIFY(e.isVisible());
            QCOMPARE(s.MainTable.state(), data::DataSetState::Edit);
            QCOMPARE(field(s.MainTable, "CODIGO_TIPO_MOVIMENTACAO"), QString("3"));
            QVERIFY(!s.MainTable.database().inTransaction());
            QVERIFY(plant->ledger("1").isEmpty());

            // Corrected, it is saved once.
            StockEntryPlant::key(e.dbCodTipoMov, QStringLiteral("1"));
            e.DBEdit7->setFocus(Qt::TabFocusReason);
            e.B_Grava->click();
            });
        QVERIFY(!stillOpen);
        QCOMPARE(plant->errors.size(), 1);
        QCOMPARE(plant->ledger("codigo_tipo_movimentacao"),
                 QStringList{field(s.MainTable, "SEQUENCIAL_MATERIAL") + "|1"});
    }

    void missingMovementDateIsRefusedByTheDatabase()
    {
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Novo->click(); },
            [&](auto& e) {
            keyValidEntry(e);
            s.MainTable.fieldByName("DATA_SALDO").setValue(data::Value());
            e.B_Grava->click();
            QCOMPARE(s.MainTable.state(), data::DataSetState::Edit);
            });
        QVERIFY(stillOpen);
        QCOMPARE(plant->errors.size(), 1);
        QVERIFY(plant->ledger("1").isEmpty());
    }

    void changeKeepsDateMaterialUserAndKeyingTime()
    {
        Entry entry;
        entry.seq = 10;
        entry.date = "01/03/2024";
        plant->entry(entry);
        const QString columns =
            "data_saldo, codigo_material, usuario, data_digitacao, quantidade, quantidade_digitada, "
            "documento";
        const QStringList before = plant->ledger(columns);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        QCOMPARE(s.MainTable.recordCount(), 1);
        const bool stillOpen = StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Altera->click(); },
            [&](auto& e) {
            for (QWidget* locked : std::initializer_list<QWidget*>{e.cxDBDateEdit1, e.dbCodProduto, e.dbCodAlmoxarifado,
                                                                   e.dbCodTipoMov, e.dbCodUnidade, e.bPsqProduto})
                QVERIFY2(!locked->isEnabled(), qPrintable(locked->objectName()));
            // Even values written behind the editor's back are not sent.
            s.MainTable.fieldByName("DATA_SALDO").setValue(data::DateTime::fromDate(2024, 1, 1));
            s.MainTable.fieldByName("USUARIO").setAsString("OUTRO");
            StockEntryPlant::key(e.DBEdit6, QStringLiteral("20"));
            StockEntryPlant::key(e.DBEdit7, QStringLiteral("OP-2"));
            e.B_Grava->click();
            });
        QVERIFY(!stillOpen);
        QVERIFY(plant->errors.isEmpty());
        const QStringList after = plant->ledger(columns);
        QCOMPARE(after[0].section('|', 0, 4), before[0].section('|', 0, 4));
        QCOMPARE(after[0].section('|', 5), QString("20|20|OP-2"));
    }

    void changeClearsACostObjectNoLongerRequired()
    {
        plant->exec("insert into orvek_mat.conta_corrente_estoque (sequencial_material, codigo_almoxarifado, "
                    "codigo_material, codigo_objeto_custo, data_saldo, especie, operacao, codigo_tipo_movimentacao, "
                    "quantidade, usuario, data_digitacao) values (11, 1, 1102, 100, to_date('01/03/2024', "
                    "'DD/MM/YYYY'), 'MAN', 'E', 1, 5, 'ORVEK$ADMIN', to_date('01/03/2024', 'DD/MM/YYYY'))");
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Altera->click(); },
            [&](auto& e) {
            QVERIFY(s.MainTable.fieldByName("CODIGO_OBJETO_CUSTO").isNull());
            QVERIFY(!e.dbCodObjCusto->isEnabled());
            e.DBEdit7->setFocus(Qt::TabFocusReason);
            e.B_Grava->click();
            });
        QCOMPARE(plant->ledger("codigo_objeto_custo"), QStringList{"11|"});
    }

    void deleteAsksFirst()
    {
        for (int seq : {20, 21}) {
            Entry entry;
            entry.seq = seq;
            plant->entry(entry);
        }
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("2003"), QStringLiteral("1"));
        QCOMPARE(s.Q_Saldo.fieldByName("SALDO_ATUAL_KG").asFloat(), 20.0);
        QVERIFY(s.MainTable.locate("SEQUENCIAL_MATERIAL", 21));
        plant->messages->answers = {ui::Answer::No};
        s.B_Exclui->click();
        QCOMPARE(plant->messages->texts(), QStringList{"Deseja excluir registro?"});
        QCOMPARE(plant->ledger("1").size(), 2);
        QCOMPARE(s.MainTable.recordCount(), 2);

        plant->messages->answers = {ui::Answer::Yes};
        s.Exclui1->trigger();
        QCOMPARE(plant->ledger("1"), QStringList{"20|1"});
        QCOMPARE(s.MainTable.recordCount(), 1);
        QCOMPARE(field(s.MainTable, "SEQUENCIAL_MATERIAL"), QString("20"));
        QVERIFY(plant->errors.isEmpty());
        // The balance box no longer counts the deleted entry.
        QCOMPARE(s.Q_Saldo.fieldByName("SALDO_ATUAL_KG").asFloat(), 10.0);
    }

    void refusedDeleteBringsTheEntryAndItsCommandsBack()
    {
        plant->entry({.seq = 40, .date = "05/03/2024"});
        // March closes after the entry was keyed: the online accounting
        // refuses to take it out again.
        plant->exec("insert into orvek_fis.periodo_contabil (codigo_empresa, data_inicial, data_final, situacao) "
                    "values (1, to_date('01/03/2024', 'DD/MM/YYYY'), to_date('31/03/2024', 'DD/MM/YYYY'), 'F')");
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        QVERIFY(s.B_Exclui->isEnabled());
        plant->messages->answers = {ui::Answer::Yes};
        s.B_Exclui->click();
        QCOMPARE(plant->errors.size(), 1);
        QVERIFY2(plant->errors[0].contains("CTB_ONLINE"), qPrintable(plant->errors[0]));
        QCOMPARE(plant->ledger("1"), QStringList{"40|1"});
        QCOMPARE(s.MainTable.recordCount(), 1);
        QCOMPARE(field(s.MainTable, "SEQUENCIAL_MATERIAL"), QString("40"));
        // The commands follow the entry that came back.
        QVERIFY(s.B_Altera->isEnabled());
        QVERIFY(s.B_Exclui->isEnabled());
        QVERIFY(s.Exclui1->isEnabled());
    }

    void rights_data()
    {
        QTest::addColumn<bool>("noInsert");
        QTest::addColumn<bool>("noUpdate");
        QTest::addColumn<bool>("noDelete");
        QTest::newRow("read-only user") << true << true << true;
        QTest::newRow("user without delete") << false << false << true;
    }

    void rights()
    {
        QFETCH(bool, noInsert);
        QFETCH(bool, noUpdate);
        QFETCH(bool, noDelete);
        plant->setRights(noInsert, noUpdate, noDelete);
        Entry entry;
        entry.seq = 30;
        plant->entry(entry);
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, QStringLiteral("0"), QStringLiteral("0"));
        QCOMPARE(s.B_Novo->isEnabled(), !noInsert);
        QVERIFY(s.B_Altera->isEnabled());
        QCOMPARE(s.B_Exclui->isEnabled(), !noDelete);
        QCOMPARE(s.Exclui1->isEnabled(), !noDelete);

        // The entry can be viewed; saving is not offered to a read-only user.
        StockEntryPlant::whileEditorOpen(
            s, [&] { s.B_Altera->click(); },
            [&](auto& e) {
            QCOMPARE(e.B_Grava->isEnabled(), !noUpdate);
            StockEntryPlant::key(e.DBEdit6, QStringLiteral("99"));
            e.B_Grava->click();
            e.Grava1->trigger();
            e.B_Sair->click();
            });
        QCOMPARE(plant->ledger("quantidade"), QStringList{noUpdate ? "30|10" : "30|99"});
        // Neither a save nor a move to another row brings the delete command.
        QCOMPARE(s.B_Exclui->isEnabled(), !noDelete);
        s.MainTable.first();
        QCOMPARE(s.B_Exclui->isEnabled(), !noDelete);
    }
};

QTEST_MAIN(TestLancamentoGravacao)
#include "tst_lancamento_gravacao.moc"
