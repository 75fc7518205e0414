/*
 * Asks for a file name, reads the grid into a sheet and writes it as CSV or as a workbook.
 * exportGrid supplies the dialogs, the wait cursor and the warning around exportToFile, which
 * takes a finished sheet and does the writing. Progress flows back through a callback whose false
 * answer cancels the export.
 */
#include "GridExport.h"

#include "CsvWriter.h"
#include "DataTableView.h"
#include "Messages.h"
#include "SaveFileDialog.h"
#include "XlsxWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTemporaryDir>
#include <memory>

namespace ui {

namespace {

[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    // A NUL in the name shows as a character the message can hold.
    const QString shown = QString(path).replace(QChar(0), QChar(QChar::ReplacementCharacter));
    // Both arguments go in with one call, so a "%2" inside the file name is not taken for a place
    // to fill.
    throw ExportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(shown, why));
}

// The workbook made elsewhere, copied into the file being saved.
void copyInto(const QString& from, QSaveFile& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        cannotWrite(to.fileName(), in.errorString());
    while (!in.atEnd()) {
        // Reads up to 1 MiB at a time, so a large workbook is never held whole in memory: 2.5 MiB
        // takes three rounds.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            cannotWrite(to.fileName(), in.errorString());
        if (to.write(chunk) != chunk.size())
            cannotWrite(to.fileName(), to.errorString());
    }
}

SaveFileRequest requestFor(const GridSheet& sheet, ExportFormat format)
{
    // Dashes keep the date usable in a file name, where a slash would separate folders. Without a
    // title the date stands alone, with no leading space.
    const QString date = clock().now().toString(QStringLiteral("dd-mm-yyyy"));
    const QString title = sheet.title();
    const QString name = title.isEmpty() ? date : title + QLatin1Char(' ') + date;
    if (format == ExportFormat::Xlsx)
        return {QStringLiteral("ExportXlsxDialog"),
                QStringLiteral("Exportar para Excel"),
                QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"),
                QStringLiteral("xlsx"),
                name,
                QStringLiteral("planilha")};
    return {QStringLiteral("ExportCsvDialog"),
            QStringLiteral("Exportar para CSV"),
            QStringLiteral("CSV separado por ponto e vírgula (*.csv)"),
            QStringLiteral("csv"),
            name,
            QStringLiteral("planilha")};
}

}   // namespace

bool exportToFile(const GridSheet& sheet, ExportFormat format, const QString& path, const ExportProgress& progress)
{
    if (path.contains(QChar(0)))
        cannotWrite(path, QStringLiteral("o nome contém um caractere inválido."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    try {
        bool complete = false;
        if (format == ExportFormat::Csv) {
            complete = writeCsv(sheet, file, progress);
        } else {
            // libxlsxwriter writes to a path of its own: a scratch folder,
            // then into the file being saved.
            QTemporaryDir scratch;
            // The scratch folder is deleted with its contents when this block ends, so the
            // workbook has to be copied before then.
            if (!scratch.isValid())
                cannotWrite(path, scratch.errorString());
            const QString workbook = scratch.filePath(QStringLiteral("export.xlsx"));
            complete = writeXlsx(sheet, workbook, progress);
            if (complete)
                copyInto(workbook, file);
        }
        // An incomplete result means cancelled, not failed: the pending data is dropped and commit
        // is never reached.
        if (!complete) {
            file.cancelWriting();
            return false;
        }
    } catch (const ExportError& e) {
        cannotWrite(path, e.text());
    }
    // QSaveFile remembers earlier write errors, so a failure that went unnoticed while writing
    // still surfaces here.
    if (!file.commit())
        cannotWrite(path, file.errorString());
    return true;
}

void exportGrid(DataTableView& view, ExportFormat format)
{
    const QString path = askSaveFileName(&view, requestFor(GridSheet(view), format));
    if (path.isEmpty())
        return;
    // Read the grid now: the dialog has run events since.
    const GridSheet sheet(view);
    std::unique_ptr<QProgressDialog> dialog;
    ExportProgress progress;
    // Exactly 5000 rows show no dialog, 5001 do. Without one, progress stays an empty function.
    if (sheet.rowCount() > kProgressRows) {
        dialog = std::make_unique<QProgressDialog>(view.window());   // Qt's own Cancel button
        dialog->setObjectName(QStringLiteral("ExportProgress"));
        dialog->setWindowTitle(requestFor(sheet, format).caption);
        dialog->setLabelText(QStringLiteral("Exportando %1 linhas...").arg(sheet.rowCount()));
        dialog->setRange(0, sheet.rowCount());
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(0);
        // Reaching the last row must not close or reset the dialog, as copying and committing may
        // still follow. It goes away at dialog.reset() below.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setValue(0);
        progress = [&dialog](int done) {
            dialog->setValue(done);   // a modal progress dialog lets events through here
            return !dialog->wasCanceled();
        };
    }
    QString error;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor on every way out of the block, including exceptions
        // other than ExportError, and before the warning appears.
        struct RestoreCursor {
            ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        try {
            // The result is not needed: a cancelled export leaves error empty and so ends without
            // a message.
            exportToFile(sheet, format, path, progress);
        } catch (const ExportError& e) {
            error = e.text();
        }
    }
    dialog.reset();
    if (!error.isEmpty())
        messages().warning(error);
}

}   // namespace ui
