#pragma once
// A close variant of the lookup dialog TF_PesquisaGlobal5, one module-wide
// instance F_PesquisaGlobal2. Differences from TF_PesquisaGlobal5:
//   - Open has no order column: the statement is wrapped as
//       SELECT * FROM (
//       <caller's statement>
//       )
//       /* Clausula WHERE */
//       /* Clausula ORDER BY */
//   - the operator list starts with "Contendo" (see operadores());
//   - a column named ROWID is shown in the grid and offered in ComboBox1;
//   - a search never confirms by itself, whatever the number of rows;
//   - the search button B_Pesquisa is always enabled.
// Search, Predicado, case modes and the ascending title-click ordering are
// those of TF_PesquisaGlobal5 (PesquisaComum.h); a search or title click that
// the database refuses is reported and leaves the grid empty. Kept between
// uses: the search text, the case mode, the window's size and place.

#include "C_PesquisaGlobal5.h"   // pgStyle
#include "C_PesquisaGlobalComum.h"
#include "data/Value.h"

class QComboBox;
class QRadioButton;

class TF_PesquisaGlobal2 : public TF_PesquisaClassica {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // Shows the dialog modally over SQL and returns column ResultField
    // (1-based) of the row current at confirmation; Null when cancelled,
    // closed or confirmed with no row. DefaultField (1-based, all columns) and
    // DefaultOperator (1-based, operadores()) are preselected in word-search
    // mode; positions outside the lists select nothing. An error while first
    // opening SQL propagates before the dialog is shown. Not re-entrant.
    data::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    // "Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>".
    static const QStringList& operadores();

    QComboBox* ComboBox1 = nullptr;   // columns
    QComboBox* ComboBox2 = nullptr;   // operators
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QAction* Localizar1 = nullptr;

    void B_PesquisaClick() override;
    void DBGrid1TitleClick(const QString& fieldName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wordSearch_ = false;
    pesquisa::SearchControls search_;
};

// The module-wide instance; created at library start, freed at library exit.
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
