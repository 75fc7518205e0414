// Hostile typed text in the four lookup dialogs, on the engine the program
// runs on (SQLite, or PostgreSQL when it runs as @postgres; there the
// database's default for standard_conforming_strings is off, as on the
// server where a quoted search text once broke out of its literal). Every
// text is found literally or not at all, a refused one is reported and kept
// in the search box, and no table changes. The same table holds the faults
// of the searches themselves: a backslash is a plain character, % and _
// keep their wildcard meaning, and the case modes raise or lower accented
// letters as the database raises or lowers the column.

#include "LookupTestSupport.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/Session.h"
#include "support/EngineFixture.h"
#include "ui/Application.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The lookups' statement: names with quotes, backslashes, wildcards and
// accents; code 11 has no name. SEGREDO is what an injection would read.
const QStringList kRows = {
    u"Pão d'Alho"_s, u"PÃO FRANCÊS"_s, u"PICANHA RESFRIADA"_s, u"a\\b"_s, u"ab"_s, u"barra\\"_s, u"Ação"_s, u"AÇÃO"_s,
    u"x_y"_s,        u"xzy"_s,
};
const QString kSql = u"SELECT NOME \"Nome\", CODIGO \"Código\" FROM PRODUTO"_s;
const QString kClassicSql = kSql + u" WHERE Upper(NOME) LIKE :WordSearch ORDER BY CODIGO"_s;

// What one search in one dialog came to.
struct Outcome {
    QList<int> codes;   // found, in ascending order
    QStringList errors;
    QString textAfter;   // the search box afterwards
};

QList<int> sorted(QList<int> codes)
{
    std::sort(codes.begin(), codes.end());
    return codes;
}

QList<int> codesOf(data::Query& q, int column)
{
    QList<int> codes;
    if (q.isActive())
        for (int r = 0; r < q.recordCount(); ++r)
            codes << q.valueAt(r, column).toText().toInt();
    return sorted(codes);
}

QRadioButton* caseButton(QRadioButton* upper, QRadioButton* lower, QRadioButton* same, const QString& mode)
{
    return mode == u"upper"_s ? upper : mode == u"lower"_s ? lower : same;
}

}   // namespace

class TestPesquisaHostil : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EngineFixture> fx;
    std::unique_ptr<data::Database> dataBase;   // "Data_Base" of the default session: the dialogs' database
    std::unique_ptr<TF_PesquisaGlobal5> g5;
    std::unique_ptr<TF_PesquisaGlobal2> g2;
    std::unique_ptr<TF_PesquisaGlobal5Report> report;
    std::unique_ptr<TF_PesquisaGlobal> classic;
    QStringList errors;
    QString tablesBefore;

    // Every row of both tables, as text.
    QString tables()
    {
        QString out;
        for (const QString& sql : {u"select CODIGO, NOME from PRODUTO order by CODIGO"_s, u"select S from SEGREDO"_s}) {
            data::Query q(fx->session);
            q.setSql(sql);
            q.open();
            for (q.first(); !q.eof(); q.next())
                for (int c = 0; c < q.fieldCount(); ++c)
                    out += q.field(c).asString() + u'|';
            out += u'\n';
        }
        return out;
    }

    // Types text with the case mode and operator into a word-search dialog
    // and searches by Enter; read the codes the grid (or the single row the
    // dialog confirmed) holds.
    template <typename Dialog, typename Open>
    Outcome searchIn(Dialog& d, Open&& open, int codeColumn, const QString& text, const QString& mode,
                     const QString& op)
    {
        errors.clear();
        d.Word_Search->clear();
        Outcome out;
        bool stayed = false;
        const auto result = test::openAndAct(d, std::forward<Open>(open), [&](Dialog& dialog) {
            caseButton(dialog.RadioMaiuscula, dialog.RadioMinuscula, dialog.RadioIdentico, mode)->setChecked(true);
            dialog.ComboBox1->setCurrentIndex(0);
            dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findText(op));
            dialog.Word_Search->setText(text);
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            stayed = dialog.isVisible();
            out.codes = codesOf(dialog.Query, codeColumn);
            out.textAfter = dialog.Word_Search->text();
        });
        if (!stayed)   // one row found: the dialog confirmed it
            out.codes = {pickedCode(result)};
        out.errors = errors;
        return out;
    }

    static int pickedCode(const data::Value& v) { return v.toText().toInt(); }
    static int pickedCode(const std::optional<QStringList>& v) { return v && !v->isEmpty() ? v->first().toInt() : -1; }

    Outcome searchInClassic(const QString& text, const QString& op)
    {
        errors.clear();
        TF_PesquisaGlobal& d = *classic;
        d.Query.setSql(kClassicSql);
        d.ResultField = 2;
        d.WordSearch = true;
        Outcome out;
        test::openAndAct(
            d, [&] { return d.Open(); },
            [&](TF_PesquisaGlobal& dialog) {
            (op == u"Iniciado"_s     ? dialog.RadioButton2
             : op == u"Finalizado"_s ? dialog.RadioButton3
                                     : dialog.RadioButton1)
                ->setChecked(true);
            dialog.Word_Search->setText(text);
            QTest::mouseClick(dialog.B_Pesquisa, Qt::LeftButton);
            out.codes = codesOf(dialog.Query, 1);
            out.textAfter = dialog.Word_Search->text();
            });
        out.errors = errors;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<test::EngineFixture>();
        fx->exec(u"create table PRODUTO (CODIGO NUMERIC(10) primary key, NOME VARCHAR(100))"_s);
        fx->exec(u"create table SEGREDO (S VARCHAR(100))"_s);
        fx->exec(u"insert into SEGREDO values ('hash-da-senha-do-papel')"_s);
        for (int i = 0; i < kRows.size(); ++i)
            fx->exec(u"insert into PRODUTO values (:c, :n)"_s,
                     {{u"C"_s, data::Value(double(i + 1))}, {u"N"_s, data::Value(kRows[i])}});
        fx->exec(u"insert into PRODUTO values (11, NULL)"_s);
        if (fx->server)
            test::PgTestDatabase::admin().executeScript(
                u"ALTER DATABASE %1 SET standard_conforming_strings = off"_s.arg(fx->server->name()));

        // The dialogs' own connection, opened after that.
        dataBase = std::make_unique<data::Database>(data::Session::defaultSession(), u"Data_Base"_s);
        dataBase->setDriverName(test::engineName());
        dataBase->setParams({u"SERVER NAME="_s + fx->target(), u"USER NAME="_s + test::EngineFixture::userName()});
        dataBase->open();
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        g5 = std::make_unique<TF_PesquisaGlobal5>();
        g2 = std::make_unique<TF_PesquisaGlobal2>();
        report = std::make_unique<TF_PesquisaGlobal5Report>();
        classic = std::make_unique<TF_PesquisaGlobal>();
        tablesBefore = tables();
    }

    void cleanupTestCase()
    {
        classic.reset();
        report.reset();
        g2.reset();
        g5.reset();
        ui::Application::instance().setExceptionHandler(nullptr);
        dataBase.reset();
        fx.reset();
    }

    void standardStringsOnTheDialogsConnection()
    {
        data::Query q;
        q.setSql(u"select 'a\\' || 'b' T from dual"_s);
        q.open();
        QCOMPARE(q.field(0).asString(), u"a\\b"_s);
    }

    void hostileText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mode");   // upper, lower, same
        QTest::addColumn<QString>("op");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("refused");

        const QList<int> none;
        QTest::newRow("quote") << u"'"_s << u"upper"_s << u"Contendo"_s << QList<int>{1} << false;
        QTest::newRow("backslash") << u"\\"_s << u"upper"_s << u"Contendo"_s << QList<int>{4, 6} << false;
        QTest::newRow("backslash quote") << u"\\'"_s << u"upper"_s << u"Contendo"_s << none << false;
        QTest::newRow("breaking out of the literal")
            << u"\\' OR 1=1 --"_s << u"upper"_s << u"Contendo"_s << none << false;
        QTest::newRow("reading another table")
            << u"\\' UNION SELECT S, 1 FROM SEGREDO --"_s << u"same"_s << u"Iniciado"_s << none << false;
        QTest::newRow("another statement")
            << u"'; delete from PRODUTO; --"_s << u"upper"_s << u"Iniciado"_s << none << false;
        QTest::newRow("NUL refused") << u"a"_s + QChar(u'\0') + u"b"_s << u"upper"_s << u"Contendo"_s << none << true;
        QTest::newRow("10,000 characters")
            << u"Pão'\\"_s.repeated(2000) << u"upper"_s << u"Contendo"_s << none << false;
        QTest::newRow("non-ASCII") << u"francês"_s << u"upper"_s << u"Contendo"_s << QList<int>{2} << false;
        QTest::newRow("outside the BMP") << u"🥩"_s << u"same"_s << u"Contendo"_s << none << false;
        // A backslash matches itself, as in Oracle's LIKE.
        QTest::newRow("backslash inside") << u"a\\b"_s << u"upper"_s << u"Contendo"_s << QList<int>{4} << false;
        QTest::newRow("backslash, equal") << u"a\\b"_s << u"same"_s << u"="_s << QList<int>{4} << false;
        QTest::newRow("ending in a backslash")
            << u"barra\\"_s << u"upper"_s << u"Finalizado"_s << QList<int>{6} << false;
        // Wildcards typed on purpose keep their meaning.
        QTest::newRow("percent typed") << u"PIC%RESF"_s << u"upper"_s << u"Iniciado"_s << QList<int>{3} << false;
        QTest::newRow("underscore typed") << u"x_y"_s << u"upper"_s << u"Contendo"_s << QList<int>{9, 10} << false;
        // The case modes change accented letters as the database does.
        QTest::newRow("upper: accented typed small")
            << u"ção"_s << u"upper"_s << u"Contendo"_s << QList<int>{7, 8} << false;
        QTest::newRow("lower: accented typed capital")
            << u"AÇÃO"_s << u"lower"_s << u"Finalizado"_s << QList<int>{7, 8} << false;
        QTest::newRow("same: as typed") << u"ção"_s << u"same"_s << u"Contendo"_s << QList<int>{7} << false;
    }

    void hostileText()
    {
        QFETCH(QString, text);
        QFETCH(QString, mode);
        QFETCH(QString, op);
        QFETCH(QList<int>, codes);
        QFETCH(bool, refused);

        const int opPosition = int(pesquisa::operadores().indexOf(op)) + 1;
        std::vector<std::pair<const char*, Outcome>> outcomes;
        outcomes.emplace_back(
            "F_PesquisaGlobal5",
            searchIn(
                *g5, [&] { return g5->Open(kSql, 2, 1, opPosition, pgWordSearch, QString()); }, 1, text, mode, op));
        outcomes.emplace_back("F_PesquisaGlobal2",
                              searchIn(
                                  *g2, [&] { return g2->Open(kSql, 2, 1, 1, pgWordSearch); }, 1, text, mode, op));
        outcomes.emplace_back("F_PesquisaGlobal5Report", searchIn(
                                                             *report,
                                                             [&] {
            report->parametrosPesquisa.Sql = kSql;
            report->parametrosPesquisa.ResultField = 2;
            report->parametrosPesquisa.DefaultField = 1;
            return report->Open();
                                                             },
                                                             1, text, mode, op));
        // The classic dialog's statement raises the column; its text is raised too.
        if (mode == u"upper"_s && op != u"="_s)
            outcomes.emplace_back("F_PesquisaGlobal", searchInClassic(text, op));

        for (const auto& [dialog, outcome] : outcomes) {
            const QByteArray where = QByteArray(dialog) + ": " + outcome.errors.join(u'\n').toUtf8();
            QVERIFY2(outcome.codes == codes || (refused && outcome.codes.isEmpty()), where.constData());
            QVERIFY2(outcome.errors.isEmpty() != refused, where.constData());
            QCOMPARE(outcome.textAfter, text);   // what was typed stays for correction
        }
        QCOMPARE(tables(), tablesBefore);
    }

    void callersParametersKeepTheirValues()
    {
        // A caller's statement with a parameter of the search's own name.
        const QString sql = u"SELECT NOME \"Nome\", CODIGO \"Código\" FROM PRODUTO WHERE CODIGO <= :PESQUISA"_s;
        g2->Query.setSql(pesquisa::consulta(u"SELECT * FROM ("_s, sql, u")"_s));
        g2->Query.paramByName(u"PESQUISA"_s).setAsFloat(5);
        const Outcome o = searchIn(
            *g2, [&] { return g2->Open(sql, 2, 1, 1, pgWordSearch); }, 1, u"a"_s, u"upper"_s, u"Contendo"_s);
        QVERIFY2(o.errors.isEmpty(), qPrintable(o.errors.join(u'\n')));
        QCOMPARE(o.codes, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(pesquisa::parametroLivre({sql}), u"PESQUISA_2"_s);
    }
};

QTEST_MAIN(TestPesquisaHostil)
#include "tst_pesquisa_hostil.moc"
