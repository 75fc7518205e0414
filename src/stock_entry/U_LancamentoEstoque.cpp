/*
 * Builds and runs the list screen for manual stock entries, with its filter panel, colour legend
 * and balance box. A search copies the filter boxes into the parameters of MainTable and reopens
 * it; MainTableAfterOpen() then shows or hides the product column and reads the balance through
 * Q_Saldo. New, change and delete go to the detail editor, which is handed the same MainTable, and
 * its commit callback reads the balance once more. The constructor creates the widgets first, then
 * sets up the statements, and creates the editor last.
 */
#include "U_LancamentoEstoque.h"

#include "U_LancamentoEstoqueDetalhe.h"
#include "LancamentoEstoqueSql.h"
#include "Valores.h"
#include "data/Errors.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "session/U_ORVEK.h"
#include "ui/ActiveWindow.h"
#include "ui/DBDateEdit.h"
#include "ui/DBLabel.h"
#include "ui/ExitEdit.h"
#include "ui/FocusLeave.h"
#include "ui/GridBandedTableView.h"
#include "ui/Guard.h"
#include "ui/KeyFilters.h"
#include "ui/LabelStyle.h"
#include "ui/LookupButton.h"
#include "ui/Messages.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the form is destroyed, so code that reaches the screen
// through this global must test it first.
QPointer<TF_LancamentoEstoque> F_LancamentoEstoque;

namespace {

// Stands beside a filter box whose code is 0, the value the list statement takes as no filter.
const QString kTodos = QStringLiteral("< Todos >");
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kMaroon(128, 0, 0);
const QColor kSelection(10, 36, 106);

using lancamento::comoNumero;

// Starts with the text for all, in step with the code boxes, which start at 0.
QLabel* descriptionLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(kTodos, parent);
    label->setObjectName(name);
    ui::emphasise(label, kNavy);
    label->setMinimumWidth(260);
    return label;
}

// The field name must be one of the column aliases of the balance statement, since the label finds
// its figure by that name.
ui::DBLabel* balanceLabel(const QString& name, const QString& field, data::DataSource* source, QWidget* parent)
{
    auto* label = new ui::DBLabel(name, parent);
    label->setDataSource(source);
    label->setFieldName(field);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    ui::emphasise(label, kBlue);
    return label;
}

}   // namespace

TF_LancamentoEstoque::TF_LancamentoEstoque(QWidget* parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_LancamentoEstoque"));
    setWindowTitle(QStringLiteral("Lançamento Manual de Produção"));

    // Tool bar and popup menu: no filter or print; "&Localiza" in the menu.
    ui::ToolbarFrame::setVisible(ToolBar1, B_Filtro, false);
    ui::ToolbarFrame::setVisible(ToolBar1, B_Print, false);
    Filtro1->setVisible(false);
    Imprime1->setVisible(false);
    for (QToolButton* button : {B_Novo, B_Localiza})
        button->setToolTip(button->statusTip());
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton1"));
    Localiza1 = new QAction(QStringLiteral("&Localiza"), this);
    Localiza1->setObjectName(QStringLiteral("Localiza1"));
    Localiza1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    Localiza1->setShortcutContext(Qt::WindowShortcut);
    const QList<QAction*> items = PopupMenu1->actions();
    const auto firstSeparator = std::find_if(items.begin(), items.end(), [](QAction* a) { return a->isSeparator(); });
    // The new item becomes the first one after the first separator: in A, B, separator, C it lands
    // before C. When the separator is the last item there is nothing to insert before, and
    // insertAction() with a null position appends.
    PopupMenu1->insertAction(firstSeparator + 1 < items.end() ? *(firstSeparator + 1) : nullptr, Localiza1);
    // An action that sits in a popup menu alone does not answer its shortcut; adding it to the
    // form as well makes Ctrl+L work while the menu is closed.
    addAction(Localiza1);
    ui::connect(Localiza1, &QAction::triggered, this, [this] { runCommand([this] { B_LocalizaClick(); }); });

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildFilterPanel();
    buildGrid();
    buildLegend();
    layout->addWidget(pnlTopo);
    // The stretch of 1 gives the grid all the spare height; the filter panel and the legend keep
    // their own.
    layout->addWidget(cxGrdLancamento, 1);
    layout->addWidget(Panel1);
    cxGridBandTV = DBTVLancamento;
    setKeyPreview(true);
    resize(1061, 696 + Template_Panel1->height());

    setUpStatements();

    // FormCreate: last month up to the server's today, then the editor.
    const data::DateTime agora = DataHoraServidor();
    // The period comes from the server's clock, so a workstation with a wrong date still opens on
    // the right days. On 15 March the boxes read 15 February and 15 March.
    dtInicial->setDate(agora.addMonths(-1).datePart());
    dtFinal->setDate(agora.datePart());
    F_LancamentoEstoqueDetalhe = new TF_LancamentoEstoqueDetalhe(DS_MainTable, this);
    // After the editor's own work on a committed change (it remembers the entry to repeat).
    F_LancamentoEstoqueDetalhe->OnCommitted =
        [this, doEditor = F_LancamentoEstoqueDetalhe->OnCommitted](bool isDelete) {
        // doEditor holds the handler the editor had set itself, copied while this lambda was being
        // built and so before the assignment replaced it. Dropping the call would lose the
        // editor's own work after a commit.
        if (doEditor)
            doEditor(isDelete);
        AtualizaSaldoDoFiltro();
    };
}

TF_LancamentoEstoque::~TF_LancamentoEstoque()
{
    // FormDestroy: the base closes the list; the editor and the balance
    // labels go before the data sources they are bound to.
    delete F_LancamentoEstoqueDetalhe;
    // Cleared so that nothing that runs later in the teardown can follow a pointer to the deleted
    // editor.
    F_LancamentoEstoqueDetalhe = nullptr;
    // The data source is parted from the query before the query closes, so the close no longer
    // reaches the labels through it.
    DS_Saldo.setDataSet(nullptr);
    Q_Saldo.close();
}

// Puts the three filter rows on the left and the balance box on the right, then wires the exit
// handlers and lookup buttons. The balance labels are bound to DS_Saldo here, although it receives
// its query later, in setUpStatements().
void TF_LancamentoEstoque::buildFilterPanel()
{
    pnlTopo = new QFrame(clientArea());
    pnlTopo->setObjectName(QStringLiteral("pnlTopo"));
    auto* row = new QHBoxLayout(pnlTopo);
    row->setContentsMargins(8, 6, 8, 6);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    edtCodProduto = new ui::ExitEdit(QStringLiteral("edtCodProduto"), pnlTopo);
    edtCodProduto->setText(QStringLiteral("0"));
    edtCodProduto->setFixedWidth(90);
    bPsqProduto = ui::makeLookupButton(QStringLiteral("bPsqProduto"), pnlTopo);
    lblDescProduto = descriptionLabel(QStringLiteral("lblDescProduto"), pnlTopo);

    edtCodAlmoxarifado = new ui::ExitEdit(QStringLiteral("edtCodAlmoxarifado"), pnlTopo);
    edtCodAlmoxarifado->setText(QStringLiteral("0"));
    edtCodAlmoxarifado->setFixedWidth(90);
    // Warehouse codes are handled as numbers, product codes as text, so this box alone is limited
    // to digits. Digits can still be too many for a number, which is why
    // codigoAlmoxarifadoValido() exists.
    ui::digitsOnly(edtCodAlmoxarifado);
    bPsqAlmoxarifado = ui::makeLookupButton(QStringLiteral("bPsqAlmoxarifado"), pnlTopo);
    lblDescAlmoxarifado = descriptionLabel(QStringLiteral("lblDescAlmoxarifado"), pnlTopo);

    dtInicial = new ui::DBDateEdit(QStringLiteral("dtInicial"), pnlTopo);
    dtFinal = new ui::DBDateEdit(QStringLiteral("dtFinal"), pnlTopo);
    for (ui::DBDateEdit* box : {dtInicial, dtFinal}) {
        box->setFixedWidth(110);
        box->setToday(&DataHoraServidor);   // a day typed alone is of the server's month
    }

    grid->addWidget(new QLabel(QStringLiteral("Produto"), pnlTopo), 0, 0);
    grid->addWidget(edtCodProduto, 0, 1);
    grid->addWidget(bPsqProduto, 0, 2);
    grid->addWidget(lblDescProduto, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Almoxarifado"), pnlTopo), 1, 0);
    grid->addWidget(edtCodAlmoxarifado, 1, 1);
    grid->addWidget(bPsqAlmoxarifado, 1, 2);
    grid->addWidget(lblDescAlmoxarifado, 1, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Data"), pnlTopo), 2, 0);
    grid->addWidget(dtInicial, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("a"), pnlTopo), 2, 3);
    grid->addWidget(dtFinal, 2, 4);
    // The description labels span columns 3 to 5, while the date row ends at column 4. Stretching
    // the last column widens the labels without pulling the two date boxes apart.
    grid->setColumnStretch(5, 1);
    row->addLayout(grid, 1);

    gbSaldo = new QGroupBox(QStringLiteral("Saldo Atual"), pnlTopo);
    gbSaldo->setObjectName(QStringLiteral("gbSaldo"));
    auto* saldo = new QGridLayout(gbSaldo);
    lblSaldoUnidade =
        balanceLabel(QStringLiteral("lblSaldoUnidade"), QStringLiteral("SALDO_ATUAL_UN"), &DS_Saldo, gbSaldo);
    lblSaldoQuilos =
        balanceLabel(QStringLiteral("lblSaldoQuilos"), QStringLiteral("SALDO_ATUAL_KG"), &DS_Saldo, gbSaldo);
    saldo->addWidget(new QLabel(QStringLiteral("Unidade"), gbSaldo), 0, 0);
    saldo->addWidget(lblSaldoUnidade, 0, 1);
    saldo->addWidget(new QLabel(QStringLiteral("Quilos"), gbSaldo), 1, 0);
    saldo->addWidget(lblSaldoQuilos, 1, 1);
    row->addWidget(gbSaldo, 0, Qt::AlignRight | Qt::AlignTop);

    // Tab runs from product to warehouse to the two dates, passing over the lookup buttons created
    // between the boxes.
    setTabOrder(edtCodProduto, edtCodAlmoxarifado);
    setTabOrder(edtCodAlmoxarifado, dtInicial);
    setTabOrder(dtInicial, dtFinal);

    edtCodProduto->setExitHandler([this](ui::ExitEdit&) { edtCodProdutoExit(); });
    edtCodAlmoxarifado->setExitHandler([this](ui::ExitEdit&) { edtCodAlmoxarifadoExit(); });
    ui::connect(bPsqProduto, &QToolButton::clicked, this, [this] { bPsqProdutoClick(); });
    ui::connect(bPsqAlmoxarifado, &QToolButton::clicked, this, [this] { bPsqAlmoxarifadoClick(); });
    ui::lookupKey(edtCodProduto, bPsqProduto);
    ui::lookupKey(edtCodAlmoxarifado, bPsqAlmoxarifado);
}

void TF_LancamentoEstoque::buildGrid()
{
    cxGrdLancamento = new QWidget(clientArea());
    cxGrdLancamento->setObjectName(QStringLiteral("cxGrdLancamento"));
    auto* layout = new QVBoxLayout(cxGrdLancamento);
    layout->setContentsMargins(0, 0, 0, 0);
    DBTVLancamento = new ui::GridBandedTableView(QStringLiteral("DBTVLancamento"), cxGrdLancamento);
    DBTVLancamento->setDataSource(&DS_MainTable);
    layout->addWidget(DBTVLancamento);

    struct Coluna {
        const char* name;
        const char* caption;
        const char* format;
        int width;
    };
    // Each name must be a column returned by the list statement. Other methods look columns up by
    // these names, so a renamed one must also be changed in MainTableAfterOpen() and in the cell
    // drawing.
    static const Coluna colunas[] = {
        {"PRODUTO", "Produto", "", 227},
        {"DATA_SALDO", "Data", "", 84},
        {"OPERACAO", "Op", "", 48},
        {"QUANTIDADE2", "Quantidade", "0;(0)", 102},
        {"CODIGO_UNIDADE_DIGITADA", "Und", "", 46},
        {"QUANTIDADE", "Peso", ",0.00000;(,0.00000)", 98},
        {"VALOR_UNITARIO", "Unitário", ",0.000000;(,0.000000)", 104},
        {"VALOR_TOTAL", "Total", ",0.00;(,0.00)", 120},
        {"DOCUMENTO", "Documento", "", 143},
        {"HISTORICO", "Histórico", "", 148},
        {"TIPO_MOVIMENTACAO", "Tipo Movimentação", "", 218},
        {"ALMOXARIFADO", "Almoxarifado", "", 225},
        {"OBJETO_CUSTO", "Objeto Custo", "", 198},
        {"DATA_DIGITACAO", "Data Digitação", "", 106},
        {"USUARIO", "Usuário Digitação", "", 133},
        {"SEQUENCIAL_ANULAMENTO", "", "", 0},
    };
    for (const Coluna& c : colunas) {
        ui::DataTableModel::Column column;
        column.fieldName = QString::fromLatin1(c.name);
        // The captions hold accented letters and are decoded as UTF-8; names and formats are plain
        // ASCII, for which Latin-1 is enough.
        column.caption = QString::fromUtf8(c.caption);
        column.displayFormat = QString::fromLatin1(c.format);
        column.headerAlignment = Qt::AlignCenter;
        column.readOnly = true;
        DBTVLancamento->addColumn(column.fieldName, column, c.width);
    }
    // The voiding number stays in the grid as a hidden column because
    // DBTVLancamentoCustomDrawCell() reads it from there to colour voided rows. Removing the
    // column would take that away.
    DBTVLancamento->setColumnVisible(DBTVLancamento->columnIndex(QStringLiteral("SEQUENCIAL_ANULAMENTO")), false);
    DBTVLancamento->setFooterVisible(true);
    DBTVLancamento->onCustomDrawCell = [this](QPainter& painter, const QStyleOptionViewItem& option, int row, int) {
        DBTVLancamentoCustomDrawCell(painter, option, row);
    };
}

void TF_LancamentoEstoque::buildLegend()
{
    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(20);
    auto* layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(8, 2, 8, 2);
    // Uses the same colour constants as the cell drawing, so changing a constant changes legend
    // and list together.
    const std::pair<QColor, const char*> entries[] = {
        {kMaroon, "Lançamento Anulado"}, {kRed, "Lançamento de Saída"}, {kBlue, "Lançamento de Entrada"}};
    for (const auto& [colour, text] : entries) {
        auto* square = new QFrame(Panel1);
        square->setFixedSize(12, 12);
        // Without this the frame would not paint its palette's Window colour, and the square would
        // stay invisible.
        square->setAutoFillBackground(true);
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, colour);
        square->setPalette(palette);
        layout->addWidget(square);
        layout->addWidget(new QLabel(QString::fromUtf8(text), Panel1));
        layout->addSpacing(16);
    }
    layout->addStretch(1);
}

void TF_LancamentoEstoque::setUpStatements()
{
    MainTable.setSql(lancamento::sql::mainTable());
    MainTable.afterScroll = [this](data::Query& q) { MainTableAfterScroll(q); };
    MainTable.afterInsert = [this](data::Query& q) { MainTableAfterInsert(q); };
    MainTable.beforePost = [this](data::Query& q) { MainTableBeforePost(q); };
    setUpUpdateStatements();

    Q_Saldo.setName(QStringLiteral("Q_Saldo"));
    Q_Saldo.setDatabaseName(QStringLiteral("Data_base"));
    Q_Saldo.setCachedUpdates(true);
    Q_Saldo.setSql(lancamento::sql::balance());
    // From here on the two labels in the balance box, already bound to DS_Saldo, show this query's
    // row.
    DS_Saldo.setDataSet(&Q_Saldo);
}

void TF_LancamentoEstoque::FormShow()
{
    // The clerk starts in the filter panel, whatever the base's work does.
    const auto foco = qScopeGuard([this] { edtCodProduto->setFocus(Qt::OtherFocusReason); });
    // The guard above runs when this method ends, even by an exception, so its focus change comes
    // after whatever the base does with the focus.
    TF_EntryGrid5::FormShow();
}

// Runs a search in three steps: the base's own work, the warehouse check, then AplicaFiltros(). A
// warehouse code that cannot be read ends it with data::Abort before the filters are applied.
void TF_LancamentoEstoque::B_LocalizaClick()
{
    // Noted before the base takes the focus away, since afterwards the origin is lost. The
    // QPointer covers a widget destroyed before the guard comes to use it.
    const QPointer<QWidget> antes = focusWidget();
    const bool noAlmoxarifado = antes == edtCodAlmoxarifado;
    // The base takes the focus away; it ends on the list when the list has
    // rows (the arrows then move through the entries), otherwise back where
    // it was, unless a box that refused its text has it back already.
    const auto foco = qScopeGuard([this, antes] {
        if (focusWidget())
            return;
        // antes is null when nothing in the form had the focus, and the product box then takes it.
        QWidget* destino = listHasRows() ? static_cast<QWidget*>(DBTVLancamento) : antes.data();
        (destino ? destino : edtCodProduto)->setFocus(Qt::OtherFocusReason);
    });
    TF_EntryGrid5::B_LocalizaClick();
    // No search with a warehouse that is no code; the box's exit handler has
    // said so when the box was just left.
    if (!codigoAlmoxarifadoValido()) {
        if (!noAlmoxarifado)
            ui::messages().warning(lancamento::codigoInvalido(QStringLiteral("almoxarifado")));
        // Comes before the throw because unwinding runs the focus guard, which leaves alone a
        // focus that some widget already holds.
        ui::FocusLeave::giveBack(*edtCodAlmoxarifado);
        throw data::Abort();
    }
    AplicaFiltros();
    // Grouped by the user, the result shows every group open.
    if (!MainTable.isEmpty())
        DBTVLancamento->expandAllGroups();
}

// Moves the filter boxes into the four parameters between a close and an open, so the list
// reflects one consistent set. The statement cuts both dates to whole days and adds 0.99999 of a
// day to the end: a final date of 10 March reaches 23:59:59 of that day.
void TF_LancamentoEstoque::AplicaFiltros()
{
    MainTable.close();
    MainTable.paramByName(QStringLiteral("P_DATA_INI")).setAsDateTime(dtInicial->date());
    MainTable.paramByName(QStringLiteral("P_DATA_FIM")).setAsDateTime(dtFinal->date());
    MainTable.paramByName(QStringLiteral("P_CODIGO_PRODUTO")).setAsString(edtCodProduto->text().trimmed());
    MainTable.paramByName(QStringLiteral("P_CODIGO_ALMOXARIFADO")).setAsString(edtCodAlmoxarifado->text().trimmed());
    MainTable.open();
}

// Sets the display formats, then adapts the screen to the filter in force. It reads the parameters
// and not the boxes, because the parameters are what the rows were fetched with.
void TF_LancamentoEstoque::MainTableAfterOpen(data::Query& dataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(dataSet);
    dataSet.fieldByName(QStringLiteral("VALOR_UNITARIO")).setDisplayFormat(QStringLiteral("##,###,##0.000000"));
    dataSet.fieldByName(QStringLiteral("VALOR_TOTAL")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    dataSet.fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(QStringLiteral("###,##0.00000"));
    dataSet.fieldByName(QStringLiteral("QUANTIDADE2")).setDisplayFormat(QStringLiteral("##,###,##0"));

    const data::Value produto = dataSet.paramByName(QStringLiteral("P_CODIGO_PRODUTO")).value();
    const bool todos = produto.type() == data::Value::Type::Text && produto.text() == QLatin1String("0");
    // With a single product chosen the column would repeat the same text on every row, so it is
    // shown for a search over all products only.
    DBTVLancamento->setColumnVisible(DBTVLancamento->columnIndex(QStringLiteral("PRODUTO")), todos);

    const double filtro = comoNumero(dataSet.paramByName(QStringLiteral("P_CODIGO_ALMOXARIFADO")).value());
    const double daLinha = comoNumero(dataSet.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).value());
    // A balance needs one warehouse, so a filter of 0 borrows that of the current row. Filter 0 on
    // a row of warehouse 7 gives 7; filter 3 gives 3 whatever the row holds.
    const data::Value almoxarifado = DecodeValor(filtro, 0.0, daLinha, filtro);
    AtualizaSaldo(produto.toText(), comoNumero(almoxarifado));
}

void TF_LancamentoEstoque::MainTableAfterPost(data::Query& dataSet)
{
    // The balance is refreshed once the entry has been committed (see
    // OnCommitted), so that it includes the entry.
    TF_EntryGrid5::MainTableAfterPost(dataSet);
}

// Whether an entry may be deleted depends on the row, so the command is decided again at each move
// of the cursor.
void TF_LancamentoEstoque::MainTableAfterScroll(data::Query&)
{
    HabilitaBotaoExclui();
}

// Reads the balance of one product in one warehouse. Product "0" stands for all of them, which
// have no common balance: the query then stays closed and the box is hidden. Closing first also
// drops the figures of the product shown before.
void TF_LancamentoEstoque::AtualizaSaldo(const QString& produto, double almoxarifado)
{
    Q_Saldo.close();
    if (produto != QLatin1String("0")) {
        Q_Saldo.paramByName(QStringLiteral("P_CODIGO_PRODUTO")).setAsString(produto);
        Q_Saldo.paramByName(QStringLiteral("P_CODIGO_ALMOXARIFADO")).setAsFloat(almoxarifado);
        Q_Saldo.open();
    }
    gbSaldo->setVisible(Q_Saldo.isActive());
}

void TF_LancamentoEstoque::AtualizaSaldoDoFiltro()
{
    // Takes the parameters of the last search, so a code typed since then but not yet searched for
    // does not change which balance is shown.
    AtualizaSaldo(MainTable.paramByName(QStringLiteral("P_CODIGO_PRODUTO")).value().toText(),
                  comoNumero(MainTable.paramByName(QStringLiteral("P_CODIGO_ALMOXARIFADO")).value()));
}

// Works like the database's DECODE with four arguments: c when a equals b, otherwise d, with two
// nulls counting as equal. If either side is not text both are compared as numbers, so the text
// "7" matches the number 7, while the texts "7" and "07" differ. A text that cannot be converted
// yields a default Value and no exception.
data::Value TF_LancamentoEstoque::DecodeValor(const data::Value& a, const data::Value& b, const data::Value& c,
                                              const data::Value& d)
{
    try {
        // Nulls are settled first, so neither conversion below is tried on one.
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull() ? c : d;
        const bool numeric = a.type() != data::Value::Type::Text || b.type() != data::Value::Type::Text;
        const bool equal = numeric ? a.toFloat() == b.toFloat() : a.text() == b.text();
        return equal ? c : d;
    } catch (const data::ConversionError&) {
        return {};
    }
}

void TF_LancamentoEstoque::Ativa_Desativa_Botoes()
{
    TF_EntryGrid5::Ativa_Desativa_Botoes();
    // The base enables the delete command for any row; only a live incoming
    // entry may be deleted.
    HabilitaBotaoExclui();
}

// Allows a delete only for a row of the list that is incoming and not voided, while NO_Delete is
// off. The tool bar button and the menu item receive the same answer and must stay in step.
void TF_LancamentoEstoque::HabilitaBotaoExclui()
{
    // A row being inserted is not in the list yet.
    bool habilita = listHasRows() && MainTable.state() != data::DataSetState::Insert && !NO_Delete;
    // The fields are read only once the list is known to have rows and no insert is under way.
    if (habilita) {
        habilita = MainTable.fieldByName(QStringLiteral("OPERACAO")).asString() == QLatin1String("E")
                   && MainTable.fieldByName(QStringLiteral("SEQUENCIAL_ANULAMENTO")).asString().isEmpty();
    }
    B_Exclui->setEnabled(habilita);
    Exclui1->setEnabled(habilita);
}

// Turns a blank box into 0 and brings the description into line with the code. It serves both as
// the box's exit handler and as the last step of the product lookup.
void TF_LancamentoEstoque::edtCodProdutoExit()
{
    if (edtCodProduto->text().trimmed().isEmpty())
        edtCodProduto->setText(QStringLiteral("0"));
    const QString codigo = edtCodProduto->text().trimmed();
    if (codigo == QLatin1String("0")) {
        lblDescProduto->setText(kTodos);
        return;
    }
    lblDescProduto->setText(BuscaValor(QStringLiteral("ORVEK_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                       QStringLiteral("CODIGO_PRODUTO"), QString(), codigo)
                                .toText());
}

// The number itself is thrown away; what counts is whether comoNumero() throws. The exit handler
// and the search both ask here, so they refuse the same texts.
bool TF_LancamentoEstoque::codigoAlmoxarifadoValido() const
{
    try {
        comoNumero(edtCodAlmoxarifado->text());
        return true;
    } catch (const data::ConversionError&) {
        return false;   // digits too many to read as a number
    }
}

void TF_LancamentoEstoque::edtCodAlmoxarifadoExit()
{
    // Blank becomes 0 before the check, so an emptied box means all warehouses and is not tested
    // as blank text.
    if (edtCodAlmoxarifado->text().trimmed().isEmpty())
        edtCodAlmoxarifado->setText(QStringLiteral("0"));
    if (!codigoAlmoxarifadoValido()) {
        // Clears the name of the previous warehouse, which would otherwise stand beside a code
        // that was refused.
        lblDescAlmoxarifado->clear();
        ui::messages().warning(lancamento::codigoInvalido(QStringLiteral("almoxarifado")));
        // The clerk has already been told, so the exception's task is to stop the caller. It also
        // passes through bPsqAlmoxarifadoClick(), which calls this method directly.
        throw data::Abort();
    }
    const QString codigo = edtCodAlmoxarifado->text().trimmed();
    if (codigo == QLatin1String("0")) {
        lblDescAlmoxarifado->setText(kTodos);
        return;
    }
    lblDescAlmoxarifado->setText(BuscaValor(QStringLiteral("ORVEK_MAT.ALMOXARIFADO"), QStringLiteral("nome"),
                                            QStringLiteral("codigo_almoxarifado"), QString(), codigo)
                                     .toText());
}

void TF_LancamentoEstoque::B_NovoClick()
{
    // A guard and not a last line, so that the list gets the focus back even when the editor
    // leaves by an exception.
    const auto foco = qScopeGuard([this] { paraALista(); });
    F_LancamentoEstoqueDetalhe->NovoRegistro(MainTable);
}

void TF_LancamentoEstoque::B_AlteraClick()
{
    const auto foco = qScopeGuard([this] { paraALista(); });
    // The base's step comes first; should it throw, the editor is not called for the row.
    TF_EntryGrid5::B_AlteraClick();
    F_LancamentoEstoqueDetalhe->AlteraRegistro(MainTable);
}

void TF_LancamentoEstoque::paraALista()
{
    DBTVLancamento->setFocus(Qt::OtherFocusReason);
}

void TF_LancamentoEstoque::B_ExcluiClick()
{
    // A refused delete brings the entry back, and the base its commands.
    F_LancamentoEstoqueDetalhe->ExcluiRegistro(MainTable, true, 0);
}

void TF_LancamentoEstoque::bPsqProdutoClick()
{
    // The box takes the focus from the button before the search opens, so the clerk is back at the
    // code whether or not something was picked.
    edtCodProduto->setFocus(Qt::OtherFocusReason);
    const ui::KeepActiveWindow keep;
    const data::Value escolhido = F_PesquisaGlobal5->Open(lancamento::sql::productLookup().join(QLatin1Char('\n')), 2,
                                                          1, 1, pgWordSearch, QString());
    // Leaving the search without a choice keeps the code and its description as they were.
    if (escolhido.isNull())
        return;
    edtCodProduto->setText(escolhido.toText());
    // Setting the text from code is not the same as leaving the box, so the handler is called by
    // hand to fetch the new description.
    edtCodProdutoExit();
}

void TF_LancamentoEstoque::bPsqAlmoxarifadoClick()
{
    edtCodAlmoxarifado->setFocus(Qt::OtherFocusReason);
    // A reference to the search form's own parameters, not a copy: what is set here must be in
    // place before Open() is called.
    TParametrosPesquisa& parametros = F_PesquisaGlobal5Report->parametrosPesquisa;
    parametros.Sql = lancamento::sql::warehouseLookup().join(QLatin1Char('\n'));
    // The code is the second column of the warehouse statement, after the name, and it is the code
    // that the filter box needs.
    parametros.ResultField = 2;
    const ui::KeepActiveWindow keep;
    const std::optional<QStringList> escolhidos = F_PesquisaGlobal5Report->Open();
    if (!escolhidos || escolhidos->isEmpty())
        return;
    // The search can return several codes but the filter compares with one, so the first is taken.
    edtCodAlmoxarifado->setText(escolhidos->first());
    edtCodAlmoxarifadoExit();
}

// Sets the pen for one cell by the state of its entry. The values come from the grid by row number
// and not from MainTable, whose cursor stands on one row while any visible row may be painted.
void TF_LancamentoEstoque::DBTVLancamentoCustomDrawCell(QPainter& painter, const QStyleOptionViewItem& option, int row)
{
    // A selected row gets its own background with white text and returns early, so the entry's
    // colour is not applied to it.
    if (option.state & QStyle::State_Selected) {
        painter.fillRect(option.rect, kSelection);
        painter.setPen(Qt::white);
        return;
    }
    const int anulamento = DBTVLancamento->columnIndex(QStringLiteral("SEQUENCIAL_ANULAMENTO"));
    const QString operacao = DBTVLancamento->displayText(row, DBTVLancamento->columnIndex(QStringLiteral("OPERACAO")));
    // Voiding is tested before the direction, so a voided incoming entry appears in maroon and not
    // in blue.
    if (!DBTVLancamento->displayText(row, anulamento).isEmpty())
        painter.setPen(kMaroon);
    else if (operacao == QLatin1String("E"))
        painter.setPen(kBlue);
    else if (operacao == QLatin1String("S"))
        painter.setPen(kRed);
    else
        painter.setPen(Qt::black);
}
