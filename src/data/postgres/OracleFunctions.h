#pragma once
// The Oracle functions and operators that translated SQL calls on
// PostgreSQL (see oracle/PostgresRules.h), installed once per database in the
// schema public, where every connection finds them. Dates are timestamps
// without time zone.
//
//   ORA_SYSDATE()                    local time now, whole seconds
//   ORA_TRUNC(timestamp[, 'fmt'])    midnight; 'MM' 1st of the month, 'YYYY' 1st of January,
//                                    'Q', 'IW' (Monday), 'HH', 'MI'
//   ORA_TRUNC(number[, digits])      toward zero: (15.79, 1) -> 15.7, (1234, -2) -> 1200
//   ORA_TRUNC(text)                  a parameter sent as text is a date
//   ORA_TO_DATE(text[, 'fmt'])       Oracle's date elements (DD MM YYYY HH24 MI SS ...),
//                                    default 'DD/MM/YYYY HH24:MI:SS'
//   ORA_RPAD, ORA_SUBSTR             Oracle's rules: start 0 is 1, negative counts from
//                                    the end, an empty result is NULL
//   ORA_TEXT(x)                      x as "||" writes it: 12.50 -> '12.5'
//   ORA_UPPER(x), ORA_LOWER(x)       a number or date as its text: Upper(12.50) -> '12.5'
//   number LIKE text, date NOT LIKE text
//                                    the number's or the date's text: 1230 LIKE '%23%'
//   timestamp + number, timestamp - number, number + timestamp
//                                    days and fractions of a day (+ 0.5 = 12 hours)
//
// Installing needs the right to create in public (the database's owner).

#include "../DataEngineExport.h"

namespace data::postgres {

class PostgresConnection;

// Creates or replaces the functions and creates the missing operators;
// throws DatabaseError. Exported for the plant database's code, which
// installs them in a new plant, and for the tests' throwaway databases.
DATAENGINE_EXPORT void installOracleFunctions(PostgresConnection& connection);

}   // namespace data::postgres
