/*
 * Lets a Value's own type tag choose the bind call, whatever the column or the SQL declares, and
 * hands SQLite's code back for the caller to check.
 */
#pragma once
// The binding rule of SqliteHandles.h for the engine's values.

#include "../Value.h"
#include "SqliteHandles.h"

namespace data::sqlite {

inline int bindValue(sqlite3_stmt* s, int index, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null:
        return bindNull(s, index);
    case Value::Type::Integer:
        return bindInteger(s, index, v.integer());
    case Value::Type::Float:
        return bindReal(s, index, v.floating());
    case Value::Type::DateTime:
        return bindReal(s, index, v.dateTime().days());
    case Value::Type::Boolean:
        return bindInteger(s, index, v.boolean() ? 1 : 0);
    case Value::Type::Text:
        return bindText(s, index, v.text());
    case Value::Type::Bytes:
        return bindBlob(s, index, v.bytes());
    }
    // Reached only by a tag with no case above; nothing has been bound then.
    return SQLITE_MISUSE;
}

}   // namespace data::sqlite
