#include "C_PesquisaGlobal5.h"

#include "PesquisaComum.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "ui/DBGrid.h"
#include "ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

using pesquisa::BusyCursor;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    Query.setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1.setDataSet(&Query);
    Query.afterOpen = [this](data::Query&) { QueryAfterOpen(); };
    buildLayout();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    Query.afterOpen = nullptr;
    DBGrid1->setDataSource(nullptr);
}

void TF_PesquisaGlobal5::buildLayout()
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(540, 438);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const pesquisa::Toolbar toolbar = pesquisa::makeToolbar(this);
    Panel_ToolBar = toolbar.panel;
    B_OK = toolbar.B_OK;
    B_Cancela = toolbar.B_Cancela;
    B_Localiza = toolbar.B_Localiza;
    layout->addWidget(Panel_ToolBar);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    auto* search = new QHBoxLayout(Panel1);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedWidth(145);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setFixedWidth(81);
    ComboBox2->addItems(operadores());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setFixedWidth(196);
    auto* cases = new QVBoxLayout();
    cases->setSpacing(0);
    cases_ = pesquisa::makeCaseButtons(Panel1, cases);
    RadioMaiuscula = cases_.RadioMaiuscula;
    RadioMinuscula = cases_.RadioMinuscula;
    RadioIdentico = cases_.RadioIdentico;
    search->addWidget(ComboBox1);
    search->addWidget(ComboBox2);
    search->addWidget(Word_Search);
    search->addLayout(cases);
    search->addStretch();
    layout->addWidget(Panel1);

    DBGrid1 = new ui::DBGrid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(&DataSource1);
    QFont titles = DBGrid1->horizontalHeader()->font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    layout->addWidget(DBGrid1, 1);

    menus_ = pesquisa::makeMenus(this, DBGrid1, Word_Search);
    PopupMenu1 = menus_.PopupMenu1;
    Pesquisar1 = menus_.Pesquisar1;
    OK1 = menus_.OK1;
    Cancela1 = menus_.Cancela1;
    PopupMenu2 = menus_.PopupMenu2;
    Localizar1 = menus_.Localizar1;

    ui::connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    ui::connect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    ui::connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::connect(Pesquisar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    ui::connect(OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    ui::connect(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    ui::connect(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });
    ui::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(); });
    ui::connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    DBGrid1->onTitleClick = [this](ui::DBGrid&, int, const QString& fieldName) { DBGrid1TitleClick(fieldName); };
    Word_Search->installEventFilter(this);
}

const QStringList& TF_PesquisaGlobal5::operadores()
{
    return pesquisa::operadores();
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor)
{
    return pesquisa::Predicado(operador, valor);
}

data::Value TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const QString& OrderField)
{
    Query.close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), pesquisa::whereMarker(),
                      pesquisa::orderByMarker()};
    if (!OrderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + pesquisa::quotedName(OrderField.trimmed());
    Query.setSql(lines);
    Query.open();

    wordSearch_ = Style == pgWordSearch;
    B_Localiza->setVisible(wordSearch_);
    Panel1->setVisible(wordSearch_);
    Pesquisar1->setEnabled(wordSearch_);
    if (wordSearch_) {
        ComboBox1->clear();
        for (int i = 0; i < Query.fieldCount(); ++i)
            ComboBox1->addItem(Query.field(i).name());
        const bool inList = DefaultField >= 1 && DefaultField <= ComboBox1->count();
        ComboBox1->setCurrentIndex(inList ? DefaultField - 1 : -1);
        for (int i = 0; i < ComboBox1->count(); ++i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                const bool wasSelected = ComboBox1->currentIndex() == i;
                ComboBox1->removeItem(i);
                if (wasSelected)
                    ComboBox1->setCurrentIndex(-1);
                break;
            }
        }
        const bool opInList = DefaultOperator >= 1 && DefaultOperator <= ComboBox2->count();
        ComboBox2->setCurrentIndex(opInList ? DefaultOperator - 1 : -1);
    }

    data::Value result;
    if (exec() == QDialog::Accepted && Query.isActive() && Query.recNo() >= 0 && ResultField >= 1 &&
        ResultField <= Query.fieldCount())
        result = Query.field(ResultField - 1).value();
    Query.close();
    return result;
}

void TF_PesquisaGlobal5::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    reject();
}

QString TF_PesquisaGlobal5::condicao() const
{
    // No operator selected: the operator is missing and the database refuses.
    const QString op = ComboBox2->currentIndex() < 0 ? QString() : ComboBox2->currentText();
    return pesquisa::condicao(ComboBox1->currentText(), op, Word_Search->text(), cases_.mode());
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        BusyCursor busy;
        QStringList lines = Query.sql();
        pesquisa::poeCondicao(lines, condicao());
        Query.setSql(lines);
        Query.open();
    }
    if (pesquisa::umaLinha(Query))
        B_OKClick();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(const QString& fieldName)
{
    BusyCursor busy;
    QStringList lines = Query.sql();
    pesquisa::poeOrdem(lines, fieldName);
    Query.setSql(lines);
    Query.open();
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (int c = 0; c < DBGrid1->dataModel().columnCount(); ++c)
        DBGrid1->setColumnHidden(c, DBGrid1->fieldName(c).toUpper() == QLatin1String("ROWID"));
}

void TF_PesquisaGlobal5::FormShow()
{
    if (wordSearch_) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guard([this] { FormShow(); });
}

void TF_PesquisaGlobal5::keyPressEvent(QKeyEvent* event)
{
    if (!pesquisa::handleKey(menus_, *event))
        QDialog::keyPressEvent(event);
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress &&
        pesquisa::handleSearchBoxKey(menus_, *static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
