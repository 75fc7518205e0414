#pragma once
// Internal to the translator: Oracle's constructs spelled for PostgreSQL.
//
// Schemas are schemas: ORVEK_MAT.PRODUTO stays as written and the server
// folds it to orvek_mat.produto. A package has no counterpart, so its member
// SCHEMA.PACKAGE.MEMBER is the function SCHEMA.PACKAGE__MEMBER. Sequences
// are the server's own (nextval). A double-quoted name written entirely in
// capitals is an Oracle name that the server keeps in small letters
// ("DATA_SALDO" -> "data_saldo"); any other quoted name stays as spelled.
// Inline views get the alias PostgreSQL 15 requires. ROWID is the row's
// physical address (ctid) as text. The ORA_* functions and
// the date arithmetic come from data/postgres/OracleFunctions.h.

#include "StatementRewriter.h"

namespace data::oracle {

class PostgresRules final : public TargetRules {
public:
    QString placeholder(int number) const override;
    // The server deduces one type per placeholder from all of its places and
    // refuses places that disagree (a VARCHAR and a CHAR column, a column and
    // a text expression).
    bool placeholderPerPlace() const override { return true; }
    // Read as text, the one type every value sent in text form can have (a
    // value sent as bytes is declared bytea by the driver); only whether it
    // is Null matters there.
    QString nullTested(const QString& placeholder) const override;
    QString schemaObject(const QString& schema, const QString& name) const override;
    QString routine(const QStringList& parts) const override;
    QString nextValue(const QString& sequence) const override;
    QString functionName(const QString& upperName) const override;
    QString sysdate() const override;
    QString currentUser() const override;
    QString dateLiteral(const QString& isoDate) const override;
    QString nullSafeEquals() const override;
    QString nullAsEmpty(const QString& operand) const override;
    QString asNumber(const QString& expression) const override;
    bool needsNullOrdering() const override { return false; }   // PostgreSQL orders NULL as Oracle does
    QString setRole(const QString& role, const QString& passwordSql) const override;
    QString quotedIdentifier(const Token& token) const override;
    bool needsInlineViewAlias() const override { return true; }
    // PostgreSQL's LIKE takes the backslash as its escape character unless told otherwise.
    QString likeWithoutEscape() const override { return QStringLiteral(" ESCAPE ''"); }
    QString rowid(const QString& qualifier) const override;
};

}   // namespace data::oracle
