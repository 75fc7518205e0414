#pragma once
// The grids' display patterns said as Excel number formats, so that a
// spreadsheet shows a number or a date as the grid does while the cell keeps
// the value itself.
//
//   numberFormat(",0.00;(,0.00)")        -> "#,0.00;(#,0.00)"
//   numberFormat("Total:,0")             -> "\"Total:\"#,0"
//   numberFormat("")                     -> "General"
//   dateFormat("dd/mm/yyyy hh:nn", ...)  -> "dd/mm/yyyy hh:mm"
//   dateFormat("", midnight = true, ...) -> "dd/mm/yyyy"   (the grid's "c":
//   dateFormat("", midnight = false, ..) -> "dd/mm/yyyy hh:mm:ss"  time when not midnight)
//
// Sections (positive;negative;zero) keep their order; a missing or empty
// negative or zero section is said by the positive one, as the grid does.
// Literal text is quoted; month and day names are Portuguese ([$-416]).
// A pattern Excel cannot say (minutes with no hour or second beside them, a
// month right before seconds, milliseconds not written "ss.zzz") gives
// nullopt: the cell is then written as the text the grid shows.
//
// Known difference: Excel picks a section by the value's sign before
// rounding, so -0.001 under "0.00;(0.00)" reads "(0,00)" there and "0,00" in
// the grid.

#include "data/FormatSettings.h"

#include <QString>
#include <optional>

namespace ui::excel {

std::optional<QString> numberFormat(const QString& pattern);
// midnight: whether the value has no time of day (the "c" part and an
// empty pattern write the time only then).
std::optional<QString> dateFormat(const QString& pattern, bool midnight, const data::FormatSettings& settings);

}   // namespace ui::excel
