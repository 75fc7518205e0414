#include "PesquisaComum.h"

#include "data/AsciiCase.h"

#include "data/Errors.h"
#include "data/Query.h"
#include "ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace pesquisa {

namespace {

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

QAction* action(QMenu* menu, const QString& name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

bool isEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

const QString& whereMarker()
{
    static const QString marker = QStringLiteral("/* Clausula WHERE */");
    return marker;
}

const QString& orderByMarker()
{
    static const QString marker = QStringLiteral("/* Clausula ORDER BY */");
    return marker;
}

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

const QStringList& operadores()
{
    static const QStringList items{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>"),
    };
    return items;
}

QString Predicado(const QString& operador, const QString& valor)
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

QString condicao(const QString& column, const QString& operador, const QString& text, CaseMode mode)
{
    const QString quoted = quotedName(column);
    QString expression = quoted;
    QString converted = text;
    if (mode == CaseMode::Upper) {
        expression = QStringLiteral("Upper(") + quoted + QLatin1Char(')');
        converted = data::asciiUpper(text);
    } else if (mode == CaseMode::Lower) {
        expression = QStringLiteral("Lower(") + quoted + QLatin1Char(')');
        converted = data::asciiLower(text);
    }
    const QString predicate = operador.isEmpty() ? QString() : Predicado(operador, converted);
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + predicate;
}

void poeCondicao(QStringList& lines, const QString& condition)
{
    const qsizetype w = lastLineWith(lines, whereMarker());
    const qsizetype o = lastLineWith(lines, orderByMarker());
    if (w < 0 || o < 0)
        throw data::Error(QStringLiteral("A pesquisa não encontrou as marcas do comando."));
    if (o > w)
        lines.erase(lines.begin() + w, lines.begin() + o);
    lines.insert(w, whereMarker());
    lines.insert(w + 1, condition);
}

void poeOrdem(QStringList& lines, const QString& column)
{
    const qsizetype o = lastLineWith(lines, orderByMarker());
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
    lines << orderByMarker() << QStringLiteral("ORDER BY ") + quotedName(column);
}

bool umaLinha(data::Query& query)
{
    if (query.isEmpty())
        return false;
    query.first();
    query.next();
    const bool several = !query.eof();
    query.first();
    if (several)
        throw data::Abort();
    return true;
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

Toolbar makeToolbar(QWidget* dialog)
{
    Toolbar t;
    t.panel = new QFrame(dialog);
    t.panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    t.panel->setFixedHeight(37);
    t.panel->setStyleSheet(QStringLiteral("#Panel_ToolBar { background: white; border-bottom: 1px solid gray; }"));
    auto* bar = new QHBoxLayout(t.panel);
    bar->setContentsMargins(4, 4, 4, 4);
    t.B_OK = toolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), t.panel);
    t.B_Cancela = toolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), t.panel);
    t.B_Localiza = toolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), t.panel);
    t.B_Localiza->setEnabled(false);
    auto* divider = new QFrame(t.panel);
    divider->setFrameShape(QFrame::VLine);
    bar->addWidget(t.B_OK);
    bar->addWidget(t.B_Cancela);
    bar->addWidget(divider);
    bar->addWidget(t.B_Localiza);
    bar->addStretch();
    return t;
}

CaseMode CaseButtons::mode() const
{
    if (RadioMaiuscula->isChecked())
        return CaseMode::Upper;
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    return CaseMode::Same;
}

CaseButtons makeCaseButtons(QWidget* parent, QBoxLayout* layout)
{
    CaseButtons c;
    const QFont small(QStringLiteral("Tahoma"), 7, QFont::Bold);
    c.RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), parent);
    c.RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    c.RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), parent);
    c.RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    c.RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), parent);
    c.RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    for (QRadioButton* r : {c.RadioMaiuscula, c.RadioMinuscula, c.RadioIdentico}) {
        r->setFont(small);
        layout->addWidget(r);
    }
    c.RadioMaiuscula->setChecked(true);
    return c;
}

Menus makeMenus(QWidget* dialog, QWidget* grid, QLineEdit* searchBox)
{
    Menus m;
    m.PopupMenu1 = new QMenu(dialog);
    m.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m.Pesquisar1 = action(m.PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar\tF3"));
    m.PopupMenu1->addSeparator();
    m.OK1 = action(m.PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK\tEnter"));
    m.Cancela1 = action(m.PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela\tEsc"));
    m.PopupMenu2 = new QMenu(dialog);
    m.PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m.Localizar1 = action(m.PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar\tEnter"));

    QMenu* popup1 = m.PopupMenu1;
    QMenu* popup2 = m.PopupMenu2;
    for (QWidget* w : {dialog, grid, static_cast<QWidget*>(searchBox)})
        w->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(dialog, &QWidget::customContextMenuRequested, dialog, [popup1] { popup1->popup(QCursor::pos()); });
    ui::connect(grid, &QWidget::customContextMenuRequested, dialog, [popup1] { popup1->popup(QCursor::pos()); });
    ui::connect(searchBox, &QWidget::customContextMenuRequested, dialog,
                [popup2] { popup2->popup(QCursor::pos()); });
    return m;
}

bool handleKey(const Menus& menus, const QKeyEvent& event)
{
    if (event.key() == Qt::Key_F3) {
        if (menus.Pesquisar1->isEnabled())
            menus.Pesquisar1->trigger();
        return true;
    }
    if (isEnter(event)) {
        menus.OK1->trigger();
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        menus.Cancela1->trigger();
        return true;
    }
    return false;
}

bool handleSearchBoxKey(const Menus& menus, const QKeyEvent& event)
{
    if (!isEnter(event))
        return false;
    menus.Localizar1->trigger();
    return true;
}

}  // namespace pesquisa
