#pragma once
// Internal to the translator: the rewritten statement as a sequence of
// units (a token, or a piece of text standing for several), how the units
// are written out, and the passes that adjust Oracle idioms over a level's
// units once the rewriter has produced them (StatementRewriter.cpp).

#include "SqlTokenizer.h"
#include "StatementRewriter.h"

#include <QString>
#include <vector>

namespace data::oracle {

// A piece of output at one nesting level.
struct Unit {
    enum class Kind { Trivia, Primary, Keyword, Operator, Punctuation };

    Kind kind;
    QString sql;
    const Token* token = nullptr;   // the source token, when the unit is exactly one token
    bool wrapped = false;           // already made null-safe for "||"
    int placeholder = 0;            // for a parameter, the number of its placeholder

    bool isWord(QStringView w) const { return token && token->isWord(w); }
    bool isSymbol(QStringView s) const { return token && token->isSymbol(s); }
    bool isWhiteSpace() const
    {
        return kind == Kind::Trivia && (token ? token->kind == TokenKind::WhiteSpace : sql.trimmed().isEmpty());
    }
    bool opensLine() const { return kind == Kind::Trivia && token && token->isLineComment(); }
};

using Units = std::vector<Unit>;

// Words that never stand for a value, so "||" does not treat them as operands
// (upper case).
bool isKeyword(const QString& upper);
// Whether the token is one after which an ORDER BY list has ended.
bool endsOrderBy(const Token& t);

// The units written out, with a space or a line break only where two of them
// would otherwise read as one token or run into a line comment.
QString join(const Units& units);
// As join, without the white space at both ends; never ends inside a line comment.
QString joinTrimmed(const Units& units);

// The passes, each over one level's units (a parenthesised group's own units
// were adjusted when that group was rewritten).

// Oracle reads NULL as empty text in "a || b": each primary next to "||"
// is made null-safe.
void nullSafeConcatenation(Units& units, const TargetRules& rules);
// A parameter alone before IS [NOT] NULL is written as the engine can read it.
void typeNullTestedParameters(Units& units, const TargetRules& rules);
// ORDER BY items get Oracle's null ordering spelled out.
void spellNullOrdering(Units& units);
// A LIKE pattern that names no ESCAPE is followed by the clause that leaves
// the engine's LIKE without one, as Oracle's.
void removeLikeEscapes(Units& units, const TargetRules& rules);

}   // namespace data::oracle
