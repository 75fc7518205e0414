#pragma once
// Printing a report through the printer dialog: the dialog opens on a
// printer set to the report's paper, orientation and document name; once
// the user confirms, every page (or the range chosen) goes to the printer
// the user picked, which may be a PDF file. A cancelled dialog prints
// nothing and is no error.
//
//   if (ui::printWithDialog(report, this)) ...   // printed

class QWidget;

namespace report {
class Report;
}

namespace ui {

// True when the report was printed, false when the dialog was cancelled.
// Throws what printing throws (report::ReportError).
bool printWithDialog(report::Report& report, QWidget* parent);

}   // namespace ui
