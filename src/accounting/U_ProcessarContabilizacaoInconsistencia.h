#pragma once
// TF_ProcessarContabilizacaoInconsistencia ("Inconsistências Contábeis"):
// the inconsistencies that the online accounting recorded for a refused
// posting, listed in a grid and printed as a report. The error handler
// opens it (see errors/InconsistencyScreen.h and U_Erro.h); nothing in it
// changes data, and the handler clears the list once it is closed.
//
//   tool bar   "&Sair" (the base's), a divider, "&Imprime" (print dialog,
//              then the printer; no preview)
//   grid       Empresa, Data, Chave, Espécie, Documento, Descrição (the
//              first 250 characters of the description; the report prints
//              it whole), centred headers, the count "Total:n" under
//              Empresa
//
// Creating the screen opens the list, then reads the report's company line
// (the current company's legal name, "<Todas>" for company 0) and period
// line (the server's date " a " the server's date). A database error while
// reading these is reported through the application's handler and the
// screen is created all the same, the lines not yet read left empty; an
// error opening the list fails the creation.
//
// A printing error goes to the application's handler and the screen stays
// open; a cancelled print dialog prints nothing.
//
// Ownership: created through the application's form factory, which owns it;
// release() frees it once the waiting events are handled. It owns its
// query, data source and report.

#include "errors/InconsistencyScreen.h"
#include "framework/C_Form5.h"
#include "data/DataSource.h"
#include "data/Query.h"

#include <memory>

class QToolButton;
class TRelatorioInconsistencias;

namespace ui {
class GridTableView;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5, public errors::InconsistencyScreen {
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // The screen as the error handler creates it: through the form factory,
    // kept in F_ProcessarContabilizacaoInconsistencia.
    static TF_ProcessarContabilizacaoInconsistencia* Cria();

    void FormCreate();
    void B_ImprimeClick();
    void RelatorioBeforePrint();

    // errors::InconsistencyScreen
    void reopenList() override;
    bool hasRows() const override;
    void showModal() override;
    void release() override;

    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Imprime = nullptr;
    QWidget* cxGrid1 = nullptr;
    ui::GridTableView* cxGrid1DBTableView1 = nullptr;
    data::Query Q_Inconsistencia;
    data::DataSource DS_Inconsistencia;
    std::unique_ptr<TRelatorioInconsistencias> Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

private:
    void buildGrid();
};

// The screen the error handler shows; null when there is none.
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
