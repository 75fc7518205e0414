/*
 * Turns one Oracle text into the statements to run on SQLite or PostgreSQL and remembers the
 * result by its exact text. A lookup that misses the cache goes to a fresh Job, which tokenizes
 * the text and sorts it into a plain statement, a SET ROLE or a block. Job finds where statements
 * begin and end; rewriteStatement and rewriteCall change the tokens inside them, asking the
 * engine's TargetRules for spellings. The rules and name sets are fixed at construction, so the
 * cache is the only state that calls share and change, under the mutex.
 */
#include "Translator.h"

#include "PostgresRules.h"
#include "SqlTokenizer.h"
#include "StatementRewriter.h"
#include "data/Errors.h"
#include "data/Secrets.h"

#include <QHash>
#include <mutex>

namespace data::oracle {

using namespace Qt::StringLiterals;

namespace {

// Carries no statement text: translate() catches the error and adds the Oracle text to it.
[[noreturn]] void fail(const QString& what)
{
    throw DatabaseError(ErrorCategory::Usage, u"Comando SQL não suportado: "_s + what);
}

// A name written bare when SQLite reads it as one identifier, else quoted.
QString sqliteName(const QString& name)
{
    // An empty name or one starting with a digit must be quoted, whatever its other characters
    // are.
    bool bare = !name.isEmpty() && !name.front().isDigit();
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$'))
            bare = false;
    }
    // Inner quotes are doubled: A"B becomes "A""B".
    return bare ? name : u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// SQLite keeps every schema in one file: SCHEMA.NAME is the table SCHEMA__NAME.
// The ORA_* functions come from data/sqlite/OracleFunctions.h, ORA_SET_ROLE
// from the plant database.
class SqliteRules final : public TargetRules {
public:
    QString placeholder(int number) const override { return u'?' + QString::number(number); }
    QString schemaObject(const QString& schema, const QString& name) const override
    {
        // Joined before quoting, so one odd character puts the whole name in quotes: ORVEK and MY
        // TAB give "ORVEK__MY TAB".
        return sqliteName(schema + u"__"_s + name);
    }
    QString routine(const QStringList& parts) const override { return sqliteName(parts.join(u"__")); }
    QString nextValue(const QString& sequence) const override
    {
        return u"ORA_NEXTVAL("_s + quoteLiteral(sequence) + u')';
    }
    QString functionName(const QString& upperName) const override
    {
        static const QHash<QString, QString> names = {
            {u"NVL"_s, u"IFNULL"_s},        {u"TRUNC"_s, u"ORA_TRUNC"_s}, {u"TO_DATE"_s, u"ORA_TO_DATE"_s},
            {u"UPPER"_s, u"ORA_UPPER"_s},   {u"LOWER"_s, u"ORA_LOWER"_s}, {u"RPAD"_s, u"ORA_RPAD"_s},
            {u"SUBSTR"_s, u"ORA_SUBSTR"_s},
        };
        // A name not in the table yields an empty text, which tells the rewriter to leave it
        // alone.
        return names.value(upperName);
    }
    QString sysdate() const override { return u"ORA_SYSDATE()"_s; }
    QString currentUser() const override { return u"ORA_USER()"_s; }
    QString dateLiteral(const QString& isoDate) const override
    {
        return u"ORA_TO_DATE("_s + quoteLiteral(isoDate) + u", 'YYYY-MM-DD')"_s;
    }
    // SQLite's IS finds NULL equal to NULL, as DECODE does; with = such a branch would never
    // match.
    QString nullSafeEquals() const override { return u"IS"_s; }
    QString nullAsEmpty(const QString& operand) const override { return u"IFNULL("_s + operand + u",'')"_s; }
    QString asNumber(const QString& expression) const override { return u"CAST("_s + expression + u" AS NUMERIC)"_s; }
    // SQLite sorts NULL as the smallest value, so ascending order would put it first where Oracle
    // puts it last.
    bool needsNullOrdering() const override { return true; }
    bool boundsPrefixSearches() const override { return true; }
    QString setRole(const QString& role, const QString& passwordSql) const override
    {
        // The role is quoted here, but passwordSql is already SQL (a placeholder or NULL) and goes
        // in as it is.
        return u"SELECT ORA_SET_ROLE("_s + quoteLiteral(role) + u", "_s + passwordSql + u')';
    }
};

// Capitals are what RewriteContext requires of its sets, however the Dialect spells the names.
QSet<QString> upperSet(const QStringList& names)
{
    QSet<QString> set;
    for (const QString& n : names)
        set.insert(n.trimmed().toUpper());
    return set;
}

using Tokens = std::span<const Token>;

// Gives positions in the full token list rather than the tokens, so that callers can cut spans
// that still hold the comments and blanks between them.
std::vector<size_t> significantIndexes(Tokens tokens)
{
    std::vector<size_t> indexes;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (!tokens[k].isTrivia())
            indexes.push_back(k);
    }
    return indexes;
}

// Without the white space at both ends (comments stay).
Tokens trimmed(Tokens tokens)
{
    while (!tokens.empty() && tokens.front().kind == TokenKind::WhiteSpace)
        tokens = tokens.subspan(1);
    while (!tokens.empty() && tokens.back().kind == TokenKind::WhiteSpace)
        tokens = tokens.subspan(0, tokens.size() - 1);
    return tokens;
}

bool isAnyWord(const Token& t, std::initializer_list<QStringView> words)
{
    for (QStringView w : words) {
        if (t.isWord(w))
            return true;
    }
    return false;
}

// Serves one translation: run() moves result_ out at the end. The context is held by reference and
// must outlive the Job.
class Job {
public:
    explicit Job(const RewriteContext& context) : context_(context) {}

    Translation run(const QString& sql)
    {
        // Owns the tokens that every span below only views, so it has to live until the rewriting
        // is done.
        const std::vector<Token> all = tokenize(sql);
        const Tokens tokens = all;
        const std::vector<size_t> significant = significantIndexes(tokens);
        if (significant.empty())
            fail(u"comando vazio"_s);
        const Token& first = tokens[significant.front()];
        if (first.isWord(u"BEGIN")) {
            block(tokens, significant);
        } else {
            if (first.isWord(u"DECLARE"))
                fail(u"bloco com DECLARE"_s);
            const size_t last = significant.back();
            // Drops one final ";" and whatever trivia follows it. In "X;;" the first ";" stays and
            // is refused below as a second statement.
            const Tokens statement = tokens.subspan(0, tokens[last].isSymbol(u";") ? last : tokens.size());
            for (const Token& t : statement) {
                if (t.isSymbol(u";"))
                    fail(u"mais de um comando no mesmo texto"_s);
            }
            if (first.isWord(u"SET") && significant.size() > 1 && tokens[significant[1]].isWord(u"ROLE"))
                result_.statements.push_back(setRole(statement));
            else
                result_.statements.push_back(rewriteStatement(statement, context_, result_.keepCaseNames));
        }
        return std::move(result_);
    }

private:
    // BEGIN s1; s2; ... END;
    void block(Tokens tokens, const std::vector<size_t>& significant)
    {
        // Indexes significant, not tokens. For "BEGIN A; END;" it starts at 4, the last ";", and
        // steps back to 3, the END.
        size_t last = significant.size() - 1;
        if (tokens[significant[last]].isSymbol(u";") && last > 0)
            --last;
        // Zero means that BEGIN stands alone, with no END to look for.
        if (last == 0 || !tokens[significant[last]].isWord(u"END"))
            fail(u"bloco sem \"END;\""_s);
        const Tokens body = tokens.subspan(significant.front() + 1, significant[last] - significant.front() - 1);
        size_t start = 0;
        // Cutting at every ";" is enough because blockStatement refuses the constructs that could
        // nest one, such as an inner BEGIN or IF.
        for (size_t k = 0; k < body.size(); ++k) {
            if (body[k].isSymbol(u";")) {
                blockStatement(trimmed(body.subspan(start, k - start)));
                start = k + 1;
            }
        }
        // What is left after the last ";" may only be trivia: "BEGIN A; B END;" leaves B and
        // fails.
        if (!significantIndexes(body.subspan(start)).empty())
            fail(u"falta \";\" antes de END"_s);
        // Set even when no statement came out, as for "BEGIN NULL; END;".
        result_.isBlock = true;
    }

    void blockStatement(Tokens statement)
    {
        const std::vector<size_t> significant = significantIndexes(statement);
        // Two ";" in a row, or a piece holding only comments, add no statement.
        if (significant.empty())
            return;
        const Token& first = statement[significant.front()];
        if (first.isWord(u"NULL") && significant.size() == 1)
            return;   // PL/SQL's empty statement
        if (isAnyWord(first, {u"SELECT", u"INSERT", u"UPDATE", u"DELETE", u"WITH", u"MERGE"})) {
            result_.statements.push_back(rewriteStatement(statement, context_, result_.keepCaseNames));
            return;
        }
        // Without this list these words would reach rewriteCall below, which reads its tokens as a
        // routine's name. NULL is here for the case where more follows it.
        if (isAnyWord(first, {u"BEGIN",  u"DECLARE", u"IF",       u"LOOP",    u"FOR",    u"WHILE",    u"EXIT",
                              u"RETURN", u"GOTO",    u"RAISE",    u"EXECUTE", u"COMMIT", u"ROLLBACK", u"SAVEPOINT",
                              u"SET",    u"OPEN",    u"FETCH",    u"CLOSE",   u"CASE",   u"LOCK",     u"CREATE",
                              u"ALTER",  u"DROP",    u"TRUNCATE", u"GRANT",   u"REVOKE", u"NULL"}))
            fail(u"\"%1\" dentro de bloco"_s.arg(first.name()));
        result_.statements.push_back(rewriteCall(statement, context_, result_.keepCaseNames));
    }

    // SET ROLE name [IDENTIFIED BY password]
    TranslatedStatement setRole(Tokens statement)
    {
        std::vector<const Token*> words;
        for (const Token& t : statement) {
            if (!t.isTrivia())
                words.push_back(&t);
        }
        // The size is tested first, so that words 3 to 5 exist when they are read; a password of
        // more than one token matches neither form.
        const bool withPassword = words.size() == 6 && words[3]->isWord(u"IDENTIFIED") && words[4]->isWord(u"BY");
        if (!(words.size() == 3 || withPassword)
            || !(words[2]->kind == TokenKind::Identifier || words[2]->kind == TokenKind::QuotedIdentifier))
            fail(u"SET ROLE fora da forma \"SET ROLE papel [IDENTIFIED BY senha]\""_s);

        TranslatedStatement out;
        // Without IDENTIFIED BY the engine gets a literal NULL and there is nothing to bind.
        QString password = u"NULL"_s;
        if (withPassword) {
            const Token& p = *words[5];
            // A password written into the text travels bound all the same.
            auto supplied = [&out](const QString& text) {
                Secrets::add(text);
                const QString name = u"SET ROLE PASSWORD"_s;
                out.suppliedTexts.insert(name, text);
                out.parameterNames.append(name);
            };
            switch (p.kind) {
            case TokenKind::Identifier:
                // The text as typed, not name(), which would lose the password's letter case.
                supplied(p.text);
                break;
            case TokenKind::QuotedIdentifier:
            case TokenKind::String:
                supplied(p.name());
                break;
            case TokenKind::Parameter:
                // The caller binds this one, so no text is supplied for it.
                out.parameterNames.append(p.name());
                break;
            default:
                fail(u"senha de SET ROLE"_s);
            }
            // Each case that gets here has added exactly one parameter name, so its number is 1.
            password = context_.rules.placeholder(1);
        }
        out.sql = context_.rules.setRole(words[2]->name(), password);
        return out;
    }

    const RewriteContext& context_;
    Translation result_;
};

// Counts statement texts, not bytes.
constexpr qsizetype cacheLimit = 4096;

}   // namespace

// Everything but the cache is only read once the constructor has finished, so the mutex guards the
// cache alone. It sits behind a pointer, which lets the const translate() fill it.
struct Translator::Impl {
    Dialect dialect;
    std::unique_ptr<TargetRules> rules;
    QSet<QString> schemas;
    QSet<QString> packages;
    std::mutex mutex;
    QHash<QString, Translation> cache;
};

Translator::Translator(Dialect dialect) : impl_(std::make_unique<Impl>())
{
    impl_->schemas = upperSet(dialect.schemas);
    impl_->packages = upperSet(dialect.packages);
    if (dialect.target == Dialect::Target::SQLite)
        impl_->rules = std::make_unique<SqliteRules>();
    else
        impl_->rules = std::make_unique<PostgresRules>();
    // Moved last, because the lines above still read the names and the target from it.
    impl_->dialect = std::move(dialect);
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
Translator::~Translator() = default;

const Dialect& Translator::dialect() const
{
    return impl_->dialect;
}

Translation Translator::translate(const QString& oracleSql) const
{
    {
        // Held for the lookup and the copy only. Translating runs unlocked, so two threads may
        // both translate a new text; the later insert then replaces an equal entry.
        std::lock_guard lock(impl_->mutex);
        const auto found = impl_->cache.constFind(oracleSql);
        if (found != impl_->cache.cend())
            return *found;
    }
    Translation translation;
    try {
        const RewriteContext context{*impl_->rules, impl_->schemas, impl_->packages};
        translation = Job(context).run(oracleSql);
    } catch (const DatabaseError& e) {
        // An error that already names its statement passes unchanged; others are rebuilt with the
        // Oracle text. Either way nothing is cached, so a failing text is translated anew each
        // time.
        if (!e.sql().isEmpty())
            throw;
        throw DatabaseError(e.category(), e.message(), e.nativeCode(), oracleSql, e.detail());
    }

    std::lock_guard lock(impl_->mutex);
    // A full cache is emptied whole, with no record of use; texts still needed are translated
    // again on their next call.
    if (impl_->cache.size() >= cacheLimit)
        impl_->cache.clear();
    impl_->cache.insert(oracleSql, translation);
    return translation;
}

}   // namespace data::oracle
