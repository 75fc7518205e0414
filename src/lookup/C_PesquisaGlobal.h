#pragma once
// The classic lookup dialog. The caller writes the whole statement into the
// dialog's Query (and sets its parameters other than WordSearch), sets
// ResultField and WordSearch, and calls Open. One module-wide instance,
// F_PesquisaGlobal.
//
// On every show: the search box is emptied; with WordSearch the search panel
// is shown, the box gets the focus and the parameter :WordSearch is bound to
// the pattern of the empty text (mode "Conteúdo": "%%", every row whose
// column is not NULL); without it the panel is hidden. Then the query runs
// again. A statement without :WordSearch fails on show when WordSearch is
// true (reported through ui::guard; the dialog stays open with no rows).
//
// Search (B_Pesquisa, Pesquisar1 F3, Pesquisar2 Enter): :WordSearch is bound
// to the pattern of the typed text, upper-cased as the database's Upper does
// (every letter, accented ones included: data::upper) and trimmed:
//   RadioButton1 "Conteúdo"        %text%   (selected at creation)
//   RadioButton2 "Iniciado por"    text%
//   RadioButton3 "Finalizado por"  %text
// and the query runs again; the statement is never changed by a search and a
// single row found does not confirm. The mode persists between uses.
//
// A title click toggles the ordering by that column (OrdenaPorColuna).

#include "C_PesquisaGlobalComum.h"
#include "data/Value.h"

#include <QList>

class QLabel;
class QRadioButton;

class TF_PesquisaGlobal : public TF_PesquisaClassica {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Set by the caller before Open.
    int ResultField = 1;       // 1-based position of the returned column
    bool WordSearch = false;   // offer the search panel; the statement has :WordSearch

    // Shows the dialog modally. Confirmed with a current row: returns column
    // ResultField (Null when outside the columns) and keeps every column of
    // that row for GetResults. Otherwise Null, and GetResults keeps the last
    // confirmed row. The query is closed on return. Not re-entrant.
    data::Value Open();

    // Column index (1-based) of the row of the last confirmed pick. Throws
    // data::Error when index is outside those columns, or no pick was made yet.
    data::Value GetResults(int index) const;

    // Orders the grid's query by the clicked column, toggling ascending and
    // descending. The statement is split at the first "where" and the first
    // "order by" (found in lower case) and rebuilt as one line:
    //   <head> where <condition> order by "<field>" ASC /* ORDER ASC */
    // DESC (with /* ORDER DESC */) when the statement already held
    // ` order by "<field>" ASC /* ORDER ASC */`; no ordering at all when the
    // old order part was exactly "<field>". Parameter values are kept. When
    // the database refuses the new statement, "Erro no filtro!" is shown, the
    // old statement runs again and the action ends silently (data::Abort).
    // Does nothing when the grid shows no query.
    static void OrdenaPorColuna(ui::DBGrid& grid, const QString& fieldName);

    // The pattern bound to :WordSearch for the selected mode and a typed text.
    QString padrao(const QString& text) const;

    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QAction* Pesquisar2 = nullptr;

    void B_PesquisaClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QList<data::Value> Results;
};

// The module-wide instance; created at library start, freed at library exit.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
