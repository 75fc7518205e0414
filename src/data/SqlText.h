#pragma once
// Writing a value into the text of a statement, for the few statements whose
// text is prescribed (a criteria filter the user builds); everywhere else
// values travel as bound parameters.
//
//   stringLiteral("O'BRIEN")  -> 'O''BRIEN'
//   quotedName("Código")      -> "Código"
//
// A string literal holds exactly the text it was made from on every engine
// the driver supports: only the single quote is special inside it (the
// drivers read backslashes literally). A NUL character cannot travel in a
// statement's text, so a text holding one is refused.

#include "DataEngineExport.h"

#include <QString>

namespace data {

// 'text' with every single quote doubled. Throws ConversionError for a text
// holding a NUL character.
DATAENGINE_EXPORT QString stringLiteral(const QString& text);

// "name" with every double quote doubled.
DATAENGINE_EXPORT QString quotedName(const QString& name);

}   // namespace data
