#pragma once
// The stock entry screen on a real plant database: the demo plant's master
// data (products, warehouses, movement types, cost objects, units, prices,
// users; no ledger), the module started and handed the connection of
// ORVEK$ADMIN, the server's clock fixed at 05/03/2024 14:30, scripted message
// boxes, and errors recorded instead of shown.
//
//   test::StockEntryPlant plant;
//   plant.entry({.seq = 10, .date = "05/03/2024"});       // a ledger row
//   auto& s = plant.openScreen();                          // shown, list empty
//   plant.localiza(s, "0", "0");                           // filter and search
//   plant.whileEditorOpen(s, [&] { s.B_Novo->click(); }, [&](auto& e) { ... });

#include "data/Database.h"
#include "data/Query.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "stock_entry/U_LancamentoEstoque.h"
#include "stock_entry/U_LancamentoEstoqueDetalhe.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PlantHost.h"
#include "ui/Application.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/ExitEdit.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace test {

// One row of the stock ledger, as a test writes it straight into the table.
struct Entry {
    int seq = 0;
    QString date = QStringLiteral("05/03/2024");   // movement date
    int almoxarifado = 1;
    int material = 1102;   // Alcatra (product 2003 only)
    int tipo = 1;          // "Entrada de Produção"
    QString operacao = QStringLiteral("E");
    QString especie = QStringLiteral("MAN");
    bool anulado = false;
    double quantidade = 10;
    double quantidade2 = 1;
    QString unidade = QStringLiteral("KG");
};

class StockEntryPlant {
public:
    StockEntryPlant() : host(std::make_unique<PlantHost>(PlantHost::Contents::DemoMasterData))
    {
        module::LibStartup();
        DBSync(0, host->handle, 0);
        messages = MessageRecorder::install();
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }

    ~StockEntryPlant()
    {
        screen_.reset();
        LibExit();
        host.reset();
    }

    StockEntryPlant(const StockEntryPlant&) = delete;
    StockEntryPlant& operator=(const StockEntryPlant&) = delete;

    void exec(const QString& sql) { host->exec(sql.toUtf8().constData()); }

    void entry(const Entry& e)
    {
        if (e.anulado)
            exec(QStringLiteral("insert into orvek_mat.anulamento_estoque (sequencial_anulamento, data_anulamento, "
                                "usuario, motivo) values (%1, to_date('%2', 'DD/MM/YYYY'), 'ORVEK$ADMIN', 'teste')")
                     .arg(e.seq)
                     .arg(e.date));
        exec(QStringLiteral("insert into orvek_mat.conta_corrente_estoque (sequencial_material, sequencial_anulamento, "
                            "codigo_almoxarifado, codigo_material, data_saldo, valor_unitario, valor_total, especie, "
                            "documento, operacao, codigo_tipo_movimentacao, quantidade_digitada, "
                            "codigo_unidade_digitada, quantidade, quantidade2, historico, usuario, data_digitacao) "
                            "values (%1, %2, %3, %4, to_date('%5', 'DD/MM/YYYY'), 10, %6, '%7', 'DOC-%1', '%8', %9, "
                            "%10, '%11', %10, %12, null, 'ORVEK$PRODUCAO', to_date('%5', 'DD/MM/YYYY'))")
                 .arg(e.seq)
                 .arg(e.anulado ? QString::number(e.seq) : QStringLiteral("null"))
                 .arg(e.almoxarifado)
                 .arg(e.material)
                 .arg(e.date)
                 .arg(e.quantidade * 10)
                 .arg(e.especie, e.operacao)
                 .arg(e.tipo)
                 .arg(e.quantidade)
                 .arg(e.unidade)
                 .arg(e.quantidade2));
    }

    // The rights of ORVEK$ADMIN, the session's user.
    void setRights(bool noInsert, bool noUpdate, bool noDelete)
    {
        exec(QStringLiteral("update orvek.usuario set no_insert = %1, no_update = %2, no_delete = %3 "
                            "where username = 'ORVEK$ADMIN'")
                 .arg(int(noInsert))
                 .arg(int(noUpdate))
                 .arg(int(noDelete)));
    }

    // A new screen, shown (its list opens empty); the plant owns it.
    TF_LancamentoEstoque& openScreen()
    {
        screen_ = std::make_unique<TF_LancamentoEstoque>();
        screen_->show();
        if (!QTest::qWaitForWindowActive(screen_.get()))
            qWarning("the stock entry screen did not become active");
        return *screen_;
    }

    // Types into a filter box as the user does and leaves it with Tab.
    static void typeAndLeave(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // Fills the filter panel and presses "&Localiza".
    static void localiza(TF_LancamentoEstoque& s, const QString& produto, const QString& almoxarifado,
                         const QString& de = QStringLiteral("05/02/2024"),
                         const QString& ate = QStringLiteral("05/03/2024"))
    {
        s.edtCodProduto->setText(produto);
        s.edtCodAlmoxarifado->setText(almoxarifado);
        s.dtInicial->setDate(de.isEmpty() ? data::DateTime::null() : data::DateTime::parse(de));
        s.dtFinal->setDate(ate.isEmpty() ? data::DateTime::null() : data::DateTime::parse(ate));
        s.edtCodProduto->setFocus(Qt::OtherFocusReason);
        s.B_Localiza->click();
    }

    // Runs open, which shows the editor modally, and act once it is up and
    // active. Returns whether act left the editor open; if so, the editor is
    // then closed without its question (the row is cancelled).
    static bool whileEditorOpen(TF_LancamentoEstoque& s, const std::function<void()>& open,
                                const std::function<void(TF_LancamentoEstoqueDetalhe&)>& act)
    {
        TF_LancamentoEstoqueDetalhe& e = *s.F_LancamentoEstoqueDetalhe;
        bool stillOpen = false;
        bool reached = false;
        auto watcher = whenModal([&](QWidget* dialog) {
            reached = dialog == &e;
            if (reached && QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }))
                act(e);
            stillOpen = e.isVisible();
            if (stillOpen)
                e.done(QDialog::Rejected);
        });
        open();
        if (!reached)
            qWarning("the editor was not shown modally");
        return stillOpen;
    }

    // Replaces the text of a data edit as the user does and leaves it (Tab).
    static void key(ui::DBEdit* edit, const QString& text)
    {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    // Ledger rows as "SEQ|field|field..." for the columns asked, by key.
    QStringList ledger(const QString& columns)
    {
        data::Query q;
        q.setSql(QStringLiteral("select sequencial_material, %1 from orvek_mat.conta_corrente_estoque "
                                "order by sequencial_material")
                     .arg(columns));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i)
                values << q.field(i).asString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    std::unique_ptr<PlantHost> host;
    MessageRecorder* messages = nullptr;
    QStringList errors;

private:
    std::unique_ptr<TF_LancamentoEstoque> screen_;
};

}   // namespace test
