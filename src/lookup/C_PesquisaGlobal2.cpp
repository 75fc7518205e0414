#include "C_PesquisaGlobal2.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "ui/DBGrid.h"
#include "ui/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaClassica(QStringLiteral("F_PesquisaGlobal2"), QStringLiteral("Localizar1"),
                          QStringLiteral("&Localizar"), parent)
{
    resize(705, 440);
    Localizar1 = menu2Item();

    Panel1->setFixedHeight(51);
    auto* rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* first = new QHBoxLayout();
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    QFont bold = ComboBox2->font();
    bold.setBold(true);
    ComboBox2->setFont(bold);
    ComboBox2->addItems(operadores());
    first->addWidget(ComboBox1);
    first->addWidget(ComboBox2);
    first->addWidget(Word_Search, 1);
    auto* second = new QHBoxLayout();
    const pesquisa::CaseButtons cases = pesquisa::makeCaseButtons(Panel1, second);
    RadioMaiuscula = cases.RadioMaiuscula;
    RadioMinuscula = cases.RadioMinuscula;
    RadioIdentico = cases.RadioIdentico;
    second->addStretch();
    second->addWidget(B_Pesquisa);
    rows->addLayout(first);
    rows->addLayout(second);

    // The dialog itself carries PopupMenu1 too.
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(this, &QWidget::customContextMenuRequested, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    DBGrid1->onTitleClick = [this](ui::DBGrid&, int, const QString& fieldName) { DBGrid1TitleClick(fieldName); };
}

const QStringList& TF_PesquisaGlobal2::operadores()
{
    static const QStringList items{
        QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>"),
    };
    return items;
}

data::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style)
{
    Query.close();
    Query.setSql(QStringList{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), pesquisa::whereMarker(),
                             pesquisa::orderByMarker()});
    Query.open();

    wordSearch_ = Style == pgWordSearch;
    Panel1->setVisible(wordSearch_);
    Pesquisar1->setEnabled(wordSearch_);
    if (wordSearch_) {
        ComboBox1->clear();
        for (int i = 0; i < Query.fieldCount(); ++i)
            ComboBox1->addItem(Query.field(i).name());
        const bool inList = DefaultField >= 1 && DefaultField <= ComboBox1->count();
        ComboBox1->setCurrentIndex(inList ? DefaultField - 1 : -1);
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

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    pesquisa::BusyCursor busy;
    const pesquisa::CaseButtons cases{RadioMaiuscula, RadioMinuscula, RadioIdentico};
    // No operator selected: the predicate is left out and the database refuses.
    const QString operador = ComboBox2->currentIndex() < 0 ? QString() : ComboBox2->currentText();
    QStringList lines = Query.sql();
    pesquisa::poeCondicao(lines,
                          pesquisa::condicao(ComboBox1->currentText(), operador, Word_Search->text(), cases.mode()));
    Query.setSql(lines);
    Query.open();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(const QString& fieldName)
{
    pesquisa::BusyCursor busy;
    QStringList lines = Query.sql();
    pesquisa::poeOrdem(lines, fieldName);
    Query.setSql(lines);
    Query.open();
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guard([this] {
        if (wordSearch_) {
            Word_Search->setFocus();
            Word_Search->selectAll();
        } else {
            DBGrid1->setFocus();
        }
    });
}
