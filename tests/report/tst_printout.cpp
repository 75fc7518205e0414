// A report laid out in millimetres, printed to a PDF file through QPrinter
// and read back: the list of accounting inconsistencies with its title,
// italic lines, column headings between two lines, a detail band that grows
// with a description wrapped at words, and a footer with the date and the
// page number. Rows come from a query on the engine the program runs on.

#include "data/Query.h"
#include "report/Output.h"
#include "report/Printout.h"
#include "report/Report.h"
#include "support/EngineFixture.h"
#include "support/PdfText.h"

#include <QGuiApplication>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
const data::DateTime kPrinted = data::DateTime::fromDateTime(2024, 3, 5, 10, 20, 30);

// Words of Portuguese prose, accents and all.
QString prose(int words, int seed)
{
    static const QStringList vocabulary{"lançamento", "contábil", "não",     "foi", "efetuado", "porque", "a",
                                        "conta",      "está",     "inativa", "no",  "período",  "ação",   "requer",
                                        "revisão",    "do",       "código",  "é",   "inválido", "exceção"};
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << vocabulary.at((i * 7 + seed) % vocabulary.size());
    return out.join(QLatin1Char(' '));
}

// The report of the accounting inconsistencies, in millimetres.
std::unique_ptr<report::Report> inconsistencyReport(data::Query& rows)
{
    using report::font;
    auto r = std::make_unique<report::Report>(QStringLiteral("Relatorio"));
    r->unit = report::Unit::Millimetre;
    r->setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    r->dataSet = &rows;
    r->clock = [] { return kPrinted; };

    report::Band& header = r->pageHeader();
    header.height = 38.1;
    header.add(report::label("Titulo", {99.7, 11.4, 97.1, 6.0},
                             QStringLiteral("Relação Inconsistências Contabilização"), font("Arial", 14, true),
                             Qt::AlignRight));
    header.add(report::shape("Linha1", {0.3, 18.3, 202.1, 0}));
    header.add(
        report::label("LabelEmpresa", {0.8, 20.6, 14.0, 4}, QStringLiteral("Empresa:"), font("Arial", 9, false, true)));
    header.add(report::label("pplbEmpresa", {15.6, 20.6, 113.2, 4}, QStringLiteral("COMÉRCIO AÇÃO LTDA"),
                             font("Arial", 9, false, true)));
    header.add(
        report::label("LabelPeriodo", {2.1, 25.4, 12.7, 4}, QStringLiteral("Período:"), font("Arial", 9, false, true)));
    header.add(report::label("pplbPeriodo", {15.6, 25.4, 67.7, 4}, QStringLiteral("05/03/2024 a 05/03/2024"),
                             font("Arial", 9, false, true)));
    header.add(report::shape("Linha2", {0, 32.8, 202.1, 0}));
    header.add(report::shape("Linha3", {0, 37.3, 202.1, 0}));
    const std::pair<const char*, double> headings[] = {{"Empresa", 0.8},  {"Data", 13.2},      {"Chave", 40.2},
                                                       {"Espécie", 49.5}, {"Documento", 86.5}, {"Descrição", 108.0}};
    for (const auto& [text, left] : headings)
        header.add(
            report::label(QString::fromUtf8(text), {left, 33.3, 20, 3.5}, QString::fromUtf8(text), font("Arial", 8)));

    report::Band& detail = r->detail();
    detail.height = 3.7;
    detail.growsWithContent = true;
    detail.add(
        report::dataText("CODIGO_EMPRESA", {0.5, 0, 11.1, 3.7}, "CODIGO_EMPRESA", font("Arial", 8), Qt::AlignRight));
    detail.add(report::dataText("DATA", {13.2, 0, 16.9, 3.7}, "DATA", font("Arial", 8)));
    detail.add(report::dataText("CHAVE", {31.0, 0, 17.5, 3.7}, "CHAVE", font("Arial", 8), Qt::AlignRight));
    detail.add(report::dataText("ESPECIE", {49.2, 0, 36.0, 3.7}, "ESPECIE", font("Arial", 8)));
    detail.add(report::dataText("DOCUMENTO", {86.5, 0, 20.6, 3.7}, "DOCUMENTO", font("Arial", 8)));
    detail.add(report::memo("DESCRICAO_ERRO", {108.0, 0, 85.5, 3.7}, "DESCRICAO_ERRO", font("Arial", 8)));

    report::Band& footer = r->pageFooter();
    footer.height = 5.0;
    footer.add(report::shape("LinhaRodape", {0, 0, 202.1, 0}));
    footer.add(report::label("Produto", {0, 0.5, 52.7, 4}, QStringLiteral("ORVEK ERP"), font("Arial", 9)));
    footer.add(report::label("LabelEmissao", {138.4, 0.5, 15, 4}, QStringLiteral("Emissão:"), font("Arial", 9)));
    footer.add(report::systemData("Emissao", {153.7, 0.5, 20, 4}, report::SystemData::Kind::Date, font("Arial", 9)));
    footer.add(report::label("LabelPagina", {178.9, 0.5, 10, 4}, QStringLiteral("Pag.:"), font("Arial", 9)));
    footer.add(report::systemData("Pagina", {189.0, 0.5, 6.0, 4}, report::SystemData::Kind::PageNumber,
                                  font("Arial", 9), Qt::AlignRight));
    return r;
}

// Millimetres from the paper's left (top) edge, in PDF points.
double fromLeft(double mm)
{
    return (6.35 + mm) * kPointsPerMm;
}
double fromTop(double mm)
{
    return (6.35 + mm) * kPointsPerMm;
}

}   // namespace

class TestPrintout : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::EngineFixture> fx;
    QTemporaryDir dir;
    QStringList descriptions;   // by CHAVE - 1

    QString printToFile(report::Report& r, const QString& name)
    {
        const QString path = dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        report::print(r, printer);
        return path;
    }

    // The words of a page inside a column's horizontal range, below a line.
    static QStringList wordsIn(const test::PdfPage& page, double left, double right, double below)
    {
        QList<test::PdfWord> in;
        for (const test::PdfWord& w : page.words)
            if (w.box.left() >= left - 0.5 && w.box.right() <= right + 0.5 && w.box.top() > below)
                in << w;
        std::stable_sort(in.begin(), in.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
            return std::abs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
        });
        QStringList out;
        for (const test::PdfWord& w : in)
            out << w.text;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<test::EngineFixture>();
        fx->exec(test::onPostgres()
                     ? "create table INC (CODIGO_EMPRESA NUMERIC, DATA TIMESTAMP, CHAVE NUMERIC, ESPECIE VARCHAR(30), "
                       "DOCUMENTO VARCHAR(30), DESCRICAO_ERRO VARCHAR(20000))"
                     : "create table INC (CODIGO_EMPRESA NUMBER, DATA DATE, CHAVE NUMBER, ESPECIE VARCHAR2(30), "
                       "DOCUMENTO VARCHAR2(30), DESCRICAO_ERRO VARCHAR2(20000))");
        // Short descriptions, a few long ones, and one longer than a page.
        for (int chave = 1; chave <= 60; ++chave) {
            const int words = chave == 31 ? 1400 : chave % 9 == 0 ? 120 : 6;
            descriptions << prose(words, chave);
            fx->exec("insert into INC values (1, :d, :c, 'Nota fiscal', :doc, :t)",
                     {{"D", data::Value(data::DateTime::fromDate(2024, 3, 5))},
                      {"C", data::Value(double(chave))},
                      {"DOC", data::Value(QStringLiteral("NF-%1").arg(chave))},
                      {"T", data::Value(descriptions.last())}});
        }
    }

    void cleanupTestCase() { fx.reset(); }

    void layoutInMillimetres()
    {
        data::Query rows(fx->session);
        rows.setSql(QStringLiteral("select * from INC order by CHAVE"));
        rows.open();
        auto r = inconsistencyReport(rows);
        const QString path = printToFile(*r, QStringLiteral("inconsistencias.pdf"));
        const test::PdfText pdf = test::PdfText::read(path);

        // Arial as a metric-compatible face, in its italic (the company and
        // period lines) and bold (the title) styles too.
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {path});
        QVERIFY(fonts.waitForFinished(60000));
        QStringList faces;
        for (const QString& line : QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2))
            if (!line.isEmpty())
                faces << line.section(QLatin1Char(' '), 0, 0);
        faces.sort();
        QCOMPARE(faces, (QStringList{"LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic"}));

        QVERIFY(pdf.pages.size() >= 4);
        for (int p = 0; p < pdf.pages.size(); ++p) {
            const test::PdfPage& page = pdf.pages[p];
            QCOMPARE(qRound(page.size.width()), 595);   // A4 portrait
            QCOMPARE(qRound(page.size.height()), 842);

            // The title right-aligned in its box, on every page.
            const test::PdfWord last = pdf.word(p, QStringLiteral("Contabilização"));
            QVERIFY2(std::abs(last.box.right() - fromLeft(99.7 + 97.1)) < 1.0,
                     qPrintable(QString::number(last.box.right())));
            QVERIFY(pdf.lines(p).contains(QStringLiteral("Empresa: COMÉRCIO AÇÃO LTDA")));

            // Column headings between the two lines.
            for (const char* heading : {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}) {
                const QList<test::PdfWord> found = pdf.words(p, QString::fromUtf8(heading));
                const bool between = std::any_of(found.begin(), found.end(), [](const test::PdfWord& w) {
                    return w.box.top() > fromTop(32.8) && w.box.bottom() < fromTop(37.3) + 0.5;
                });
                QVERIFY2(between, heading);
            }

            // The footer at the bottom of the printable area: the date of
            // printing and the page number, right-aligned.
            const double footerTop = page.size.height() - (19.05 + 5.0) * kPointsPerMm;
            const test::PdfWord emissao = pdf.word(p, QStringLiteral("Emissão:"));
            QVERIFY(emissao.box.top() > footerTop && emissao.box.bottom() < footerTop + 5.5 * kPointsPerMm);
            QCOMPARE(std::abs(emissao.box.left() - fromLeft(138.4)) < 0.5, true);
            QVERIFY(pdf.lines(p).contains(QStringLiteral("ORVEK ERP Emissão: 05/03/2024 Pag.: %1").arg(p + 1)));
            const QList<test::PdfWord> number = test::below(pdf.words(p, QString::number(p + 1)), footerTop);
            QCOMPARE(number.size(), 1);
            QVERIFY(std::abs(number.first().box.right() - fromLeft(195.0)) < 0.5);
        }

        // Every description whole and wrapped inside its column, under its
        // own row: a row starts below the last line of the one before, on the
        // same page or the next (the one longer than a page goes on over
        // several).
        QMap<int, QStringList> printed;   // by CHAVE
        int chave = 0;
        for (int p = 0; p < pdf.pages.size(); ++p) {
            const test::PdfPage& page = pdf.pages[p];
            const double footerTop = page.size.height() - (19.05 + 5.0) * kPointsPerMm;
            QList<test::PdfWord> body;
            for (const test::PdfWord& w : page.words)
                if (w.box.top() > fromTop(38.1) - 0.5 && w.box.bottom() < footerTop)
                    body << w;
            std::stable_sort(body.begin(), body.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
                return std::abs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top()
                                                               : a.box.left() < b.box.left();
            });
            for (const test::PdfWord& w : body) {
                if (w.box.left() >= fromLeft(31.0) - 0.5 && w.box.right() <= fromLeft(48.5) + 0.5) {
                    QCOMPARE(w.text.toInt(), chave + 1);   // the keys in order, right-aligned at 48.5
                    QVERIFY(std::abs(w.box.right() - fromLeft(48.5)) < 0.5);
                    chave = w.text.toInt();
                } else if (w.box.left() >= fromLeft(108.0) - 0.5) {
                    QVERIFY2(w.box.right() <= fromLeft(108.0 + 85.5) + 0.5, qPrintable(w.text));
                    printed[chave] << w.text;
                }
            }
        }
        QCOMPARE(chave, int(descriptions.size()));
        for (int c = 1; c <= descriptions.size(); ++c)
            QCOMPARE(printed.value(c).join(QLatin1Char(' ')), descriptions.at(c - 1));
    }

    // No rows, or no open dataset: one page with the headers and the footer.
    void withoutRows_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("empty") << true;
        QTest::newRow("closed") << false;
    }

    void withoutRows()
    {
        QFETCH(bool, open);
        data::Query rows(fx->session);
        rows.setSql(QStringLiteral("select * from INC where CHAVE < 0"));
        if (open)
            rows.open();
        auto r = inconsistencyReport(rows);
        const test::PdfText pdf = test::PdfText::read(printToFile(*r, QStringLiteral("vazio.pdf")));
        QCOMPARE(pdf.pages.size(), 1);
        const QStringList lines = pdf.lines(0);
        QCOMPARE(lines.first(), QStringLiteral("Relação Inconsistências Contabilização"));
        QCOMPARE(lines.last(), QStringLiteral("ORVEK ERP Emissão: 05/03/2024 Pag.: 1"));
        QCOMPARE(lines.size(), 5);   // title, company, period, headings, footer
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestPrintout t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_printout.moc"
