#include "C_PesquisaGlobalComum.h"

#include "ui/DBGrid.h"
#include "ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* toolButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFixedSize(76, 26);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    return b;
}

}  // namespace

TF_PesquisaClassica::TF_PesquisaClassica(const QString& objectName, const QString& menu2Name,
                                         const QString& menu2Caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Pesquisa "));
    Query.setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1.setDataSet(&Query);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setStyleSheet(
        QStringLiteral("#Panel_ToolBar { background: white; border-bottom: 1px solid gray; }"));
    auto* bar = new QHBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(4, 4, 4, 4);
    B_OK = toolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), Panel_ToolBar);
    B_Cancela = toolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), Panel_ToolBar);
    bar->addWidget(B_OK);
    bar->addWidget(B_Cancela);
    bar->addStretch();
    layout->addWidget(Panel_ToolBar);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                 QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);   // Enter belongs to the menus, not to a default button
    layout->addWidget(Panel1);

    DBGrid1 = new ui::DBGrid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(&DataSource1);
    QFont titles = DBGrid1->horizontalHeader()->font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    layout->addWidget(DBGrid1, 1);

    // The shared menus, with this dialog's captions and PopupMenu2's item
    // named by the dialog; the search panel carries PopupMenu2 as well.
    menus_ = pesquisa::makeMenus(this, DBGrid1, Word_Search);
    PopupMenu1 = menus_.PopupMenu1;
    Pesquisar1 = menus_.Pesquisar1;
    Pesquisar1->setText(QStringLiteral("&Pesquisar\tF3"));
    OK1 = menus_.OK1;
    Cancela1 = menus_.Cancela1;
    PopupMenu2 = menus_.PopupMenu2;
    menus_.Localizar1->setObjectName(menu2Name);
    menus_.Localizar1->setText(menu2Caption + QStringLiteral("\tEnter"));
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(Panel1, &QWidget::customContextMenuRequested, this, [this] { PopupMenu2->popup(QCursor::pos()); });

    ui::connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    ui::connect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    ui::connect(B_Pesquisa, &QPushButton::clicked, this, [this] { B_PesquisaClick(); });
    ui::connect(Pesquisar1, &QAction::triggered, this, [this] { B_PesquisaClick(); });
    ui::connect(OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    ui::connect(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    ui::connect(menus_.Localizar1, &QAction::triggered, this, [this] {
        B_PesquisaClick();
        DBGrid1->setFocus();
    });
    ui::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OKClick(); });
    Word_Search->installEventFilter(this);
}

TF_PesquisaClassica::~TF_PesquisaClassica()
{
    DBGrid1->setDataSource(nullptr);
}

void TF_PesquisaClassica::B_OKClick()
{
    accept();
}

void TF_PesquisaClassica::B_CancelaClick()
{
    reject();
}

void TF_PesquisaClassica::keyPressEvent(QKeyEvent* event)
{
    if (!pesquisa::handleKey(menus_, *event))
        QDialog::keyPressEvent(event);
}

bool TF_PesquisaClassica::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress &&
        pesquisa::handleSearchBoxKey(menus_, *static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
