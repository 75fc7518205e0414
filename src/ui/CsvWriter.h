#pragma once
// A grid sheet as CSV for a Brazilian spreadsheet: UTF-8 with a byte order
// mark, fields separated by ";", lines ended by CR LF, the captions first,
// then every row with the texts the grid shows (numbers with the decimal
// comma, dates as dd/mm/yyyy). A field holding ";", a double quote or a line
// break is quoted, its quotes doubled:
//
//   Produto;Peso;Histórico
//   2003 - Alcatra;1.234,50000;"caixa ""A""; lote 7"
//
// A group row writes its text in the first field. A check box writes "Sim"
// or "Não". A text a spreadsheet would take for a formula (starting with
// =, +, - or @) is written after an apostrophe, so opening the file never
// runs what a record holds; numbers and dates are not touched. U+0000, which
// no spreadsheet keeps, is written as U+FFFD.
//
// Returns false when progress cancelled (what was written is then to be
// discarded by the caller); throws ExportError when the device refuses.

#include "GridSheet.h"

class QIODevice;

namespace ui {

bool writeCsv(const GridSheet& sheet, QIODevice& out, const ExportProgress& progress = {});

}   // namespace ui
