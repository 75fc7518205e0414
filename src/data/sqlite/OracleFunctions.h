#pragma once
// The Oracle functions that translated SQL (data/oracle/Translator.h) calls
// on SQLite. Dates are REAL day numbers counted from 30/12/1899 with the time
// of day as the fraction (45356.5 = 05/03/2024 12:00). As in Oracle, empty
// text reads as NULL and a text result that would be empty is NULL.
//
//   ORA_SYSDATE()                 local time now, whole seconds
//   ORA_USER()                    the connection's user name in capitals
//   ORA_TRUNC(x)                  toward zero: 45356.75 -> 45356, -2.5 -> -2
//   ORA_TRUNC(x, digits)          (15.79, 1) -> 15.7, (1234, -2) -> 1200
//   ORA_TRUNC(date, 'fmt')        'DD'; 'MM' 'MON' 'MONTH' (1st of the month);
//                                 'YYYY' 'YEAR' 'YY' 'Y' (1st of January); 'Q';
//                                 'IW' (Monday of the ISO week); 'HH' 'HH24'; 'MI'
//   ORA_TO_DATE(text[, fmt])      elements DD MM YYYY YY RR RRRR HH24 HH HH12 MI SS
//                                 AM PM; any punctuation or blank in fmt matches
//                                 any run of them in text; fewer digits accepted
//                                 ('5/3/2024'); the text may stop after the date
//                                 (time 00:00:00). Default fmt
//                                 'DD/MM/YYYY HH24:MI:SS'. Bad text is an error.
//   ORA_UPPER(t), ORA_LOWER(t)    Unicode case mapping, one character at a time ('ção' -> 'ÇÃO'; data/AsciiCase.h)
//   ORA_LIKE_FLOOR(p)             the fixed start of the LIKE pattern p (what precedes its first % or _)
//   ORA_LIKE_CEILING(p)           the first text above every text that starts so: the start with its
//                                 last character moved one code point on; a blob, above every text,
//                                 when there is none ('' or only U+10FFFF)
//                                 (x LIKE p implies FLOOR(p) <= x < CEILING(p) for texts under the
//                                 binary order, which lets an index on x serve a prefix search)
//   ORA_RPAD(t, n[, pad])         padded with pad (default ' ') or cut to n
//                                 characters; NULL when n <= 0 or any input NULL
//   ORA_SUBSTR(t, start[, len])   start 0 is 1; a negative start counts from
//                                 the end (('abcdef', -2) -> 'ef'); NULL when
//                                 start is past either end or len < 1
//   ORA_NEXTVAL('SCHEMA.SEQ')     adds INCREMENT_BY to LAST_VALUE in the row
//                                 NAME = 'SCHEMA.SEQ' of
//                                   ORA_SEQUENCES(NAME TEXT PRIMARY KEY,
//                                                 LAST_VALUE INTEGER NOT NULL,
//                                                 INCREMENT_BY INTEGER NOT NULL DEFAULT 1)
//                                 and returns the new value; the error
//                                 "sequence SCHEMA.SEQ does not exist" when the
//                                 row or the table is missing. The change belongs
//                                 to the transaction in progress.
// Counts are in characters (code points), not bytes. Functions report bad
// arguments as SQL errors of the statement.

#include "../DataEngineExport.h"

#include <QString>
#include <optional>

struct sqlite3;

namespace data::sqlite {

// Registers the functions on one connection; throws DatabaseError.
void registerOracleFunctions(sqlite3* db, const QString& userName);

// Registers only the functions that an index of a plant database may be
// built on (ORA_UPPER, ORA_LOWER), for a connection that writes such a table
// without the engine; the same code as the engine's, so that both connections
// keep the index alike. Throws DatabaseError. Exported for the plant
// database's code, whose own connections write such tables.
DATAENGINE_EXPORT void registerIndexFunctions(sqlite3* db);

// The start of a LIKE pattern before its first wildcard, and the text just
// above every text with that start (nullopt when there is none).
QString likePrefix(const QString& pattern);
std::optional<QString> likeCeiling(const QString& prefix);

}   // namespace data::sqlite
