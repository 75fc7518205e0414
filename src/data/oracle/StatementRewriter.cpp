/*
 * Rewrites a tokenized Oracle statement, or a lone procedure call, into the SQL of the engine
 * described by TargetRules. buildTree() nests the tokens by parentheses; Rewriter::level() turns
 * one nesting level into units, sending names through name() and word(), and groups, CASE bodies
 * and DECODE arguments back into level(). Once a level is complete, passes adjust it as a whole,
 * and join() makes the text its parent embeds. Along the way the Rewriter numbers parameters and
 * inline views, so one instance serves one statement. Nodes and units point into the caller's
 * tokens, which must stay alive until the text is built.
 */
#include "StatementRewriter.h"

#include "RewriteUnits.h"

#include <QRegularExpression>

#include "data/Errors.h"

#include <algorithm>
#include <optional>

namespace data::oracle {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw DatabaseError(ErrorCategory::Usage, QStringLiteral("Comando SQL não suportado: %1").arg(what));
}

bool isName(const Token& t)
{
    return t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier;
}

// The statement as a tree: a parenthesised group is one node.
struct Node {
    // Never null. For a group it is the "(", so code that wants a plain token must rule out
    // isGroup() first.
    const Token* token = nullptr;   // the token; for a group, its "("
    const Token* close = nullptr;   // a group's ")"
    std::vector<Node> children;

    bool isGroup() const { return close != nullptr; }
    bool isTrivia() const { return !isGroup() && token->isTrivia(); }
    bool isWord(QStringView w) const { return !isGroup() && token->isWord(w); }
    bool isSymbol(QStringView s) const { return !isGroup() && token->isSymbol(s); }
};

using Nodes = std::span<const Node>;

// Keeps a stack of open levels, one more than there are open parentheses. For "a(b)c" the "("
// starts a second level that collects b; the ")" folds it into a group node behind a, and c
// follows on the first level. An unbalanced parenthesis on either side throws.
std::vector<Node> buildTree(std::span<const Token> tokens)
{
    std::vector<std::vector<Node>> levels(1);
    std::vector<const Token*> opens;
    for (const Token& t : tokens) {
        if (t.isSymbol(u"(")) {
            opens.push_back(&t);
            levels.emplace_back();
        } else if (t.isSymbol(u")")) {
            if (opens.empty())
                fail(QStringLiteral("\")\" sem \"(\" correspondente"));
            Node group{opens.back(), &t, std::move(levels.back())};
            levels.pop_back();
            opens.pop_back();
            levels.back().push_back(std::move(group));
        } else {
            levels.back().push_back(Node{&t, nullptr, {}});
        }
    }
    if (!opens.empty())
        fail(QStringLiteral("\"(\" sem \")\" correspondente"));
    return std::move(levels.front());
}

size_t nextSignificant(Nodes nodes, size_t from)
{
    while (from < nodes.size() && nodes[from].isTrivia())
        ++from;
    return from;
}

// Holds the state of one rewrite: the parameter numbers, the view count and the depth run on
// through the recursion, so a second statement needs a fresh instance.
class Rewriter {
public:
    // The caller can switch the prefix ranges off but not force them on: the engine's rules must
    // want them too.
    Rewriter(const RewriteContext& context, QSet<QString>& keepCaseNames, bool prefixRanges = true)
        : context_(context),
          rules_(context.rules),
          keepCaseNames_(keepCaseNames),
          prefixRanges_(prefixRanges && rules_.boundsPrefixSearches())
    {
    }

    TranslatedStatement statement(std::span<const Token> tokens)
    {
        const std::vector<Node> tree = buildTree(tokens);
        TranslatedStatement ts;
        // This must come first: parameters_ and rangedParameters_ are filled while level() runs.
        ts.sql = join(level(tree));
        ts.parameterNames = parameters_;
        ts.rangedParameters = rangedParameters_;
        return ts;
    }

    TranslatedStatement call(std::span<const Token> tokens);

private:
    Units level(Nodes nodes);
    size_t name(Nodes nodes, size_t i, Units& units);
    std::optional<size_t> word(Nodes nodes, size_t i, size_t next, bool called, Units& units);
    size_t named(QString text, const Token* token, Nodes nodes, size_t end, size_t next, bool called, Units& units);
    QString group(const Node& node);
    QString decode(const Node& node);
    QString trivia(Nodes nodes, size_t from, size_t to) const;
    Unit operatorUnit(const Token& t) const;
    void prefixRanges(Units& units);
    int parameter(const QString& name);
    bool needsAlias(Nodes nodes, size_t i, const Units& units) const;
    bool isSelectItem(Nodes nodes, size_t end, const Units& units) const;

    bool isSchema(const Token& t) const { return context_.schemas.contains(t.name()); }
    bool isPackage(const Token& schema, const Token& package) const
    {
        return context_.packages.contains(schema.name() + u'.' + package.name());
    }

    const RewriteContext& context_;
    const TargetRules& rules_;
    // Collects, for the caller, the last part of names written in quotes, with their case as
    // spelled.
    QSet<QString>& keepCaseNames_;
    // Entry n - 1 is the name behind placeholder n.
    QStringList parameters_;
    const bool prefixRanges_;
    // Placeholder numbers, without repeats, of the parameters used as pattern in an added prefix
    // range.
    QList<int> rangedParameters_;
    int depth_ = 0;     // nesting of level(): 1 for the statement itself
    int aliases_ = 0;   // inline views named so far
};

// The placeholder number of a place of the parameter name: the name's one
// number, or a new one for each place when the engine wants it so.
int Rewriter::parameter(const QString& name)
{
    // With ":A, :B, :a" the shared numbering gives 1, 2, 1 and the names A, B; one placeholder per
    // place gives 1, 2, 3 and the names A, B, A.
    if (!rules_.placeholderPerPlace()) {
        const qsizetype index = parameters_.indexOf(name);
        if (index >= 0)
            return int(index) + 1;
    }
    parameters_.append(name);
    return int(parameters_.size());
}

QString Rewriter::group(const Node& node)
{
    // Oracle's old outer join "a = b(+)" has no counterpart to rewrite into.
    const size_t only = nextSignificant(node.children, 0);
    // Matches a group whose sole content, apart from blanks and comments, is "+"; "(+1)" passes.
    if (only < node.children.size() && node.children[only].isSymbol(u"+")
        && nextSignificant(node.children, only + 1) == node.children.size())
        fail(u"junção externa \"(+)\"; use LEFT JOIN"_s);
    return node.token->text + join(level(node.children)) + node.close->text;
}

Units Rewriter::level(Nodes nodes)
{
    // Restored by a destructor, so an early exit through an exception leaves the count right as
    // well. CASE bodies and DECODE arguments are nested calls too, so they do not count as the
    // statement's own level.
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    Units units;
    size_t i = 0;
    while (i < nodes.size()) {
        const Node& node = nodes[i];
        if (node.isGroup()) {
            // The group is rewritten before its alias is numbered, so an inline view inside
            // another gets the lower number: the inner one is ORA_V1, the outer one ORA_V2.
            QString text = group(node);
            if (needsAlias(nodes, i, units))
                text += u" ORA_V"_s + QString::number(++aliases_);
            // A group stands for several tokens and so carries none; isWord() and isSymbol() are
            // false for it, and the passes see one opaque operand.
            units.push_back({Unit::Kind::Primary, text});
            ++i;
            continue;
        }
        const Token& t = *node.token;
        switch (t.kind) {
        case TokenKind::WhiteSpace:
        case TokenKind::Comment:
            units.push_back({Unit::Kind::Trivia, t.text, &t});
            break;
        // The token stays attached although the text may become NULL: nullSafeConcatenation() uses
        // it to put '' back beside "||".
        case TokenKind::String:
            // Oracle reads the empty text as NULL.
            units.push_back({Unit::Kind::Primary, t.text == u"''" ? u"NULL"_s : t.text, &t});
            break;
        case TokenKind::Number:
            units.push_back({Unit::Kind::Primary, t.text, &t});
            break;
        case TokenKind::Parameter: {
            const int number = parameter(t.name());
            units.push_back({Unit::Kind::Primary, rules_.placeholder(number), &t, false, number});
            break;
        }
        case TokenKind::Operator:
            units.push_back(operatorUnit(t));
            break;
        case TokenKind::Punctuation:
            units.push_back({Unit::Kind::Punctuation, t.text, &t});
            break;
        case TokenKind::Other:
            fail(QStringLiteral("caractere \"%1\" na posição %2").arg(t.text).arg(t.position + 1));
        case TokenKind::Identifier:
        case TokenKind::QuotedIdentifier:
            // name() returns the index behind what it consumed, which may be several nodes, so the
            // common ++i must be skipped.
            i = name(nodes, i, units);
            continue;
        }
        ++i;
    }
    // This pass goes first because it marks the operands it has handled as wrapped, and
    // typeNullTestedParameters() leaves those parameters alone.
    nullSafeConcatenation(units, rules_);
    typeNullTestedParameters(units, rules_);
    // Runs before removeLikeEscapes(), which appends a clause to the pattern's text; the range
    // functions would otherwise receive that clause inside their argument.
    if (prefixRanges_)
        prefixRanges(units);
    if (rules_.needsNullOrdering())
        spellNullOrdering(units);
    if (!rules_.likeWithoutEscape().isEmpty())
        removeLikeEscapes(units, rules_);
    return units;
}

// An inline view "FROM (SELECT ...)" or "JOIN (SELECT ...)" that Oracle's
// text leaves without an alias, on an engine that wants one.
bool Rewriter::needsAlias(Nodes nodes, size_t i, const Units& units) const
{
    if (!rules_.needsInlineViewAlias())
        return false;
    // Looks at what has been emitted so far, so it must be called before the group's own unit is
    // pushed.
    auto before =
        std::find_if(units.rbegin(), units.rend(), [](const Unit& u) { return u.kind != Unit::Kind::Trivia; });
    if (before == units.rend() || !(before->isWord(u"FROM") || before->isWord(u"JOIN")))
        return false;
    const Nodes inner = nodes[i].children;
    const size_t first = nextSignificant(inner, 0);
    if (first >= inner.size() || !(inner[first].isWord(u"SELECT") || inner[first].isWord(u"WITH")))
        return false;
    const size_t next = nextSignificant(nodes, i + 1);
    // Nothing, or another group, after the view means there is no alias.
    if (next >= nodes.size() || nodes[next].isGroup())
        return true;
    const Token& t = *nodes[next].token;
    if (t.kind == TokenKind::QuotedIdentifier)
        return false;
    // A plain word after the view is its alias, and AS announces one; another keyword starts the
    // next clause. So "(SELECT ...) v" stays as it is, while "(SELECT ...) WHERE" needs a name.
    if (t.kind == TokenKind::Identifier)
        return isKeyword(t.name()) && !t.isWord(u"AS");
    return true;
}

// Whether the expression that ends before nodes[end], and whose output
// begins after units, is a whole item of a select list without an alias.
bool Rewriter::isSelectItem(Nodes nodes, size_t end, const Units& units) const
{
    const size_t next = nextSignificant(nodes, end);
    // The item must end here: at a comma, at FROM or at the end of the level. In "ROWID = :r" the
    // operator rules it out.
    if (next < nodes.size() && !(nodes[next].isSymbol(u",") || nodes[next].isWord(u"FROM")))
        return false;
    auto before =
        std::find_if(units.rbegin(), units.rend(), [](const Unit& u) { return u.kind != Unit::Kind::Trivia; });
    if (before == units.rend()
        || !(before->isSymbol(u",") || before->isWord(u"SELECT") || before->isWord(u"DISTINCT")
             || before->isWord(u"UNIQUE") || before->isWord(u"ALL")))
        return false;
    // The clause the item belongs to: the last clause word at this level.
    for (auto u = before; u != units.rend(); ++u) {
        // Walking back from "SELECT a, ROWID" passes the comma and a and reaches SELECT: true.
        // From "ORDER BY a, ROWID" it reaches BY first: false. The comma alone could not tell the
        // two apart.
        if (u->kind != Unit::Kind::Keyword)
            continue;
        if (u->isWord(u"SELECT"))
            return true;
        if (!(u->isWord(u"DISTINCT") || u->isWord(u"UNIQUE") || u->isWord(u"ALL")))
            return false;
    }
    return false;
}

// The source token stays attached to a respelled operator, so isSymbol() goes on matching the
// Oracle spelling, not the text written out. A division 7 / 2 is written as 7 * 1.0 / 2, which
// gives 3.5 where integer division would give 3.
Unit Rewriter::operatorUnit(const Token& t) const
{
    // Oracle divides integers exactly; SQL engines truncate unless one side is
    // not an integer. "* 1.0" keeps the grouping since * and / are left-associative.
    if (t.text == u"/")
        return {Unit::Kind::Operator, u"* 1.0 /"_s, &t};
    if (t.text == u"^=" || t.text == u"~=")
        return {Unit::Kind::Operator, u"<>"_s, &t};
    if (t.text == u"=>")
        fail(QStringLiteral("argumentos nomeados (\"=>\")"));
    if (t.text == u":=")
        fail(QStringLiteral("atribuição (\":=\")"));
    return {Unit::Kind::Operator, t.text, &t};
}

// The range must hold no group: a group's token is just its "(", and its content would be lost.
// Callers pass the stretch nextSignificant() skipped.
QString Rewriter::trivia(Nodes nodes, size_t from, size_t to) const
{
    QString text;
    for (size_t k = from; k < to; ++k)
        text += nodes[k].token->text;
    return text;
}

// Emits text (a name) plus, when called, the trivia and the argument group that follow.
size_t Rewriter::named(QString text, const Token* token, Nodes nodes, size_t end, size_t next, bool called,
                       Units& units)
{
    // Without a call, the index right behind the name is returned, so level() still emits the
    // blanks and comments that follow.
    if (!called) {
        units.push_back({Unit::Kind::Primary, text, token});
        return end;
    }
    text += trivia(nodes, end, next) + group(nodes[next]);
    // Name, gap and arguments form one unit without a token, so "||" wraps the whole call, and
    // prefixRanges() can recognise a call of UPPER by its text.
    units.push_back({Unit::Kind::Primary, text});
    return next + 1;
}

size_t Rewriter::name(Nodes nodes, size_t i, Units& units)
{
    // The dotted chain a.b."c": parts written next to each other.
    std::vector<const Token*> parts{nodes[i].token};
    size_t end = i + 1;
    // The dots must touch the names on both sides. For a.b.c the loop runs twice and leaves end
    // five nodes after i.
    while (end + 1 < nodes.size() && nodes[end].isSymbol(u".") && !nodes[end + 1].isGroup()
           && isName(*nodes[end + 1].token)) {
        parts.push_back(nodes[end + 1].token);
        end += 2;
    }
    const size_t next = nextSignificant(nodes, end);
    // Blanks or comments may stand between a name and its arguments, as in "f (x)".
    const bool called = next < nodes.size() && nodes[next].isGroup();

    // Words with a meaning of their own are looked up only when they stand alone and unquoted; in
    // t.USER or "USER" the word is an ordinary name.
    if (parts.size() == 1 && parts.front()->kind == TokenKind::Identifier) {
        if (const std::optional<size_t> after = word(nodes, i, next, called, units))
            return *after;
    }

    QStringList names;
    for (const Token* p : parts)
        names.append(p->name());
    if (parts.back()->kind == TokenKind::QuotedIdentifier)
        keepCaseNames_.insert(names.back());

    // The parts before NEXTVAL are passed on as one dotted name: s.seq.NEXTVAL asks for the next
    // value of S.SEQ.
    if ((parts.size() == 2 || parts.size() == 3) && parts.back()->isWord(u"NEXTVAL")) {
        units.push_back({Unit::Kind::Primary, rules_.nextValue(names.mid(0, names.size() - 1).join(u'.'))});
        return end;
    }

    // An identifier with "#" is not a name outside quotes in the engines we target.
    auto plain = [this](const Token* t) {
        // An unquoted cod#1 is written as "COD#1", in capitals because Oracle folds unquoted names
        // that way. Names without "#" keep their spelling.
        if (t->kind == TokenKind::QuotedIdentifier)
            return rules_.quotedIdentifier(*t);
        return t->kind == TokenKind::Identifier && t->text.contains(u'#') ? u'"' + t->name() + u'"' : t->text;
    };

    if (!called && parts.size() <= 2 && parts.back()->isWord(u"ROWID")) {
        const QString rowid = rules_.rowid(parts.size() == 2 ? plain(parts.front()) : QString());
        // An empty answer means the engine has no replacement, and ROWID goes on as an ordinary
        // name. In a select list the alias keeps the result column's name.
        if (!rowid.isEmpty()) {
            units.push_back({Unit::Kind::Primary, isSelectItem(nodes, end, units) ? rowid + u" AS ROWID"_s : rowid});
            return end;
        }
    }

    QString text;
    if (parts.size() >= 2 && isSchema(*parts[0])) {
        // A package routine named without parentheses is still a call in Oracle, so "()" is added;
        // with arguments, named() appends the group itself.
        if (parts.size() == 3 && isPackage(*parts[0], *parts[1]))
            return named(rules_.routine(names) + (called ? QString() : u"()"_s), nullptr, nodes, end, next, called,
                         units);
        // The rule takes the schema and the object; what follows is appended. For s.t.c that is
        // the spelling for S and T, then ".c".
        text = rules_.schemaObject(names[0], names[1]);
        for (size_t k = 2; k < parts.size(); ++k)
            text += u'.' + plain(parts[k]);
    } else {
        for (size_t k = 0; k < parts.size(); ++k)
            text += (k ? u"."_s : QString()) + plain(parts[k]);
    }
    // A token goes along only for a single name, since a unit's token must stand for the whole
    // unit.
    return named(text, parts.size() == 1 ? parts.front() : nullptr, nodes, end, next, called, units);
}

// Single unquoted words with a rule of their own; nullopt when the word is an
// ordinary name.
std::optional<size_t> Rewriter::word(Nodes nodes, size_t i, size_t next, bool called, Units& units)
{
    const Token& t = *nodes[i].token;
    const QString w = t.name();
    const bool nextIsToken = next < nodes.size() && !nodes[next].isGroup();

    if (w == u"CASE") {
        // Counts the CASEs opened inside this one. In "CASE ... CASE ... END END" it rises to 1,
        // the first END finds 1 and lowers it to 0, and the second finds 0 and closes the outer
        // CASE. Those inside parentheses are hidden in their group node.
        int depth = 0;
        for (size_t m = i + 1; m < nodes.size(); ++m) {
            if (nodes[m].isWord(u"CASE")) {
                ++depth;
            } else if (nodes[m].isWord(u"END") && depth-- == 0) {
                // The body is rewritten as a level of its own and the whole expression becomes one
                // operand, so a "||" beside it wraps all of it, not just its END.
                const QString inner = join(level(nodes.subspan(i + 1, m - i - 1)));
                units.push_back({Unit::Kind::Primary, t.text + inner + nodes[m].token->text});
                return m + 1;
            }
        }
        // No matching END at this level: the word goes out as a plain keyword.
        units.push_back({Unit::Kind::Keyword, t.text, &t});
        return i + 1;
    }
    if (w == u"FROM" && nextIsToken && nodes[next].isWord(u"DUAL")
        && !(next + 1 < nodes.size() && nodes[next + 1].isSymbol(u"."))) {
        // Selects without FROM; comments between the words stay.
        for (size_t k = i + 1; k < next; ++k) {
            // The white space between the two words is dropped along with them.
            if (nodes[k].token->kind == TokenKind::Comment)
                units.push_back({Unit::Kind::Trivia, nodes[k].token->text, nodes[k].token});
        }
        // One blank is enough where the two words were.
        if (!units.empty() && units.back().isWhiteSpace() && next + 1 < nodes.size() && !nodes[next + 1].isGroup()
            && nodes[next + 1].token->kind == TokenKind::WhiteSpace)
            return next + 2;
        return next + 1;
    }
    if (w == u"MINUS") {
        // Later passes see the token's MINUS rather than the EXCEPT written here, so their word
        // lists must contain MINUS.
        units.push_back({Unit::Kind::Keyword, u"EXCEPT"_s, &t});
        return i + 1;
    }
    // True while nothing but blanks and comments has been emitted at the outermost level, so that
    // a DELETE further on, as in a MERGE branch, is left alone.
    const bool startsStatement = depth_ == 1 && std::none_of(units.begin(), units.end(), [](const Unit& u) {
                                     return u.kind != Unit::Kind::Trivia;
                                 });
    if (w == u"DELETE" && startsStatement && nextIsToken && isName(*nodes[next].token)
        && !nodes[next].isWord(u"FROM")) {
        units.push_back({Unit::Kind::Keyword, t.text, &t});
        for (size_t k = i + 1; k < next; ++k)
            units.push_back({Unit::Kind::Trivia, nodes[k].token->text, nodes[k].token});
        // Oracle allows "DELETE t WHERE ..."; this makes it "DELETE FROM t WHERE ...". The gap
        // after DELETE has already been emitted, hence the blank inside this unit.
        units.push_back({Unit::Kind::Keyword, u"FROM "_s});
        return next;
    }
    if (w == u"DATE" && nextIsToken && nodes[next].token->kind == TokenKind::String) {
        for (size_t k = i + 1; k < next; ++k) {
            if (nodes[k].token->kind == TokenKind::Comment)
                units.push_back({Unit::Kind::Trivia, nodes[k].token->text, nodes[k].token});
        }
        // name() hands over the literal's content without its quotes.
        units.push_back({Unit::Kind::Primary, rules_.dateLiteral(nodes[next].token->name())});
        return next + 1;
    }
    // With a group behind it the word is taken for a function name and falls through to the tests
    // below. USER works the same way.
    if (w == u"SYSDATE" && !called) {
        units.push_back({Unit::Kind::Primary, rules_.sysdate()});
        return i + 1;
    }
    if (w == u"USER" && !called) {
        units.push_back({Unit::Kind::Primary, rules_.currentUser()});
        return i + 1;
    }
    if (w == u"DECODE" && called) {
        for (size_t k = i + 1; k < next; ++k) {
            if (nodes[k].token->kind == TokenKind::Comment)
                units.push_back({Unit::Kind::Trivia, nodes[k].token->text, nodes[k].token});
        }
        units.push_back({Unit::Kind::Primary, decode(nodes[next])});
        return next + 1;
    }
    if (called) {
        // Asked before the keyword test, so a word such as LEFT can be a function when arguments
        // follow. An empty answer means no new name.
        const QString renamed = rules_.functionName(w);
        if (!renamed.isEmpty())
            return named(renamed, nullptr, nodes, i + 1, next, true, units);
    }
    // Stands last because several keywords, among them CASE, FROM and DELETE, have rules above
    // that must get their chance first.
    if (isKeyword(w)) {
        units.push_back({Unit::Kind::Keyword, t.text, &t});
        return i + 1;
    }
    return std::nullopt;
}

// DECODE(e, s1, r1, ..., [default]) as a CASE in which NULL matches NULL.
// The expression e is written once per search value. As in Oracle, e is
// compared as a number when the first search value is a number, so a text
// parameter '0' matches the search value 0.
QString Rewriter::decode(const Node& node)
{
    std::vector<QString> args;
    const Nodes children = node.children;
    size_t start = 0;
    // Runs one step past the last node so that the final argument is closed like the others.
    // Commas inside nested parentheses lie within group nodes and do not split.
    for (size_t k = 0; k <= children.size(); ++k) {
        if (k == children.size() || children[k].isSymbol(u",")) {
            // joinTrimmed() ends an argument that closes with a "--" comment with a line break;
            // otherwise the ")" added below would vanish into the comment.
            const QString arg = joinTrimmed(level(children.subspan(start, k - start)));
            if (arg.isEmpty())
                fail(QStringLiteral("DECODE com argumento vazio"));
            args.push_back(arg);
            start = k + 1;
        }
    }
    if (args.size() < 3)
        fail(QStringLiteral("DECODE com menos de 3 argumentos"));
    // Tested on the rewritten first search value, with an optional sign: 0, -1 and 2.50 match, '0'
    // in quotes does not.
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    const QString expression =
        number.match(args[1]).hasMatch() ? rules_.asNumber(u'(' + args[0] + u')') : u'(' + args[0] + u')';
    QString sql = u"CASE"_s;
    // Pairs are taken from index 1. DECODE(x, 1, 'a', 2, 'b', 'c') has six arguments: k takes 1
    // and 3, stops at 5, and args[5] becomes the ELSE. With five arguments nothing is left over,
    // and a CASE without ELSE yields NULL, as DECODE does.
    size_t k = 1;
    for (; k + 1 < args.size(); k += 2)
        sql +=
            u" WHEN "_s + expression + u' ' + rules_.nullSafeEquals() + u" ("_s + args[k] + u") THEN "_s + args[k + 1];
    if (k < args.size())
        sql += u" ELSE "_s + args[k];
    return sql + u" END"_s;
}

// "UPPER(x) LIKE pattern" also says "FLOOR(pattern) <= UPPER(x) <
// CEILING(pattern)" (data/sqlite/OracleFunctions.h): written out, an index on
// UPPER(x) serves a search by the start of a text instead of a reading of the
// whole table. Only where the comparison stands alone between AND, OR, NOT,
// WHERE and the like, its pattern one parameter or literal and no ESCAPE: so
// the added terms change no result. A literal pattern with no fixed start
// gets none; a parameter's is known only when it is bound (rangedParameters).
void Rewriter::prefixRanges(Units& units)
{
    const QString upper = rules_.functionName(u"UPPER"_s);
    // Finds the nearest unit in either direction that is not a blank or comment. The index is
    // signed so that a backward search can end below zero.
    auto significant = [&units](size_t from, int step) -> std::optional<size_t> {
        for (auto k = qsizetype(from); k >= 0 && k < qsizetype(units.size()); k += step) {
            if (units[size_t(k)].kind != Unit::Kind::Trivia)
                return size_t(k);
        }
        return std::nullopt;
    };
    // Relies on named() putting a call into one unit without a token; trimming allows for a gap
    // before the "(".
    auto isUpperCall = [&upper](const Unit& u) {
        return u.kind == Unit::Kind::Primary && !u.token && u.sql.startsWith(upper)
               && QStringView(u.sql).mid(upper.size()).trimmed().startsWith(u'(') && u.sql.endsWith(u')');
    };
    // What may stand before the comparison. After "a ||" the call is just the end of a longer
    // expression, and a range on it alone would change the meaning.
    auto opens = [](const Unit& u) {
        for (QStringView w : {u"WHERE", u"AND", u"OR", u"NOT", u"ON", u"WHEN", u"HAVING"}) {
            if (u.isWord(w))
                return true;
        }
        return u.isSymbol(u",");
    };
    // What may follow the pattern. An operator such as "||", or ESCAPE, is not listed, so a
    // pattern that goes on or names an escape is passed over.
    auto closes = [](const Unit& u) {
        for (QStringView w : {u"AND", u"OR", u"ORDER", u"GROUP", u"HAVING", u"UNION", u"INTERSECT", u"EXCEPT", u"MINUS",
                              u"THEN", u"WHEN", u"ELSE", u"END", u"LIMIT"}) {
            if (u.isWord(w))
                return true;
        }
        return u.isSymbol(u",") || u.isSymbol(u";");
    };
    // Starts at 1 because LIKE needs a unit to its left, and k - 1 must not wrap around.
    for (size_t k = 1; k < units.size(); ++k) {
        if (!units[k].isWord(u"LIKE"))
            continue;
        const std::optional<size_t> left = significant(k - 1, -1);
        const std::optional<size_t> right = significant(k + 1, 1);
        // In "UPPER(x) NOT LIKE p" the left neighbour is NOT, so negated comparisons drop out
        // here.
        if (!left || !right || !isUpperCall(units[*left]))
            continue;
        // The guard keeps *left - 1 from wrapping. A comparison that opens the level has nothing
        // before it and is accepted.
        if (const std::optional<size_t> before = *left > 0 ? significant(*left - 1, -1) : std::nullopt;
            before && !opens(units[*before]))
            continue;
        if (const std::optional<size_t> after = significant(*right + 1, 1); after && !closes(units[*after]))
            continue;
        const Token* pattern = units[*right].token;
        // Without a token the pattern is a call, a group or another composed text.
        if (!pattern)
            continue;
        if (pattern->kind == TokenKind::Parameter) {
            const int number = units[*right].placeholder;
            if (!rangedParameters_.contains(number))
                rangedParameters_.append(number);
        } else if (pattern->kind != TokenKind::String || pattern->text == u"''" || pattern->name().startsWith(u'%')
                   || pattern->name().startsWith(u'_')) {
            // The literal begins with a wildcard, or is empty, and offers no start to search by.
            continue;
        }
        // Copies, because the units they come from are erased or overwritten below.
        const QString x = units[*left].sql;
        const QString p = units[*right].sql;
        const Units comparison(units.begin() + qsizetype(*left), units.begin() + qsizetype(*right) + 1);
        // UPPER(n) LIKE 'AB%' becomes (UPPER(n) LIKE 'AB%' AND UPPER(n) >= ORA_LIKE_FLOOR('AB%')
        // AND UPPER(n) < ORA_LIKE_CEILING('AB%')). The parentheses keep a NOT or OR outside from
        // splitting the three terms.
        const QString text = u'(' + join(comparison) + u" AND "_s + x + u" >= ORA_LIKE_FLOOR("_s + p + u") AND "_s + x
                             + u" < ORA_LIKE_CEILING("_s + p + u"))"_s;
        units.erase(units.begin() + qsizetype(*left) + 1, units.begin() + qsizetype(*right) + 1);
        units[*left] = {Unit::Kind::Primary, text};
        // The units have moved up. With the call at 2 and the pattern at 6, the old unit 7 is now
        // at 3, where the loop goes on.
        k = *left;
    }
}

// Turns a block that is one procedure call into a SELECT of the routine: p(1) becomes SELECT, then
// the engine's name for P, then (1). The arguments go through group(), so parameters and functions
// inside them are rewritten as in a statement.
TranslatedStatement Rewriter::call(std::span<const Token> tokens)
{
    const std::vector<Node> tree = buildTree(tokens);
    const Nodes nodes = tree;
    const size_t first = nextSignificant(nodes, 0);
    if (first >= nodes.size() || nodes[first].isGroup() || !isName(*nodes[first].token))
        fail(QStringLiteral("comando de bloco que não é chamada de procedimento"));

    QStringList names{nodes[first].token->name()};
    size_t end = first + 1;
    while (end + 1 < nodes.size() && nodes[end].isSymbol(u".") && !nodes[end + 1].isGroup()
           && isName(*nodes[end + 1].token)) {
        names.append(nodes[end + 1].token->name());
        end += 2;
    }
    const size_t next = nextSignificant(nodes, end);
    const bool called = next < nodes.size() && nodes[next].isGroup();
    const size_t after = called ? next + 1 : end;
    // After the call nothing but blanks and comments may remain; even a closing ";" is refused, so
    // it must be gone before the tokens arrive here.
    if (nextSignificant(nodes, after) < nodes.size())
        fail(QStringLiteral("comando de bloco que não é chamada de procedimento: %1").arg(names.join(u'.')));

    Units units{{Unit::Kind::Keyword, u"SELECT"_s}, {Unit::Kind::Trivia, u" "_s}};
    for (size_t k = 0; k < first; ++k) {
        if (nodes[k].token->kind == TokenKind::Comment) {
            units.push_back({Unit::Kind::Trivia, nodes[k].token->text, nodes[k].token});
            // After a "--" comment, join() sees this blank and breaks the line first, so the
            // routine does not end up in the comment.
            units.push_back({Unit::Kind::Trivia, u" "_s});
        }
    }
    QString text = rules_.routine(names);
    // Fills parameters_, so it must run before the names are copied into the result.
    text += called ? trivia(nodes, end, next) + group(nodes[next]) : u"()"_s;
    units.push_back({Unit::Kind::Primary, text});
    for (size_t k = after; k < nodes.size(); ++k)
        units.push_back({Unit::Kind::Trivia, nodes[k].token->text, nodes[k].token});
    TranslatedStatement ts;
    ts.sql = joinTrimmed(units);
    ts.parameterNames = parameters_;
    return ts;
}

}   // namespace

TranslatedStatement rewriteStatement(std::span<const Token> tokens, const RewriteContext& context,
                                     QSet<QString>& keepCaseNames)
{
    TranslatedStatement ts = Rewriter(context, keepCaseNames).statement(tokens);
    // Needed only when a parameter serves as a range's pattern, since a literal's start is already
    // known. A new Rewriter walks the same tokens in the same order, so the placeholder numbers
    // agree and one list of names fits both texts.
    if (!ts.rangedParameters.isEmpty())
        ts.sqlWithoutRanges = Rewriter(context, keepCaseNames, false).statement(tokens).sql;
    return ts;
}

TranslatedStatement rewriteCall(std::span<const Token> tokens, const RewriteContext& context,
                                QSet<QString>& keepCaseNames)
{
    return Rewriter(context, keepCaseNames).call(tokens);
}

// Doubles the quotes inside and adds the outer ones: it's becomes 'it''s'. The copy is there
// because replace() changes the string it is called on.
QString quoteLiteral(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\'';
}

}   // namespace data::oracle
