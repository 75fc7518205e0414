/*
 * Lets the user pick one row of a caller's SELECT, in a dialog whose base widgets come from
 * TF_PesquisaClassica. Open loads Query, sets up the search panel for the style and hands over to
 * pesquisa::escolhe for the chosen value. While the dialog is up, B_PesquisaClick and
 * DBGrid1TitleClick both work on the statement Query currently holds, so a search keeps the
 * ordering and a title click keeps the condition.
 */
#include "C_PesquisaGlobal2.h"

#include "ui/DBGrid.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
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
    search_ = {ComboBox1, ComboBox2, Word_Search, pesquisa::makeCaseButtons(Panel1, second)};
    RadioMaiuscula = search_.cases.RadioMaiuscula;
    RadioMinuscula = search_.cases.RadioMinuscula;
    RadioIdentico = search_.cases.RadioIdentico;
    second->addStretch();
    second->addWidget(B_Pesquisa);
    rows->addLayout(first);
    rows->addLayout(second);

    DBGrid1->onTitleClick = [this](ui::DBGrid&, int, const QString& fieldName) { DBGrid1TitleClick(fieldName); };
}

const QStringList& TF_PesquisaGlobal2::operadores()
{
    // The lookup dialog's items with "Contendo" moved to the front.
    static const QStringList items = [] {
        QStringList list = pesquisa::operadores();
        // With the shared order Iniciado, Finalizado, Contendo, "=" and so on, Contendo goes from
        // index 2 to 0. DefaultOperator 1 therefore selects Contendo here but Iniciado in
        // TF_PesquisaGlobal5.
        list.move(list.indexOf(QStringLiteral("Contendo")), 0);
        return list;
    }();
    return items;
}

data::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style)
{
    Query.setSql(pesquisa::consulta(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")")));
    Query.open();

    // Must be set before escolhe shows the dialog, because showEvent reads it to choose the first
    // focus.
    wordSearch_ = Style == pgWordSearch;
    Panel1->setVisible(wordSearch_);
    Pesquisar1->setEnabled(wordSearch_);
    if (wordSearch_) {
        // Query has to be open by now, since its columns fill the list.
        pesquisa::listaColunas(ComboBox1, Query);
        pesquisa::selecionaPosicao(ComboBox1, DefaultField);
        pesquisa::selecionaPosicao(ComboBox2, DefaultOperator);
    }
    return pesquisa::escolhe(*this, Query, ResultField);
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    pesquisa::procura(Query, Query.sql(), search_.pesquisa());
    // Reached only when procura did not throw, so a refused search does not count as done.
    searched();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(const QString& fieldName)
{
    pesquisa::ordena(Query, fieldName);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guard([this] { pesquisa::focoInicial(wordSearch_, Word_Search, DBGrid1); });
}
