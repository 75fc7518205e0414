#pragma once
// Exporting what a grid lists to a spreadsheet file: the grids' own menus
// offer "Exportar para Excel (.xlsx)..." and "Exportar para CSV..." (see
// GridSheet.h for what is read, XlsxWriter.h and CsvWriter.h for what is
// written).
//
//   exportGrid(view, ExportFormat::Xlsx);
//
// asks for the file (the file dialog offers the screen's caption and the
// day's date: "Lançamento Manual de Produção 17-12-2026.xlsx"), writes it
// with a progress dialog that can be cancelled when the list has more than
// kProgressRows rows, and shows a file that cannot be written as a warning
// through the message service. Nothing is ever half written: the file is
// written beside its final place and renamed over it only when complete
// (QSaveFile), so a cancelled or failed export leaves whatever was there
// before, and no temporary file.
//
// exportToFile does the writing alone, for callers with their own path and
// progress: false when cancelled, ExportError (in the user's words) when
// the file cannot be written.

#include "GridSheet.h"

namespace ui {

class DataTableView;

enum class ExportFormat { Xlsx, Csv };

// Exports of more rows than this show the progress dialog.
inline constexpr int kProgressRows = 5000;

void exportGrid(DataTableView& view, ExportFormat format);

bool exportToFile(const GridSheet& sheet, ExportFormat format, const QString& path,
                  const ExportProgress& progress = {});

}   // namespace ui
