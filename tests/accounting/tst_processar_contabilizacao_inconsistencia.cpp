// The accounting inconsistency screen: the list of what the online
// accounting recorded, its headings read when it is created, and its report
// printed through the printer dialog into a PDF that the test reads back.

#include "accounting/RelatorioInconsistencias.h"
#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "module/LibMain.h"
#include "module/lancamento_producao.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/PdfText.h"
#include "support/PlantHost.h"
#include "support/PrintDialog.h"
#include "ui/Application.h"
#include "ui/GridTableView.h"

#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 1 mm is about 2.83 points. The boxes read
// back are in points, the expected places are given in millimetres.
constexpr double kPointsPerMm = 72.0 / 25.4;
// In millimetres, equal to 18 points. The horizontal positions in the tests count from this
// margin, not from the edge of the paper.
constexpr double kLeftMargin = 6.35;

// A description of exactly 600 characters whose words are all different:
// "Início é001 é002 ... é119 fim." read back word by word, in order.
QString longDescription()
{
    QStringList words{QStringLiteral("Início")};
    // Each further word adds 5 characters, its blank included, to the 6 of the first. The loop
    // ends at 6 + 117 * 5 = 591, so the last numbered word is é117.
    for (int i = 1; words.join(QLatin1Char(' ')).size() < 590; ++i)
        words << QStringLiteral("é%1").arg(i, 3, 10, QLatin1Char('0'));
    QString text = words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    // Fills up to the exact length: the text has 592 characters with its trailing blank, so 600 -
    // 592 - 4 = 4 letters x are added before the 4 characters of " fim".
    text += QString(600 - text.size() - 4, QLatin1Char('x')) + QStringLiteral(" fim");
    return text;
}

QString companyOne()
{
    // Capitals in the ASCII range only: accented letters keep their case.
    return QStringLiteral("FRIGORíFICO SANTA HELENA COMéRCIO E INDúSTRIA DE CARNES LTDA.");
}

}   // namespace

// QTest runs init() before and cleanup() after each test function and each data row, so a test
// starts with a new host, a started module and an empty error list. The usual path is add() for
// the rows, setCompany() where the headings matter, screen() to create the form, then print() and
// a look at the PDF. Rows and company are set before screen(), because the list and the headings
// are read when the form is created.
class TestProcessarContabilizacaoInconsistencia : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PlantHost> host;
    // Messages that reached the application's exception handler, oldest first. Tests that expect
    // no failure check that it is empty.
    QStringList errors;
    // Shared by all tests of the run, so it can already hold PDFs printed by earlier ones.
    QTemporaryDir dir;
    // Not reset by init(), so each call of print() gets a file name of its own.
    int prints = 0;

    // The document is derived from the key: key 11 is stored with DOC-11, a word the tests can
    // then look up in the PDF.
    void add(int empresa, const QString& dia, qint64 chave, const QString& especie, const QString& descricao)
    {
        data::Query q;
        q.setSql(QStringLiteral("insert into orvek_fis.inconsistencia_contabilizacao "
                                "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                                "values (:e, :d, :c, :s, :doc, :desc)"));
        q.paramByName("e").setAsInteger(empresa);
        q.paramByName("d").setAsDateTime(data::DateTime::parse(dia));
        q.paramByName("c").setAsInteger(chave);
        q.paramByName("s").setAsString(especie);
        q.paramByName("doc").setAsString(QStringLiteral("DOC-%1").arg(chave));
        q.paramByName("desc").setAsString(descricao);
        q.execSql();
    }

    // Sets the current company in the database package, where the headings look for it, so it has
    // to run before screen(). Code 0 stands for no company.
    void setCompany(int code)
    {
        data::Query q;
        q.setSql(QStringLiteral("BEGIN ORVEK.PKG_ORVEK.SET_EMPRESA(:empresa); END;"));
        q.paramByName("empresa").setAsFloat(code);
        q.execSql();
    }

    // The screen as the error handler creates it, shown.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> screen()
    {
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> s(TF_ProcessarContabilizacaoInconsistencia::Cria());
        s->show();
        return s;
    }

    // Presses "&Imprime" and prints into a new PDF through the printer
    // dialog; the file's path, or empty when no printer dialog came.
    QString print(TF_ProcessarContabilizacaoInconsistencia& s)
    {
        const QString path = dir.filePath(QStringLiteral("inconsistencias%1.pdf").arg(++prints));
        bool printed = false;
        // Installed before the click, because the dialog is modal: the click returns only after
        // the dialog has closed, and printed is read right after that.
        auto watcher = test::whenModal([&](QWidget* modal) { printed = test::printToPdf(modal, path); });
        s.B_Imprime->click();
        return printed ? path : QString();
    }

    // The words printed in the detail rows between two edges (millimetres
    // from the left margin), in reading order.
    static QStringList column(const test::PdfText& pdf, int page, double leftMm, double rightMm)
    {
        QStringList out;
        // One point of slack on the left lets in a word that starts right on the edge.
        const double from = (kLeftMargin + leftMm) * kPointsPerMm - 1;
        const double to = (kLeftMargin + rightMm) * kPointsPerMm;
        // Lower limit of the detail rows, measured on a page 297 mm high: 272.95 mm from the top,
        // about 773 points. It keeps the page footer out of the result.
        const double footer = (297.0 - 19.05 - 5.0) * kPointsPerMm - 0.5;
        // The detail rows begin 44.45 mm from the top, which is 126 points; the half point less is
        // tolerance. Title, headings and captions lie above this.
        QList<test::PdfWord> words = test::below(pdf.pages.at(page).words, (6.35 + 38.1) * kPointsPerMm - 0.5);
        // Words whose bottoms differ by no more than 1 point count as one line and go from left to
        // right; otherwise the higher word comes first.
        std::stable_sort(words.begin(), words.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
            if (std::abs(a.box.bottom() - b.box.bottom()) > 1.0)
                return a.box.bottom() < b.box.bottom();
            return a.box.left() < b.box.left();
        });
        // A word counts only when it lies wholly between the two edges, so text of a neighbouring
        // column that reaches in is left out.
        for (const test::PdfWord& w : words)
            if (w.box.left() >= from && w.box.right() <= to && w.box.top() < footer)
                out << w.text;
        return out;
    }

private Q_SLOTS:
    // The host comes first because DBSync() passes its handle to the module, which has to be
    // started by then. The clock stands at 17/12/2026, the date the report's footer must show.
    void init()
    {
        host = std::make_unique<test::PlantHost>(test::PlantHost::Contents::DemoMasterData);
        module::LibStartup();
        DBSync(0, host->handle, 0);
        test::MessageRecorder::install();
        ui::setClock(std::make_unique<test::FixedClock>(data::DateTime::fromDateTime(2026, 12, 17, 21, 30, 0)));
        errors.clear();
        // Errors are collected here for the tests to compare. A data::Error gives its text through
        // message(), other exceptions through what().
        ui::Application::instance().setExceptionHandler([this](const std::exception& e) {
            const auto* error = dynamic_cast<const data::Error*>(&e);
            errors << (error ? error->message() : QString::fromUtf8(e.what()));
        });
    }

    // The module works on the host's handle, so it is shut down before the host is destroyed. The
    // null clock takes the fixed one out again.
    void cleanup()
    {
        LibExit();
        host.reset();
        ui::setClock(nullptr);
    }

    void screenAndGrid()
    {
        // The keys go in as 13, 12, 11 and must be listed as 11, 13, 12: 04/03 comes first, then
        // on 05/03 MAN comes before NFE. Grid row 2 is therefore key 12 with the long description.
        add(1, "05/03/2024", 13, "MAN", "Outro lançamento.");
        add(2, "05/03/2024", 12, "NFE", longDescription());
        add(1, "04/03/2024", 11, "MAN", "Período fechado.");
        const auto s = screen();
        // The unit's global pointer must refer to the screen just created.
        QCOMPARE(F_ProcessarContabilizacaoInconsistencia, s.get());
        QCOMPARE(s->windowTitle(), QString("Inconsistências Contábeis"));
        QCOMPARE(s->size(), QSize(885, 560));
        QVERIFY(s->minimumSize() != s->maximumSize());
        QVERIFY(s->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(s->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(s->windowFlags() & Qt::WindowSystemMenuHint);

        // "&Sair", the divider, "&Imprime".
        QList<QWidget*> buttons;
        // Panel_Separator_1 is skipped by its name; the remaining widgets are compared in tool bar
        // order.
        for (QAction* a : s->ToolBar1->actions())
            if (QWidget* w = s->ToolBar1->widgetForAction(a); w && w->objectName() != "Panel_Separator_1")
                buttons << w;
        QCOMPARE(buttons, (QList<QWidget*>{s->B_Sair, s->ToolButton1, s->B_Imprime}));
        QCOMPARE(s->B_Imprime->text(), QString("&Imprime"));
        QCOMPARE(s->B_Imprime->toolTip(), QString("Imprimir o relatório"));

        ui::GridTableView& grid = *s->cxGrid1DBTableView1;
        const QStringList captions{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
        const QStringList fields{"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO"};
        // Five widths for six columns, since the last column stretches and has no width of its own
        // to compare.
        const QList<int> widths{76, 74, 69, 126, 146};
        QCOMPARE(grid.columnCount(), 6);
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(grid.columnName(c), "cxGrid1DBTableView1" + fields[c]);
            QCOMPARE(grid.columnCaption(c), captions[c]);
            QCOMPARE(grid.fieldName(c), fields[c]);
            QCOMPARE(grid.dataModel().column(c).headerAlignment, Qt::Alignment(Qt::AlignCenter));
            if (c < 5)
                QCOMPARE(grid.columnWidth(c), widths[c]);
        }
        // The description takes the rest of the width, also when it grows.
        QVERIFY(grid.horizontalHeader()->stretchLastSection());
        // The form grows from 885 to 1085 pixels and all 200 must reach column 5. QTRY_COMPARE
        // keeps trying while events are processed, so the layout has time to follow the resize.
        const int before = grid.columnWidth(5);
        s->resize(1085, 560);
        QTRY_COMPARE(grid.columnWidth(5), before + 200);

        // By date, then kind; the count under Empresa.
        QCOMPARE(grid.displayText(0, 2) + grid.displayText(1, 2) + grid.displayText(2, 2), QString("111312"));
        QCOMPARE(grid.displayText(0, 1), QString("04/03/2024"));
        QCOMPARE(grid.footerText(0), QString("Total:3"));
        // The grid cuts the description at 250 characters; the list keeps it whole.
        QCOMPARE(grid.displayText(2, 5), longDescription().left(250));
        // The last record is key 12, so the dataset's full text can be compared with the 250
        // characters the grid showed for the same row.
        s->Q_Inconsistencia.last();
        QCOMPARE(s->Q_Inconsistencia.fieldByName("DESCRICAO_ERRO").asString(), longDescription());
        QVERIFY(grid.dataModel().isReadOnly());
        QVERIFY(errors.isEmpty());

        // Reopened, the list shows what the table holds now.
        QVERIFY(s->hasRows());
        // Deletes the rows through a separate query while the list is open; reopenList() then has
        // to bring the change in.
        data::Query clear;
        clear.setSql("delete from orvek_fis.inconsistencia_contabilizacao");
        clear.execSql();
        s->reopenList();
        QVERIFY(!s->hasRows());
        QCOMPARE(grid.footerText(0), QString("Total:0"));
    }

    // The report's headings: the current company's legal name ("<Todas>"
    // for none) and the server's date as the period, on screen and printed.
    void headings_data()
    {
        // headings() runs once for each row below, with its own init() and cleanup(); line is the
        // text expected after "Empresa: ".
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("line");
        QTest::newRow("company 1") << 1 << companyOne();
        QTest::newRow("company 2") << 2 << QString("SANTA HELENA ALIMENTOS DO PANTANAL S.A.");
        QTest::newRow("no company") << 0 << QString("<Todas>");
    }

    void headings()
    {
        QFETCH(int, company);
        QFETCH(QString, line);
        setCompany(company);
        add(company, "05/03/2024", 11, "MAN", "Período fechado.");
        const auto s = screen();
        QCOMPARE(s->sEmpresaContabil, line);
        // Both ends of the period are the database's date. The application's clock stands at
        // 17/12/2026, so a period taken from it would fail here.
        QCOMPARE(s->sPeriodoContabil, QString("05/03/2024 a 05/03/2024"));

        const QString path = print(*s);
        QVERIFY(!path.isEmpty());
        const test::PdfText pdf = test::PdfText::read(path);
        QCOMPARE(pdf.pages.size(), 1);
        const QStringList lines = pdf.lines(0);
        QVERIFY2(lines.contains("Empresa: " + line), qPrintable(lines.join("\n")));
        QVERIFY2(lines.contains("Período: 05/03/2024 a 05/03/2024"), qPrintable(lines.join("\n")));
        QVERIFY(errors.isEmpty());
    }

    void aDatabaseErrorWhileReadingTheHeadingsIsReported()
    {
        // A company code the headings cannot read as a 32-bit integer.
        if (test::onPostgres()) {
            // The largest 32-bit integer is 2147483647, far below this code. On PostgreSQL the
            // session setting is written directly; the other branch adds such a company and
            // selects it through the package.
            host->exec("select set_config('plantdb.empresa', '99999999999', false) from dual");
        } else {
            host->exec("insert into orvek_fis.empresa (codigo_empresa, razao_social, ativo) "
                       "values (99999999999, 'Grande Demais', 1)");
            host->exec("begin orvek.pkg_orvek.set_empresa(99999999999); end;");
        }
        add(1, "05/03/2024", 11, "MAN", "Período fechado.");
        const auto s = screen();
        // A single report is expected for the whole reading, although both headings stay empty.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("99999999999"), qPrintable(errors[0]));
        // Created all the same, with the lines not read left empty.
        QVERIFY(s->hasRows());
        QVERIFY(s->sEmpresaContabil.isEmpty());
        QVERIFY(s->sPeriodoContabil.isEmpty());
        const QString path = print(*s);
        QVERIFY(!path.isEmpty());
        const QStringList lines = test::PdfText::read(path).lines(0);
        // With nothing read, the labels stand alone on their lines.
        QVERIFY2(lines.contains("Empresa:") && lines.contains("Período:"), qPrintable(lines.join("\n")));
    }

    // One block per inconsistency in the report's columns; a description of
    // 600 characters printed whole over several lines.
    void reportPrintsEveryInconsistencyWhole()
    {
        // The long description belongs to the middle row, so the test can see both where it begins
        // and whether the row after it moves down to make room.
        add(1, "04/03/2024", 11, "MAN", "Período fechado.");
        add(2, "05/03/2024", 12, "NFE", longDescription());
        add(1, "06/03/2024", 13, "MAN", "Tipo sem conta contábil.");
        const auto s = screen();
        const QString path = print(*s);
        QVERIFY(!path.isEmpty());
        QVERIFY(s->isVisible());
        QVERIFY(errors.isEmpty());
        const test::PdfText pdf = test::PdfText::read(path);
        QCOMPARE(pdf.pages.size(), 1);
        const QStringList lines = pdf.lines(0);
        QCOMPARE(lines.value(0), QString("Relação Inconsistências Contabilização"));
        QCOMPARE(lines.value(1), "Empresa: " + companyOne());
        QCOMPARE(lines.value(2), QString("Período: 05/03/2024 a 05/03/2024"));
        QCOMPARE(lines.value(3), QString("Empresa Data Chave Espécie Documento Descrição"));
        QCOMPARE(lines.value(4), QString("1 04/03/2024 11 MAN DOC-11 Período fechado."));
        QVERIFY2(lines.value(5).startsWith("2 05/03/2024 12 NFE DOC-12 Início é001"), qPrintable(lines.value(5)));
        // The issue date comes from the clock set in init(), not from the day the test runs.
        QCOMPARE(lines.last(), QString("ORVEK - Gestão de Frigoríficos Emissão: 17/12/2026 Pag.: 1"));

        // The description column holds the long text whole, over several
        // lines, and the next block starts below its last line.
        const QStringList described = column(pdf, 0, 107.5, 194.0);
        // Joining the words with blanks undoes the line breaks, so the 600 characters can be
        // searched for in one piece.
        const QString whole = described.join(' ');
        QVERIFY2(whole.contains(longDescription()), qPrintable(whole));
        // The first and last words of the long text mark where its block starts and ends.
        const test::PdfWord fim = pdf.word(0, "fim");
        const test::PdfWord inicio = pdf.word(0, "Início");
        QVERIFY(fim.box.top() > inicio.box.top() + 5 * 3.0);   // five lines and more
        const test::PdfWord next = pdf.word(0, "DOC-13");
        // One point of slack, as the boxes of neighbouring lines may touch or overlap slightly.
        QVERIFY(next.box.top() > fim.box.bottom() - 1);

        // Placed in millimetres from the margins.
        const test::PdfWord title = pdf.word(0, "Contabilização");
        // The title's last word must end 6.35 + 99.7 + 97.1 = 203.15 mm from the paper's left
        // edge, about 576 points, with 2 points of tolerance.
        QVERIFY(std::abs(title.box.right() - (kLeftMargin + 99.7 + 97.1) * kPointsPerMm) < 2.0);
        QVERIFY(std::abs(inicio.box.left() - (kLeftMargin + 108.0) * kPointsPerMm) < 1.5);
        QVERIFY(std::abs(pdf.word(0, "DOC-11").box.left() - (kLeftMargin + 86.5) * kPointsPerMm) < 1.5);
        // Company and key are right-aligned in their boxes.
        QVERIFY(std::abs(pdf.words(0, "11").first().box.right() - (kLeftMargin + 31.0 + 17.5) * kPointsPerMm) < 1.5);
    }

    void aPageBreakRepeatsTheHeader()
    {
        // All 100 rows share date and kind, so the keys 1000 to 1099 are what tells them apart and
        // shows their order.
        for (int i = 0; i < 100; ++i)
            add(1, "05/03/2024", 1000 + i, "MAN", QStringLiteral("Inconsistência %1.").arg(1000 + i));
        const auto s = screen();
        const QString path = print(*s);
        QVERIFY(!path.isEmpty());
        const test::PdfText pdf = test::PdfText::read(path);
        QCOMPARE(pdf.pages.size(), 2);
        QStringList keys;
        for (int page = 0; page < 2; ++page) {
            const QStringList lines = pdf.lines(page);
            QCOMPARE(lines.value(0), QString("Relação Inconsistências Contabilização"));
            QCOMPARE(lines.value(1), "Empresa: " + companyOne());
            QCOMPARE(lines.value(3), QString("Empresa Data Chave Espécie Documento Descrição"));
            QVERIFY2(lines.last().endsWith(QStringLiteral("Pag.: %1").arg(page + 1)), qPrintable(lines.last()));
            // The key's box runs from 31.0 to 48.5 mm, so these edges take in the keys and leave
            // out the columns on either side.
            const QStringList onPage = column(pdf, page, 30.0, 48.6);
            // Makes sure that both pages carry a real share of the rows and not just a few left
            // over.
            QVERIFY(onPage.size() > 30);
            keys += onPage;
        }
        QStringList expected;
        for (int i = 0; i < 100; ++i)
            expected << QString::number(1000 + i);
        // Comparing the keys of both pages as one list shows that no row is lost, repeated or
        // moved at the page break.
        QCOMPARE(keys, expected);
    }

    void cancelledDialogPrintsNothing()
    {
        add(1, "05/03/2024", 11, "MAN", "Período fechado.");
        const auto s = screen();
        bool asked = false;
        auto watcher = test::whenModal([&](QWidget* modal) {
            // Records that the modal window really was the printer dialog; if no dialog came,
            // asked would stay false and the test would fail.
            asked = qobject_cast<QPrintDialog*>(modal) != nullptr;
            static_cast<QDialog*>(modal)->reject();
        });
        // The listing is taken before and after the click instead of expecting an empty folder,
        // because other tests print into the same one.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        s->B_Imprime->click();
        QVERIFY(asked);
        QVERIFY(errors.isEmpty());
        QVERIFY(s->isVisible());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }

    // The folder chosen in the dialog is gone when the report starts: the
    // error goes to the application's handler and the screen stays open.
    void aPrintingErrorIsReported()
    {
        add(1, "05/03/2024", 11, "MAN", "Período fechado.");
        const auto s = screen();
        const QString folder = dir.filePath("some");
        QVERIFY(QDir().mkpath(folder));
        bool printed = false;
        auto watcher = test::whenModal([&](QWidget* modal) {
            printed = test::printToPdf(modal, folder + "/inconsistencias.pdf");
            // The folder has to exist while the dialog takes the path and be gone before the
            // report opens its file, so it is removed here, between the two.
            QDir(folder).removeRecursively();
        });
        s->B_Imprime->click();
        QVERIFY(printed);
        // Compares the whole list, so a second message would fail the test as well as a missing
        // one.
        QCOMPARE(errors, QStringList{"Não foi possível iniciar a impressão do relatório."});
        QVERIFY(s->isVisible());
        QVERIFY(!QFile::exists(folder + "/inconsistencias.pdf"));
    }
};

// Supplies a main() that creates the QApplication and runs the private slots. The .moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestProcessarContabilizacaoInconsistencia)
#include "tst_processar_contabilizacao_inconsistencia.moc"
