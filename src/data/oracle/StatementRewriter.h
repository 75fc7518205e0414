#pragma once
// Internal to the translator: rewrites the tokens of one Oracle statement
// (no trailing ";", no BEGIN/END) for a target engine. The rules shared by
// every target live here; what differs between engines is asked of
// TargetRules. See Translator.h for the rules as the caller sees them.

#include "SqlTokenizer.h"
#include "Translation.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <span>

namespace data::oracle {

// The spelling of Oracle constructs on one engine. Names reach these
// functions already normalised: unquoted identifiers in capitals, quoted ones
// as spelled.
class TargetRules {
public:
    virtual ~TargetRules() = default;

    virtual QString placeholder(int number) const = 0;   // 1-based
    // Whether each place a parameter is written in gets a placeholder of its
    // own, bound to the same value, rather than one placeholder for all the
    // places of a name: then an engine that gives a placeholder one type
    // takes each place's type from that place alone, as Oracle converts the
    // value in each place.
    virtual bool placeholderPerPlace() const { return false; }
    // A placeholder that stands alone before IS [NOT] NULL, where nothing
    // tells the engine its type, as the engine must read it; by default as
    // written.
    virtual QString nullTested(const QString& placeholder) const { return placeholder; }
    virtual QString schemaObject(const QString& schema, const QString& name) const = 0;
    // A routine called by its dotted name: SCHEMA.PACKAGE.MEMBER, SCHEMA.PROC, PROC.
    virtual QString routine(const QStringList& parts) const = 0;
    virtual QString nextValue(const QString& sequence) const = 0;   // "SCHEMA.SEQ"
    // The engine's name for an Oracle function called with parentheses, or
    // an empty text when the name stays.
    virtual QString functionName(const QString& upperName) const = 0;
    virtual QString sysdate() const = 0;
    virtual QString currentUser() const = 0;
    virtual QString dateLiteral(const QString& isoDateLiteral) const = 0;   // DATE '2024-03-05'
    virtual QString nullSafeEquals() const = 0;                             // for DECODE
    virtual QString nullAsEmpty(const QString& operand) const = 0;          // for ||
    virtual QString asNumber(const QString& expression) const = 0;          // for DECODE
    // Whether ORDER BY needs Oracle's null ordering spelled out (NULLS LAST
    // ascending, NULLS FIRST descending).
    virtual bool needsNullOrdering() const = 0;
    virtual QString setRole(const QString& role, const QString& passwordSql) const = 0;
    // A double-quoted name as the engine must read it; by default as written.
    virtual QString quotedIdentifier(const Token& token) const { return token.text; }
    // Whether "UPPER(x) LIKE pattern" gets the range its pattern implies
    // written out, for an index on UPPER(x) to serve (see StatementRewriter.cpp).
    virtual bool boundsPrefixSearches() const { return false; }
    // Whether an inline view after FROM or JOIN must have an alias (the
    // rewriter then names it ORA_V1, ORA_V2, ... when Oracle's text has none).
    virtual bool needsInlineViewAlias() const { return false; }
    // What follows a LIKE pattern that names no ESCAPE character, so that the
    // engine's LIKE has none, as Oracle's: empty when it has none anyway.
    virtual QString likeWithoutEscape() const { return {}; }
    // The row's address as text for ROWID or QUALIFIER.ROWID (qualifier as
    // the engine reads it, empty when none), or an empty text when ROWID
    // stays as written. A select-list item spelled so is named ROWID.
    virtual QString rowid(const QString& qualifier) const
    {
        Q_UNUSED(qualifier);
        return {};
    }
};

struct RewriteContext {
    const TargetRules& rules;
    QSet<QString> schemas;    // upper case
    QSet<QString> packages;   // "SCHEMA.PACKAGE", upper case
};

// A plain statement. Quoted identifiers that can name a result column are
// added to keepCaseNames.
TranslatedStatement rewriteStatement(std::span<const Token> tokens, const RewriteContext& context,
                                     QSet<QString>& keepCaseNames);

// A procedure call inside a block, "X.Y.Z(args)" or "X.Y", as a SELECT of
// the routine; throws DatabaseError when the tokens are not a call.
TranslatedStatement rewriteCall(std::span<const Token> tokens, const RewriteContext& context,
                                QSet<QString>& keepCaseNames);

// 'text' with quotes doubled.
QString quoteLiteral(const QString& text);

}   // namespace data::oracle
