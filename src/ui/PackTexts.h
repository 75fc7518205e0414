#pragma once
// The texts that the grid and editor pack shows of its own (the group
// panel's hint, the grids' menus (their export commands too), the footer's summaries, the date editor's
// buttons), each under the identifier by which the translation file
// traducaodevexpress.ini names it (see PackLocalizer.h), with its built-in
// Portuguese text:
//
//   menu->addAction(ui::packText(ui::packtext::SortAscending));
//
// packText reads the module's localizer every time, so a text shown after
// the file was loaded is the file's.

#include <QString>

namespace ui {

struct PackText {
    const char* id;
    const char* builtIn;   // UTF-8
};

// The translation of the text in the localizer's active language, or its
// built-in text.
QString packText(const PackText& text);

namespace packtext {

// The group panel above the column headers.
inline constexpr PackText GroupByBoxCaption{"scxGridGroupByBoxCaption",
                                            "Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna"};

// A column header's menu.
inline constexpr PackText SortAscending{"cxSGridSortColumnAsc", "Ordenar crescente"};
inline constexpr PackText SortDescending{"cxSGridSortColumnDesc", "Ordenar decrescente"};
inline constexpr PackText ClearSorting{"cxSGridClearSorting", "Limpar ordenação"};
inline constexpr PackText GroupByThisField{"cxSGridGroupByThisField", "Agrupar por este campo"};
inline constexpr PackText RemoveThisGroupItem{"cxSGridRemoveThisGroupItem", "Remover do agrupamento"};
inline constexpr PackText GroupByBox{"cxSGridGroupByBox", "Painel de agrupamento"};
inline constexpr PackText Footer{"cxSGridFooter", "Rodapé"};

// A column header's menu, and a classic grid's: export of the rows listed.
inline constexpr PackText ExportToXlsx{"cxSGridExportToXlsx", "Exportar para Excel (.xlsx)..."};
inline constexpr PackText ExportToCsv{"cxSGridExportToCsv", "Exportar para CSV..."};

// The group panel's menu.
inline constexpr PackText FullExpand{"cxSGridFullExpand", "Expandir tudo"};
inline constexpr PackText FullCollapse{"cxSGridFullCollapse", "Recolher tudo"};
inline constexpr PackText ClearGrouping{"cxSGridClearGrouping", "Limpar agrupamento"};
inline constexpr PackText HideGroupByBox{"cxSGridHideGroupByBox", "Ocultar painel de agrupamento"};

// A footer cell's menu.
inline constexpr PackText SumMenuItem{"cxSGridSumMenuItem", "Soma"};
inline constexpr PackText MinMenuItem{"cxSGridMinMenuItem", "Mínimo"};
inline constexpr PackText MaxMenuItem{"cxSGridMaxMenuItem", "Máximo"};
inline constexpr PackText CountMenuItem{"cxSGridCountMenuItem", "Contagem"};
inline constexpr PackText AvgMenuItem{"cxSGridAvgMenuItem", "Média"};
inline constexpr PackText NoneMenuItem{"cxSGridNoneMenuItem", "Nenhum"};

// A footer cell's summary; %1 is the value.
inline constexpr PackText SummarySum{"scxGridSummarySum", "Soma: %1"};
inline constexpr PackText SummaryMin{"scxGridSummaryMin", "Mín.: %1"};
inline constexpr PackText SummaryMax{"scxGridSummaryMax", "Máx.: %1"};
inline constexpr PackText SummaryCount{"scxGridSummaryCount", "Contagem: %1"};
inline constexpr PackText SummaryAvg{"scxGridSummaryAvg", "Média: %1"};

// The date editor's calendar.
inline constexpr PackText DatePopupToday{"cxSDatePopupToday", "Hoje"};
inline constexpr PackText DatePopupClear{"cxSDatePopupClear", "Limpar"};

}   // namespace packtext

}   // namespace ui
