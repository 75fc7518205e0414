/*
 * Holds a PostgreSQL script that rebuilds Oracle's date, number and text rules as functions in the
 * schema public, and sends it over an open connection. Overloads carry the design: the server
 * picks the ora_trunc or ora_text that fits the argument's type, so the calling SQL need not name
 * it. The functions build on one another: ora_text gives the text that the number and date forms
 * of ora_upper, ora_lower and LIKE work on, and ora_add_days does the arithmetic behind + and -.
 * The operators come last, because each is bound to a function that must already exist.
 */
#include "OracleFunctions.h"

#include "PgConnection.h"

namespace data::postgres {

namespace {

// By default the server checks a SQL function's body on creation, so ora_text must stay above
// ora_upper, ora_lower and ora_like. STRICT returns NULL for a NULL argument; ora_substr cannot be
// STRICT, since its len defaults to NULL and a call with two arguments would then yield NULL. For
// ('ABCDEF', -2) total is 6, first becomes 6 - 2 + 1 = 5 and the result is 'EF'; with -7 first
// becomes 0 and the result is NULL. PostgreSQL has no CREATE OR REPLACE OPERATOR, hence the
// lookups in pg_operator by name, schema and both operand types.
constexpr char kScript[] = R"sql(
CREATE OR REPLACE FUNCTION public.ora_sysdate() RETURNS timestamp
    LANGUAGE sql VOLATILE AS $$ SELECT date_trunc('second', clock_timestamp())::timestamp $$;

CREATE OR REPLACE FUNCTION public.ora_trunc(d timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT date_trunc('day', d) $$;

CREATE OR REPLACE FUNCTION public.ora_trunc(d timestamp, fmt text) RETURNS timestamp
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    CASE upper(fmt)
    WHEN 'DD', 'DDD', 'J' THEN RETURN date_trunc('day', d);
    WHEN 'MM', 'MON', 'MONTH', 'RM' THEN RETURN date_trunc('month', d);
    WHEN 'YYYY', 'YEAR', 'YYY', 'YY', 'Y', 'SYYYY' THEN RETURN date_trunc('year', d);
    WHEN 'Q' THEN RETURN date_trunc('quarter', d);
    WHEN 'IW' THEN RETURN date_trunc('week', d);
    WHEN 'HH', 'HH12', 'HH24' THEN RETURN date_trunc('hour', d);
    WHEN 'MI' THEN RETURN date_trunc('minute', d);
    ELSE RAISE EXCEPTION 'ORA_TRUNC: formato de data inválido: %', fmt USING ERRCODE = '22007';
    END CASE;
END $$;

CREATE OR REPLACE FUNCTION public.ora_trunc(n numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc(n) $$;
CREATE OR REPLACE FUNCTION public.ora_trunc(n numeric, digits numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc(n, trunc(digits)::int) $$;
CREATE OR REPLACE FUNCTION public.ora_trunc(n double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc(n) $$;
CREATE OR REPLACE FUNCTION public.ora_trunc(n double precision, digits numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc(n::numeric, trunc(digits)::int) $$;
CREATE OR REPLACE FUNCTION public.ora_trunc(t text) RETURNS timestamp
    LANGUAGE sql STABLE STRICT AS $$ SELECT date_trunc('day', t::timestamp) $$;
CREATE OR REPLACE FUNCTION public.ora_trunc(t text, fmt text) RETURNS timestamp
    LANGUAGE sql STABLE STRICT AS $$ SELECT public.ora_trunc(t::timestamp, fmt) $$;

CREATE OR REPLACE FUNCTION public.ora_to_date(t text, fmt text) RETURNS timestamp
    LANGUAGE sql STABLE STRICT AS $$ SELECT to_timestamp(t, fmt)::timestamp $$;
CREATE OR REPLACE FUNCTION public.ora_to_date(t text) RETURNS timestamp
    LANGUAGE sql STABLE STRICT AS $$ SELECT to_timestamp(t, 'DD/MM/YYYY HH24:MI:SS')::timestamp $$;

CREATE OR REPLACE FUNCTION public.ora_rpad(t text, n numeric, pad text DEFAULT ' ') RETURNS text
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN trunc(n) < 1 OR pad = '' THEN NULL ELSE NULLIF(rpad(t, trunc(n)::int, pad), '') END $$;

CREATE OR REPLACE FUNCTION public.ora_substr(t text, start numeric, len numeric DEFAULT NULL) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    total int := char_length(t);
    first int := trunc(start);
BEGIN
    IF t IS NULL OR start IS NULL OR (len IS NOT NULL AND trunc(len) < 1) THEN
        RETURN NULL;
    END IF;
    IF first = 0 THEN
        first := 1;
    ELSIF first < 0 THEN
        first := total + first + 1;
    END IF;
    IF first < 1 OR first > total THEN
        RETURN NULL;
    END IF;
    IF len IS NULL THEN
        RETURN NULLIF(substr(t, first), '');
    END IF;
    RETURN NULLIF(substr(t, first, trunc(len)::int), '');
END $$;

CREATE OR REPLACE FUNCTION public.ora_text(t text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT t $$;
CREATE OR REPLACE FUNCTION public.ora_text(n numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(n)::text $$;
CREATE OR REPLACE FUNCTION public.ora_text(n double precision) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT n::text $$;
CREATE OR REPLACE FUNCTION public.ora_text(d timestamp) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(d, 'DD/MM/YYYY') $$;

-- Upper and Lower take a number or a date as its text, as Oracle converts.
CREATE OR REPLACE FUNCTION public.ora_upper(t text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT upper(t) $$;
CREATE OR REPLACE FUNCTION public.ora_upper(n numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(n) $$;
CREATE OR REPLACE FUNCTION public.ora_upper(n double precision) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(n) $$;
CREATE OR REPLACE FUNCTION public.ora_upper(d timestamp) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT upper(public.ora_text(d)) $$;
CREATE OR REPLACE FUNCTION public.ora_lower(t text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT lower(t) $$;
CREATE OR REPLACE FUNCTION public.ora_lower(n numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(n) $$;
CREATE OR REPLACE FUNCTION public.ora_lower(n double precision) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(n) $$;
CREATE OR REPLACE FUNCTION public.ora_lower(d timestamp) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT lower(public.ora_text(d)) $$;

-- LIKE on a number or a date matches its text, as Oracle converts.
CREATE OR REPLACE FUNCTION public.ora_like(x numeric, p text) RETURNS boolean
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(x) LIKE p $$;
CREATE OR REPLACE FUNCTION public.ora_like(x double precision, p text) RETURNS boolean
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(x) LIKE p $$;
CREATE OR REPLACE FUNCTION public.ora_like(x timestamp, p text) RETURNS boolean
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(x) LIKE p $$;
CREATE OR REPLACE FUNCTION public.ora_not_like(x numeric, p text) RETURNS boolean
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(x) NOT LIKE p $$;
CREATE OR REPLACE FUNCTION public.ora_not_like(x double precision, p text) RETURNS boolean
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(x) NOT LIKE p $$;
CREATE OR REPLACE FUNCTION public.ora_not_like(x timestamp, p text) RETURNS boolean
    LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(x) NOT LIKE p $$;

CREATE OR REPLACE FUNCTION public.ora_add_days(d timestamp, n numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT d + make_interval(secs => (n * 86400)::double precision) $$;
CREATE OR REPLACE FUNCTION public.ora_add_days(n numeric, d timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT public.ora_add_days(d, n) $$;
CREATE OR REPLACE FUNCTION public.ora_subtract_days(d timestamp, n numeric) RETURNS timestamp
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT public.ora_add_days(d, -n) $$;

DO $$
DECLARE
    t TEXT;
BEGIN
    FOREACH t IN ARRAY ARRAY['numeric', 'double precision', 'timestamp'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '~~' AND oprnamespace = 'public'::regnamespace
                       AND oprleft = t::regtype AND oprright = 'text'::regtype) THEN
            EXECUTE format('CREATE OPERATOR public.~~ (LEFTARG = %s, RIGHTARG = text, FUNCTION = public.ora_like)', t);
        END IF;
        IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '!~~' AND oprnamespace = 'public'::regnamespace
                       AND oprleft = t::regtype AND oprright = 'text'::regtype) THEN
            EXECUTE format('CREATE OPERATOR public.!~~ (LEFTARG = %s, RIGHTARG = text, FUNCTION = public.ora_not_like)',
                           t);
        END IF;
    END LOOP;
    IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND oprnamespace = 'public'::regnamespace
                   AND oprleft = 'timestamp'::regtype AND oprright = 'numeric'::regtype) THEN
        CREATE OPERATOR public.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = public.ora_add_days);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND oprnamespace = 'public'::regnamespace
                   AND oprleft = 'numeric'::regtype AND oprright = 'timestamp'::regtype) THEN
        CREATE OPERATOR public.+ (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = public.ora_add_days);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '-' AND oprnamespace = 'public'::regnamespace
                   AND oprleft = 'timestamp'::regtype AND oprright = 'numeric'::regtype) THEN
        CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = public.ora_subtract_days);
    END IF;
END $$;
)sql";

}   // namespace

// Can be repeated on the same database: a replaced function keeps its identity, so operators
// created earlier run the new body. A new version must keep the argument names and return type, or
// CREATE OR REPLACE fails. Outside a transaction the server runs the whole script as one, and an
// error leaves nothing installed; inside an open transaction the script joins it, and an error
// aborts it until the caller rolls back. No refreshDialect is needed for packages afterwards,
// because a package is recognised by two underscores in a row and names such as ora_to_date have
// none.
void installOracleFunctions(PostgresConnection& connection)
{
    // The script is already in PostgreSQL's dialect, so it goes through executeScript and not
    // execute, which would pass it to the translator for Oracle's SQL. It also needs a path
    // without parameters, because PostgreSQL accepts several statements in one string only there.
    // fromUtf8 matters for the accented letters in the message that ora_trunc raises on an unknown
    // format. That message reaches the caller in the DatabaseError, with SQLSTATE 22007, when a
    // translated statement later uses such a format, not while this installs.
    connection.executeScript(QString::fromUtf8(kScript));
}

}   // namespace data::postgres
