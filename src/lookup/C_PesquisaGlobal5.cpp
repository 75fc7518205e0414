/*
 * Runs the modal row lookup on one reused dialog. buildLayout assembles the widgets from the
 * shared pesquisa helpers, and the toolbar and menus call the same three handlers. Open loads
 * Query, fills the combo boxes, runs the search left by searchOnOpen if there is one, and shows
 * the dialog only when that search has not settled the result. Searches pass the controls gathered
 * in search_ to pesquisa::procura, and pesquisa::umaLinha then decides whether the dialog can
 * confirm by itself.
 */
#include "C_PesquisaGlobal5.h"

#include "data/Errors.h"
#include "ui/DBGrid.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : QDialog(parent)
{
    Query.setName(QStringLiteral("F_PesquisaGlobal5.Query"));
    // The hook uses DBGrid1, which is null until buildLayout creates it, so Query must not be
    // opened before that.
    Query.afterOpen = [this](data::Query&) { QueryAfterOpen(); };
    buildLayout();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    // Query and DataSource1 are members and die before the QDialog base deletes its child widgets.
    // Without this the grid would outlive the data source it points to.
    Query.afterOpen = nullptr;
    DBGrid1->setDataSource(nullptr);
}

void TF_PesquisaGlobal5::buildLayout()
{
    QVBoxLayout* layout = pesquisa::makeFrame(this, QStringLiteral("F_PesquisaGlobal5"), Query, DataSource1);
    Query.setFetchOnDemand(pesquisa::kLinhasPorLeitura);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(540, 438);

    const pesquisa::Commands commands{[this] { B_LocalizaClick(); }, [this] { B_OKClick(); },
                                      [this] { B_CancelaClick(); }};
    pesquisa::expoe(*this, pesquisa::makeToolbar(this, 65, pesquisa::ComLocalizar::Sim, commands));
    layout->addWidget(Panel_ToolBar);
    const pesquisa::SearchPanel panel = pesquisa::makeSearchPanel(this, 54);
    pesquisa::expoe(*this, panel);
    search_ = static_cast<const pesquisa::SearchControls&>(panel);   // the controls the search reads
    layout->addWidget(Panel1);
    DBGrid1 = pesquisa::makeGrid(this, &DataSource1);
    layout->addWidget(DBGrid1, 1);
    const pesquisa::Menus menus = pesquisa::makeMenus(this, DBGrid1, Word_Search, commands);
    pesquisa::expoe(*this, menus);
    searchKeys_ = menus.keys;

    ui::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(); });
    ui::connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    DBGrid1->onTitleClick = [this](ui::DBGrid&, int, const QString& fieldName) { DBGrid1TitleClick(fieldName); };
}

const QStringList& TF_PesquisaGlobal5::operadores()
{
    return pesquisa::operadores();
}

pesquisa::Predicate TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor)
{
    return pesquisa::Predicado(operador, valor);
}

data::Value TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const QString& OrderField)
{
    QStringList lines = pesquisa::consulta(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"));
    if (!OrderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + pesquisa::quotedName(OrderField.trimmed());
    Query.setSql(lines);
    Query.open();

    wordSearch_ = Style == pgWordSearch;
    B_Localiza->setVisible(wordSearch_);
    Panel1->setVisible(wordSearch_);
    Pesquisar1->setEnabled(wordSearch_);
    if (wordSearch_) {
        pesquisa::listaColunas(ComboBox1, Query);
        // Select first, remove ROWID afterwards, because DefaultField counts ROWID. With ROWID,
        // CODIGO, NOME and DefaultField 3, NOME is selected at index 2 and stays selected at index
        // 1 after the removal. If ROWID itself was the default, Qt would move the selection to a
        // neighbour, so it is cleared instead.
        pesquisa::selecionaPosicao(ComboBox1, DefaultField);
        const int rowid = ComboBox1->findText(QStringLiteral("ROWID"), Qt::MatchFixedString);
        if (rowid >= 0) {
            const bool wasSelected = ComboBox1->currentIndex() == rowid;
            ComboBox1->removeItem(rowid);
            if (wasSelected)
                ComboBox1->setCurrentIndex(-1);
        }
        pesquisa::selecionaPosicao(ComboBox2, DefaultOperator);
    }
    if (searchBeforeShowing()) {
        // The value is read before close, which drops the rows.
        const data::Value result = pesquisa::resultado(Query, ResultField);
        Query.close();
        return result;
    }
    return pesquisa::escolhe(*this, Query, ResultField);
}

void TF_PesquisaGlobal5::searchOnOpen(const QString& text)
{
    searchOnOpen_ = text;
}

bool TF_PesquisaGlobal5::searchBeforeShowing()
{
    // Taken out before anything can return or throw, so a search that fails here is not repeated
    // by the next Open.
    const QString text = std::exchange(searchOnOpen_, QString());
    // Reset here because a single-row result leaves the flag true with no showEvent to consume it.
    searchedBeforeShowing_ = false;
    if (!wordSearch_ || text.isEmpty())
        return false;
    Word_Search->setText(text);
    pesquisa::procura(Query, Query.sql(), search_.pesquisa());
    searchedBeforeShowing_ = true;
    try {
        return pesquisa::umaLinha(Query);
    } catch (const data::Abort&) {
        return false;   // several rows: the dialog shows them
    }
}

void TF_PesquisaGlobal5::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    pesquisa::procura(Query, Query.sql(), search_.pesquisa());
    // Must come before umaLinha, which throws data::Abort when several rows were found and would
    // skip it.
    searchKeys_->searched();
    if (pesquisa::umaLinha(Query))
        B_OKClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(const QString& fieldName)
{
    pesquisa::ordena(Query, fieldName);
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    // Sets the state of each column both ways, so a column hidden for an earlier statement
    // reappears when its position now holds another field.
    for (int c = 0; c < DBGrid1->dataModel().columnCount(); ++c)
        DBGrid1->setColumnHidden(c, DBGrid1->fieldName(c).toUpper() == QLatin1String("ROWID"));
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guard([this] {
        pesquisa::focoInicial(wordSearch_, Word_Search, DBGrid1);
        // A search run before showing counts as the search of this use.
        if (std::exchange(searchedBeforeShowing_, false)) {
            searchKeys_->searched();
            searchKeys_->toFirstRow();
        }
    });
}
