// The stock entry list exported from its grid's header menu, on the demo
// plant's master data (SQLite, and the server as @postgres): the columns the
// list shows, in their order, with their captions, the entries in the order
// the user sorted them, every text as the grid shows it in the CSV, and the
// workbook's quantities, values and dates kept as numbers and dates.

#include "StockEntryPlant.h"

#include "support/CsvRecords.h"
#include "support/XlsxReader.h"
#include "ui/GridBandedTableView.h"
#include "ui/GridExport.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

using test::Entry;
using test::StockEntryPlant;

namespace {

// A file that cannot be opened gives an empty array, so a missing export shows up in the count of
// records and not here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}   // namespace

// One search result is exported twice through the real menu, and both files are compared with what
// the grid displays. The grid is the reference for texts and order; the dataset behind it is the
// reference for numbers and dates.
class TestLancamentoExportacao : public QObject {
    Q_OBJECT

    std::unique_ptr<StockEntryPlant> plant;

    // Exports the list through the header menu to a file of the folder.
    QString exportList(TF_LancamentoEstoque& s, const char* command, const QTemporaryDir& dir, QString* suggested)
    {
        // The command serves as the action's object name and as the file's base name. No extension
        // is given here: the export has to add it, so "ExportToCsv" must end up as
        // ExportToCsv.csv, the path returned below.
        const QString file = dir.filePath(QString::fromLatin1(command));
        // Set up before the trigger, as the file dialog holds up the call until it is closed. The
        // suggested name is read before selectFile replaces it.
        auto watcher = test::whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            *suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(file);
            // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
            // legal, and being virtual it still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
        // The caller owns the menu, so the pointer frees it when the function returns, after the
        // export has finished.
        const std::unique_ptr<QMenu> menu(s.DBTVLancamento->headerMenu(0));
        menu->findChild<QAction*>(command)->trigger();
        return file + (QByteArray(command) == "ExportToXlsx" ? QStringLiteral(".xlsx") : QStringLiteral(".csv"));
    }

private Q_SLOTS:
    // Qt's standard locations point to separate test folders from here on, so the run does not
    // touch the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { plant = std::make_unique<StockEntryPlant>(); }
    void cleanup() { plant.reset(); }

    void exportsTheListAsShown()
    {
        // By weight, heaviest first, the entries run 2, 4, 1, 3, while by date, newest first, they
        // run 3, 2, 4, 1. An export that ignored the user's sorting would therefore fail.
        plant->entry({.seq = 1, .date = "01/03/2024", .quantidade = 12.5, .quantidade2 = 2});
        plant->entry({.seq = 2, .date = "04/03/2024", .quantidade = 1250.75, .quantidade2 = 40});
        plant->entry({.seq = 3, .date = "05/03/2024", .anulado = true, .quantidade = 3, .quantidade2 = 1});
        plant->entry({.seq = 4, .date = "02/03/2024", .quantidade = 980, .quantidade2 = 35, .unidade = "CX"});
        TF_LancamentoEstoque& s = plant->openScreen();
        StockEntryPlant::localiza(s, "0", "0");
        ui::GridBandedTableView& grid = *s.DBTVLancamento;
        QCOMPARE(grid.rowCount(), 4);
        // Sorted by weight, heaviest first.
        const int peso = grid.columnIndex(QStringLiteral("QUANTIDADE"));
        grid.sortByColumn(peso, ui::GridTableView::SortOrder::Descending);

        QStringList captions;
        QList<int> columns;
        // The position in this list is the column's position in the exported files, which differs
        // from the grid's own column number as soon as a hidden column is left out.
        for (int c : grid.columnsInOrder())
            if (grid.isColumnVisible(c)) {
                columns << c;
                captions << grid.columnCaption(c);
            }
        QVERIFY(captions.contains(QStringLiteral("Peso")));
        QVERIFY(!captions.contains(QString()));   // the voiding key stays hidden

        QTemporaryDir dir;
        QString suggested;
        const QString csv = exportList(s, "ExportToCsv", dir, &suggested);
        // The name is checked before the second export, which writes to the same variable.
        QCOMPARE(suggested, QStringLiteral("Lançamento Manual de Produção %1.csv")
                                .arg(ui::clock().now().toString(QStringLiteral("dd-mm-yyyy"))));
        const QString xlsx = exportList(s, "ExportToXlsx", dir, &suggested);
        QVERIFY2(plant->messages->shown.isEmpty(), qPrintable(plant->messages->texts().join('\n')));
        QVERIFY2(plant->errors.isEmpty(), qPrintable(plant->errors.join('\n')));

        // The CSV: every text as the grid shows it, row for row.
        const QList<QStringList> records = test::csvRecords(readAll(csv));
        // One record of captions and four entries, so grid row 0 is record 1 in both files.
        QCOMPARE(records.size(), 5);
        QCOMPARE(records[0], captions);
        for (int row = 0; row < 4; ++row) {
            QStringList shown;
            for (int c : columns)
                shown << grid.model()->index(row, c).data().toString();
            QCOMPARE(records[row + 1], shown);
        }
        const int pesoAt = int(columns.indexOf(peso));
        // The first entry is the heaviest, 1250.75, written with a dot for thousands, a decimal
        // comma and five decimals. The last is entry 3 with a weight of 3.
        QCOMPARE(records[1][pesoAt], QStringLiteral("1.250,75000"));
        QCOMPARE(records[4][pesoAt], QStringLiteral("3,00000"));

        // The workbook: the same rows, numbers and dates as such.
        const test::XlsxReader book(xlsx);
        QCOMPARE(book.sheetName(), QStringLiteral("Lançamento Manual de Produção"));
        QCOMPARE(book.row(0), captions);
        QCOMPARE(book.rowCount(), 5);
        const data::Query& q = s.MainTable;
        // recordAt turns a grid row into a dataset record. The two differ once the grid is sorted,
        // so using the row number directly would read another entry.
        const auto value = [&](int row, const char* field) {
            return q.valueAt(grid.recordAt(row), q.fieldByName(QString::fromLatin1(field)).index());
        };
        const int dataAt = int(columns.indexOf(grid.columnIndex(QStringLiteral("DATA_SALDO"))));
        const int totalAt = int(columns.indexOf(grid.columnIndex(QStringLiteral("VALOR_TOTAL"))));
        for (int row = 0; row < 4; ++row) {
            const test::XlsxCell weight = book.cell(row + 1, pesoAt);
            // "n" is the workbook's cell type for numbers. A weight written as text could look the
            // same on screen but would not add up in a formula.
            QCOMPARE(weight.kind, QStringLiteral("n"));
            QCOMPARE(weight.number(), value(row, "QUANTIDADE").toFloat());
            QCOMPARE(weight.format, QStringLiteral("#,0.00000;(#,0.00000)"));
            QCOMPARE(book.cell(row + 1, totalAt).number(), value(row, "VALOR_TOTAL").toFloat());
            const test::XlsxCell day = book.cell(row + 1, dataAt);
            QCOMPARE(day.kind, QStringLiteral("n"));
            // A workbook keeps a date as a count of days, and only the cell format makes it look
            // like one, so value and format are checked separately.
            QCOMPARE(day.number(), value(row, "DATA_SALDO").toDateTime().days());
            QCOMPARE(day.format, QStringLiteral("dd/mm/yyyy"));
            // Only text cells are compared with the CSV, as number cells hold the bare value
            // without separators.
            for (int i = 0; i < columns.size(); ++i)
                if (book.cell(row + 1, i).kind == QLatin1String("inlineStr"))
                    QCOMPARE(book.text(row + 1, i), records[row + 1][i]);
        }
        // The first row is entry 2 of 04/03/2024. This date is written out, so the check does not
        // rest on the dataset's own value as the loop above does.
        QCOMPARE(book.cell(1, dataAt).number(), data::DateTime::fromDate(2024, 3, 4).days());
    }
};

QTEST_MAIN(TestLancamentoExportacao)
#include "tst_lancamento_exportacao.moc"
