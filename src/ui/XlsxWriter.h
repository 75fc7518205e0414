#pragma once
// A grid sheet as an Excel workbook (libxlsxwriter): one worksheet named
// after the screen, the captions in bold on a frozen first row, columns as
// wide as on screen, then every row as the grid lists it.
//
//   numbers  a number cell with the column's display format said in
//            Excel's terms (see ExcelFormat.h): 1234.5 under ",0.00"
//            is the number 1234.5 shown "1.234,50" by a Brazilian Excel;
//   dates    a date cell (the same day number: both count from
//            30/12/1899) with the display format; a date before
//            01/03/1900, which Excel cannot hold, is written as the text
//            the grid shows, as is a pattern Excel cannot say;
//   check    a check box column: TRUE / FALSE;
//   texts    the text the grid shows, as a text cell (never a formula);
//            U+0000 becomes U+FFFD, a text beyond Excel's 32,767
//            characters is cut there, and an "_x0041_" typed in a record
//            stays that text in Excel;
//   groups   a group row's text in bold in the first column.
//
// Null values leave the cell empty. The workbook streams its rows to
// libxlsxwriter's temporary files (constant memory), so a large export
// holds no more than a row at a time.
//
// Returns false when progress cancelled (nothing is written at path then);
// throws ExportError when the file cannot be made.

#include "GridSheet.h"

namespace ui {

// Excel's limit on rows, the captions' row included.
inline constexpr int kXlsxMaxRows = 1048576;

bool writeXlsx(const GridSheet& sheet, const QString& path, const ExportProgress& progress = {});

}   // namespace ui
