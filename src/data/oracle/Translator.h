#pragma once
// Translates the module's Oracle SQL, token by token, into the dialect of the
// engine in use. Text inside quotes and comments is never changed, and no
// value is ever written into the SQL: parameters stay parameters.
//
// SQLite rules (names compared without regard to case; PostgreSQL's differ
// where PostgresRules.h says so):
//   :Name                      -> ?N, N = position of NAME in parameterNames
//                                 (first appearance; a repeated name is one parameter).
//                                 PostgreSQL: $N, a new N for each place of the name
//                                 (Translation.h), and CAST($N AS TEXT) alone before
//                                 IS [NOT] NULL, where nothing else gives it a type
//   Schema.Tab[.COL]           -> SCHEMA__TAB[.COL]      (Schema one of Dialect::schemas)
//   Schema.Func(...)           -> SCHEMA__FUNC(...)
//   Schema.Package.Member[(..)]-> SCHEMA__PACKAGE__MEMBER(..)  ("()" added when absent)
//   [Schema.]Seq.NEXTVAL       -> ORA_NEXTVAL('SCHEMA.SEQ')
//   SYSDATE, USER              -> ORA_SYSDATE(), ORA_USER()
//   FROM DUAL                  -> removed (a WHERE after it stays)
//   NVL( TRUNC( TO_DATE( UPPER( LOWER( RPAD( SUBSTR(
//                              -> IFNULL( ORA_TRUNC( ORA_TO_DATE( ORA_UPPER( ...
//   DECODE(e, s1, r1, ..., d)  -> CASE WHEN (e) IS (s1) THEN r1 ... ELSE d END
//   a || b                     -> IFNULL(a,'') || IFNULL(b,'')   (NULL reads as '')
//   ''                         -> NULL                           (as Oracle reads it)
//   a / b                      -> a * 1.0 / b                    (no integer division)
//   ORDER BY x, y DESC         -> ORDER BY x NULLS LAST, y DESC NULLS FIRST
//   a LIKE b                   -> a LIKE b  (PostgreSQL: a LIKE b ESCAPE '', so that a
//                                 backslash is a plain character, as in Oracle)
//   UPPER(x) LIKE p            -> (ORA_UPPER(x) LIKE p AND ORA_UPPER(x) >= ORA_LIKE_FLOOR(p)
//                                  AND ORA_UPPER(x) < ORA_LIKE_CEILING(p)), where the comparison
//                                 stands alone and p is one parameter or literal: the same rows,
//                                 and an index on ORA_UPPER(x) can serve them
//                                 (TranslatedStatement::rangedParameters; not on PostgreSQL,
//                                 whose LIKE uses such an index by itself)
//   MINUS, ^=                  -> EXCEPT, <>
//   DATE '2024-03-05'          -> ORA_TO_DATE('2024-03-05', 'YYYY-MM-DD')
//   DELETE tab WHERE ...       -> DELETE FROM tab WHERE ...
//   SET ROLE r IDENTIFIED BY p -> SELECT ORA_SET_ROLE('R', ?1)   (p registered as a secret and
//                                 bound: TranslatedStatement::suppliedTexts)
//   BEGIN s1; s2; END;         -> isBlock, one statement per s; a statement that
//                                 is not SELECT/INSERT/UPDATE/DELETE is a call:
//                                 X.Y.Z(args) -> SELECT X__Y__Z(args)
//   "Alias"                    -> unchanged, and put into keepCaseNames
//
// Example: "SELECT NVL(orvek.pkg_orvek.get_NO_INSERT,0) N FROM DUAL WHERE :a = :A"
//       -> "SELECT IFNULL(ORVEK__PKG_ORVEK__GET_NO_INSERT(),0) N  WHERE ?1 = ?1", ["A"]
//          (PostgreSQL: "... WHERE $1 = $2", ["A", "A"])
//
// Limits:
//   - "||" makes null-safe only the primary next to it (name, literal,
//     parameter, call, (...) or CASE ... END): in "a + b || c" only b and c.
//     The engines also bind "||" tighter than + - * /; write parentheses.
//   - DECODE writes e once per search value: it is evaluated that many times.
//   - A schema function called without parentheses ("ORVEK.FN_HOJE") cannot
//     be told from a table and stays a name; a package member always becomes a call.
//   - FROM DUAL is removed only when written as the two words (an alias after
//     DUAL is not expected).
//   - Blocks hold only SQL statements and procedure calls: no DECLARE,
//     variables, IF, loops, nested blocks or named arguments.
//   - Oracle's q'[...]' quoting is not read.
//   - On PostgreSQL each place of a parameter is typed by that place alone:
//     in "A = :P OR :P + 1 > B" the second :P is an integer whatever A is,
//     and ":P IS NULL" is read as text only when :P stands bare before IS.
//   - Other Oracle functions and clauses (TO_CHAR, ROWNUM, FOR UPDATE, ...)
//     pass through and fail on the engine if it lacks them.
// Untranslatable text (unterminated quote or comment, unbalanced
// parentheses, characters such as ? or @, several statements, the outer
// join "(+)") throws
// DatabaseError. Translations are cached per statement text; translate() may
// be called from several threads.

#include "Translation.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace data::oracle {

struct Dialect {
    enum class Target { SQLite, PostgreSQL };
    Target target = Target::SQLite;
    QStringList schemas;    // ORVEK, ORVEK_MAT, ...
    QStringList packages;   // "SCHEMA.PACKAGE": ORVEK.PKG_ORVEK, ...
};

class Translator {
public:
    explicit Translator(Dialect dialect);
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // Throws DatabaseError for a statement that cannot be translated.
    Translation translate(const QString& oracleSql) const;

    const Dialect& dialect() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}   // namespace data::oracle
