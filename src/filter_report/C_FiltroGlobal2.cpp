/*
 * Lets the user narrow an open query through a grid of criteria rows, then reopens that query with
 * the criteria added. Filtro drives it all: it saves the query's parameter values, runs the
 * dialog, turns the rows of Q_Criterio into conditions, has TestaCriterio try the result on
 * QryTeste, and only then changes the caller's query. ParametersValues is shared by Filtro and
 * TestaCriterio and is valid only during one Filtro call; OK tells whether the query was reopened.
 * Meanwhile the current row's operator decides which value boxes accept typing.
 */
#include "C_FiltroGlobal2.h"

#include "CriteriosSql.h"
#include "ui/DBComboBox.h"
#include "ui/DBCtrlGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/PendingInput.h"
#include "ui/ToolbarFrame.h"

#include <QFrame>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The operator list is filled from these same constants, so the comparisons with the box's text
// cannot drift away from its entries.
const QString kNulo = QStringLiteral("NULO");
const QString kEntre = QStringLiteral("ENTRE");

// The width of each criteria column: also the longest text it takes.
constexpr int kValorLength = 40;

const QString& erroNoCriterio()
{
    static const QString text = QStringLiteral("Erro no Critério de Seleção!");
    return text;
}

void styleRowControl(QWidget* control, Qt::CursorShape cursor)
{
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, QColor(Qt::darkBlue));
    palette.setColor(QPalette::ButtonText, QColor(Qt::darkBlue));
    palette.setColor(QPalette::WindowText, QColor(Qt::darkBlue));
    control->setPalette(palette);
    control->setCursor(cursor);
}

// A value box's state: editable with the I-beam, or read-only with the
// no-entry cursor.
void allowTyping(ui::DBEdit* edit, bool allowed)
{
    edit->setLocked(!allowed);
    edit->setCursor(allowed ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

}   // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(data::Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      Q_Criterio(session),
      QryTeste(session)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));
    setFixedSize(602, 309);

    filtro::preparaQueryCriterios(Q_Criterio, Upd_Criterio);
    Q_Criterio.afterInsert = [this](data::Query& q) { Q_CriterioAfterInsert(q); };
    // The value boxes' locks depend on the current row's operator, so they are set again whenever
    // the current row changes.
    Q_Criterio.afterScroll = [this](data::Query&) { followOperator(); };
    DS_Criterio.setDataSet(&Q_Criterio);
    QryTeste.setName(QStringLiteral("QryTeste"));
    QryTeste.setDatabaseName(QStringLiteral("Data_Base"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    buildCriteriaPanel();
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1, 1);
}

// Left to the base class, the child widgets would be deleted only after this class's own members
// were gone.
TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    // The controls observe DS_Criterio: free them while it still exists.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TF_FiltroGlobal2::buildToolbar()
{
    ui::ToolbarFrame toolbar = ui::ToolbarFrame::build(this);
    Panel_ToolBar = toolbar.Panel_ToolBar;
    B_OK = toolbar.addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), false);
    B_Cancela = toolbar.addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), false);
    for (QToolButton* b : {B_OK, B_Cancela})
        b->setFixedSize(76, 25);
    ui::connect(B_OK, &QToolButton::clicked, this, [this] { B_OK1Click(); });
    ui::connect(B_Cancela, &QToolButton::clicked, this, [this] { B_Cancela1Click(); });
}

void TF_FiltroGlobal2::buildCriteriaPanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(35);
    Label5 = new QLabel(QStringLiteral("Critério de Seleção"), Panel2);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont title = Label5->font();
    title.setPointSize(10);
    title.setBold(true);
    Label5->setFont(title);
    Label5->move(4, 0);
    // The label member is a reference to the pointer, so the assignment in the loop below fills
    // Label1, Label2 and Label3 themselves.
    struct Column {
        QLabel*& label;
        const char* name;
        const char* caption;
        int left;
    };
    for (const Column& c : {Column{Label1, "Label1", "Campo", 53}, Column{Label2, "Label2", "Operador", 246},
                            Column{Label3, "Label3", "Valor", 351}}) {
        c.label = new QLabel(QString::fromUtf8(c.caption), Panel2);
        c.label->setObjectName(QString::fromLatin1(c.name));
        c.label->move(c.left, 19);
    }
    DBNavigator1 = new ui::DBNavigator(QStringLiteral("DBNavigator1"), Panel2);
    DBNavigator1->setGeometry(543, 14, 40, 19);
    DBNavigator1->setVisibleButtons({ui::DBNavigator::Insert, ui::DBNavigator::Delete});
    DBNavigator1->setConfirmDelete(false);
    DBNavigator1->setDataSource(&DS_Criterio);

    DBCtrlGrid1 = new ui::DBCtrlGrid(QStringLiteral("DBCtrlGrid1"), Panel1);
    DBCtrlGrid1->setPanelSize({583, 29});
    DBCtrlGrid1->setRowCount(8);
    DBCtrlGrid1->setFrameShape(QFrame::NoFrame);
    // Needs DBCtrlGrid1 to exist already, as the row's controls are created on the grid's panel.
    buildRow();
    DBCtrlGrid1->setDataSource(&DS_Criterio);

    layout->addWidget(Panel2);
    layout->addWidget(DBCtrlGrid1, 1);
}

void TF_FiltroGlobal2::buildRow()
{
    QWidget* panel = DBCtrlGrid1->panel();
    DBComboBox3 = new ui::DBComboBox(QStringLiteral("DBComboBox3"), panel);
    DBComboBox3->setItems({QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = new ui::DBComboBox(QStringLiteral("DBComboBox1"), panel);
    DBComboBox2 = new ui::DBComboBox(QStringLiteral("DBComboBox2"), panel);
    DBComboBox2->setSorted(true);
    DBComboBox2->setItems({QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"), QStringLiteral("DIFERENTE"), kEntre,
                           QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"), QStringLiteral("INICIADO"),
                           QStringLiteral("MAIOR"), QStringLiteral("MAIOR IGUAL"), QStringLiteral("MENOR"),
                           QStringLiteral("MENOR IGUAL"), kNulo});
    DBEdit1 = new ui::DBEdit(QStringLiteral("DBEdit1"), panel);
    DBEdit2 = new ui::DBEdit(QStringLiteral("DBEdit2"), panel);

    struct Placed {
        QWidget* control;
        const char* field;
        int left;
        int width;
    };
    // Left edge and width, in pixels, inside the 583-pixel panel. Each control starts at or just
    // after the end of the one before: 4 + 48 = 52 and 52 + 192 = 244, while the last ends at 466
    // + 114 = 580. A change to one width moves all that follow.
    const Placed placed[] = {{DBComboBox3, "CONECTOR", 4, 48},
                             {DBComboBox1, "CAMPO", 52, 192},
                             {DBComboBox2, "OPERADOR", 244, 105},
                             {DBEdit1, "VALOR1", 350, 114},
                             {DBEdit2, "VALOR2", 466, 114}};
    for (const Placed& p : placed) {
        p.control->setGeometry(p.left, 4, p.width, 21);
        const QString field = QString::fromLatin1(p.field);
        if (auto* box = qobject_cast<ui::DBComboBox*>(p.control)) {
            box->setDataSource(&DS_Criterio);
            box->setFieldName(field);
            styleRowControl(box, Qt::PointingHandCursor);
        } else {
            // The cast is unchecked: whatever is not a DBComboBox has to be a DBEdit, so a control
            // of another kind in the table needs a branch of its own.
            auto* edit = static_cast<ui::DBEdit*>(p.control);
            edit->setDataSource(&DS_Criterio);
            edit->setFieldName(field);
            edit->setCharLimit(kValorLength);
            styleRowControl(edit, Qt::IBeamCursor);
        }
    }
    DBEdit2->setCursor(Qt::ForbiddenCursor);

    ui::connect(DBComboBox2, &ui::DBComboBox::changed, this, [this] { DBComboBox2Change(); });
    ui::connect(DBEdit1, &ui::DBEdit::clicked, this, [this] { DBEdit1Click(); });
    ui::connect(DBEdit1, &ui::DBEdit::entered, this, [this] { DBEdit1Click(); });
    // Checked again on each way into the box, so the lock matches the operator shown at that
    // moment.
    for (auto signal : {&ui::DBEdit::clicked, &ui::DBEdit::doubleClicked, &ui::DBEdit::entered})
        ui::connect(DBEdit2, signal, this, [this] { DBEdit2Click(); });
}

void TF_FiltroGlobal2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; skipping them keeps the place the user moved the dialog to.
    if (event->spontaneous())
        return;
    // Centres by subtracting the dialog's own middle: for an available area of 1920 by 1080 at the
    // origin, (959, 539) - (300, 154) puts the top left corner at (659, 385).
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TF_FiltroGlobal2::Filtro(data::Query& MTable)
{
    // Empties the saved values on every way out: cancel, refused criteria, success or an
    // exception.
    const auto forget = qScopeGuard([this] { ParametersValues.clear(); });

    QStringList names;
    std::vector<filtro::Campo> campos;
    // The names fill the field box, and the names with their types go to acrescentaCriterios. A
    // query without fields leaves the box and CampoDefault empty.
    for (int i = 0; i < MTable.fieldCount(); ++i) {
        names << MTable.field(i).name();
        campos.push_back({MTable.field(i).name(), MTable.field(i).type()});
    }
    DBComboBox1->setItems(names);
    CampoDefault = names.isEmpty() ? QString() : names.first();

    ParametersValues.clear();
    // Saved by position, because the values have to be put back after setSql has replaced the
    // statement, both in the test query and in MTable.
    for (int i = 0; i < MTable.params().count(); ++i)
        ParametersValues.push_back(MTable.params().at(i).value());

    const QStringList statement = MTable.sql();

    // The rows are not emptied here, so criteria entered in an earlier call on this object are
    // offered again.
    Q_Criterio.first();
    // Stays false on cancel, on refused criteria and when the final open throws; only the last
    // line sets it.
    OK = false;
    if (exec() != QDialog::Accepted)
        return;

    Q_Criterio.first();   // stores a row still being edited

    filtro::Secoes secoes = filtro::separaSecoes(statement);
    std::vector<filtro::Criterio> criterios;
    // Looks each column's index up once, before the loop that reads the rows by number.
    const auto column = [this](const char* name) { return Q_Criterio.fieldByName(QString::fromLatin1(name)).index(); };
    const int conector = column("CONECTOR"), campo = column("CAMPO"), operador = column("OPERADOR"),
              valor1 = column("VALOR1"), valor2 = column("VALOR2");
    for (int row = 0; row < Q_Criterio.recordCount(); ++row) {
        const auto text = [&](int c) { return Q_Criterio.valueAt(row, c).toText(); };
        criterios.push_back({text(conector), text(campo), text(operador), text(valor1), text(valor2)});
    }

    bool aceito = false;
    try {
        // An invalid date carries a message of its own and ends the call at once; a false result
        // here or from the test gives the general message instead. Either way MTable still has its
        // old statement.
        aceito = filtro::acrescentaCriterios(secoes.comando, criterios, campos);
    } catch (const filtro::DataInvalida& e) {
        ui::messages().error(e.message(), QStringLiteral("Erro"));
        return;
    }
    if (aceito) {
        // Tested without secoes.ordem, because TestaCriterio appends its condition at the very
        // end; the ordering is joined on only for the final statement.
        QryTeste.setSql(secoes.comando);
        aceito = TestaCriterio(QryTeste);
    }
    if (!aceito) {
        ui::messages().error(erroNoCriterio(), QStringLiteral("Erro"));
        return;
    }

    MTable.setSql(secoes.comando + secoes.ordem);
    // The parameters exist only once the statement is set, and they need their values before open.
    // The loop stops at the shorter list: with two saved values and three parameters, the third is
    // not touched.
    for (int i = 0; i < MTable.params().count() && i < int(ParametersValues.size()); ++i)
        MTable.params().at(i).setValue(ParametersValues[size_t(i)]);
    MTable.open();
    OK = true;
}

// Finds out whether the database accepts the statement by opening it with a false condition added,
// which spares fetching the real result. The condition starts with WHERE when there are no
// criteria rows and with AND otherwise. An exception from open counts as a refusal and does not
// reach the caller.
bool TF_FiltroGlobal2::TestaCriterio(data::Query& query)
{
    query.addSql(Q_Criterio.isEmpty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
    for (int i = 0; i < query.params().count() && i < int(ParametersValues.size()); ++i)
        query.params().at(i).setValue(ParametersValues[size_t(i)]);
    try {
        query.open();
    } catch (const std::exception&) {
        // A statement the database refuses is what this finds out.
    }
    // Read before close, which would make the query inactive whatever the outcome.
    const bool opened = query.isActive();
    query.close();
    return opened;
}

void TF_FiltroGlobal2::B_OK1Click()
{
    // The buttons take no focus: what is being typed belongs to the criteria.
    ui::commitPendingInput(this);
    // Ends exec in Filtro, which then reads the rows; typing not committed by now would be missing
    // from them.
    accept();
}

void TF_FiltroGlobal2::B_Cancela1Click()
{
    reject();
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(data::Query& dataSet)
{
    dataSet.fieldByName(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("E"));
    dataSet.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
    // The first field is proposed only when the field box shows no choice.
    if (DBComboBox1->currentIndex() < 0)
        dataSet.fieldByName(QStringLiteral("CAMPO")).setAsString(CampoDefault);
}

// Drops the values the new operator has no use for. With 10 and 20 entered under ENTRE, choosing
// MAIOR keeps 10 and clears the second value, while NULO clears both; going back to ENTRE does not
// bring them back.
void TF_FiltroGlobal2::DBComboBox2Change()
{
    const QString operador = DBComboBox2->currentText();
    if (operador == kNulo) {
        Q_Criterio.fieldByName(QStringLiteral("VALOR1")).clear();
        Q_Criterio.fieldByName(QStringLiteral("VALOR2")).clear();
    } else if (operador != kEntre) {
        Q_Criterio.fieldByName(QStringLiteral("VALOR2")).clear();
    }
    followOperator();
}

void TF_FiltroGlobal2::DBEdit1Click()
{
    // The first value is closed for NULO alone.
    allowTyping(DBEdit1, DBComboBox2->currentText() != kNulo);
}

void TF_FiltroGlobal2::DBEdit2Click()
{
    // The second value is open for ENTRE alone; under IGUAL, for example, the first box takes
    // typing and this one is locked.
    allowTyping(DBEdit2, DBComboBox2->currentText() == kEntre);
}

// Reuses the two click handlers to set both locks, after an operator change and after a move to
// another row.
void TF_FiltroGlobal2::followOperator()
{
    DBEdit1Click();
    DBEdit2Click();
}
