#include "RewriteUnits.h"

#include <QSet>
#include <optional>

namespace data::oracle {

using namespace Qt::StringLiterals;

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Two pieces written side by side that would read as one token, or open a
// comment, unless something separates them.
bool wouldMerge(QChar a, QChar b)
{
    return (a == u'-' && b == u'-') || (a == u'/' && b == u'*') || (a == u'*' && b == u'/')
           || (a == u'\'' && b == u'\'') || (a == u'"' && b == u'"') || (isWordChar(a) && isWordChar(b));
}

// The first unit from `from` on that is not white space or a comment
// (units.size() when there is none).
size_t nextSignificant(const Units& units, size_t from)
{
    while (from < units.size() && units[from].kind == Unit::Kind::Trivia)
        ++from;
    return from;
}

}   // namespace

bool isKeyword(const QString& upper)
{
    static const QSet<QString> words = {
        u"SELECT"_s, u"FROM"_s,   u"WHERE"_s,   u"AND"_s,       u"OR"_s,     u"NOT"_s,   u"AS"_s,    u"ON"_s,
        u"IN"_s,     u"IS"_s,     u"LIKE"_s,    u"BETWEEN"_s,   u"THEN"_s,   u"ELSE"_s,  u"WHEN"_s,  u"END"_s,
        u"CASE"_s,   u"BY"_s,     u"ORDER"_s,   u"GROUP"_s,     u"HAVING"_s, u"UNION"_s, u"ALL"_s,   u"DISTINCT"_s,
        u"INTO"_s,   u"VALUES"_s, u"SET"_s,     u"ESCAPE"_s,    u"EXISTS"_s, u"JOIN"_s,  u"LEFT"_s,  u"RIGHT"_s,
        u"INNER"_s,  u"OUTER"_s,  u"FULL"_s,    u"CROSS"_s,     u"ASC"_s,    u"DESC"_s,  u"NULLS"_s, u"UPDATE"_s,
        u"DELETE"_s, u"INSERT"_s, u"MINUS"_s,   u"INTERSECT"_s, u"EXCEPT"_s, u"FOR"_s,   u"OVER"_s,  u"PARTITION"_s,
        u"WITH"_s,   u"PRIOR"_s,  u"CONNECT"_s, u"START"_s,     u"ANY"_s,    u"SOME"_s,  u"USING"_s, u"TABLE"_s,
        u"MERGE"_s,
    };
    return words.contains(upper);
}

bool endsOrderBy(const Token& t)
{
    for (QStringView w : {u"FOR", u"FETCH", u"OFFSET", u"LIMIT", u"UNION", u"INTERSECT", u"EXCEPT", u"MINUS", u"ROWS",
                          u"RANGE", u"GROUPS"}) {
        if (t.isWord(w))
            return true;
    }
    return t.isSymbol(u";");
}

QString join(const Units& units)
{
    QString out;
    bool lineCommentOpen = false;
    for (const Unit& u : units) {
        if (u.sql.isEmpty())
            continue;
        if (lineCommentOpen && u.sql.front() != u'\n' && u.sql.front() != u'\r')
            out += u'\n';
        else if (!out.isEmpty() && wouldMerge(out.back(), u.sql.front()))
            out += u' ';
        out += u.sql;
        lineCommentOpen = u.opensLine();
    }
    return out;
}

QString joinTrimmed(const Units& units)
{
    size_t first = 0;
    size_t last = units.size();
    while (first < last && units[first].isWhiteSpace())
        ++first;
    while (last > first && units[last - 1].isWhiteSpace())
        --last;
    const Units kept(units.begin() + qsizetype(first), units.begin() + qsizetype(last));
    QString out = join(kept);
    if (!kept.empty() && kept.back().opensLine())
        out += u'\n';
    return out;
}

// Oracle reads NULL as empty text in "a || b"; the engines yield NULL. Each
// primary next to "||" is made null-safe (literals other than '' cannot be NULL).
void nullSafeConcatenation(Units& units, const TargetRules& rules)
{
    auto makeSafe = [&rules](Unit& u) {
        if (u.kind != Unit::Kind::Primary || u.wrapped)
            return;
        u.wrapped = true;
        if (u.token && u.token->kind == TokenKind::String)
            u.sql = u.token->text;   // '' stays the empty text here
        else if (!(u.token && u.token->kind == TokenKind::Number))
            u.sql = rules.nullAsEmpty(u.sql);
    };
    for (size_t k = 0; k < units.size(); ++k) {
        if (!(units[k].kind == Unit::Kind::Operator && units[k].isSymbol(u"||")))
            continue;
        size_t before = k;
        while (before > 0 && units[before - 1].kind == Unit::Kind::Trivia)
            --before;
        if (before > 0)
            makeSafe(units[before - 1]);
        const size_t after = nextSignificant(units, k + 1);
        if (after < units.size())
            makeSafe(units[after]);
    }
}

// A parameter alone before IS [NOT] NULL takes no type from there: it is
// written as the engine can read it (TargetRules::nullTested).
void typeNullTestedParameters(Units& units, const TargetRules& rules)
{
    auto isWord = [&units](size_t k, QStringView w) { return k < units.size() && units[k].isWord(w); };
    for (size_t k = 0; k < units.size(); ++k) {
        if (!units[k].placeholder || units[k].wrapped)
            continue;
        const size_t is = nextSignificant(units, k + 1);
        if (!isWord(is, u"IS"))
            continue;
        size_t null = nextSignificant(units, is + 1);
        if (isWord(null, u"NOT"))
            null = nextSignificant(units, null + 1);
        if (isWord(null, u"NULL"))
            units[k].sql = rules.nullTested(units[k].sql);
    }
}

// Oracle sorts NULL last ascending and first descending; SQLite the opposite.
void spellNullOrdering(Units& units)
{
    for (size_t k = 0; k < units.size(); ++k) {
        if (!units[k].isWord(u"ORDER"))
            continue;
        const size_t by = nextSignificant(units, k + 1);
        if (by >= units.size() || !units[by].isWord(u"BY"))
            continue;
        size_t pos = by + 1;
        bool listEnded = false;
        while (!listEnded && pos < units.size()) {
            std::optional<size_t> last;
            bool hasNulls = false;
            for (; pos < units.size(); ++pos) {
                const Unit& u = units[pos];
                if (u.isSymbol(u","))
                    break;
                if (u.token && endsOrderBy(*u.token)) {
                    listEnded = true;
                    break;
                }
                if (u.kind != Unit::Kind::Trivia) {
                    last = pos;
                    hasNulls = hasNulls || u.isWord(u"NULLS");
                }
            }
            if (last && !hasNulls)
                units[*last].sql += units[*last].isWord(u"DESC") ? u" NULLS FIRST"_s : u" NULLS LAST"_s;
            ++pos;   // past the comma
        }
        k = pos;
    }
}

// Oracle's LIKE has no escape character unless the statement names one: a
// backslash in the pattern is a plain character. Where the engine's LIKE
// has one by default, the pattern is followed by the clause that removes it.
// The pattern ends where a keyword, a comparison, a comma or the end of the
// level (a parenthesised group) comes.
void removeLikeEscapes(Units& units, const TargetRules& rules)
{
    auto endsPattern = [](const Unit& u) {
        if (u.kind == Unit::Kind::Keyword || u.kind == Unit::Kind::Punctuation)
            return true;
        if (u.token && u.token->kind == TokenKind::Identifier && (isKeyword(u.token->name()) || endsOrderBy(*u.token)))
            return true;
        if (u.kind != Unit::Kind::Operator)
            return false;
        for (QStringView op : {u"=", u"<>", u"!=", u"^=", u"~=", u"<", u">", u"<=", u">="}) {
            if (u.isSymbol(op))
                return true;
        }
        return false;
    };
    for (size_t k = 0; k < units.size(); ++k) {
        if (!units[k].isWord(u"LIKE"))
            continue;
        std::optional<size_t> last;
        size_t pos = k + 1;
        for (; pos < units.size() && !(last && endsPattern(units[pos])); ++pos) {
            if (units[pos].kind != Unit::Kind::Trivia)
                last = pos;
        }
        const bool namesEscape = pos < units.size() && units[pos].isWord(u"ESCAPE");
        if (last && !namesEscape)
            units[*last].sql += rules.likeWithoutEscape();
        k = pos > k ? pos - 1 : k;
    }
}

}   // namespace data::oracle
