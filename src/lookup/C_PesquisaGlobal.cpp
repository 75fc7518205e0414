/*
 * Runs the caller's statement in a modal dialog and hands back a column of the chosen row. Showing
 * the dialog opens Query, a search binds a new pattern and reopens it, and a title click rewrites
 * the statement behind the grid. When exec returns, Open copies the current row into Results and
 * closes Query, so GetResults works from the copy. Query must hold its statement before Open is
 * called.
 */
#include "C_PesquisaGlobal.h"

#include "data/AsciiCase.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "ui/DBGrid.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : TF_PesquisaClassica(QStringLiteral("F_PesquisaGlobal"), QStringLiteral("Pesquisar2"),
                          QStringLiteral("&Localizar"), parent)
{
    resize(426, 336);
    Pesquisar2 = menu2Item();
    setContextMenuPolicy(Qt::NoContextMenu);   // only the grid and the search panel carry menus

    Panel1->setFixedHeight(62);
    auto* rows = new QVBoxLayout(Panel1);
    auto* modes = new QHBoxLayout();
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    modes->addWidget(Label1);
    const QFont italic(QStringLiteral("Times New Roman"), 9, QFont::Normal, true);
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
        r->setFont(italic);
        modes->addWidget(r);
    }
    // The three buttons share the parent Panel1, which makes them mutually exclusive, so padrao
    // can treat "Conteúdo" as the case left over.
    RadioButton1->setChecked(true);
    modes->addStretch();
    auto* search = new QHBoxLayout();
    Word_Search->setFixedWidth(311);
    search->addWidget(Word_Search);
    search->addWidget(B_Pesquisa);
    search->addStretch();
    rows->addLayout(modes);
    rows->addLayout(search);

    DBGrid1->onTitleClick = [](ui::DBGrid& grid, int, const QString& fieldName) { OrdenaPorColuna(grid, fieldName); };
}

QString TF_PesquisaGlobal::padrao(const QString& text) const
{
    // Trimming comes before the percent signs are added: " ana " gives %ANA%, ANA% or %ANA by
    // mode. An empty text gives %% in the first mode and a single % in the other two.
    const QString t = data::upper(text).trimmed();
    const QString percent = QStringLiteral("%");
    if (RadioButton2->isChecked())
        return t + percent;
    if (RadioButton3->isChecked())
        return percent + t;
    return percent + t + percent;
}

data::Value TF_PesquisaGlobal::Open()
{
    const bool confirmed = exec() == QDialog::Accepted;
    data::Value result;
    if (confirmed && Query.isActive() && Query.recNo() >= 0) {
        // The row is gathered in a local list, so an exception while reading a field leaves the
        // previous Results whole. This has to happen before Query is closed below.
        QList<data::Value> row;
        for (int i = 0; i < Query.fieldCount(); ++i)
            row << Query.field(i).value();
        Results = row;
        if (ResultField >= 1 && ResultField <= row.size())
            result = row[ResultField - 1];
    }
    Query.close();
    return result;
}

data::Value TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > Results.size())
        throw data::Error(QStringLiteral("Não há a coluna %1 no último registro escolhido na pesquisa.").arg(index));
    return Results[index - 1];
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    pesquisa::BusyCursor busy;
    // The pattern is bound before the query is reopened, so the new run uses it. If open throws,
    // searched() is not reached.
    Query.paramByName(QStringLiteral("WordSearch")).setAsString(padrao(Word_Search->text()));
    Query.close();
    Query.open();
    searched();
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    // Without WordSearch the parameter is left alone, since the statement need not contain it; for
    // the same reason Pesquisar1 is disabled above.
    if (WordSearch) {
        Word_Search->setFocus();
        Query.paramByName(QStringLiteral("WordSearch")).setAsString(padrao(QString()));
    } else {
        DBGrid1->setFocus();
    }
    Query.close();
    Query.open();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The guard is here because an exception must not travel through Qt's event dispatch.
    ui::guard([this] { FormShow(); });
}

void TF_PesquisaGlobal::OrdenaPorColuna(ui::DBGrid& grid, const QString& fieldName)
{
    pesquisa::BusyCursor busy;
    data::Query* query = grid.dataSource() ? grid.dataSource()->dataSet() : nullptr;
    if (!query)
        return;

    // Each line gets a line break, so the joined text ends with one; untilEnd relies on that when
    // it drops the last character.
    QString s;
    for (const QString& line : query->sql())
        s += line + QLatin1Char('\n');
    // Names and values are copied out before the statement changes and put back by name, so a
    // parameter that the new text lacks is simply skipped.
    std::vector<std::pair<QString, data::Value>> kept;
    for (int i = 0; i < query->params().count(); ++i)
        kept.emplace_back(query->params().at(i).name(), query->params().at(i).value());

    // Head, condition and order part; "where " and "order by " are skipped
    // with the one character after each keyword, the final line break dropped.
    const QString lower = s.toLower();
    // The lower-case copy serves only to find the keywords; the pieces are cut from s, so literals
    // and quoted names keep their case.
    const qsizetype w = lower.indexOf(QLatin1String("where"));
    const qsizetype o = lower.indexOf(QLatin1String("order by"));
    // For "select a from t order by b" plus its line break, o is 16 and the size 27: the order
    // part starts at 25 and has 27 - 25 - 1 = 1 character, "b". A start at or past the end gives
    // an empty text.
    const auto untilEnd = [&s](qsizetype from) {
        return from < s.size() ? s.mid(from, s.size() - from - 1) : QString();
    };
    QString head = s, condition, order;
    if (w >= 0 && o < 0) {
        head = s.left(w);
        condition = untilEnd(w + 6);
    } else if (o >= 0 && w < 0) {
        head = s.left(o);
        order = untilEnd(o + 9);
    } else if (w >= 0 && o >= 0) {
        head = s.left(w);
        condition = s.mid(w + 6, std::max<qsizetype>(0, o - (w + 6)));
        order = untilEnd(o + 9);
    }

    QString statement = head;
    if (!condition.isEmpty())
        statement += QStringLiteral(" where ") + condition.trimmed();
    const QString quoted = pesquisa::quotedName(fieldName);
    // The direction is remembered nowhere but in the statement text, so the spacing and the marker
    // comment must match exactly what is appended below. Three clicks on one column of an
    // unordered statement give ASC, DESC and ASC again; a click on another column starts at ASC.
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = s.contains(QStringLiteral(" order by ") + quoted + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (order != quoted)
        statement += QStringLiteral(" order by ") + quoted + direction;

    // Kept as the original list of lines, so a failure restores the statement as it was and not
    // the joined form.
    const QStringList previous = query->sql();
    const auto setStatement = [&](const QStringList& lines) {
        query->close();
        query->setSql(lines);
        for (const auto& [name, value] : kept)
            if (data::Param* p = query->params().find(name))
                p->setValue(value);
    };
    setStatement(QStringList{statement});
    try {
        query->open();
    } catch (const data::Error&) {
        ui::messages().show(ui::Icon::Error, QStringLiteral("Erro"), QStringLiteral("Erro no filtro!"));
        setStatement(previous);
        // The old statement runs again before Abort is thrown, so the grid has its rows back when
        // the action ends. An error in this second open leaves in place of Abort.
        query->open();
        throw data::Abort();
    }
}
