#pragma once
// Sending a report to a PDF file or a printer. Each call is one print run
// (Printout.h): the report's beforePrint runs, pages are laid out one at a
// time and drawn as they are laid out, so a report of any length holds one
// page at a time.
//
//   report::writePdf(listing, QStringLiteral("/tmp/listagem.pdf"));
//
//   QPrinter printer;                       // or a printer dialog's choice
//   printer.setOutputFormat(QPrinter::PdfFormat);
//   printer.setOutputFileName(path);
//   report::print(listing, printer);
//
// progress, when given, is told the number of pages done after each page.
// Both return the number of pages printed.

#include "Report.h"

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace report {

class Printout;

using Progress = std::function<void(int pagesDone)>;

// Writes the whole report into a PDF file. The file is replaced only once
// it is complete: a failure leaves whatever was there before. Throws
// ReportError when the file cannot be written (a name holding a NUL, which
// the system would cut short, included).
int writePdf(Report& report, const QString& path, const Progress& progress = {});

// Prints on a printer the caller has chosen and set up (a printer dialog's,
// or a PDF file through QPrinter::PdfFormat): the printer takes the report's
// paper, orientation and margins and the document name; the printer's page
// range (fromPage / toPage, 0 for no limit) is honoured. Throws ReportError
// when the printer cannot start.
int print(Report& report, QPrinter& printer, const Progress& progress = {});

// Draws the pages of a run from fromPage to toPage (1-based; 0 for no
// limit) on a device already set to the report's page layout.
int paint(Printout& run, QPagedPaintDevice& device, int fromPage = 0, int toPage = 0, const Progress& progress = {});

}   // namespace report
