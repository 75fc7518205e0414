/*
 * Frees libpq's connections and results when their unique_ptr owners let them go.
 */
#include "PgHandles.h"

#include <libpq-fe.h>

namespace data::postgres {

void PgConnDeleter::operator()(PGconn* conn) const
{
    PQfinish(conn);
}

void PgResultDeleter::operator()(PGresult* result) const
{
    PQclear(result);
}

}   // namespace data::postgres
