/*
 * Draws a report on a paged device, either a PDF file or a printer. writePdf and print each
 * prepare their device from the report, make one Printout for the run and hand both to paint,
 * which lays out and draws page after page. The device must have its page layout before paint
 * starts, since paint takes it as already set.
 */
#include "Output.h"

#include "Printout.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace report {

int paint(Printout& run, QPagedPaintDevice& device, int fromPage, int toPage, const Progress& progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    Paginator pages = run.paginator();
    int printed = 0;
    // Pages before fromPage are still laid out, because each page starts where the one before it
    // ended. With fromPage 3 and toPage 4 of a long report, pages 1 and 2 are skipped, 3 and 4 are
    // drawn, and page 5 ends the loop, so 2 is returned.
    while (!pages.atEnd()) {
        const Page page = pages.next();
        if (toPage > 0 && page.number > toPage)
            break;
        if (page.number < fromPage)
            continue;
        // The device starts on its first page by itself, so a new one is asked for only from the
        // second drawn page on.
        if (printed > 0 && !device.newPage())
            throw ReportError(
                QStringLiteral("A impressão do relatório foi interrompida na página %1.").arg(page.number));
        run.drawPage(painter, page);
        ++printed;
        if (progress)
            progress(printed);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Não foi possível concluir a impressão do relatório."));
    return printed;
}

int writePdf(Report& report, const QString& path, const Progress& progress)
{
    // The system would cut the name at a NUL and write another file.
    if (path.contains(QChar(0)))
        throw ReportError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": o nome contém um caractere inválido.")
                .arg(QString(path).replace(QChar(0), QStringLiteral("\\0"))));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    int pages = 0;
    {
        // The block ends the writer's life before commit, so nothing can write to the file
        // afterwards.
        QPdfWriter writer(&file);
        writer.setPageLayout(report.pageLayout());
        writer.setTitle(report.effectiveDocumentName());
        writer.setCreator(report.name());
        Printout run(report);
        pages = paint(run, writer, 0, 0, progress);
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    return pages;
}

int print(Report& report, QPrinter& printer, const Progress& progress)
{
    const QPageLayout& layout = report.pageLayout();
    if (!printer.setPageLayout(layout)) {
        // Margins narrower than the printer can print: its own, on the
        // report's paper and orientation.
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());
    }
    printer.setDocName(report.effectiveDocumentName());
    printer.setCreator(report.name());
    Printout run(report);
    // The printer's page numbers count only when a page range was chosen; otherwise zeros lift
    // both limits.
    const bool range = printer.printRange() == QPrinter::PageRange;
    return paint(run, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0, progress);
}

}   // namespace report
