// Exporting a grid's rows to Excel and CSV, read back from the files: the
// visible columns in the header's order with their captions, the rows as
// the grid lists them (sorted, grouped, closed groups as their group row),
// numbers and dates kept as such in the workbook with the grid's formats,
// the CSV as a Brazilian spreadsheet reads it, hostile texts, a list of
// 36,000 rows with its progress, cancelling and write errors that leave
// nothing behind, and the commands in the grids' own menus with the save
// dialog they open.

#include "ItemData.h"
#include "support/CsvRecords.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/XlsxReader.h"
#include "ui/DBGrid.h"
#include "ui/GridExport.h"
#include "ui/GridTableView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

using ui::ExportFormat;

namespace {

// Leaves every other member of the column at its default. Without a format the column falls back
// on the field's own pattern.
ui::DataTableModel::Column bound(const QString& field, const QString& caption, const QString& format = {})
{
    ui::DataTableModel::Column c;
    c.fieldName = field;
    c.caption = caption;
    c.displayFormat = format;
    return c;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty. Callers expect some content, so a missing file
    // still fails their checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Accepts the save dialog with a path; keeps what it offered.
struct SaveDialogScript {
    // acceptSaveDialog fills these by position, so their order must match the braces there.
    QString objectName, filter, suggested;
};

// Create the watcher before triggering the action and keep it alive until trigger() returns: the
// dialog blocks inside that call. The path is copied, but seen is only pointed to and must outlive
// the watcher.
test::ModalWatcher acceptSaveDialog(const QString& path, SaveDialogScript* seen = nullptr)
{
    return test::whenModal([path, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        // Read before selectFile() below, which replaces the suggested name.
        if (seen)
            *seen = {dialog->objectName(), dialog->selectedNameFilter(), dialog->selectedFiles().value(0)};
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the file
        // dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

}   // namespace

// Most tests build one grid over a small SQLite table, export it and read the file back with a
// reader of the test's own. The first ones call exportToFile directly; the later ones go through
// the menu action, the save dialog and the progress dialog, with a watcher answering each modal
// window. init() makes a fresh table and a fixed clock, buildGrid() is called by the test itself
// after any extra rows are inserted, and cleanup() fails the test if an error was logged on the
// way.
class TestGridExport : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fx;
    // Runs on the session of fx, so it has to go before fx does.
    std::unique_ptr<data::Query> query;
    // Set up once in initTestCase() and shared by the queries of all tests.
    data::UpdateSql upd;
    data::DataSource source;
    std::unique_ptr<QWidget> window;
    // Owned by window through Qt's parent relation; cleanup() clears it once the window is gone.
    ui::GridTableView* view = nullptr;
    test::MessageRecorder* messages = nullptr;
    // Lives for the whole run, unlike the other fixtures, so init() empties it for each test.
    std::unique_ptr<test::ErrorLog> errors;

    // Rows: 1 Picanha, 2 Alcatra (mostly nulls), 3 Maminha; columns as a
    // screen defines them, the key hidden, "Valor" dragged ahead of "Peso",
    // the rows sorted by product.
    void buildGrid(const QString& table = QStringLiteral("PRODUCAO"))
    {
        query = std::make_unique<data::Query>(fx->session);
        query->setSql(
            QStringLiteral("select ID, PRODUTO, PESO, VALOR, DATA, MOMENTO, OBS, ATIVO, GRUPO from %1 order by ID")
                .arg(table));
        // hostileTexts edits and posts a row through this query, which is what the cached updates
        // and the update object are for.
        query->setCachedUpdates(true);
        query->setUpdateObject(&upd);
        query->open();
        source.setDataSet(query.get());
        window = std::make_unique<QWidget>();
        // The title matters: it becomes the sheet's name and the start of the suggested file name.
        window->setWindowTitle(QStringLiteral("Produção do Dia"));
        auto* layout = new QVBoxLayout(window.get());
        view = new ui::GridTableView(QStringLiteral("grdProducao"), window.get());
        layout->addWidget(view);
        view->setDataSource(&source);
        view->addColumn("ID", bound("ID", "Seq"), 40);
        view->addColumn("PRODUTO", bound("PRODUTO", "Produto"), 140);
        view->addColumn("PESO", bound("PESO", "Peso", ",0.00000;(,0.00000)"), 98);
        view->addColumn("VALOR", bound("VALOR", "Valor", ",0.00;(,0.00)"), 84);
        // No format here on purpose: the field's own pattern decides, value by value, whether a
        // time is shown.
        view->addColumn("DATA", bound("DATA", "Data"), 120);
        view->addColumn("MOMENTO", bound("MOMENTO", "Momento", "dd/mm/yyyy hh:nn"), 110);
        view->addColumn("OBS", bound("OBS", "Observação"), 150);
        auto ativo = bound("ATIVO", "Ativo");
        // Makes the 0 and 1 of the field come out as Booleans in the workbook and as "Não" and
        // "Sim" in the CSV.
        ativo.checkBox = true;
        view->addColumn("ATIVO", ativo, 40);
        view->addColumn("GRUPO", bound("GRUPO", "Grupo"), 80);
        view->setColumnVisible(0, false);
        // moveSection() takes positions on screen, counting the hidden ID: VALOR goes from 3 to 2,
        // ahead of PESO. The column indexes used by the view's own calls, such as the sort below,
        // do not change.
        view->horizontalHeader()->moveSection(3, 2);
        view->sortByColumn(1, ui::GridTableView::SortOrder::Ascending);
        window->resize(900, 300);
    }

    static QString path(const QTemporaryDir& dir, const char* name) { return dir.filePath(QString::fromUtf8(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        // The file dialog keeps its folders in the user's settings: use the
        // test's own.
        QStandardPaths::setTestModeEnabled(true);
        errors = std::make_unique<test::ErrorLog>();
        // Each statement is a bare SQL comment: every kind of update has its text, but none would
        // change the table.
        upd.setSql(data::UpdateKind::Insert, {"/* local */"});
        upd.setSql(data::UpdateKind::Modify, {"/* local */"});
        upd.setSql(data::UpdateKind::Delete, {"/* local */"});
    }

    void init()
    {
        fx = std::make_unique<test::SqliteFixture>();
        fx->exec("create table PRODUCAO (ID INTEGER, PRODUTO VARCHAR(100), PESO NUMBER, VALOR NUMBER, DATA DATE, "
                 "MOMENTO DATE, OBS VARCHAR(20000), ATIVO INTEGER, GRUPO VARCHAR(20))");
        // 45356 is 05/03/2024; .75 is 18:00.
        fx->exec("insert into PRODUCAO values (1, 'Picanha', 1234.5, -2.5, 45356, 45356.75, 'primeira', 1, 'Bovinos')");
        // Nulls beside a real zero in VALOR, so that an empty cell and a 0 can be told apart.
        fx->exec("insert into PRODUCAO values (2, 'Alcatra', null, 0, null, 45357, null, 0, 'Suínos')");
        // A date with a time of 06:00 (.25), a value with more decimals than its format shows, and
        // a text holding both the CSV's quote and its separator.
        fx->exec("insert into PRODUCAO values (3, 'Maminha', 7, 1000000.125, 45357.25, 45357.5, "
                 "'caixa \"A\"; lote 7', 1, 'Bovinos')");
        messages = test::MessageRecorder::install();
        // The suggested file name carries the current date, so the clock has to stand still.
        ui::setClock(std::make_unique<test::FixedClock>(data::DateTime::fromDateTime(2026, 12, 17, 21, 30, 0)));
        errors->messages.clear();
    }

    void cleanup()
    {
        // The order goes from user to used: the window with its view, then the source's link, the
        // query, and last the database.
        window.reset();
        view = nullptr;
        source.setDataSet(nullptr);
        query.reset();
        fx.reset();
        ui::setClock(nullptr);
        ui::setMessageService(nullptr);
        // Checked last because a failing QVERIFY2 returns at once, which would skip any teardown
        // after it.
        QVERIFY2(errors->messages.isEmpty(), qPrintable(errors->messages.join('\n')));
    }

    void workbookKeepsNumbersAndDatesInTheGridsOrder()
    {
        buildGrid();
        QTemporaryDir dir;
        const QString file = path(dir, "producao.xlsx");
        QVERIFY(ui::exportToFile(ui::GridSheet(*view), ExportFormat::Xlsx, file));
        const test::XlsxReader book(file);
        QCOMPARE(book.sheetName(), QStringLiteral("Produção do Dia"));
        QCOMPARE(book.row(0),
                 (QStringList{"Produto", "Valor", "Peso", "Data", "Momento", "Observação", "Ativo", "Grupo"}));
        QVERIFY(book.cell(0, 0).bold && book.cell(0, 7).bold);
        // The pane starts at the second row, so the header stays in view while scrolling.
        QCOMPARE(book.frozenAt(), QStringLiteral("A2"));
        // The header and three rows; the nine columns less the hidden ID make eight.
        QCOMPARE(book.rowCount(), 4);
        QCOMPARE(book.columnCount(), 8);
        // Sorted by product as on screen: Alcatra, Maminha, Picanha.
        QCOMPARE(book.text(1, 0), QStringLiteral("Alcatra"));
        QCOMPARE(book.text(2, 0), QStringLiteral("Maminha"));
        QCOMPARE(book.text(3, 0), QStringLiteral("Picanha"));
        QVERIFY(!book.cell(1, 0).bold);

        // Numbers: the values themselves under the grid's formats.
        const test::XlsxCell valor = book.cell(3, 1);
        // Column 1 is "Valor" because of the drag, and row 3 is Picanha because of the sort.
        QCOMPARE(valor.kind, QStringLiteral("n"));
        QCOMPARE(valor.number(), -2.5);
        QCOMPARE(valor.format, QStringLiteral("#,0.00;(#,0.00)"));
        // The value is kept whole; only the CSV rounds it to the two decimals of the format.
        QCOMPARE(book.cell(2, 1).number(), 1000000.125);
        QCOMPARE(book.cell(1, 1).number(), 0.0);   // a zero is a value
        QCOMPARE(book.cell(3, 2).number(), 1234.5);
        QCOMPARE(book.cell(3, 2).format, QStringLiteral("#,0.00000;(#,0.00000)"));
        // Dates: day numbers (Excel counts from the same day) with the grid's
        // pattern; the field's own pattern shows a time only when there is one.
        QCOMPARE(book.cell(3, 3).kind, QStringLiteral("n"));
        QCOMPARE(book.cell(3, 3).number(), 45356.0);
        QCOMPARE(book.cell(3, 3).format, QStringLiteral("dd/mm/yyyy"));
        // Same column as the cell above, but 45357.25 has a time and 45356 has none, so the format
        // is chosen cell by cell.
        QCOMPARE(book.cell(2, 3).number(), 45357.25);
        QCOMPARE(book.cell(2, 3).format, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
        QCOMPARE(book.cell(3, 4).number(), 45356.75);
        QCOMPARE(book.cell(3, 4).format, QStringLiteral("dd/mm/yyyy hh:mm"));
        // Nulls leave the cell empty; check boxes are Booleans; texts are texts.
        QVERIFY(book.cell(1, 2).kind.isEmpty());
        QVERIFY(book.cell(1, 3).kind.isEmpty());
        QVERIFY(book.cell(1, 5).kind.isEmpty());
        // "b" is the workbook's cell type for Booleans, whose content is 0 or 1.
        QCOMPARE(book.cell(1, 6).kind, QStringLiteral("b"));
        QCOMPARE(book.text(1, 6), QStringLiteral("0"));
        QCOMPARE(book.text(2, 6), QStringLiteral("1"));
        QCOMPARE(book.text(2, 5), QStringLiteral("caixa \"A\"; lote 7"));
        QCOMPARE(book.text(1, 7), QStringLiteral("Suínos"));
        // Columns as wide as on screen (Excel counts characters of 7 pixels).
        QVERIFY2(qAbs(book.widths().value(0) - 20) < 1, qPrintable(QString::number(book.widths().value(0))));
        // Index 2 is "Peso" after the drag: 98 pixels / 7 = 14 characters, as "Produto" above is
        // 140 / 7 = 20.
        QVERIFY(qAbs(book.widths().value(2) - 14) < 1);
    }

    void csvIsWhatTheGridShows()
    {
        buildGrid();
        QTemporaryDir dir;
        const QString file = path(dir, "producao.csv");
        QVERIFY(ui::exportToFile(ui::GridSheet(*view), ExportFormat::Csv, file));
        // The UTF-8 mark comes first, then records ending in CR LF with semicolons between fields.
        // Values are the displayed texts: -2.5 takes the bracket section and reads (2,50), and
        // 1000000.125 reads 1.000.000,13. Only the text holding a quote and a semicolon is quoted,
        // its own quotes doubled. "Momento" prints 00:00 at midnight because its pattern asks for
        // the time.
        const QByteArray expected =
            QByteArray("\xEF\xBB\xBF")
            + QStringLiteral("Produto;Valor;Peso;Data;Momento;Observação;Ativo;Grupo\r\n"
                             "Alcatra;0,00;;;06/03/2024 00:00;;Não;Suínos\r\n"
                             "Maminha;1.000.000,13;7,00000;06/03/2024 06:00:00;06/03/2024 12:00;"
                             "\"caixa \"\"A\"\"; lote 7\";Sim;Bovinos\r\n"
                             "Picanha;(2,50);1.234,50000;05/03/2024;05/03/2024 18:00;primeira;Sim;Bovinos\r\n")
                  .toUtf8();
        QCOMPARE(readAll(file), expected);
    }

    // Grouped by "Grupo", the first group opened: each group row where the
    // grid lists it, its text in the first column; the closed group lists
    // its group row alone, as on screen.
    void groupedAsListed()
    {
        buildGrid();
        view->groupByColumn(view->columnIndex("GRUPO"));
        view->setGroupExpanded(0, true);
        // Two group rows plus the two rows of the opened group, Bovinos.
        QCOMPARE(view->rowCount(), 4);
        QTemporaryDir dir;
        const QString csv = path(dir, "grupos.csv");
        const QString xlsx = path(dir, "grupos.xlsx");
        QVERIFY(ui::exportToFile(ui::GridSheet(*view), ExportFormat::Csv, csv));
        QVERIFY(ui::exportToFile(ui::GridSheet(*view), ExportFormat::Xlsx, xlsx));
        const QList<QStringList> records = test::csvRecords(readAll(csv));
        // The header and the four listed rows.
        QCOMPARE(records.size(), 5);
        QCOMPARE(records[1], (QStringList{"Grupo: Bovinos (2)", "", "", "", "", "", "", ""}));
        // Inside the group the rows keep the product order set by buildGrid().
        QCOMPARE(records[2].first(), QStringLiteral("Maminha"));
        QCOMPARE(records[3].first(), QStringLiteral("Picanha"));
        QCOMPARE(records[4], (QStringList{"Grupo: Suínos (1)", "", "", "", "", "", "", ""}));
        const test::XlsxReader book(xlsx);
        QCOMPARE(book.rowCount(), 5);
        QCOMPARE(book.row(1), (QStringList{"Grupo: Bovinos (2)", "", "", "", "", "", "", ""}));
        QVERIFY(book.cell(1, 0).bold);
        QCOMPARE(book.text(2, 0), QStringLiteral("Maminha"));
        // A grouped column keeps its place in the export, so "Peso" is still column 2 and still a
        // number.
        QCOMPARE(book.cell(3, 2).number(), 1234.5);
        QCOMPARE(book.text(4, 0), QStringLiteral("Grupo: Suínos (1)"));
    }

    // A classic grid: every field, in the dataset's order, hidden columns left out.
    void classicGrid()
    {
        buildGrid();
        // A second grid on the same source. It is a local, so it is gone before cleanup() takes
        // the query away.
        ui::DBGrid grid(QStringLiteral("DBGrid1"));
        grid.setWindowTitle(QStringLiteral("Pesquisa"));
        grid.setDataSource(&source);
        grid.setColumnHidden(0, true);
        QTemporaryDir dir;
        const QString file = path(dir, "pesquisa.csv");
        QVERIFY(ui::exportToFile(ui::GridSheet(grid), ExportFormat::Csv, file));
        const QList<QStringList> records = test::csvRecords(readAll(file));
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[0], (QStringList{"PRODUTO", "PESO", "VALOR", "DATA", "MOMENTO", "OBS", "ATIVO", "GRUPO"}));
        // The dataset's order counts here, not the table view's sort, so Picanha (ID 1) comes
        // first. No column formats or check box apply either: the numbers are plain, -2.5 keeps
        // its minus and ATIVO reads "1".
        QCOMPARE(records[1], (QStringList{"Picanha", "1234,5", "-2,5", "05/03/2024", "05/03/2024 18:00:00", "primeira",
                                          "1", "Bovinos"}));
    }

    // Texts as users type them, in both files: read back exactly, but for
    // what the header promises (U+0000 shown as U+FFFD; in the CSV, a text
    // a spreadsheet would compute gets an apostrophe ahead).
    void hostileTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inWorkbook");
        QTest::addColumn<QString>("inCsv");
        // For texts that both files must give back unchanged.
        const auto same = [](const char* name, const QString& text) { QTest::newRow(name) << text << text << text; };
        same("quotes", QStringLiteral("O'Brien disse \"ok\" e \"\""));
        same("backslash", QStringLiteral("C:\\temp\\x\\"));
        same("semicolons", QStringLiteral(";a;;b;"));
        // All three kinds of line end must survive inside one field without starting a new record.
        same("line breaks", QStringLiteral("linha 1\nlinha 2\r\nlinha 3\r"));
        same("% and _", QStringLiteral("100%_x_%"));
        same("non-ASCII", QStringLiteral("Ação çÇ ãõ — ½ € 🐂 日本"));
        // Excel reads _xHHHH_ in a cell as the character with that code, so a text that merely
        // looks like one must be escaped when written to come back as typed.
        same("Excel's escape written as text", QStringLiteral("_x0041_ e _X00e7_"));
        // The literal is split after \x07 because the "f" that follows would be taken as another
        // hex digit.
        same("control character", QStringLiteral("sino\x07"
                                                 "fim\ttab"));
        // Two-byte characters followed by 5,000 quotes, each of which is doubled in the CSV.
        same("10,000 characters", QString(5000, QChar(0x00E7)) + QString(5000, QLatin1Char('"')));
        // Only the workbook cuts the text at Excel's limit for one cell; the CSV keeps all 40,000
        // characters.
        QTest::newRow("beyond Excel's 32,767 characters")
            << QString(40000, QLatin1Char('a')) << QString(32767, QLatin1Char('a')) << QString(40000, QLatin1Char('a'));
        QTest::newRow("NUL") << QStringLiteral("antes") + QChar(0) + QStringLiteral("depois")
                             << QStringLiteral("antes\uFFFDdepois") << QStringLiteral("antes\uFFFDdepois");
        // The workbook needs no apostrophe because the text is stored in a cell marked as text,
        // not as a formula.
        QTest::newRow("formula") << QStringLiteral("=HYPERLINK(\"http://x\";\"y\")")
                                 << QStringLiteral("=HYPERLINK(\"http://x\";\"y\")")
                                 << QStringLiteral("'=HYPERLINK(\"http://x\";\"y\")");
        // The apostrophe is for texts only: in classicGrid the number -2,5 goes out without one.
        QTest::newRow("minus and at sign")
            << QStringLiteral("-2+3") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
    }

    void hostileTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, inWorkbook);
        QFETCH(QString, inCsv);
        buildGrid();
        // Typed into the remarks of Picanha, listed first in the dataset's order.
        query->first();
        query->edit();
        query->fieldByName(QStringLiteral("OBS")).setAsString(text);
        query->post();
        // Without the sort the rows follow the query's ID order, which puts the edited Picanha at
        // row 1 and Alcatra at row 2 of both files.
        view->clearSorting();
        QTemporaryDir dir;
        const QString csv = path(dir, "texto.csv");
        const QString xlsx = path(dir, "texto.xlsx");
        QVERIFY(ui::exportToFile(ui::GridSheet(*view), ExportFormat::Csv, csv));
        QVERIFY(ui::exportToFile(ui::GridSheet(*view), ExportFormat::Xlsx, xlsx));
        const QList<QStringList> records = test::csvRecords(readAll(csv));
        // A line break or semicolon that escaped its quotes would change the number of records
        // here or of fields below.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[1].size(), 8);
        QCOMPARE(records[1][5], inCsv);
        QCOMPARE(records[2][0], QStringLiteral("Alcatra"));   // the next record is whole
        const test::XlsxReader book(xlsx);
        // The text sits in the cell itself as a string, which is also what keeps "=..." from being
        // computed.
        QCOMPARE(book.cell(1, 5).kind, QStringLiteral("inlineStr"));
        QCOMPARE(book.text(1, 5), inWorkbook);
        QCOMPARE(book.text(2, 0), QStringLiteral("Alcatra"));
    }

    // A long list: 36,000 rows of ten columns, progress told as the rows go,
    // read back whole from both files.
    void thirtySixThousandRows()
    {
        // Adds rows with n from 1 to 36,000 to the three of init(), making 36,003. In ID order,
        // row n comes n + 3 places down once n is above 3, so n = 36000 is the last row.
        fx->exec("with recursive s(n) as (select 1 union all select n + 1 from s where n < 36000) "
                 "insert into PRODUCAO select n, 'Produto ' || (n % 97), n * 0.5, n - 18000.25, 45000 + n % 365, "
                 "45000 + n / 24.0, 'lote ' || n, n % 2, 'G' || (n % 7) from s");
        buildGrid();
        view->clearSorting();
        QCOMPARE(view->rowCount(), 36003);
        QTemporaryDir dir;
        // Both files go into the same folder, workbook first, which is why the file count at the
        // end of the loop is 1 and then 2.
        for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv}) {
            const QString file = path(dir, format == ExportFormat::Xlsx ? "grande.xlsx" : "grande.csv");
            QList<int> told;
            // Returning true lets the export go on; cancelledLeavesNothing returns false.
            QVERIFY(ui::exportToFile(ui::GridSheet(*view), format, file, [&](int done) {
                told << done;
                return true;
            }));
            // More than 50 calls over 36,003 rows means one at least every 720 rows or so on
            // average.
            QVERIFY(told.size() > 50);
            QVERIFY(std::is_sorted(told.begin(), told.end()));
            // The last call reports every row, without the header.
            QCOMPARE(told.last(), 36003);
            if (format == ExportFormat::Xlsx) {
                const test::XlsxReader book(file);
                QCOMPARE(book.rowCount(), 36004);
                // 36000 % 97 is 13, so the text is "Produto 13".
                QCOMPARE(book.text(36003, 0), QStringLiteral("Produto ") + QString::number(36000 % 97));
                QCOMPARE(book.cell(36003, 1).number(), 36000 - 18000.25);
                QCOMPARE(book.cell(36003, 2).number(), 18000.0);
                QCOMPARE(book.cell(36003, 3).number(), 45000.0 + 36000 % 365);
                QCOMPARE(book.cell(36003, 3).format, QStringLiteral("dd/mm/yyyy"));
                QCOMPARE(book.text(36003, 5), QStringLiteral("lote 36000"));
                // n = 20001 lies at row 20004, a check that nothing slipped in the middle of the
                // file.
                QCOMPARE(book.text(20004, 5), QStringLiteral("lote 20001"));
            } else {
                const QList<QStringList> records = test::csvRecords(readAll(file));
                QCOMPARE(records.size(), 36004);
                // The same row as displayed text: 36000 - 18000.25 gives 17.999,75, 45000 + 36000
                // / 24 gives day 46500, n % 2 = 0 gives "Não" and n % 7 = 6 gives "G6".
                QCOMPARE(records.last(),
                         (QStringList{"Produto 13", "17.999,75", "18.000,00000",
                                      QStringLiteral("%1").arg(data::DateTime(45000 + 36000 % 365).toDateString()),
                                      data::DateTime(46500).toString(QStringLiteral("dd/mm/yyyy hh:nn")), "lote 36000",
                                      "Não", "G6"}));
            }
            QCOMPARE(filesIn(dir.path()).size(), format == ExportFormat::Xlsx ? 1 : 2);
        }
    }

    // Cancelled on the way: no file, nothing left in the folder,
    // and a file that was there before stays as it was.
    void cancelledLeavesNothing_data()
    {
        // The enum travels as an int, which needs no registration as a metatype, and is cast back
        // in the test.
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("existing");
        QTest::newRow("workbook") << int(ExportFormat::Xlsx) << false;
        QTest::newRow("workbook over an older file") << int(ExportFormat::Xlsx) << true;
        QTest::newRow("csv") << int(ExportFormat::Csv) << false;
        QTest::newRow("csv over an older file") << int(ExportFormat::Csv) << true;
    }

    void cancelledLeavesNothing()
    {
        QFETCH(int, format);
        QFETCH(bool, existing);
        // n runs from 4 to 3,000, which with the three rows of init() makes 3,000: enough for
        // progress to be reported at least twice.
        fx->exec("with recursive s(n) as (select 4 union all select n + 1 from s where n < 3000) "
                 "insert into PRODUCAO select n, 'P' || n, n, n, 45000, 45000, null, 0, 'G' from s");
        buildGrid();
        QTemporaryDir dir;
        const QString file = path(dir, "lista");
        if (existing) {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The older file is flushed and closed when old goes out of scope, before the export
            // starts.
            old.write("antes");
        }
        int calls = 0;
        // The first call answers true and the second false, so the export is stopped when it has
        // already begun.
        QVERIFY(!ui::exportToFile(ui::GridSheet(*view), ExportFormat(format), file, [&](int) { return ++calls < 2; }));
        // Exactly two: once told to stop, the export must not ask again.
        QCOMPARE(calls, 2);
        // This also catches a temporary file left beside the target.
        QCOMPARE(filesIn(dir.path()), existing ? QStringList{"lista"} : QStringList{});
        if (existing)
            QCOMPARE(readAll(file), QByteArray("antes"));
    }

    // The grids' own menus carry the commands, worded by the pack's texts.
    void menusCarryTheCommands()
    {
        buildGrid();
        // The caller owns the menu it gets, hence the unique_ptr.
        const std::unique_ptr<QMenu> header(view->headerMenu(1));
        QCOMPARE(header->findChild<QAction*>("ExportToXlsx")->text(), QStringLiteral("Exportar para Excel (.xlsx)..."));
        QCOMPARE(header->findChild<QAction*>("ExportToCsv")->text(), QStringLiteral("Exportar para CSV..."));
        // A classic grid's titles pop up a menu of the export commands alone.
        ui::DBGrid grid(QStringLiteral("DBGrid1"));
        grid.setDataSource(&source);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Mouse and context menu events of a header arrive at its viewport, so the event is sent
        // there.
        QWidget* titles = grid.horizontalHeader()->viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), titles->mapToGlobal(QPoint(5, 5)));
        // sendEvent() returns with the menu still open, so the popup can be inspected from here
        // and has to be closed by the test.
        QApplication::sendEvent(titles, &click);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(popup->actions().size(), 2);
        QCOMPARE(popup->findChild<QAction*>("ExportToXlsx")->text(), QStringLiteral("Exportar para Excel (.xlsx)..."));
        QCOMPARE(popup->findChild<QAction*>("ExportToCsv")->text(), QStringLiteral("Exportar para CSV..."));
        popup->close();

        QTemporaryDir dir;
        QFile ini(dir.filePath("traducaodevexpress.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The number in [Languages] is the index chosen below, and its value names the section
        // holding the texts.
        ini.write("[Languages]\n0=English\n\n[English]\ncxSGridExportToXlsx=Export to Excel...\n"
                  "cxSGridExportToCsv=Export to CSV...\n");
        // Closed first so that the texts are on disk when the localizer reads them.
        ini.close();
        ui::PackLocalizer localizer;
        localizer.loadFromFile(ini.fileName());
        localizer.setLanguageIndex(0);
        localizer.setActive(true);
        // Declared after the localizer, so it is destroyed before the object it points to.
        const test::MainLocalizer inUse(&localizer);
        // The menu is built anew so that its texts are looked up with this localizer in use.
        const std::unique_ptr<QMenu> translated(view->headerMenu(1));
        QCOMPARE(translated->findChild<QAction*>("ExportToXlsx")->text(), QStringLiteral("Export to Excel..."));
        QCOMPARE(translated->findChild<QAction*>("ExportToCsv")->text(), QStringLiteral("Export to CSV..."));
    }

    // From the menu: the save dialog offers the kind of file, the screen's
    // caption and the day's date; a name typed without the suffix gets it.
    void savedThroughTheDialog_data()
    {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("table view, workbook") << false << int(ExportFormat::Xlsx) << "ExportXlsxDialog"
                                              << "Pasta de trabalho do Excel (*.xlsx)"
                                              << "Produção do Dia 17-12-2026.xlsx";
        QTest::newRow("table view, csv") << false << int(ExportFormat::Csv) << "ExportCsvDialog"
                                         << "CSV separado por ponto e vírgula (*.csv)"
                                         << "Produção do Dia 17-12-2026.csv";
        // The classic grid sits in the same window, so it is offered the same caption.
        QTest::newRow("classic grid, workbook") << true << int(ExportFormat::Xlsx) << "ExportXlsxDialog"
                                                << "Pasta de trabalho do Excel (*.xlsx)"
                                                << "Produção do Dia 17-12-2026.xlsx";
    }

    void savedThroughTheDialog()
    {
        QFETCH(bool, classic);
        QFETCH(int, format);
        QFETCH(QString, dialog);
        QFETCH(QString, filter);
        QFETCH(QString, suggested);
        buildGrid();
        // The window owns the grid, so cleanup() frees it along with the view.
        auto* grid = new ui::DBGrid(QStringLiteral("DBGrid1"), window.get());
        grid->setDataSource(&source);
        window->layout()->addWidget(grid);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const std::unique_ptr<QMenu> menu(classic ? grid->headerMenu() : view->headerMenu(0));
        QTemporaryDir dir;
        // Accents, quotes, a space and a percent sign in the name, and no suffix, which the export
        // has to add.
        const QString chosen = dir.filePath(QStringLiteral("exportação de 'teste' 100%"));
        const QString suffix = format == int(ExportFormat::Xlsx) ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
        SaveDialogScript seen;
        {
            // The block ends the watcher right after trigger() returns, so it cannot answer a
            // later window.
            auto watcher = acceptSaveDialog(chosen, &seen);
            menu->findChild<QAction*>(format == int(ExportFormat::Xlsx) ? "ExportToXlsx" : "ExportToCsv")->trigger();
        }
        QCOMPARE(seen.objectName, dialog);
        QCOMPARE(seen.filter, filter);
        // Only the name is compared, since the folder offered depends on the machine.
        QCOMPARE(QFileInfo(seen.suggested).fileName(), suggested);
        QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join('\n')));
        // One file and no other: the name as typed plus the suffix.
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(chosen).fileName() + suffix});
        const QString file = chosen + suffix;
        if (format == int(ExportFormat::Xlsx))
            QCOMPARE(test::XlsxReader(file).rowCount(), 4);
        else
            QCOMPARE(test::csvRecords(readAll(file)).size(), 4);
        // No wait cursor may be left on the application after the export.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void dialogCancelledWritesNothing()
    {
        buildGrid();
        const std::unique_ptr<QMenu> menu(view->headerMenu(0));
        bool asked = false;
        {
            // Noting the dialog's type proves that the save dialog really came up; without that, a
            // menu command that did nothing would pass too.
            auto watcher = test::whenModal([&](QWidget* modal) {
                asked = qobject_cast<QFileDialog*>(modal) != nullptr;
                qobject_cast<QDialog*>(modal)->reject();
            });
            menu->findChild<QAction*>("ExportToXlsx")->trigger();
        }
        QVERIFY(asked);
        QVERIFY(messages->shown.isEmpty());
    }

    // A folder that cannot be written (even by root): a plain warning that
    // names the file, and nothing written.
    void writeErrorShownPlainly_data()
    {
        // A path that runs through an ordinary file fails for every user, while a folder without
        // write permission would not stop root.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("where");
        QTest::newRow("workbook under a file") << int(ExportFormat::Xlsx) << "arquivo.txt/planilha.xlsx";
        QTest::newRow("csv under a file") << int(ExportFormat::Csv) << "arquivo.txt/planilha.csv";
        QTest::newRow("workbook in a folder that does not exist")
            << int(ExportFormat::Xlsx) << "nao-existe/planilha.xlsx";
        // The NUL is joined on as a QChar so that it stays inside the string instead of ending it.
        QTest::newRow("a name holding a NUL")
            << int(ExportFormat::Csv) << QStringLiteral("antes") + QChar(0) + QStringLiteral("depois.csv");
    }

    void writeErrorShownPlainly()
    {
        QFETCH(int, format);
        QFETCH(QString, where);
        buildGrid();
        QTemporaryDir dir;
        // Made for every row, even those whose path does not use it, so that the expected folder
        // content is the same for all.
        QFile blocker(dir.filePath("arquivo.txt"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = dir.filePath(where);
        const std::unique_ptr<QMenu> menu(view->headerMenu(0));
        {
            auto watcher = acceptSaveDialog(target);
            menu->findChild<QAction*>(format == int(ExportFormat::Xlsx) ? "ExportToXlsx" : "ExportToCsv")->trigger();
        }
        // One message only: a failure must not be reported twice.
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.first().icon, ui::Icon::Warning);
        // (Qt's file dialog puts a path into a folder that does not exist
        // under its own current folder: only the end is the one typed.)
        const QString text = messages->shown.first().text;
        // Start and end are checked apart because the folder between them may vary. A NUL in the
        // name is expected as U+FFFD, and the failure text replaces any NUL left, since
        // qPrintable() gives a C string that would end there.
        QVERIFY2(text.startsWith(QStringLiteral("Não foi possível gravar o arquivo \""))
                     && text.contains(QString(where).replace(QChar(0), QChar(0xFFFD)) + "\": "),
                 qPrintable(QString(text).replace(QChar(0), QStringLiteral("<NUL>"))));
        QCOMPARE(filesIn(dir.path()), QStringList{"arquivo.txt"});
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // A long export shows a progress dialog whose Cancel stops it: no file
    // then; a short one shows none.
    void progressDialog_data()
    {
        // The total number of rows in the grid, the three of init() included.
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("36,000 rows, cancelled") << 36000 << true;
        QTest::newRow("8,000 rows, let run") << 8000 << false;
        QTest::newRow("4,000 rows: no progress") << 4000 << false;
    }

    void progressDialog()
    {
        QFETCH(int, rows);
        QFETCH(bool, cancel);
        // n runs from 4 up to the wanted number, so the rows of init() complete it: for 8,000 that
        // is 7,997 added to 3.
        fx->exec(QStringLiteral("with recursive s(n) as (select 4 union all select n + 1 from s where n < %1) "
                                "insert into PRODUCAO select n, 'P' || n, n, n, 45000, 45000, null, 0, 'G' from s")
                     .arg(rows));
        buildGrid();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const std::unique_ptr<QMenu> menu(view->headerMenu(0));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lista.xlsx"));
        // Stays empty when no progress dialog appears, which is what the shortest case expects.
        QString progressTitle;
        // Held outside the callback that creates it, because it must still be waiting after the
        // save dialog has closed.
        std::unique_ptr<test::ModalWatcher> progressWatcher;
        {
            auto watcher = test::whenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                // The steps in this callback are ordered: choose the file, set the watcher for the
                // progress, and only then accept, since the export follows the acceptance.
                dialog->selectFile(file);
                // Once the progress shows: Cancel, or just note it.
                progressWatcher = std::make_unique<test::ModalWatcher>(test::whenModal([&, cancel](QWidget* up) {
                    auto* progress = qobject_cast<QProgressDialog*>(up);
                    if (!progress)
                        return;
                    // Taken before the click on Cancel, while the dialog is certainly still there.
                    progressTitle = progress->windowTitle();
                    if (cancel)
                        progress->findChild<QPushButton*>()->click();
                }));
                static_cast<QDialog*>(dialog)->accept();
            });
            menu->findChild<QAction*>("ExportToXlsx")->trigger();
        }
        // Where no progress appeared this watcher is still waiting, so it is dropped before the
        // checks.
        progressWatcher.reset();
        // The dialog is tied to the number of rows alone, and only above the limit, not at it.
        QCOMPARE(progressTitle, rows > ui::kProgressRows ? QStringLiteral("Exportar para Excel") : QString());
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(filesIn(dir.path()), cancel ? QStringList{} : QStringList{"lista.xlsx"});
        // One more than the rows because of the header.
        if (!cancel)
            QCOMPARE(test::XlsxReader(file).rowCount(), rows + 1);
        // findChildren() lists hidden children as well, so the progress dialog must have been
        // deleted, not just closed.
        QVERIFY(window->findChildren<QProgressDialog*>().isEmpty());
    }
};

// Grids, menus and dialogs are widgets, so this needs the QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
