#pragma once
// Case changes of two kinds.
//
// asciiUpper / asciiLower change the plain letters only: a-z and A-Z change,
// every other character (accented letters included) stays as it is, as the
// module's headings want: "Comércio Ação" -> "COMéRCIO AçãO".
//
// upper / lower change every letter, one character at a time (Unicode's
// simple case mapping, as Oracle's UPPER and LOWER and PostgreSQL's upper and
// lower under a UTF-8 locale do): "Comércio Ação" -> "COMÉRCIO AÇÃO"; a
// letter without a one-letter counterpart, such as "ß", stays. A search
// converts the typed text with these, and the SQLite driver's UPPER and
// LOWER use them too, so both sides of a comparison agree.

#include "DataEngineExport.h"

#include <QString>

namespace data {

DATAENGINE_EXPORT QString asciiUpper(const QString& text);
DATAENGINE_EXPORT QString asciiLower(const QString& text);

DATAENGINE_EXPORT QString upper(const QString& text);
DATAENGINE_EXPORT QString lower(const QString& text);

}   // namespace data
