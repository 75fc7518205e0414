#pragma once
// Display patterns for numbers, as the screens' grids and reports write them:
//   ",0.00;(,0.00)"  1234.5 -> "1.234,50", -1234.5 -> "(1.234,50)"
//   "##,###,##0.000000", "0;(0)", "Total:,0"
// '0' is a digit always shown, '#' a digit shown only when significant, ','
// anywhere before the decimal point asks for thousand separators, '.' marks
// the decimal point; up to three sections positive;negative;zero. Other
// characters, and text in quotes, are written as they stand. An empty pattern
// writes the shortest form of the number. Separators come from the settings.
// Rounding is half away from zero on the number's 15 significant digits
// (1.005 with "0.00" is "1,01"). A value that rounds to zero is written by the
// zero section (or the first), never as "-0". With no negative section a
// minus sign leads the text ("Total:,0" -> "-Total:5").

#include "DataEngineExport.h"
#include "FormatSettings.h"

#include <QString>
#include <QStringList>

namespace data {

DATAENGINE_EXPORT QString formatFloat(const QString& pattern, double value, const FormatSettings& settings);
DATAENGINE_EXPORT QString formatFloat(const QString& pattern, double value);   // with formatSettings()

// Shortest text of a number with the settings' decimal separator and no
// thousand separators: 12 -> "12", 12.5 -> "12,5".
DATAENGINE_EXPORT QString floatToText(double value, const FormatSettings& settings);
DATAENGINE_EXPORT QString floatToText(double value);
// Reads a number written with the settings' decimal separator (thousand
// separators not allowed); throws ConversionError.
DATAENGINE_EXPORT double textToFloat(const QString& text, const FormatSettings& settings);
DATAENGINE_EXPORT double textToFloat(const QString& text);

// The lexical rules every display pattern shares, for whoever reads one
// (the formatter here, the translation into a spreadsheet's formats):
// text between double or single quotes is literal, ';' separates the
// positive, negative and zero sections outside quotes.
namespace pattern {
DATAENGINE_EXPORT bool isQuote(QChar c);
// Index just past the quoted text that starts at i (an unclosed quote runs to the end).
DATAENGINE_EXPORT int skipQuoted(const QString& s, int i);
DATAENGINE_EXPORT QStringList splitSections(const QString& pattern);
}   // namespace pattern

}   // namespace data
