/*
 * Lets the user pick one row, or mark several, in a caller's SELECT and returns the result column
 * as a list of texts. The caller fills parametrosPesquisa and calls Open: prepara runs the
 * statement and binds its fields to a fixed set of grid columns, the dialog's showEvent runs a
 * first search, and resultado collects the texts after confirmation. Each search is built on
 * consulta_, not on the statement last run. Open clears the parameters when it ends, so they have
 * to be filled again for every use.
 */
#include "C_PesquisaGlobal5Report.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "ui/Guard.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// In upper case, because prepara raises field names to upper case before comparing.
const QString kSel = QStringLiteral("SEL");

QToolButton* glyphButton(const QString& name, const QString& tip, QStyle::StandardPixmap glyph, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(parent->style()->standardIcon(glyph));
    b->setToolTip(tip);
    return b;
}

}   // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : QDialog(parent)
{
    // Marks live in the loaded rows only: cached changes with no statements
    // to write them back, and never applied.
    Query.setName(QStringLiteral("F_PesquisaGlobal5Report.Query"));
    Query.setCachedUpdates(true);
    buildLayout();
    LimpaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    // The data source is a member and is destroyed before the grid, a child widget, so the grid
    // has to let go of it first.
    cxGrid1DBTableView1->setDataSource(nullptr);
}

void TF_PesquisaGlobal5Report::buildLayout()
{
    QVBoxLayout* layout = pesquisa::makeFrame(this, QStringLiteral("F_PesquisaGlobal5Report"), Query, DataSource1);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(526, 380);

    const pesquisa::Commands commands{[this] { B_LocalizaClick(); }, [this] { B_OKClick(); },
                                      [this] { B_CancelaClick(); }};
    pesquisa::expoe(*this, pesquisa::makeToolbar(this, 65, pesquisa::ComLocalizar::Sim, commands));
    layout->addWidget(Panel_ToolBar);
    const pesquisa::SearchPanel panel = pesquisa::makeSearchPanel(this, 57);
    pesquisa::expoe(*this, panel);
    search_ = static_cast<const pesquisa::SearchControls&>(panel);   // the controls the search reads
    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    ativo->addStretch();
    panel.rows->addWidget(pnlAtivo);
    layout->addWidget(Panel1);

    cxGrid1DBTableView1 = new ui::GridTableView(QStringLiteral("cxGrid1DBTableView1"), this);
    cxGrid1DBTableView1->setDataSource(&DataSource1);
    ui::DataTableModel::Column sel;
    sel.checkBox = true;
    sel.caption = QStringLiteral(" ");
    cxGrid1DBTableView1->addColumn(QStringLiteral("grdColunSelecionado"), sel, 41);
    // Grid positions follow the order of the addColumn calls: the checkbox is column 0, the data
    // columns are 1 to kDataColumns, and the flag column comes after them. The names run one ahead
    // of the index, so column 1 is cxGrid1DBTableView1Column2. No field is bound yet; prepara does
    // that for each statement.
    for (int c = 1; c <= kDataColumns; ++c) {
        ui::DataTableModel::Column data;
        data.readOnly = true;
        data.headerAlignment = Qt::AlignCenter;
        cxGrid1DBTableView1->addColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(c + 1), data);
    }
    ui::DataTableModel::Column flag;
    flag.readOnly = true;
    cxGrid1DBTableView1->addColumn(QStringLiteral("grdAtivo"), flag);
    cxGrid1DBTableView1->setColumnVisible(kAtivoColumn, false);
    // The column index is dropped, because the colours depend on the row alone.
    cxGrid1DBTableView1->onCustomDrawCell = [this](QPainter& p, const QStyleOptionViewItem& o, int row, int) {
        CustomDrawCell(p, o, row);
    };
    layout->addWidget(cxGrid1DBTableView1, 1);

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    auto* marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(2, 0, 2, 0);
    b_SelecionarTodos = glyphButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                                    QStyle::SP_DialogApplyButton, pnlMultiplasSelecao);
    b_DesmarcarTodos = glyphButton(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                                   QStyle::SP_DialogDiscardButton, pnlMultiplasSelecao);
    b_InverterSelecao = glyphButton(QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"),
                                    QStyle::SP_BrowserReload, pnlMultiplasSelecao);
    marks->addWidget(b_SelecionarTodos);
    marks->addWidget(b_DesmarcarTodos);
    marks->addWidget(b_InverterSelecao);
    marks->addStretch();
    layout->addWidget(pnlMultiplasSelecao);

    const pesquisa::Menus menus = pesquisa::makeMenus(this, cxGrid1DBTableView1, Word_Search, commands);
    pesquisa::expoe(*this, menus);
    searchKeys_ = menus.keys;

    // clicked, not toggled: FormShow resets the boxes without searching.
    ui::connect(chkAtivos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    ui::connect(chkInativos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    ui::connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this, [this] { DblClick(); });
    ui::connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    ui::connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    ui::connect(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    ui::connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal5Report::MontaConsulta()
{
    // Kept apart from Query's own statement, so that each search starts without the condition and
    // the active filter of the one before.
    consulta_ =
        pesquisa::consulta(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "));
    Query.setSql(consulta_);
    Query.open();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    multi_ = parametrosPesquisa.utilizaMultiplasSelecao;
    try {
        // A failure here gives the caller the same empty optional as a cancel. An accepted dialog
        // without a usable row gives an empty list instead.
        prepara();
    } catch (const std::exception&) {
        // Not shown: the caller gets nothing.
        LimpaParametros();
        Query.close();
        return std::nullopt;
    }

    std::optional<QStringList> result;
    if (exec() == QDialog::Accepted) {
        // ResultField counts from 1 and leaves SEL out. With SEL, CODIGO, NOME in multiple
        // selection, 1 is already the field index of CODIGO; with CODIGO, NOME in single
        // selection, 1 becomes index 0. A 0 in single selection becomes -1, which resultado
        // refuses, and the caller gets an empty list.
        const int r = parametrosPesquisa.ResultField.toInt();
        result = QStringList();
        try {
            result = resultado(multi_ ? r : r - 1);
        } catch (const std::exception&) {
            // The list as far as it was filled.
            result = partial_;
        }
    }
    // Not earlier, because filtroAtivo needs the field name for as long as the dialog can search.
    LimpaParametros();
    Query.close();
    return result;
}

void TF_PesquisaGlobal5Report::prepara()
{
    TParametrosPesquisa& p = parametrosPesquisa;
    pnlMultiplasSelecao->setVisible(multi_);
    cxGrid1DBTableView1->setColumnVisible(kSelColumn, multi_);

    // Without a field name from the caller, the word anywhere in the statement, in any case, turns
    // on the Ativos and Inativos filter.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    const bool ativo = !p.nomeCampoAtivo.isEmpty();
    pnlAtivo->setVisible(ativo);

    // Every grid column loses the field of an earlier use.
    ui::DataTableModel& model = cxGrid1DBTableView1->dataModel();
    // Copies the column's definition and changes only the field, so the caption, read-only state
    // and alignment set in buildLayout survive.
    auto bind = [&model](int column, const QString& field) {
        ui::DataTableModel::Column def = model.column(column);
        def.fieldName = field;
        model.setColumn(column, def);
    };
    for (int c = 0; c < cxGrid1DBTableView1->columnCount(); ++c)
        bind(c, QString());
    // Bound although the column stays hidden: CustomDrawCell reads the flag from it.
    if (ativo)
        bind(kAtivoColumn, p.nomeCampoAtivo);

    MontaConsulta();

    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);

    // The loop below uses i both as field index and as ComboBox1 entry, so the list must still
    // hold one entry per field, in field order.
    pesquisa::listaColunas(ComboBox1, Query);
    int ativoEntry = -1;
    int selEntry = -1;
    for (int i = 0; i < Query.fieldCount(); ++i) {
        const QString name = Query.field(i).name();
        // Only the field's name is raised to upper case, so nomeCampoAtivo has to be in upper case
        // to match.
        if (ativo && name.toUpper() == p.nomeCampoAtivo)
            ativoEntry = i;
        if (multi_ && name.toUpper() == kSel)
            selEntry = i;
        // In multiple selection field 0 lands on the checkbox column, so SEL has to be the first
        // column of the statement. In single selection that column is hidden and field 0 goes to
        // column 1.
        const int column = multi_ ? i : i + 1;
        if (column > kAtivoColumn)
            throw data::Error(QStringLiteral("A consulta tem mais colunas do que a pesquisa pode mostrar."));
        bind(column, name);
    }
    // Removing an entry shifts those after it: with the active field at 1 and SEL at 3, SEL is at
    // 2 afterwards.
    if (ativoEntry >= 0) {
        ComboBox1->removeItem(ativoEntry);
        if (selEntry > ativoEntry)
            --selEntry;
    }

    // The count still includes SEL but no longer the active field. SEL, CODIGO, NOME, ATIVO leaves
    // 3 entries, so k is 3 and columns 1 and 2 show; CODIGO, NOME, ATIVO leaves 2, and the added 1
    // gives the same k. This relies on the active field coming last in the statement, as the last
    // bound column is the one left hidden.
    const int k = ComboBox1->count() + (multi_ ? 0 : 1);
    for (int c = 1; c <= kDataColumns; ++c)
        cxGrid1DBTableView1->setColumnVisible(c, c < k);

    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    if (ComboBox1->count() > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setStretchLastSection(false);
        cxGrid1DBTableView1->resizeColumnsToContents();
    } else {
        // The call for the whole header overrides the mode of each section, so the checkbox column
        // is fixed only after it.
        header->setSectionResizeMode(QHeaderView::Stretch);
        if (multi_)
            header->setSectionResizeMode(kSelColumn, QHeaderView::Fixed);
    }

    // Removed only now, because the column count and the width rule above include SEL.
    // DefaultField then counts the remaining entries: with SEL, CODIGO, NOME, a 1 selects CODIGO.
    if (selEntry >= 0)
        ComboBox1->removeItem(selEntry);

    pesquisa::selecionaPosicao(ComboBox1, p.DefaultField.toInt());
    pesquisa::selecionaPosicao(ComboBox2, p.DefaultOperator.toInt());
}

// Collects into the member partial_, so that Open can still return the texts gathered before an
// exception.
QStringList TF_PesquisaGlobal5Report::resultado(int resultColumn)
{
    partial_.clear();
    if (!Query.isActive() || Query.isEmpty())
        return partial_;
    if (resultColumn < 0 || resultColumn >= Query.fieldCount())
        throw data::Error(QStringLiteral("A coluna de retorno da pesquisa não existe."));
    Query.checkBrowseMode();
    // In single selection, or when just one row is loaded, the current row is the answer and no
    // mark is needed.
    if (!multi_ || Query.recordCount() == 1) {
        if (Query.recNo() >= 0)
            partial_ << Query.field(resultColumn).value().toText();
        return partial_;
    }
    data::Field* sel = Query.findField(kSel);
    if (!sel)
        throw data::Error(QStringLiteral("A pesquisa de seleção múltipla não tem a coluna SEL."));
    const int selColumn = sel->index();
    // With marks 1, 0, 1 on the codes 10, 20, 30 the list is 10, 30. If no row is marked the list
    // stays empty; the current row does not stand in.
    for (int r = 0; r < Query.recordCount(); ++r)
        if (Query.valueAt(r, selColumn).toText() == QLatin1String("1"))
            partial_ << Query.valueAt(r, resultColumn).toText();
    return partial_;
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    // While the dialog is being shown its modal loop has not started yet: a
    // confirmation then (the first search found one row) waits for it.
    if (showing_)
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    else
        accept();
}

void TF_PesquisaGlobal5Report::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // isHidden reflects what prepara set on the panel itself, whether or not the dialog is visible
    // yet.
    const bool ativo = !pnlAtivo->isHidden();
    // With neither situation chosen the search is not run and the grid keeps its rows.
    if (ativo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messages().information(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                                   windowTitle());
        return;
    }
    pesquisa::procura(Query, consulta_, search_.pesquisa(), ativo ? QStringList{filtroAtivo()} : QStringList());
    // Recorded before umaLinha, which ends the action with data::Abort when there are several
    // rows.
    searchKeys_->searched();
    if (pesquisa::umaLinha(Query))
        B_OKClick();
}

QString TF_PesquisaGlobal5Report::filtroAtivo() const
{
    const bool ativos = chkAtivos->isChecked();
    const bool inativos = chkInativos->isChecked();
    // Both boxes checked means no restriction; neither checked was already turned away by
    // B_LocalizaClick. With ATIVO as the field, Ativos alone gives " AND ATIVO = 1 " and Inativos
    // alone " AND ATIVO = 0 ". The leading AND means the text has to follow another condition.
    if (ativos == inativos)
        return QString();
    return QStringLiteral(" AND ") + parametrosPesquisa.nomeCampoAtivo
           + (ativos ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
}

void TF_PesquisaGlobal5Report::DblClick()
{
    if (!Query.isActive() || Query.isEmpty())
        return;
    // The double-clicked row is marked before confirming, so it is returned together with the rows
    // marked earlier.
    if (multi_) {
        Query.edit();
        Query.fieldByName(kSel).setAsInteger(1);
        Query.post();
    }
    B_OKClick();
}

// Edits act on the current row, so the loop moves through all loaded rows and then returns to the
// row the user was on. It does nothing when the query is closed, as after a refused search, or
// empty.
void TF_PesquisaGlobal5Report::marca(Marca how)
{
    if (!Query.isActive() || Query.isEmpty())
        return;
    Query.checkBrowseMode();
    data::Field& sel = Query.fieldByName(kSel);
    const int atual = Query.recNo();
    for (int r = 0; r < Query.recordCount(); ++r) {
        Query.setRecNo(r);
        Query.edit();
        switch (how) {
        case Marca::Todos:
            sel.setAsInteger(1);
            break;
        case Marca::Nenhum:
            sel.setAsInteger(0);
            break;
        case Marca::Inverte:
            // Turns 0 into 1 and 1 into 0, which expects SEL to hold only these two values.
            sel.setAsInteger(1 - sel.asInteger());
            break;
        }
        Query.post();
    }
    Query.setRecNo(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    marca(Marca::Todos);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    marca(Marca::Nenhum);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    marca(Marca::Inverte);
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    // Only the button follows the text; the two check boxes and FormShow run the search with an
    // empty box too.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::CustomDrawCell(QPainter& painter, const QStyleOptionViewItem& option, int row)
{
    // A selected row returns here, so its text is white even when the row is inactive.
    if (option.state & QStyle::State_Selected) {
        painter.fillRect(option.rect, QColor(10, 36, 106));
        painter.setPen(Qt::white);
        return;
    }
    painter.fillRect(option.rect, option.palette.base());
    const bool active = cxGrid1DBTableView1->displayText(row, kAtivoColumn) == QLatin1String("1");
    // Without the Ativos panel the flag column may have no field and no row would read as active,
    // so red is used only while the panel is in use.
    const bool inactive = !active && !pnlAtivo->isHidden();
    painter.setPen(inactive ? QColor(Qt::red) : QColor(Qt::black));
}

void TF_PesquisaGlobal5Report::FormShow()
{
    pesquisa::focoInicial(true, Word_Search, cxGrid1DBTableView1);
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    // Each showing starts with the active rows only. If this search finds a single row, B_OKClick
    // queues the confirmation and Open returns without any action by the user.
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    showing_ = true;
    // Several rows make FormShow end with data::Abort. The guard stops it here, so showing_ is
    // reset and later confirmations call accept directly.
    ui::guard([this] { FormShow(); });
    showing_ = false;
}
