/*
 * Edits one stock entry in place: the boxes are bound to the caller's data source, and the
 * handlers read and write the current row of MainTable through row(), so MainTable has to be set
 * before the window is shown. The codes of product, warehouse, movement type and cost object go
 * through one exit handler each, whether typed, picked from a lookup or repeated, and those
 * handlers write only while the row is being inserted or edited. An unknown product or warehouse
 * is refused by throwing data::Abort, which also stops the lookup or repeat that called the
 * handler. The last committed entry stays in ultimo_ for the repeat command.
 */
#include "U_LancamentoEstoqueDetalhe.h"

#include "LancamentoEstoqueSql.h"
#include "Valores.h"
#include "data/Errors.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "session/U_ORVEK.h"
#include "ui/ActiveWindow.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBLabel.h"
#include "ui/DBMemo.h"
#include "ui/FocusLeave.h"
#include "ui/Guard.h"
#include "ui/KeyFilters.h"
#include "ui/LabelStyle.h"
#include "ui/LookupButton.h"
#include "ui/Messages.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <algorithm>

namespace {

const QColor kNavy(0, 0, 128);

using lancamento::comoCodigo;
using lancamento::comoNumero;

// The label shows a field of the row and does no lookup of its own, so it changes when an exit
// handler writes the description or total into that field.
ui::DBLabel* descricao(const QString& name, const QString& field, data::DataSource& source, QWidget* parent)
{
    auto* label = new ui::DBLabel(name, parent);
    label->setDataSource(&source);
    label->setFieldName(field);
    ui::emphasise(label, kNavy);
    return label;
}

// A width of 0 leaves the box to the grid layout, as DBEdit7 uses to stretch over the remaining
// columns.
ui::DBEdit* edit(const QString& name, const QString& field, data::DataSource& source, QWidget* parent, int width)
{
    auto* box = new ui::DBEdit(name, parent);
    box->setDataSource(&source);
    box->setFieldName(field);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

}   // namespace

TF_LancamentoEstoqueDetalhe::TF_LancamentoEstoqueDetalhe(data::DataSource& source, QWidget* parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_LancamentoEstoqueDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes do Lançamento de Produção"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    buildLayout(source);
    buildRepetir();
    // Comes after buildRepetir so that the toolbar's size hint already counts the inserted button.
    resize(578, 487 + Panel_ToolBar->sizeHint().height());

    for (data::Query* q : {&Q_Produto, &Q_ValorUnitarioTabela})
        q->setDatabaseName(QStringLiteral("Data_Base"));
    // The statements are set once; dbCodProdutoExit only binds their parameters and reopens them.
    Q_Produto.setSql(lancamento::sql::editorProduct());
    Q_ValorUnitarioTabela.setSql(lancamento::sql::stockPrice());

    // The last word before a save: when confirma returns false the exception ends the save, after
    // the focus has gone to the weight box, where the figure can be corrected. The focus is moved
    // only if that box can take it.
    OnBeforeSave = [this] {
        if (pesoMedio_.confirma(row()))
            return;
        if (DBEdit6->isEnabled() && DBEdit6->isVisible())
            DBEdit6->setFocus(Qt::OtherFocusReason);
        throw data::Abort();
    };
}

TF_LancamentoEstoqueDetalhe::~TF_LancamentoEstoqueDetalhe() = default;

// The button and the menu item are two faces of one command, so AtivaRepetir has to switch them
// together.
void TF_LancamentoEstoqueDetalhe::buildRepetir()
{
    const QString nome = QStringLiteral("Repetir último lançamento");
    ui::ToolbarFrame frame{Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel};
    B_Repetir = frame.insertButtonAfter(B_Novo, QStringLiteral("B_Repetir"), QStringLiteral("&Repetir"),
                                        nome + QStringLiteral(" (Ctrl+R)"), true);
    Repetir1 = new QAction(nome, this);
    Repetir1->setObjectName(QStringLiteral("Repetir1"));
    Repetir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Repetir1->setShortcutContext(Qt::WindowShortcut);
    PopupMenu1->insertAction(Grava1, Repetir1);
    // The form must hold the action too: an action that sits only in a pop-up menu does not answer
    // its shortcut while that menu is closed.
    addAction(Repetir1);
    ui::connect(B_Repetir, &QToolButton::clicked, this, [this] { B_RepetirClick(); });
    // As the base's items: the item clicks its button (nothing while it is disabled).
    ui::connect(Repetir1, &QAction::triggered, this, [this] { B_Repetir->click(); });
    // Saved means committed: the entry is remembered once it is in the ledger.
    OnCommitted = [this](bool isDelete) {
        if (!isDelete)
            guardaUltimo();
    };
    // Nothing has been remembered yet, so the command starts disabled.
    AtivaRepetir();
}

// Copies the values out of the row, because the row itself moves on to the next entry. Weight,
// quantity, document and history are left out, since they belong to one entry only; B_RepetirClick
// empties them. A committed change is remembered just like a new entry.
void TF_LancamentoEstoqueDetalhe::guardaUltimo()
{
    const data::Query& q = row();
    auto valor = [&q](const char* field) { return q.fieldByName(QString::fromLatin1(field)).value(); };
    ultimo_ = Repeticao{valor("DATA_SALDO"),          valor("CODIGO_PRODUTO"),
                        valor("CODIGO_ALMOXARIFADO"), valor("CODIGO_TIPO_MOVIMENTACAO"),
                        valor("CODIGO_OBJETO_CUSTO"), valor("CODIGO_UNIDADE_DIGITADA"),
                        valor("VALOR_UNITARIO")};
    // The row may no longer be in insert state here, which leaves the command disabled; FormShow
    // evaluates it again for the next entry.
    AtivaRepetir();
}

// Repeating overwrites the product, warehouse and type, which may be set only on a new entry, so a
// remembered entry alone is not enough. B_RepetirClick tests the same two conditions.
void TF_LancamentoEstoqueDetalhe::AtivaRepetir()
{
    const bool ativo = ultimo_.has_value() && inserindo();
    B_Repetir->setEnabled(ativo);
    Repetir1->setEnabled(ativo);
}

// Replays the remembered entry in an order that matters, because each exit handler reads fields
// written before it and may fill or clear others. If a handler refuses, the fields written so far
// stay in the row and the rest are not written: with a refused warehouse, the date, unit, unit
// value and product are in place, but the type and cost object are not.
void TF_LancamentoEstoqueDetalhe::B_RepetirClick()
{
    if (!ultimo_ || !inserindo())
        return;
    // Works on a copy, so the values stay the same for the whole replay even if ultimo_ is
    // replaced meanwhile.
    const Repeticao u = *ultimo_;
    data::Query& q = row();
    auto poe = [&q](const char* field, const data::Value& v) { q.fieldByName(QString::fromLatin1(field)).setValue(v); };
    // Each box as if its value had been typed and the box left: a handler
    // that refuses leaves the focus in its box, as typing would.
    auto sai = [](QWidget* box, const std::function<void()>& handler) {
        try {
            handler();
        } catch (...) {
            // The exception is passed on after the focus is set, otherwise the replay would go on
            // past the refused code.
            box->setFocus(Qt::OtherFocusReason);
            throw;
        }
    };
    poe("DATA_SALDO", u.data);
    // Unit and unit value first: the product's defaults fill only what is empty.
    poe("CODIGO_UNIDADE_DIGITADA", u.unidade);
    poe("VALOR_UNITARIO", u.valorUnitario);
    for (const char* vazio : {"QUANTIDADE", "QUANTIDADE2", "DOCUMENTO", "HISTORICO"})
        poe(vazio, data::Value());
    poe("CODIGO_PRODUTO", u.produto);
    sai(dbCodProduto, [this] { dbCodProdutoExit(); });
    poe("CODIGO_ALMOXARIFADO", u.almoxarifado);
    sai(dbCodAlmoxarifado, [this] { dbCodAlmoxarifadoExit(); });
    poe("CODIGO_TIPO_MOVIMENTACAO", u.tipo);
    // Written before the type's handler runs, because that handler empties the cost object when
    // the type does not require one. Written afterwards, it would survive on a type that has no
    // use for it.
    poe("CODIGO_OBJETO_CUSTO", u.objetoCusto);
    sai(dbCodTipoMov, [this] { dbCodTipoMovExit(); });
    // The type's handler has just enabled or disabled this box; a disabled one has no code to
    // check.
    if (dbCodObjCusto->isEnabled())
        sai(dbCodObjCusto, [this] { dbCodObjCustoExit(); });
    // The unit value came back but the quantities were emptied, so the total has to be worked out
    // again.
    sai(DBEdit4, [this] { DBEditTotalExit(); });
    DBEdit6->setFocus(Qt::OtherFocusReason);
    // Repeated like the product's defaults: Enter passes over them.
    PassOverOnEnter->add(dbCodUnidade);
    // dbCodProdutoExit adds these two boxes only when it fills them itself, and here they were
    // usually filled before it ran.
    PassOverOnEnter->add(DBEdit4);
}

// Creates the widgets first, then places them, then wires them, since the later tables refer to
// the boxes and buttons by pointer.
void TF_LancamentoEstoqueDetalhe::buildLayout(data::DataSource& source)
{
    QWidget* area = clientArea();
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);

    cxDBDateEdit1 = new ui::DBDateEdit(QStringLiteral("cxDBDateEdit1"), area);
    cxDBDateEdit1->setDataSource(&source);
    cxDBDateEdit1->setFieldName(QStringLiteral("DATA_SALDO"));
    cxDBDateEdit1->setFixedWidth(110);
    cxDBDateEdit1->setToday(&DataHoraServidor);   // a day typed alone is of the server's month
    dbCodProduto = edit(QStringLiteral("dbCodProduto"), QStringLiteral("CODIGO_PRODUTO"), source, area, 90);
    dbCodAlmoxarifado =
        edit(QStringLiteral("dbCodAlmoxarifado"), QStringLiteral("CODIGO_ALMOXARIFADO"), source, area, 90);
    dbCodTipoMov = edit(QStringLiteral("dbCodTipoMov"), QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), source, area, 90);
    dbCodObjCusto = edit(QStringLiteral("dbCodObjCusto"), QStringLiteral("CODIGO_OBJETO_CUSTO"), source, area, 90);
    // The captions do not follow the field names: QUANTIDADE is shown as "Peso" in DBEdit6, while
    // QUANTIDADE2 is shown as "Quantidade" in DBEdit3. CalculaValorTotal chooses between the two.
    DBEdit6 = edit(QStringLiteral("DBEdit6"), QStringLiteral("QUANTIDADE"), source, area, 110);
    dbCodUnidade = edit(QStringLiteral("dbCodUnidade"), QStringLiteral("CODIGO_UNIDADE_DIGITADA"), source, area, 60);
    // CalculaValorTotal compares the unit with "KG" exactly, so a typed "kg" must reach the field
    // in capitals to be priced by weight.
    dbCodUnidade->setUpperCase(true);
    DBEdit3 = edit(QStringLiteral("DBEdit3"), QStringLiteral("QUANTIDADE2"), source, area, 110);
    DBEdit4 = edit(QStringLiteral("DBEdit4"), QStringLiteral("VALOR_UNITARIO"), source, area, 110);
    DBEdit7 = edit(QStringLiteral("DBEdit7"), QStringLiteral("DOCUMENTO"), source, area, 0);
    DBMemo1 = new ui::DBMemo(QStringLiteral("DBMemo1"), area);
    DBMemo1->setDataSource(&source);
    DBMemo1->setFieldName(QStringLiteral("HISTORICO"));
    DBMemo1->setMaxLength(500);
    for (ui::DBEdit* box : {DBEdit6, DBEdit3, DBEdit4})
        box->setAlignment(Qt::AlignRight);

    bPsqProduto = ui::makeLookupButton(QStringLiteral("bPsqProduto"), area);
    bPsqAlmoxarifado = ui::makeLookupButton(QStringLiteral("bPsqAlmoxarifado"), area);
    bPsqTipoMov = ui::makeLookupButton(QStringLiteral("bPsqTipoMov"), area);
    bPsqObjCusto = ui::makeLookupButton(QStringLiteral("bPsqObjCusto"), area);
    bPsqUnidade = ui::makeLookupButton(QStringLiteral("bPsqUnidade"), area);

    DBText1 = descricao(QStringLiteral("DBText1"), QStringLiteral("DESCRICAO_PRODUTO"), source, area);
    DBText7 = descricao(QStringLiteral("DBText7"), QStringLiteral("DESCRICAO_ALMOXARIFADO"), source, area);
    dblTipoMov = descricao(QStringLiteral("dblTipoMov"), QStringLiteral("DESCRICAO_TIPO_MOVIMENTACAO"), source, area);
    dblObjCusto = descricao(QStringLiteral("dblObjCusto"), QStringLiteral("DESCRICAO_OBJETO_CUSTO"), source, area);
    DBText2 = descricao(QStringLiteral("DBText2"), QStringLiteral("VALOR_TOTAL"), source, area);
    DBText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText2->setMinimumWidth(110);
    DBText3 = descricao(QStringLiteral("DBText3"), QStringLiteral("USUARIO"), source, area);
    // This caption is kept in a member, unlike the others, because ConfiguraObjetoCusto enables
    // and disables it together with its box.
    lblObjCusto = new QLabel(QStringLiteral("Objeto Custo"), area);
    lblObjCusto->setObjectName(QStringLiteral("lblObjCusto"));

    auto label = [area](const char* text) { return new QLabel(QString::fromUtf8(text), area); };
    // The row counter is advanced by the last widget placed in a row, so a widget added to a row
    // must come before the one that holds r++.
    int r = 0;
    grid->addWidget(label("Data Movimento"), r, 0);
    grid->addWidget(cxDBDateEdit1, r++, 1, 1, 2);
    const std::tuple<QWidget*, ui::DBEdit*, QToolButton*, ui::DBLabel*> codes[] = {
        {label("Produto"), dbCodProduto, bPsqProduto, DBText1},
        {label("Almoxarifado"), dbCodAlmoxarifado, bPsqAlmoxarifado, DBText7},
        {label("Tipo Movimentação"), dbCodTipoMov, bPsqTipoMov, dblTipoMov},
        {lblObjCusto, dbCodObjCusto, bPsqObjCusto, dblObjCusto},
    };
    for (const auto& [caption, box, button, text] : codes) {
        grid->addWidget(caption, r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(button, r, 2);
        grid->addWidget(text, r++, 3, 1, 3);
    }
    grid->addWidget(label("Peso"), r, 0);
    grid->addWidget(DBEdit6, r, 1, 1, 2);
    grid->addWidget(label("Unid."), r, 3, Qt::AlignRight);
    auto* unidade = new QHBoxLayout();
    unidade->addWidget(dbCodUnidade);
    unidade->addWidget(bPsqUnidade);
    unidade->addStretch(1);
    grid->addLayout(unidade, r++, 4, 1, 2);
    grid->addWidget(label("Quantidade"), r, 0);
    grid->addWidget(DBEdit3, r++, 1, 1, 2);
    grid->addWidget(label("Valor Unitário"), r, 0);
    grid->addWidget(DBEdit4, r, 1, 1, 2);
    grid->addWidget(label("Valor Total"), r, 3, Qt::AlignRight);
    grid->addWidget(DBText2, r++, 4);
    grid->addWidget(label("Documento"), r, 0);
    grid->addWidget(DBEdit7, r++, 1, 1, 5);
    grid->addWidget(label("Histórico"), r, 0, Qt::AlignTop);
    grid->addWidget(DBMemo1, r, 1, 1, 5);
    // The history row takes all the spare height when the window grows.
    grid->setRowStretch(r++, 1);
    grid->addWidget(label("Usuário"), r, 0);
    grid->addWidget(DBText3, r++, 1, 1, 5);
    grid->setColumnStretch(5, 1);

    QWidget* order[] = {cxDBDateEdit1, dbCodProduto, dbCodAlmoxarifado, dbCodTipoMov, dbCodObjCusto, DBEdit6,
                        dbCodUnidade,  DBEdit3,      DBEdit4,           DBEdit7,      DBMemo1};
    // Each call places one widget right after the one before it, so the chain has to be built from
    // first to last.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    FirstTabField = cxDBDateEdit1;

    // These handlers run when the focus leaves a box. The lookups write to the field directly and
    // therefore call the same handlers themselves.
    dbCodProduto->setExitHandler([this](ui::DBEdit&) { dbCodProdutoExit(); });
    dbCodAlmoxarifado->setExitHandler([this](ui::DBEdit&) { dbCodAlmoxarifadoExit(); });
    dbCodTipoMov->setExitHandler([this](ui::DBEdit&) { dbCodTipoMovExit(); });
    dbCodObjCusto->setExitHandler([this](ui::DBEdit&) { dbCodObjCustoExit(); });
    for (ui::DBEdit* box : {DBEdit6, DBEdit3, DBEdit4})
        box->setExitHandler([this](ui::DBEdit&) { DBEditTotalExit(); });
    ui::digitsOnly(dbCodTipoMov);
    // A code box that holds no code says so itself, not through the error dialog.
    dbCodAlmoxarifado->setInvalidTextWarning(lancamento::codigoInvalido(QStringLiteral("almoxarifado")));
    dbCodTipoMov->setInvalidTextWarning(lancamento::codigoInvalido(QStringLiteral("tipo de movimentação")));
    dbCodObjCusto->setInvalidTextWarning(lancamento::codigoInvalido(QStringLiteral("objeto de custo")));

    const std::pair<QToolButton*, void (TF_LancamentoEstoqueDetalhe::*)()> lookups[] = {
        {bPsqProduto, &TF_LancamentoEstoqueDetalhe::bPsqProdutoClick},
        {bPsqAlmoxarifado, &TF_LancamentoEstoqueDetalhe::bPsqAlmoxarifadoClick},
        {bPsqTipoMov, &TF_LancamentoEstoqueDetalhe::bPsqTipoMovClick},
        {bPsqObjCusto, &TF_LancamentoEstoqueDetalhe::bPsqObjCustoClick},
        {bPsqUnidade, &TF_LancamentoEstoqueDetalhe::bPsqUnidadeClick},
    };
    // The init capture is needed because C++17 does not let a lambda capture a structured binding
    // by name; it also copies the pointer, as the table is gone once this function returns.
    for (const auto& [button, click] : lookups)
        ui::connect(button, &QToolButton::clicked, this, [this, click = click] { (this->*click)(); });
    // Must list the same fields in the same order as lookups, because the loop below joins the two
    // by index: entry 2 pairs dbCodTipoMov with bPsqTipoMovClick. Inserting a row in only one
    // table would make F3 open the wrong lookup.
    const std::pair<ui::DBEdit*, QToolButton*> boxes[] = {
        {dbCodProduto, bPsqProduto},   {dbCodAlmoxarifado, bPsqAlmoxarifado}, {dbCodTipoMov, bPsqTipoMov},
        {dbCodObjCusto, bPsqObjCusto}, {dbCodUnidade, bPsqUnidade},
    };
    for (size_t i = 0; i < std::size(boxes); ++i) {
        ui::onKey(boxes[i].first, Qt::Key_F3,
                  [this, box = boxes[i].first, button = boxes[i].second, click = lookups[i].second] {
            teclaPesquisa(box, button, click);
        });
    }
}

// F3 in a code box: opens the lookup of that box, searching at once for a typed word, and moves on
// to the next box after a successful pick.
void TF_LancamentoEstoqueDetalhe::teclaPesquisa(ui::DBEdit* box, QToolButton* button,
                                                void (TF_LancamentoEstoqueDetalhe::*click)())
{
    // The key obeys the button, so F3 cannot change a code that is locked because the entry is not
    // new, or a cost object the type does not require.
    if (!button->isEnabled() || button->isHidden())
        return;
    // Clears the preset search on every way out, including a handler that throws; otherwise the
    // next lookup, perhaps for another field, would start with this word.
    const auto forget = qScopeGuard([] {
        if (F_PesquisaGlobal5)
            F_PesquisaGlobal5->searchOnOpen(QString());
    });
    // A word, not a code: a typed number is a code the clerk may want to
    // look up, and opens the lookup as before.
    const QString typed = box->text().trimmed();
    // One letter is enough: "12A" is searched for as a word, while "120" opens the lookup without
    // a preset search.
    const bool word = std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetter(); });
    // Only text the user has changed counts, so a code already stored in the row does not narrow
    // the list.
    if (box->isModified() && word && F_PesquisaGlobal5)
        F_PesquisaGlobal5->searchOnOpen(typed);
    // Reset here because a click can return without reaching pesquisa, as bPsqUnidadeClick does
    // without a product, and the answer of an earlier lookup would then move the focus.
    escolheu_ = false;
    (this->*click)();
    // Nothing moves when the pick was refused: the handler threw.
    if (escolheu_ && box->window()->focusWidget() == box)
        ui::focusNextControl(box, PassOverOnEnter);
}

// The single way to the edited row: a missing table becomes a readable error instead of a null
// dereference.
data::Query& TF_LancamentoEstoqueDetalhe::row() const
{
    if (!MainTable)
        throw data::Error(QStringLiteral("O editor de lançamentos não recebeu a lista de lançamentos."));
    return *MainTable;
}

// Answers false when there is no table, where row() would throw.
bool TF_LancamentoEstoqueDetalhe::inserindo() const
{
    return MainTable && MainTable->state() == data::DataSetState::Insert;
}

// Called before a lookup writes to the row, which may still be only browsed. A row already being
// inserted or edited is left as it is, so pending values are kept.
void TF_LancamentoEstoqueDetalhe::editando() const
{
    if (!row().isEditing())
        row().edit();
}

// Runs at each showing, because the same editor serves new entries and changes. What identifies
// the movement (date, product, warehouse, type and unit) is open only on a new entry; a change can
// still reach weight, quantity, unit value, document and history.
void TF_LancamentoEstoqueDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    const bool novo = inserindo();
    for (QWidget* w :
         std::initializer_list<QWidget*>{cxDBDateEdit1, dbCodAlmoxarifado, dbCodProduto, dbCodTipoMov, dbCodUnidade,
                                         bPsqAlmoxarifado, bPsqProduto, bPsqTipoMov, bPsqUnidade})
        w->setEnabled(novo);
    for (ui::DBEdit* box : {dbCodAlmoxarifado, dbCodProduto, dbCodTipoMov, dbCodUnidade}) {
        QPalette palette = box->palette();
        // Locked boxes take the button colour as background, and white has to be put back
        // explicitly because the palette stays from the previous showing.
        palette.setColor(QPalette::Base, novo ? QColor(Qt::white) : palette.color(QPalette::Button));
        box->setPalette(palette);
    }
    // A new entry after a change: the date box has just been enabled.
    if (novo && !cxDBDateEdit1->hasFocus())
        cxDBDateEdit1->setFocus(Qt::OtherFocusReason);
    // The cost object is absent from the list above because it depends on the movement type and
    // not on whether the entry is new.
    ConfiguraObjetoCusto();
    AtivaRepetir();
}

// Lets the movement type decide about the cost object. With requer_objeto_custo at 1 the box,
// button and labels are enabled; at 0 they are disabled and the code is emptied, so a code entered
// under an earlier type is not stored. Any other number disables them but leaves the code alone.
void TF_LancamentoEstoqueDetalhe::ConfiguraObjetoCusto()
{
    data::Query& q = row();
    const double requer =
        comoNumero(BuscaValor(QStringLiteral("Orvek_Mat.Tipo_Movimentacao"), QStringLiteral("requer_objeto_custo"),
                              QStringLiteral("Codigo_Tipo_Movimentacao"), QString(),
                              comoCodigo(q.fieldByName(QStringLiteral("codigo_tipo_movimentacao")))));
    for (QWidget* w : std::initializer_list<QWidget*>{lblObjCusto, dbCodObjCusto, bPsqObjCusto, dblObjCusto})
        w->setEnabled(requer == 1);
    // The test for edit mode matters because FormShow also comes through here, and a row that is
    // only browsed must not be written to.
    if (q.isEditing() && requer == 0)
        q.fieldByName(QStringLiteral("codigo_objeto_custo")).setValue(data::Value());
}

QString TF_LancamentoEstoqueDetalhe::UnidadeMaterial(double codigoMaterial)
{
    return BuscaValor(QStringLiteral("Orvek_Mat.Material"), QStringLiteral("codigo_unidade_medida"),
                      QStringLiteral("codigo_material"), QString(), codigoMaterial)
        .toText();
}

bool TF_LancamentoEstoqueDetalhe::objCustoAtivo(double codObjCusto)
{
    // Active means that the column holds exactly 1.
    return comoNumero(BuscaValor(QStringLiteral("ORVEK_GER.OBJETO_CUSTO"), QStringLiteral("ativo"),
                                 QStringLiteral("codigo_objeto_custo"), QString(), codObjCusto))
           == 1;
}

// The rule itself is in the statement: one returned row is enough to count the cost object as
// released to this user.
bool TF_LancamentoEstoqueDetalhe::objCustodoFuncionario(double codObjCusto, const QString& nomeUsuario)
{
    data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(lancamento::sql::costObjectReleased());
    q.paramByName(QStringLiteral("p_objCusto")).setAsFloat(codObjCusto);
    q.paramByName(QStringLiteral("p_usuario")).setAsString(nomeUsuario);
    q.open();
    return !q.isEmpty();
}

// The unit value is per kilo for "KG" and per piece of QUANTIDADE2 for every other unit. With a
// unit value of 2.50, a QUANTIDADE of 40 and a QUANTIDADE2 of 8, the total is 100.00 in "KG" and
// 20.00 in any other unit.
double TF_LancamentoEstoqueDetalhe::CalculaValorTotal()
{
    const data::Query& q = row();
    const double unitario = q.fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat();
    const bool quilos = q.fieldByName(QStringLiteral("CODIGO_UNIDADE_DIGITADA")).asString() == QLatin1String("KG");
    return unitario * q.fieldByName(quilos ? QStringLiteral("QUANTIDADE") : QStringLiteral("QUANTIDADE2")).asFloat();
}

// Resolves the product code to its material and description and, on a new entry, fills in the unit
// value and unit that are still empty. The material is what the unit default and the unit lookup
// work from.
void TF_LancamentoEstoqueDetalhe::dbCodProdutoExit()
{
    data::Query& q = row();
    if (!q.isEditing() || q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).isNull())
        return;
    // Closed first so that opening runs the statement again with the new code instead of keeping
    // the former product's row.
    Q_Produto.close();
    Q_Produto.paramByName(QStringLiteral("CODIGO_PRODUTO"))
        .setAsString(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString());
    Q_Produto.open();
    if (Q_Produto.isEmpty()) {
        // Without this the material of the former product would remain, and bPsqUnidadeClick would
        // offer its units. The typed product code itself is left for the user to correct.
        q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setValue(data::Value());
        q.fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).setValue(data::Value());
        ui::messages().warning(QStringLiteral("Produto não encontrado!"));
        throw data::Abort();
    }
    q.fieldByName(QStringLiteral("CODIGO_MATERIAL"))
        .setAsFloat(Q_Produto.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    q.fieldByName(QStringLiteral("DESCRICAO_PRODUTO"))
        .setValue(Q_Produto.fieldByName(QStringLiteral("DESCRICAO")).value());
    // A change keeps the unit value and unit it was stored with; defaults are for new entries
    // only.
    if (!inserindo())
        return;
    // A unit value of 0 counts as not filled in. A value typed earlier or set by B_RepetirClick is
    // kept.
    if (q.fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat() == 0) {
        Q_ValorUnitarioTabela.close();
        Q_ValorUnitarioTabela.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
        Q_ValorUnitarioTabela.paramByName(QStringLiteral("CODIGO_PRODUTO"))
            .setAsString(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString());
        Q_ValorUnitarioTabela.open();
        if (!Q_ValorUnitarioTabela.isEmpty()) {
            q.fieldByName(QStringLiteral("VALOR_UNITARIO"))
                .setValue(Q_ValorUnitarioTabela.fieldByName(QStringLiteral("PRECO")).value());
            // Enter skips the box only when a price was found; without one it still stops there,
            // so the value can be typed.
            PassOverOnEnter->add(DBEdit4);
        }
    }
    if (q.fieldByName(QStringLiteral("CODIGO_UNIDADE_DIGITADA")).asString().isEmpty()) {
        // Depends on CODIGO_MATERIAL having been set above from the product just read.
        q.fieldByName(QStringLiteral("CODIGO_UNIDADE_DIGITADA"))
            .setAsString(UnidadeMaterial(q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat()));
        PassOverOnEnter->add(dbCodUnidade);
    }
}

// Resolves the warehouse code to its name, or empties both when the code is unknown.
void TF_LancamentoEstoqueDetalhe::dbCodAlmoxarifadoExit()
{
    data::Query& q = row();
    if (!q.isEditing())
        return;
    data::Field& codigo = q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"));
    data::Field& nome = q.fieldByName(QStringLiteral("descricao_almoxarifado"));
    // An empty or zero code means no warehouse has been chosen yet: the name is cleared and
    // nothing is reported, so the user can leave the box.
    if (codigo.isNull() || codigo.asFloat() == 0) {
        nome.setValue(data::Value());
        return;
    }
    const data::Value encontrado = BuscaValor(QStringLiteral("ORVEK_MAT.V_ALMOXARIFADO"), QStringLiteral("nome"),
                                              QStringLiteral("codigo_almoxarifado"), QString(), codigo.value());
    if (encontrado.isNull()) {
        ui::messages().information(QStringLiteral("Almoxarifado não cadastrado ou inativo no Sistema!"),
                                   QStringLiteral("Informação"));
        nome.setValue(data::Value());
        // Unlike an unknown product, the code is removed as well, so the row does not keep a
        // warehouse that was refused.
        codigo.setValue(data::Value());
        throw data::Abort();
    }
    nome.setValue(encontrado);
}

// Only types of operation 'E' are searched, so the code of a type with another operation finds no
// description.
void TF_LancamentoEstoqueDetalhe::dbCodTipoMovExit()
{
    data::Query& q = row();
    if (!q.isEditing())
        return;
    q.fieldByName(QStringLiteral("descricao_tipo_movimentacao"))
        .setValue(BuscaValor(QStringLiteral("Orvek_Mat.Tipo_Movimentacao"), QStringLiteral("descricao"),
                             QStringLiteral("Codigo_Tipo_Movimentacao"), QStringLiteral(" Operacao in( 'E' ) "),
                             q.fieldByName(QStringLiteral("codigo_tipo_movimentacao")).value()));
    // The new type may switch the cost object on or off, so this has to run after every change of
    // type, not only when the window is shown.
    ConfiguraObjetoCusto();
}

// Shows the name of the cost object, then checks that it is active and released to the current
// user.
void TF_LancamentoEstoqueDetalhe::dbCodObjCustoExit()
{
    data::Query& q = row();
    if (!q.isEditing())
        return;
    const data::Field& codigo = q.fieldByName(QStringLiteral("codigo_objeto_custo"));
    // Looked up before the test for an empty code, so that clearing the code also replaces the old
    // name. It likewise means that a refused code is shown with its name.
    q.fieldByName(QStringLiteral("descricao_objeto_custo"))
        .setValue(BuscaValor(QStringLiteral("ORVEK_GER.OBJETO_CUSTO"), QStringLiteral("descricao"),
                             QStringLiteral("codigo_objeto_custo"), QString(), codigo.value()));
    if (codigo.isNull())
        return;
    if (!objCustoAtivo(codigo.asFloat())) {
        ui::messages().warning(QStringLiteral("Objeto de Custo não está ativo!\rInforme um objeto de custo ativo."));
        ui::FocusLeave::giveBack(*dbCodObjCusto);
    }
    const QString usuario = UsuarioAtual();
    if (!objCustodoFuncionario(codigo.asFloat(), usuario)) {
        ui::messages().warning(QStringLiteral("Objeto de Custo não está liberado para o usuário \"") + usuario
                               + QStringLiteral("\"!\rInforme um objeto de custo válido."));
        ui::FocusLeave::giveBack(*dbCodObjCusto);
    }
}

// Shared by weight, quantity and unit value, since any of them can change the total. The result
// goes into the row's VALOR_TOTAL, which DBText2 displays.
void TF_LancamentoEstoqueDetalhe::DBEditTotalExit()
{
    data::Query& q = row();
    if (q.isEditing())
        q.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(CalculaValorTotal());
}

// Common part of the five lookups. A Null result means nothing was picked, and the callers then
// leave the row untouched.
data::Value TF_LancamentoEstoqueDetalhe::pesquisa(ui::DBEdit* box, const QStringList& sql)
{
    // The box takes the focus from the button, so that teclaPesquisa finds it there afterwards and
    // can move on from it.
    box->setFocus(Qt::OtherFocusReason);
    const ui::KeepActiveWindow keep;
    const data::Value v = F_PesquisaGlobal5->Open(sql.join(QLatin1Char('\n')), 2, 1, 1, pgWordSearch, QString());
    // Tells teclaPesquisa whether something was picked, as the click methods return nothing.
    escolheu_ = !v.isNull();
    return v;
}

// The pattern of the lookups: pick, make the row editable, write the code, then run the exit
// handler. Without editando() the handler would return at once on a browsed row and leave the
// description and material out of date.
void TF_LancamentoEstoqueDetalhe::bPsqProdutoClick()
{
    const data::Value v = pesquisa(dbCodProduto, lancamento::sql::editorProductLookup());
    if (v.isNull())
        return;
    editando();
    row().fieldByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(v.toText());
    dbCodProdutoExit();
}

void TF_LancamentoEstoqueDetalhe::bPsqAlmoxarifadoClick()
{
    const data::Value v = pesquisa(dbCodAlmoxarifado, lancamento::sql::editorWarehouseLookup());
    if (v.isNull())
        return;
    editando();
    row().fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsString(v.toText());
    dbCodAlmoxarifadoExit();
}

void TF_LancamentoEstoqueDetalhe::bPsqTipoMovClick()
{
    const data::Value v = pesquisa(dbCodTipoMov, lancamento::sql::movementTypeLookup());
    if (v.isNull())
        return;
    editando();
    row().fieldByName(QStringLiteral("CODIGO_TIPO_MOVIMENTACAO")).setValue(v);
    // Enables or disables the cost object box before teclaPesquisa looks for the next control, so
    // the focus can land on it when the type requires one.
    dbCodTipoMovExit();
}

void TF_LancamentoEstoqueDetalhe::bPsqObjCustoClick()
{
    const data::Value v = pesquisa(dbCodObjCusto, lancamento::sql::costObjectLookup());
    if (v.isNull())
        return;
    editando();
    row().fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setValue(v);
    // A picked cost object passes the same checks as a typed one.
    dbCodObjCustoExit();
}

// The list holds units for one material, so a product has to be resolved first; dbCodProdutoExit
// sets the material. No exit handler follows, because the unit has no description to fill in.
void TF_LancamentoEstoqueDetalhe::bPsqUnidadeClick()
{
    const data::Field& material = row().fieldByName(QStringLiteral("codigo_material"));
    if (material.isNull()) {
        ui::messages().warning(QStringLiteral("É necessário informar o produto antes de informar a unidade!"));
        return;
    }
    const data::Value v = pesquisa(dbCodUnidade, lancamento::sql::unitLookup(material.asFloat()));
    if (v.isNull())
        return;
    editando();
    row().fieldByName(QStringLiteral("CODIGO_UNIDADE_DIGITADA")).setAsString(v.toText());
}
