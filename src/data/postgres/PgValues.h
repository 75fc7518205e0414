#pragma once
// Conversions between the engine's values and PostgreSQL's text forms.
//
// Parameters travel untyped (type OID 0) so the server infers each one's type
// from where it stands, as Oracle converts implicitly: '12' compared with a
// numeric column is the number 12. Text is sent in text format, bytes in
// binary format and declared bytea (they only make sense where the server
// expects bytea, and no other type would read them whole).
//   Null, '' (Oracle's empty text), the null date   -> SQL NULL
//   12, 12.5                                         -> "12", "12.5"
//   DateTime 45356.75                                -> "2024-03-05 18:00:00.000"
//   true / false                                     -> "1" / "0"
//
// Results come back in text format and are converted by the column's type
// OID: every number is a Float (as the plant's engine delivers numbers),
// date and timestamp types a DateTime, bytea a blob, bool a Boolean, the
// rest text (String, with the declared size of varchar(n) / char(n)).

#include "../Driver.h"

#include <QByteArray>

namespace data::postgres {

struct PgParam {
    QByteArray data;
    bool isNull = true;
    bool binary = false;
    unsigned type = 0;   // the type OID declared to the server; 0: inferred
};

PgParam toParam(const Value& value);

// typeOid and typeModifier as PQftype / PQfmod report them.
FieldType fieldTypeOf(unsigned typeOid, int typeModifier, int& size);

// One cell in text format; null: the cell is SQL NULL. Throws DatabaseError
// for text the type does not allow.
Value fromText(const char* text, int length, bool null, FieldType type);

// "2024-03-05", "2024-03-05 18:00:00.5", "2024-03-05 18:00:00+00" (blanks
// around it allowed; fractions rounded to the millisecond; a zone offset
// read and left aside); "-infinity" is the null date, which a parameter
// sends so. Anything else throws DatabaseError.
DateTime parseTimestamp(const char* text, int length);
DateTime parseTimestamp(const QString& text);

}   // namespace data::postgres
