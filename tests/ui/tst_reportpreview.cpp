// The print preview on real widgets: how it opens, page navigation and
// zoom, pages drawn only when shown, saving as PDF through the file dialog
// (and a file that cannot be written), and a cancelled printer dialog.

#include "report/Report.h"
#include "support/ModalHelper.h"
#include "support/PdfText.h"
#include "support/SqliteFixture.h"
#include "data/Query.h"
#include "ui/Application.h"
#include "ui/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Rows of 10 mm under a header and over a footer of 10 mm each: 25 rows a
// page on A4 portrait with 10 mm margins.
class PagedReport : public report::Report {
public:
    // The arithmetic the page counts rest on: 297 mm less 20 mm of margins and 20 mm of header and
    // footer leaves 257 mm, which holds 25 rows of 10 mm. So 30 rows make 2 pages, 60 make 3, and
    // 100 make 4.
    PagedReport(data::Query& rows) : report::Report(QStringLiteral("Teste"))
    {
        title = QStringLiteral("Visualização");
        documentName = QStringLiteral("Listagem de teste");
        // The report keeps a pointer to the query, so the caller's query has to outlive it.
        dataSet = &rows;
        pageHeader().height = 10;
        pageHeader().add(
            report::label("Titulo", {0, 0, 100, 8}, QStringLiteral("Listagem de teste"), report::font("Arial", 12)));
        // The header is printed once on each page, so this counter tells how many pages have been
        // drawn, repeats included.
        pageHeader().beforePrint = [this](report::Band&) { ++headerDraws; };
        detail().height = 10;
        detail().add(report::dataText("N", {0, 0, 40, 8}, "N", report::font("Arial", 10)));
        pageFooter().height = 10;
        // The page number is the last text on a page, which lets the PDF test recognise a page by
        // its last line.
        pageFooter().add(report::systemData("Pagina", {0, 0, 20, 8}, report::SystemData::Kind::PageNumber,
                                            report::font("Arial", 10)));
    }

    int headerDraws = 0;
};

}   // namespace

// Each test opens a query of a chosen length, wraps it in a PagedReport and drives a real
// ReportPreview through its buttons and keys. The three are declared in that order so that they
// are destroyed in reverse: the preview goes before the report, and the report before its query.
class TestReportPreview : public QObject {
    Q_OBJECT

private:
    // One database serves all the tests, which just read from it. It is created in initTestCase()
    // and released in cleanupTestCase().
    std::unique_ptr<test::SqliteFixture> fx;
    // Errors that reach the application's handler are collected here, so a test can check that
    // there were none, or exactly one.
    QStringList errors;

    // Returns an open query over the numbers 1 to count. The table ends at 25000, so a larger
    // count gives no more rows than that.
    std::unique_ptr<data::Query> rows(int count)
    {
        auto q = std::make_unique<data::Query>(fx->session);
        q->setSql(QStringLiteral("select N from NUMEROS where N <= %1 order by N").arg(count));
        q->open();
        return q;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The file dialog keeps its folders in the user's settings: use the
        // test's own, so that no run depends on another's (or the user's).
        QStandardPaths::setTestModeEnabled(true);
        fx = std::make_unique<test::SqliteFixture>();
        fx->exec(QStringLiteral("create table NUMEROS (N INTEGER)"));
        // The recursive query counts up inside the database, which fills the table with a single
        // statement instead of 25000 inserts.
        fx->exec(QStringLiteral("with recursive s(n) as (select 1 union all select n + 1 from s where n < 25000) "
                                "insert into NUMEROS select n from s"));
        ui::Application::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }

    void cleanupTestCase() { fx.reset(); }
    // Runs before each test and each data row, so errors from one do not count in the next.
    void init() { errors.clear(); }

    void opensMaximizedOnAWholePage()
    {
        auto q = rows(100);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(preview.windowState() & Qt::WindowMaximized);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Visualização"));
        QCOMPARE(preview.pageCount(), 4);
        QCOMPARE(preview.lblPaginas->text().trimmed(), QStringLiteral("de 4"));
        QCOMPARE(preview.currentPage(), 1);
        QVERIFY(preview.fitsPage());
        // The first zoom entry stands for the fitted page, so the box has to agree with
        // fitsPage().
        QCOMPARE(preview.cmbZoom->currentIndex(), 0);
        // The whole page is in sight: no scrolling needed.
        const QWidget* page = preview.scrollArea->widget();
        QVERIFY(page->width() <= preview.scrollArea->viewport()->width());
        QVERIFY(page->height() <= preview.scrollArea->viewport()->height());
        // And it is drawn: ink on paper.
        const QImage image = preview.pageImage(1, preview.zoomFactor());
        QVERIFY(!image.isNull());
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = qGray(image.pixel(x, y)) < 128;
        QVERIFY(ink);
    }

    void navigation()
    {
        auto q = rows(100);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // On page 1 there is nothing to go back to, so both backward buttons are off; on the last
        // page the same holds for the two forward ones.
        QVERIFY(!preview.btnPrimeira->isEnabled());
        QVERIFY(!preview.btnAnterior->isEnabled());
        preview.btnProxima->click();
        QCOMPARE(preview.currentPage(), 2);
        QCOMPARE(preview.spnPagina->value(), 2);
        preview.btnUltima->click();
        QCOMPARE(preview.currentPage(), 4);
        QVERIFY(!preview.btnProxima->isEnabled());
        QVERIFY(!preview.btnUltima->isEnabled());
        // The keys are sent to the preview itself, not to one of its children, so it has to handle
        // them whichever control has the focus.
        QTest::keyClick(&preview, Qt::Key_PageUp);
        QCOMPARE(preview.currentPage(), 3);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QTest::keyClick(&preview, Qt::Key_PageDown);   // past the last: stays
        QCOMPARE(preview.currentPage(), 4);
        // The page box works both ways: setting it turns the page, and turning the page by button
        // or key updates it.
        preview.spnPagina->setValue(2);
        QCOMPARE(preview.currentPage(), 2);
        QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(preview.currentPage(), 1);
        QCOMPARE(preview.spnPagina->value(), 1);
    }

    void zoom()
    {
        auto q = rows(10);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The fitted factor depends on the window's size, so it is read here as the reference
        // instead of being written as a fixed number.
        const double fitted = preview.zoomFactor();
        preview.btnAmpliar->click();
        QVERIFY(!preview.fitsPage());
        // One step enlarges by a quarter, so a fitted factor of 0.6 would become 0.75. The
        // tolerance absorbs rounding in the multiplication.
        QVERIFY(std::abs(preview.zoomFactor() - fitted * 1.25) < 1e-9);
        // Two steps down after one step up must end below the fitted size.
        preview.btnReduzir->click();
        preview.btnReduzir->click();
        QVERIFY(preview.zoomFactor() < fitted);
        preview.cmbZoom->setCurrentIndex(preview.cmbZoom->findText(QStringLiteral("100%")));
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it to stand for that choice.
        Q_EMIT preview.cmbZoom->activated(preview.cmbZoom->currentIndex());
        QCOMPARE(preview.zoomFactor(), 1.0);
        // At 100 % an A4 page is taller than the window: it scrolls.
        QVERIFY(preview.scrollArea->widget()->height() > preview.scrollArea->viewport()->height());
        preview.fitWidth();
        // Page and viewport need not match to the pixel; up to 30 pixels of difference are
        // accepted.
        QVERIFY(std::abs(preview.scrollArea->widget()->width() - preview.scrollArea->viewport()->width()) <= 30);
        preview.fitPage();
        // The window has not changed size, so fitting the page again must give the factor from the
        // start, with nothing left over from the zooming.
        QCOMPARE(preview.zoomFactor(), fitted);
    }

    // A listing of a thousand pages: opening it and turning to a page draws
    // that page only.
    void pagesDrawnWhenShown()
    {
        auto q = rows(25000);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        QCOMPARE(preview.pageCount(), 1000);
        // The pages are already counted, yet no header has been printed: the layout is worked out
        // without drawing.
        QCOMPARE(r.headerDraws, 0);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // A window can be exposed before its first paint is finished, so this keeps running the
        // event loop until a page has been drawn.
        QTRY_VERIFY(r.headerDraws >= 1);
        const int opened = r.headerDraws;
        // Opening may draw the page a second time, for instance when the window changes size, but
        // it must not go through the thousand pages.
        QVERIFY(opened <= 2);
        preview.spnPagina->setValue(731);
        // repaint() paints before it returns, so the count can be read on the next line. Exactly
        // one more header proves that pages 2 to 730 were skipped.
        preview.repaint();
        QCOMPARE(r.headerDraws, opened + 1);
    }

    void saveAsPdf()
    {
        auto q = rows(60);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("listagem"));   // no suffix typed
        QString filter, suggested;
        // The watcher is set up before the click, because click() does not return until the file
        // dialog has closed.
        auto watcher = test::whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            filter = dialog->selectedNameFilter();
            // The suggestion is read before selectFile() replaces it. It comes from the report's
            // documentName, not from its title.
            suggested = dialog->selectedFiles().value(0);
            dialog->selectFile(chosen);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. As it is
            // virtual, the file dialog's own checks still run.
            static_cast<QDialog*>(dialog)->accept();
        });
        preview.btnSalvarPdf->click();
        QCOMPARE(filter, QStringLiteral("Documento PDF (*.pdf)"));
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Listagem de teste.pdf"));
        QVERIFY(errors.isEmpty());
        // The name was chosen without a suffix, so the file is looked for with ".pdf" added.
        const test::PdfText pdf = test::PdfText::read(chosen + QStringLiteral(".pdf"));
        // 60 rows fill two pages of 25 and leave 10 for a third. Pages are indexed from 0, so
        // lines(2) is page 3 and ends with its number.
        QCOMPARE(pdf.pages.size(), 3);
        QCOMPARE(pdf.lines(2).last(), QStringLiteral("3"));
        QVERIFY(preview.isVisible());
    }

    void saveAsPdfWhereItCannotBeWritten()
    {
        auto q = rows(5);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // A folder that does not exist: no one may create a file there, not
        // even root.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nao-existe/listagem.pdf"));
        auto watcher = test::whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        preview.btnSalvarPdf->click();
        QCOMPARE(errors.size(), 1);
        // Only the start of the message is compared; what follows the path is left open.
        QVERIFY2(errors.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(path)),
                 qPrintable(errors.first()));
        QVERIFY(!QFile::exists(path));
        QVERIFY(preview.isVisible());
        // No override cursor may be left after a failure, or the whole application would go on
        // showing it.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // File names as users type them: written under exactly that name;
    // refused by the file dialog, which stays open for a correction (the
    // test then abandons it); or refused when written, with a message. In
    // every case nothing else is written and the preview stays open.
    void saveAsPdfUnderAwkwardNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("outcome");   // written, kept in the dialog, or error
        // (The file dialog reads double quotes as a list of names.)
        QTest::newRow("quote, backslash, % and _") << QStringLiteral("O'Brien c\\d 100%_x.pdf") << "written";
        QTest::newRow("accents") << QStringLiteral("Listagem de produção ç ã é.pdf") << "written";
        // Common file systems limit a name to about 255 bytes or characters, so this one cannot
        // exist and the dialog has to hold it back.
        QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('n')) + QStringLiteral(".pdf") << "dialog";
        // A QString can carry a NUL in its middle, but a file name cannot. The dialog lets it
        // through, and the failure comes when the file is written.
        QTest::newRow("a NUL") << QStringLiteral("antes") + QChar(0) + QStringLiteral("depois.pdf") << "error";
    }

    void saveAsPdfUnderAwkwardNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, outcome);
        auto q = rows(30);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTemporaryDir dir;
        const QString path = dir.path() + QLatin1Char('/') + name;
        bool keptOpen = false;
        auto watcher = test::whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
            // An accepted dialog is hidden by the time accept() returns, so one that is still
            // visible has refused the name. It must then be rejected, or click() would wait for it
            // without end.
            keptOpen = dialog->isVisible();
            if (keptOpen)
                dialog->reject();
        });
        preview.btnSalvarPdf->click();
        QVERIFY(preview.isVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(keptOpen, outcome == QLatin1String("dialog"));
        if (outcome == QLatin1String("error")) {
            QCOMPARE(errors.size(), 1);
            // The message contains the name as typed, so just its first 80 characters go into the
            // failure output.
            QVERIFY2(errors.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo")),
                     qPrintable(errors.first().left(80)));
        } else {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).left(80)));
        }
        if (outcome == QLatin1String("written"))
            QCOMPARE(test::PdfText::read(path).pages.size(), 2);
        // Hidden files are counted too, so a leftover temporary file or one under a shortened
        // name, such as "antes", would make the count wrong.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 outcome == QLatin1String("written") ? 1 : 0);
    }

    void printDialogCancelled()
    {
        auto q = rows(5);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        bool asked = false;
        auto watcher = test::whenModal([&](QWidget* modal) {
            // The kind of dialog is only noted here and checked after the click, so the dialog is
            // closed even if it is not the expected one.
            asked = qobject_cast<QPrintDialog*>(modal) != nullptr;
            qobject_cast<QDialog*>(modal)->reject();
        });
        preview.btnImprimir->click();
        QVERIFY(asked);
        // Cancelling is a normal choice of the user: it reports nothing and leaves the preview
        // open.
        QVERIFY(errors.isEmpty());
        QVERIFY(preview.isVisible());
    }

    void escapeCloses()
    {
        auto q = rows(5);
        PagedReport r(*q);
        ui::ReportPreview preview(r);
        // Here the preview itself is the modal window. exec() blocks until it closes, so the key
        // press has to be arranged beforehand.
        auto watcher = test::whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        preview.exec();
        QVERIFY(!preview.isVisible());
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
