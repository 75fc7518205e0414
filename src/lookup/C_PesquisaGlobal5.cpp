#include "C_PesquisaGlobal5.h"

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

namespace {

const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The hourglass while a statement runs; the normal cursor again afterwards.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString quotedName(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString literal(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// Upper or lower case for the plain letters only; accented letters stay as
// typed, as the database's Upper/Lower on the column side may treat them
// differently.
QString asciiCase(const QString& text, bool upper)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (upper && u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - 32));
        else if (!upper && u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return out;
}

qsizetype lastLineWith(const QStringList& lines, const QString& marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

QToolButton* toolButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFixedSize(65, 26);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    return b;
}

}  // namespace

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

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setStyleSheet(
        QStringLiteral("#Panel_ToolBar { background: white; border-bottom: 1px solid gray; }"));
    auto* bar = new QHBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(4, 4, 4, 4);
    B_OK = toolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), Panel_ToolBar);
    B_Cancela = toolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), Panel_ToolBar);
    B_Localiza = toolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), Panel_ToolBar);
    B_Localiza->setEnabled(false);
    auto* divider = new QFrame(Panel_ToolBar);
    divider->setFrameShape(QFrame::VLine);
    bar->addWidget(B_OK);
    bar->addWidget(B_Cancela);
    bar->addWidget(divider);
    bar->addWidget(B_Localiza);
    bar->addStretch();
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
    const QFont small(QStringLiteral("Tahoma"), 7, QFont::Bold);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    for (QRadioButton* r : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) {
        r->setFont(small);
        cases->addWidget(r);
    }
    RadioMaiuscula->setChecked(true);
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

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The shortcuts are shown in the menus and handled by keyPressEvent and
    // eventFilter, so a key never runs a command twice.
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar\tF3"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK\tEnter"));
    OK1->setObjectName(QStringLiteral("OK1"));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela\tEsc"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar\tEnter"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));

    setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(this, &QWidget::customContextMenuRequested, this,
                [this] { PopupMenu1->popup(QCursor::pos()); });
    ui::connect(DBGrid1, &QWidget::customContextMenuRequested, this,
                [this] { PopupMenu1->popup(QCursor::pos()); });
    ui::connect(Word_Search, &QWidget::customContextMenuRequested, this,
                [this] { PopupMenu2->popup(QCursor::pos()); });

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
    static const QStringList items{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>"),
    };
    return items;
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor)
{
    const QString v = valor.trimmed();
    const QString percent = QStringLiteral("%");
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + literal(percent + v + percent) + QLatin1Char(' ');
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + literal(v + percent) + QLatin1Char(' ');
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + literal(percent + v) + QLatin1Char(' ');
    return operador + QLatin1Char(' ') + literal(v) + QLatin1Char(' ');
}

data::Value TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const QString& OrderField)
{
    Query.close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), kWhereMarker, kOrderByMarker};
    if (!OrderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(OrderField.trimmed());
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
    const QString column = quotedName(ComboBox1->currentText());
    QString text = Word_Search->text();
    QString expression = column;
    if (RadioMaiuscula->isChecked()) {
        expression = QStringLiteral("Upper(") + column + QLatin1Char(')');
        text = asciiCase(text, true);
    } else if (RadioMinuscula->isChecked()) {
        expression = QStringLiteral("Lower(") + column + QLatin1Char(')');
        text = asciiCase(text, false);
    }
    // No operator selected: the operator is missing and the database refuses.
    const QString predicate = ComboBox2->currentIndex() < 0 ? QString() : Predicado(ComboBox2->currentText(), text);
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + predicate;
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        BusyCursor busy;
        QStringList lines = Query.sql();
        const qsizetype w = lastLineWith(lines, kWhereMarker);
        const qsizetype o = lastLineWith(lines, kOrderByMarker);
        if (w < 0 || o < 0)
            throw data::Error(QStringLiteral("A pesquisa não encontrou as marcas do comando."));
        if (o > w)
            lines.erase(lines.begin() + w, lines.begin() + o);
        lines.insert(w, kWhereMarker);
        lines.insert(w + 1, condicao());
        Query.setSql(lines);
        Query.open();
    }
    if (Query.isEmpty())
        return;
    // At most two rows are read to tell one from several.
    Query.first();
    Query.next();
    if (!Query.eof()) {
        Query.first();
        throw data::Abort();
    }
    Query.first();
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
    const qsizetype o = lastLineWith(lines, kOrderByMarker);
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
    lines << kOrderByMarker << QStringLiteral("ORDER BY ") + quotedName(fieldName);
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
    switch (event->key()) {
    case Qt::Key_F3:
        if (Pesquisar1->isEnabled())
            Pesquisar1->trigger();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OK1->trigger();
        return;
    case Qt::Key_Escape:
        Cancela1->trigger();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Localizar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
