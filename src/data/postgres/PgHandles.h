#pragma once
// Owners of libpq's handles: a connection (PQfinish) and a result (PQclear).
// Non-copyable, movable; a null handle means "none". Only the driver's
// sources include libpq-fe.h; this header declares the two types alone.

#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace data::postgres {

struct PgConnDeleter {
    void operator()(PGconn* conn) const;
};
struct PgResultDeleter {
    void operator()(PGresult* result) const;
};

using PgConnHandle = std::unique_ptr<PGconn, PgConnDeleter>;
using PgResultHandle = std::unique_ptr<PGresult, PgResultDeleter>;

}   // namespace data::postgres
