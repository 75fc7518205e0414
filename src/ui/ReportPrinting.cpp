/*
 * Presets a printer from the report, lets the user adjust it in the dialog and prints once that is
 * accepted.
 */
#include "ReportPrinting.h"

#include "report/Output.h"
#include "report/Report.h"

#include <QPrintDialog>
#include <QPrinter>

namespace ui {

bool printWithDialog(report::Report& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.effectiveDocumentName());
    // The dialog works on this same printer, so the user's choices reach print below.
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    report::print(report, printer);
    return true;
}

}   // namespace ui
