#include "PgCursor.h"

#include "PgValues.h"

#include <libpq-fe.h>

namespace data::postgres {

PgCursor::PgCursor(PgResultHandle result, const QSet<QString>& keepCaseNames) : result_(std::move(result))
{
    PGresult* r = result_.get();
    const int count = PQnfields(r);
    rowCount_ = PQntuples(r);
    columns_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        ColumnInfo& c = columns_[size_t(i)];
        const QString name = QString::fromUtf8(PQfname(r, i));
        // A quoted name in capitals ("USER") reaches the server in small
        // letters, and capitals give it back as the statement spelled it.
        c.name = keepCaseNames.contains(name) ? name : name.toUpper();
        c.type = fieldTypeOf(PQftype(r, i), PQfmod(r, i), c.size);
    }
}

bool PgCursor::next(std::vector<Value>& row)
{
    if (row_ >= rowCount_)
        return false;
    PGresult* r = result_.get();
    row.resize(columns_.size());
    for (int i = 0; i < int(columns_.size()); ++i)
        row[size_t(i)] = fromText(PQgetvalue(r, row_, i), PQgetlength(r, row_, i), PQgetisnull(r, row_, i),
                                  columns_[size_t(i)].type);
    ++row_;
    return true;
}

}   // namespace data::postgres
