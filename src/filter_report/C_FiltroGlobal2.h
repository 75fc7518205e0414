#pragma once
// The criteria filter ("Filtro"): the modal dialog behind a browse screen's
// Filter command. The user builds a list of criteria rows (connector, field,
// operator, one or two values) in a control grid; on OK the rows become the
// WHERE section of the browse screen's main query (see CriteriosSql.h), the
// statement is tried first (TestaCriterio) and, when the database accepts
// it, the main query is reopened with it.
//
// The rows live only in the local cache of Q_Criterio, a query that returns
// no rows (comment-only update statements make its cache editable; nothing is
// ever sent to the database). The browse screen creates one dialog per use,
// copies its remembered rows into Q_Criterio, calls Filtro and, when OK is
// true, copies the rows back:
//
//   auto* d = new TF_FiltroGlobal2(MainTable.session(), this);
//   TF_EntryGrid5::CopiaCriterios(d->Q_Criterio, Q_Criterio_Filtro2);
//   d->Filtro(MainTable);
//   if (d->OK) TF_EntryGrid5::CopiaCriterios(Q_Criterio_Filtro2, d->Q_Criterio);
//   d->deleteLater();
//
// Row editing: a new row starts as E / the main query's first field / IGUAL;
// choosing NULO clears both values and any operator but ENTRE the second; the
// first value box is read-only under NULO and the second one under anything
// but ENTRE (checked when the user clicks or enters a box, and whenever the
// current row or its operator changes). The value boxes take 40 characters.
//
// Ownership: a Qt widget (its parent owns it); its queries run on the session
// given, which must outlive it.

#include "data/DataSource.h"
#include "data/Query.h"
#include "data/UpdateSql.h"
#include "data/Value.h"

#include <QDialog>
#include <vector>

class QFrame;
class QLabel;
class QToolButton;

namespace ui {
class DBComboBox;
class DBCtrlGrid;
class DBEdit;
class DBNavigator;
}   // namespace ui

class TF_FiltroGlobal2 : public QDialog {
    Q_OBJECT

public:
    explicit TF_FiltroGlobal2(data::Session& session, QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // Runs the dialog over the rows in Q_Criterio (which must be open) and,
    // when the user confirms, rebuilds and reopens MTable:
    //   - Cancel or closing the window: nothing changes;
    //   - a date value that is not a date: mensagemDataInvalida() in an error
    //     box, nothing changes;
    //   - a statement the rows cannot make, or that the database refuses:
    //     "Erro no Critério de Seleção!" in an error box; MTable keeps its
    //     statement and stays open with its rows;
    //   - otherwise MTable gets the new statement (the ORDER BY section kept
    //     at the end) and its parameter values back, is opened, and OK
    //     becomes true. An error while opening it propagates.
    void Filtro(data::Query& MTable);

    // Whether query opens with "AND 1 = 0" appended (or "WHERE 1 = 0" when
    // there are no criteria rows) and the captured parameter values; any
    // error is swallowed. The query is closed afterwards.
    bool TestaCriterio(data::Query& query);

    // Handlers.
    void B_OK1Click();
    void B_Cancela1Click();
    void Q_CriterioAfterInsert(data::Query& dataSet);
    void DBComboBox2Change();
    void DBEdit1Click();
    void DBEdit2Click();

    // Components, named as the screens know them.
    QFrame* Panel_ToolBar = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QFrame* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    ui::DBNavigator* DBNavigator1 = nullptr;
    ui::DBCtrlGrid* DBCtrlGrid1 = nullptr;
    ui::DBComboBox* DBComboBox3 = nullptr;
    ui::DBComboBox* DBComboBox1 = nullptr;
    ui::DBComboBox* DBComboBox2 = nullptr;
    ui::DBEdit* DBEdit1 = nullptr;
    ui::DBEdit* DBEdit2 = nullptr;

    data::UpdateSql Upd_Criterio;
    data::Query Q_Criterio;
    data::DataSource DS_Criterio;
    data::Query QryTeste;

    std::vector<data::Value> ParametersValues;   // MTable's, by position, while Filtro runs
    QString CampoDefault;                        // MTable's first field
    bool OK = false;                             // the last Filtro applied a new statement

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar();
    void buildCriteriaPanel();
    void buildRow();
    // Both value boxes' read-only state for the current row's operator.
    void followOperator();
};
