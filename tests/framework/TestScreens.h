#pragma once
// A browse screen and its record editor over a small table ITEM, plugged into
// the framework bases exactly as the module's own screens plug in: the
// browse screen gives MainTable's statement (wrapped, so that a trailing
// WHERE / ORDER BY fits) and UPD_MainTable's statements, shows a classic grid
// ordered by a title click, and opens one editor, owned by itself and reused,
// from New / Edit / Delete. The editor's edits are bound to the browse
// screen's DS_MainTable; the weight edit has an exit handler (a validation)
// that counts its runs and can be told to refuse.
//
// ItemPlant is the fixture around them: the plant database with ITEM and a
// few rows, the module started and handed the connection, scripted message
// boxes, and errors recorded instead of shown.

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "session/U_Datamodule_Library.h"
#include "support/MessageRecorder.h"
#include "support/PlantHost.h"
#include "ui/Application.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/GridTableView.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMetaType>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace test {

class TF_ItemDetalhe : public TF_DetailGrid5 {
public:
    TF_ItemDetalhe(data::DataSource& source, QWidget* parent) : TF_DetailGrid5(parent)
    {
        setObjectName(QStringLiteral("F_ItemDetalhe"));
        setWindowTitle(QStringLiteral("Item"));
        // A command of the screen's own, next to the inherited ones.
        B_Historico = new QToolButton(ToolBar1);
        B_Historico->setObjectName(QStringLiteral("B_Historico"));
        B_Historico->setText(QStringLiteral("&Histórico"));
        B_Historico->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(B_Historico);

        auto* form = new QFormLayout(clientArea());
        edCodigo = new ui::DBEdit(QStringLiteral("edCodigo"), clientArea());
        edNome = new ui::DBEdit(QStringLiteral("edNome"), clientArea());
        edPeso = new ui::DBEdit(QStringLiteral("edPeso"), clientArea());
        memoObs = new QPlainTextEdit(clientArea());
        memoObs->setObjectName(QStringLiteral("memoObs"));
        grdItens = new ui::DBGrid(QStringLiteral("grdItens"), clientArea());
        for (auto [edit, field] : {std::pair{edCodigo, "CODIGO"}, {edNome, "NOME"}, {edPeso, "PESO"}}) {
            edit->setDataSource(&source);
            edit->setFieldName(QString::fromLatin1(field));
        }
        grdItens->setDataSource(&source);
        form->addRow(QStringLiteral("Código"), edCodigo);
        form->addRow(QStringLiteral("Nome"), edNome);
        form->addRow(QStringLiteral("Peso"), edPeso);
        form->addRow(QStringLiteral("Obs."), memoObs);
        form->addRow(grdItens);
        grdItens->onTitleClick = [this](ui::DBGrid& grid, int column, const QString&) { CliqueTitulo(grid, column); };

        edPeso->setExitHandler([this](ui::DBEdit& sender) {
            ++pesoExitRuns;
            pesoSeenByExit = sender.field() ? sender.field()->value() : data::Value();
            if (refusePeso)
                throw data::Error(QStringLiteral("Peso inválido."));
        });
        FirstTabField = edCodigo;
    }

    QToolButton* B_Historico;
    ui::DBEdit* edCodigo;
    ui::DBEdit* edNome;
    ui::DBEdit* edPeso;
    QPlainTextEdit* memoObs;
    ui::DBGrid* grdItens;

    int pesoExitRuns = 0;
    data::Value pesoSeenByExit;
    bool refusePeso = false;
};

class TF_Itens : public TF_EntryGrid5 {
public:
    TF_Itens()
    {
        setObjectName(QStringLiteral("F_Itens"));
        setWindowTitle(QStringLiteral("Itens"));
        MainTable.setSql(QStringList{QStringLiteral("select * from (select CODIGO, NOME, PESO from ITEM) X")});
        UPD_MainTable.setSql(data::UpdateKind::Insert,
                             {QStringLiteral("insert into ITEM (CODIGO, NOME, PESO) values (:CODIGO, :NOME, :PESO)")});
        UPD_MainTable.setSql(data::UpdateKind::Modify,
                             {QStringLiteral("update ITEM set CODIGO = :CODIGO, NOME = :NOME, PESO = :PESO"),
                              QStringLiteral(" where CODIGO = :OLD_CODIGO")});
        UPD_MainTable.setSql(data::UpdateKind::Delete, {QStringLiteral("delete from ITEM where CODIGO = :OLD_CODIGO")});

        auto* layout = new QVBoxLayout(clientArea());
        edFiltro = new QLineEdit(clientArea());
        edFiltro->setObjectName(QStringLiteral("edFiltro"));
        DBGrid1 = new ui::DBGrid(QStringLiteral("DBGrid1"), clientArea());
        DBGrid1->setDataSource(&DS_MainTable);
        DBGrid1->onTitleClick = [this](ui::DBGrid& grid, int column, const QString&) { CliqueTitulo(grid, column); };
        memoNota = new QPlainTextEdit(clientArea());
        memoNota->setObjectName(QStringLiteral("memoNota"));
        layout->addWidget(edFiltro);
        layout->addWidget(DBGrid1, 1);
        layout->addWidget(memoNota);
        Grid = DBGrid1;
    }

    // The one editor of the screen, created at its first use.
    TF_ItemDetalhe& editor()
    {
        if (!editor_)
            editor_ = new TF_ItemDetalhe(DS_MainTable, this);
        return *editor_;
    }
    bool hasEditor() const { return editor_ != nullptr; }

    void B_NovoClick() override { editor().NovoRegistro(MainTable); }
    void B_AlteraClick() override
    {
        TF_EntryGrid5::B_AlteraClick();
        editor().AlteraRegistro(MainTable);
    }
    void B_ExcluiClick() override { editor().ExcluiRegistro(MainTable, true, 0); }

    QLineEdit* edFiltro;
    ui::DBGrid* DBGrid1;
    QPlainTextEdit* memoNota;

private:
    TF_ItemDetalhe* editor_ = nullptr;
};

struct Rights {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};

// The plant with ITEM (rows 1 "BANHA" 30, 2 "CARNE" 10, 3 "ALCATRA" 20, as
// many as asked), the module started on it, and what it reported.
class ItemPlant {
public:
    explicit ItemPlant(int rows = 3)
    {
        host = std::make_unique<PlantHost>();
        host->exec("create table ITEM (CODIGO NUMERIC primary key, NOME VARCHAR(30) not null, PESO NUMERIC)");
        const char* inserts[] = {"insert into ITEM (CODIGO, NOME, PESO) values (1, 'BANHA', 30)",
                                 "insert into ITEM (CODIGO, NOME, PESO) values (2, 'CARNE', 10)",
                                 "insert into ITEM (CODIGO, NOME, PESO) values (3, 'ALCATRA', 20)"};
        for (int i = 0; i < rows && i < 3; ++i)
            host->exec(inserts[i]);
        module::LibStartup();
        DBSync(0, host->handle, 0);
        messages = MessageRecorder::install();
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }

    ~ItemPlant()
    {
        LibExit();
        host.reset();
    }

    ItemPlant(const ItemPlant&) = delete;
    ItemPlant& operator=(const ItemPlant&) = delete;

    // The rights row of the session's user; without one the user may do nothing.
    void setRights(const Rights& r)
    {
        host->exec("delete from orvek.usuario where USERNAME = 'ORVEK$ADMIN'");
        const QByteArray sql =
            QStringLiteral("insert into orvek.usuario (USERNAME, NOME, NO_INSERT, NO_UPDATE, "
                           "NO_DELETE, ATIVO) values ('ORVEK$ADMIN', 'Administrador', %1, %2, %3, 1)")
                .arg(int(r.noInsert))
                .arg(int(r.noUpdate))
                .arg(int(r.noDelete))
                .toUtf8();
        host->exec(sql.constData());
    }
    void removeRights() { host->exec("delete from orvek.usuario where USERNAME = 'ORVEK$ADMIN'"); }

    data::Database& database() { return DataModule_Library->Database1; }

    // What the table holds now, read through the module's connection:
    // "CODIGO:NOME:PESO" per row, by CODIGO.
    QStringList itemRows()
    {
        data::Query q;
        q.setSql(QStringLiteral("select CODIGO, NOME, PESO from ITEM order by CODIGO"));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).asString() + ":" + q.field(1).asString() + ":" + q.field(2).asString();
        return out;
    }

    std::unique_ptr<PlantHost> host;
    MessageRecorder* messages = nullptr;
    QStringList errors;
};

// "CODIGO:NOME:PESO" per cached row of a query, in its order, without moving it.
inline QStringList cachedRows(const data::Query& q)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.valueAt(r, 0).toText() + ":" + q.valueAt(r, 1).toText() + ":" + q.valueAt(r, 2).toText();
    return out;
}

}   // namespace test

Q_DECLARE_METATYPE(test::Rights)
