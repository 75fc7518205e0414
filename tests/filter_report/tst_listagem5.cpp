// The listing of a grid, written to PDF and read back: which columns it
// takes from each kind of grid, where it places them, when the page turns
// to landscape, how it aligns values, one line per row with the texts as
// the dataset holds them, and the company logo on every page. The rows come
// from a plant on the engine the program runs on.

#include "data/Database.h"
#include "data/Query.h"
#include "filter_report/U_Listagem5.h"
#include "plantdb/PlantFixture.h"
#include "report/Output.h"
#include "support/PdfText.h"
#include "ui/DBGrid.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridTableView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr double kMarginPt = 10 * 72.0 / 25.4;   // 10 mm
constexpr double kPtPerPx = 0.75;                // 72 / 96
constexpr double kPortraitWidth = 190 / 25.4 * 96;
constexpr double kLandscapeWidth = 277 / 25.4 * 96;

enum class Kind { DBGrid, TableView, BandedView };

struct Column {
    QString field;
    QString caption;
    int width = 100;
    bool hidden = false;
};

// "FIELD:Caption:width" or "FIELD:Caption:width:hidden", comma-separated.
QList<Column> columns(const QString& layout)
{
    QList<Column> out;
    for (const QString& c : layout.split(QLatin1Char(','))) {
        const QStringList p = c.split(QLatin1Char(':'));
        out << Column{p.at(0), p.at(1), p.at(2).toInt(), p.value(3) == QLatin1String("hidden")};
    }
    return out;
}

// A grid of the kind over the rows, with its columns as the layout says
// (a classic grid titles its columns with the field's label: its name).
std::unique_ptr<ui::DataTableView> makeGrid(Kind kind, data::DataSource& rows, const QList<Column>& layout)
{
    std::unique_ptr<ui::DataTableView> grid;
    if (kind == Kind::DBGrid) {
        auto g = std::make_unique<ui::DBGrid>(QStringLiteral("DBGrid1"));
        g->setDataSource(&rows);
        QStringList fields;
        for (const Column& c : layout)
            fields << c.field;
        g->dataModel().setFieldNames(fields);
        grid = std::move(g);
    } else {
        std::unique_ptr<ui::GridTableView> g;
        if (kind == Kind::TableView)
            g = std::make_unique<ui::GridTableView>(QStringLiteral("cxGridTV"));
        else
            g = std::make_unique<ui::GridBandedTableView>(QStringLiteral("cxGridBandTV"));
        g->setDataSource(&rows);
        for (const Column& c : layout) {
            ui::DataTableModel::Column column;
            column.fieldName = c.field;
            column.caption = c.caption;
            g->addColumn(c.field, column, c.width);
        }
        grid = std::move(g);
    }
    for (int i = 0; i < layout.size(); ++i) {
        grid->setColumnWidth(i, layout.at(i).width);
        grid->setColumnHidden(i, layout.at(i).hidden);
    }
    return grid;
}

void build(TF_Listagem5& listagem, Kind kind, ui::DataTableView& grid)
{
    switch (kind) {
    case Kind::DBGrid:
        listagem.CriaRelatorio(static_cast<ui::DBGrid&>(grid));
        break;
    case Kind::TableView:
        listagem.CriaRelatorio(static_cast<ui::GridTableView&>(grid));
        break;
    case Kind::BandedView:
        listagem.CriaRelatorio(static_cast<ui::GridBandedTableView&>(grid));
        break;
    }
    listagem.QRLabel1().setText(QStringLiteral("Listagem Itens"));
}

// Pixels of the band, from the paper's left edge in PDF points.
double atPx(double px)
{
    return kMarginPt + px * kPtPerPx;
}

}   // namespace

Q_DECLARE_METATYPE(Kind)

class TestListagem5 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::DemoCopy> plant;
    std::unique_ptr<data::Database> db;
    QTemporaryDir dir;
    int files = 0;

    void exec(const QString& sql, const QHash<QString, data::Value>& binds = {})
    {
        db->connection().execute(sql, [&](const QString& name) { return binds.value(name.toUpper()); });
    }

    std::unique_ptr<data::Query> open(const QString& sql)
    {
        auto q = std::make_unique<data::Query>();
        q->setSql(sql);
        q->open();
        return q;
    }

    // The listing of a grid over the rows, as a PDF read back.
    test::PdfText print(Kind kind, data::Query& rows, const QList<Column>& layout, QString* path = nullptr)
    {
        data::DataSource source;
        source.setDataSet(&rows);
        auto grid = makeGrid(kind, source, layout);
        TF_Listagem5 listagem;
        build(listagem, kind, *grid);
        const QString file = dir.filePath(QStringLiteral("listagem%1.pdf").arg(++files));
        report::writePdf(listagem, file);
        if (path)
            *path = file;
        return test::PdfText::read(file);
    }

private Q_SLOTS:
    void initTestCase()
    {
        plant = std::make_unique<test::DemoCopy>(false);
        if (test::onPostgres()) {
            // The plant's users may create the test's own table, as on a file.
            data::postgres::PostgresConnection owner({plant->path(), {}, {}});
            owner.executeScript(QStringLiteral("GRANT CREATE ON SCHEMA public TO orvek_user"));
            test::PgTestDatabase::ensureLoginRole(QStringLiteral("orvek$admin"));
        }
        // The module's database, where the logo is read.
        db = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
        db->setDriverName(test::engineName());
        db->setParams({QStringLiteral("SERVER NAME=") + plant->path(), QStringLiteral("USER NAME=orvek$admin")});
        db->open();
        exec(test::onPostgres() ? "create table ITEM (CODIGO NUMERIC, NOME VARCHAR(40), PESO NUMERIC, DATA TIMESTAMP, "
                                  "OBS VARCHAR(40))"
                                : "create table ITEM (CODIGO NUMBER, NOME VARCHAR2(40), PESO NUMBER, DATA DATE, "
                                  "OBS VARCHAR2(40))");
        const QStringList nomes{QStringLiteral("Ação Çarne é"), QStringLiteral("Picanha"), QStringLiteral("Alcatra")};
        for (int i = 1; i <= 130; ++i)
            exec("insert into ITEM (CODIGO, NOME, PESO, DATA, OBS) values (:c, :n, :p, :d, :o)",
                 {{"C", data::Value(double(i))},
                  {"N", data::Value(nomes.at((i - 1) % 3))},
                  {"P", data::Value(i * 1.25)},
                  {"D", data::Value(data::DateTime::fromDate(2024, 3, 1 + i % 28))},
                  {"O", data::Value(QStringLiteral("obs %1").arg(i))}});
    }

    void cleanupTestCase()
    {
        db.reset();
        plant.reset();
    }

    // Which columns are printed, in which order, and when the page turns.
    void columnsAndPage_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("headings");   // the heading line as printed
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("lastRight");   // the right edge of the last column (a number, right-aligned)

        QTest::newRow("portrait up to 718 pixels") << Kind::DBGrid << "CODIGO:Código:200,NOME:Nome:200,PESO:Peso:296"
                                                   << "CODIGO NOME PESO" << false << 717;
        QTest::newRow("one pixel past 718 turns the page")
            << Kind::DBGrid << "CODIGO:Código:200,NOME:Nome:200,PESO:Peso:298"
            << "CODIGO NOME PESO" << true << 719;
        QTest::newRow("too wide even in landscape: left out, a later one printed")
            << Kind::TableView << "CODIGO:Código:300,NOME:Nome:300,OBS:Observação:500,PESO:Peso:200"
            << "Código Nome Peso" << true << 821;
        QTest::newRow("data grid prints a hidden column, as wide as it was")
            << Kind::DBGrid << "CODIGO:Código:100,NOME:Nome:150:hidden,PESO:Peso:100"
            << "CODIGO NOME PESO" << false << 371;
        QTest::newRow("table view prints a hidden column, as wide as it was")
            << Kind::TableView << "CODIGO:Código:100,NOME:Nome:150:hidden,PESO:Peso:100"
            << "Código Nome Peso" << false << 371;
        QTest::newRow("banded view leaves a hidden column out")
            << Kind::BandedView << "CODIGO:Código:100,NOME:Nome:150:hidden,PESO:Peso:100"
            << "Código Peso" << false << 211;
    }

    void columnsAndPage()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, layout);
        QFETCH(QString, headings);
        QFETCH(bool, landscape);
        QFETCH(int, lastRight);

        auto rows = open(QStringLiteral("select * from ITEM where CODIGO <= 3 order by CODIGO"));
        const test::PdfText pdf = print(kind, *rows, columns(layout));
        QCOMPARE(pdf.pages.size(), 1);
        const test::PdfPage& page = pdf.pages[0];
        QCOMPARE(qRound(page.size.width()), landscape ? 842 : 595);

        const QStringList lines = pdf.lines(0);
        QCOMPARE(lines.at(0), QStringLiteral("Listagem Itens"));
        QCOMPARE(lines.at(1), headings);
        QCOMPARE(lines.size(), 2 + 3 + 1);   // title, headings, three rows, footer
        const test::PdfWord last = pdf.word(0, headings.section(QLatin1Char(' '), -1));
        QVERIFY2(std::abs(last.box.right() - atPx(lastRight)) < 0.5, qPrintable(QString::number(last.box.right())));

        // The footer: "Emissão:" and the date and time where the page puts
        // them; the page number and the title against the band's right edge.
        const double bandRight = atPx(landscape ? kLandscapeWidth : kPortraitWidth);
        QVERIFY(std::abs(pdf.word(0, QStringLiteral("Emissão:")).box.left() - atPx(landscape ? 393 + 328 : 393)) < 0.5);
        QVERIFY(std::abs(pdf.word(0, QStringLiteral("Página:")).box.left() - atPx(landscape ? 624 + 328 : 624)) < 0.5);
        const QList<test::PdfWord> number = test::below(pdf.words(0, QStringLiteral("1")), page.size.height() - 60);
        QCOMPARE(number.size(), 1);
        QVERIFY(std::abs(number.first().box.right() - bandRight) < 0.5);
        QVERIFY(std::abs(pdf.word(0, QStringLiteral("Itens")).box.right() - bandRight) < 0.5);
        QVERIFY(lines.last().startsWith(QStringLiteral("ORVEK - Gestão de Frigoríficos Emissão: ")));
    }

    // Right-aligned values under right-aligned headings: numbers in every
    // grid, texts and dates in the table views only.
    void alignment_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("right");

        QTest::newRow("data grid, number") << Kind::DBGrid << "PESO" << true;
        QTest::newRow("data grid, text") << Kind::DBGrid << "NOME" << false;
        QTest::newRow("data grid, date") << Kind::DBGrid << "DATA" << false;
        QTest::newRow("table view, number") << Kind::TableView << "PESO" << true;
        QTest::newRow("table view, text") << Kind::TableView << "NOME" << true;
        QTest::newRow("table view, date") << Kind::TableView << "DATA" << true;
        QTest::newRow("banded view, text") << Kind::BandedView << "NOME" << true;
        QTest::newRow("banded view, date") << Kind::BandedView << "DATA" << true;
        QTest::newRow("table view, no such field") << Kind::TableView << "NADA" << false;
    }

    void alignment()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, field);
        QFETCH(bool, right);

        // The column under test is the second: from 211 to 411.
        auto rows = open(QStringLiteral("select * from ITEM where CODIGO = 2"));
        const QList<Column> layout{{"CODIGO", "Codigo", 200}, {field, "Valor", 200}};
        const test::PdfText pdf = print(kind, *rows, layout);
        const QString heading = kind == Kind::DBGrid ? field : QStringLiteral("Valor");
        const QString value = field == QLatin1String("NADA") ? QString() : rows->fieldByName(field).displayText();

        const QList<test::PdfWord> words = pdf.pages[0].words;
        const auto inColumn = [&](const test::PdfWord& w) { return w.box.left() > atPx(205); };
        QList<test::PdfWord> column;
        for (const test::PdfWord& w : words)
            if (inColumn(w) && w.box.bottom() < pdf.pages[0].size.height() - 60 && w.box.top() > 60)
                column << w;
        // The heading, then the value (one or more words).
        QVERIFY(!column.isEmpty());
        QCOMPARE(column.first().text, heading);
        const double edge = right ? atPx(411) : atPx(211);
        const auto at = [&](const test::PdfWord& w) { return right ? w.box.right() : w.box.left(); };
        QVERIFY2(std::abs(at(column.first()) - edge) < 0.5, qPrintable(QString::number(at(column.first()))));
        if (value.isEmpty()) {
            QCOMPARE(column.size(), 1);
            return;
        }
        const QStringList valueWords = value.split(QLatin1Char(' '));
        QCOMPARE(column.size(), 1 + valueWords.size());
        const test::PdfWord& edgeWord = right ? column.last() : column.at(1);
        QVERIFY2(std::abs(at(edgeWord) - edge) < 0.5, qPrintable(QString::number(at(edgeWord))));
    }

    // One line per row, with the values as the grid shows them; accents
    // come back from the PDF as they were.
    void oneLinePerRow()
    {
        auto rows = open(QStringLiteral("select * from ITEM where CODIGO <= 6 order by CODIGO"));
        const QList<Column> layout{
            {"CODIGO", "Código", 80}, {"NOME", "Nome", 160}, {"PESO", "Peso", 80}, {"DATA", "Data", 100}};
        data::DataSource source;
        source.setDataSet(rows.get());
        auto grid = makeGrid(Kind::DBGrid, source, layout);
        const test::PdfText pdf = print(Kind::DBGrid, *rows, layout);
        QStringList expected{QStringLiteral("Listagem Itens"), QStringLiteral("CODIGO NOME PESO DATA")};
        for (int r = 0; r < 6; ++r) {
            QStringList cells;
            for (int c = 0; c < layout.size(); ++c)
                cells << grid->displayText(r, c);
            expected << cells.join(QLatin1Char(' '));
        }
        QCOMPARE(pdf.lines(0).mid(0, 8), expected);
        QVERIFY(expected.contains(QStringLiteral("1 Ação Çarne é 1,25 02/03/2024")));
    }

    // The company's logo on every page; none without one.
    void logo_data()
    {
        QTest::addColumn<bool>("hasLogo");
        QTest::newRow("company with a logo") << true;
        QTest::newRow("company without a logo") << false;
    }

    void logo()
    {
        QFETCH(bool, hasLogo);
        if (!hasLogo) {
            data::Query clear;
            clear.setSql(QStringLiteral("update ORVEK_FIS.EMPRESA set LOGOTIPO = null where CODIGO_EMPRESA = 1"));
            clear.execSql();
        }
        auto rows = open(QStringLiteral("select * from ITEM order by CODIGO"));
        QString path;
        const test::PdfText pdf = print(Kind::DBGrid, *rows, {{"CODIGO", "Código", 100}, {"NOME", "Nome", 200}}, &path);
        QCOMPARE(pdf.pages.size(), 3);   // 54 rows a page
        QCOMPARE(test::pdfImagePages(path), (hasLogo ? QList<int>{1, 2, 3} : QList<int>{}));
        // The rest prints as usual.
        for (int p = 0; p < 3; ++p)
            QCOMPARE(pdf.lines(p).at(0), QStringLiteral("Listagem Itens"));
    }

    // Texts as users type them come out as they are, one line each; one
    // longer than its column is cut inside it with an ellipsis. (A NUL
    // never gets that far: the engine refuses to store it.)
    void awkwardTexts()
    {
        exec(test::onPostgres() ? "create table HOSTIL (CODIGO NUMERIC, TEXTO VARCHAR(20000))"
                                : "create table HOSTIL (CODIGO NUMBER, TEXTO VARCHAR2(20000))");
        QStringList texts{QStringLiteral("O'Brien \"aspas\""), QStringLiteral("C:\\pasta\\arquivo"),
                          QStringLiteral("100% _cru_ 5%_"), QStringLiteral("Ação à ré ü ñ €"),
                          QString(10000, QLatin1Char('W'))};
        for (int i = 0; i < texts.size(); ++i)
            exec("insert into HOSTIL (CODIGO, TEXTO) values (:c, :t)",
                 {{"C", data::Value(double(i + 1))}, {"T", data::Value(texts.at(i))}});

        auto rows = open(QStringLiteral("select * from HOSTIL order by CODIGO"));
        const test::PdfText pdf = print(Kind::TableView, *rows, {{"CODIGO", "Código", 60}, {"TEXTO", "Texto", 400}});
        QCOMPARE(pdf.pages.size(), 1);
        const QStringList lines = pdf.lines(0);
        QCOMPARE(lines.size(), 2 + int(texts.size()) + 1);   // title, headings, rows, footer
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lines.at(2 + i), QStringLiteral("%1 %2").arg(i + 1).arg(texts.at(i)));

        // The long one: its start, cut with an ellipsis against the column's
        // right edge (60 + 10 + 400 pixels from the band's left).
        const QString cut = lines.at(6).section(QLatin1Char(' '), 1);
        QVERIFY2(cut.startsWith(QStringLiteral("WWWW")) && cut.endsWith(QChar(0x2026)), qPrintable(cut.left(40)));
        QVERIFY(cut.size() < 100);
        const test::PdfWord long_ = pdf.word(0, cut);
        QVERIFY2(long_.box.right() <= atPx(471) + 0.5, qPrintable(QString::number(long_.box.right())));
    }

    // No dataset behind the grid: header and footer only.
    void gridWithoutDataSet()
    {
        ui::DBGrid grid(QStringLiteral("DBGrid1"));
        TF_Listagem5 listagem;
        listagem.CriaRelatorio(grid);
        QCOMPARE(listagem.columnCount(), 0);
        const QString file = dir.filePath(QStringLiteral("sem-dados.pdf"));
        report::writePdf(listagem, file);
        const test::PdfText pdf = test::PdfText::read(file);
        QCOMPARE(pdf.pages.size(), 1);
        QCOMPARE(pdf.lines(0).size(), 2);   // the title and the footer
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    TestListagem5 t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_listagem5.moc"
