/*
 * Turns the technical error text of SQLite, Oracle or PostgreSQL into a Portuguese message for the
 * user. userMessage tries the kinds in a fixed order, accounting refusals, lost connections,
 * locks, then constraints; the first match decides, and text that matches none is returned without
 * its codes. For most constraints a key is derived and a text stored under it is asked for, with a
 * generic sentence as fallback. mensagemErro offers the same to SQL, reading the stored texts on
 * the calling connection.
 */
#include "ErrorMessages.h"

#include <QRegularExpression>

namespace plantdb::sqlite {

using namespace Qt::StringLiterals;

namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

// SQLite keeps SCHEMA.TABLE as the table SCHEMA__TABLE.
QString oracleName(QString table)
{
    // Only the first double underscore divides schema from table: ORVEK_VEN__PRODUTO becomes
    // ORVEK_VEN.PRODUTO. A name without one, or beginning with one, stays as it is.
    const qsizetype split = table.indexOf(u"__");
    if (split > 0)
        table.replace(split, 2, u"."_s);
    return table;
}

// The text without error codes, "ERROR:" prefixes and call-stack lines.
QString withoutTechnicalPrefix(const QString& text)
{
    static const QRegularExpression stackLine(uR"(^\s*ORA-06512\b)"_s);
    static const QRegularExpression prefix(uR"(^\s*(?:(?:ORA|PLS)-\d{5}:\s*|(?:ERROR|ERRO|FATAL):\s*)+)"_s, kCaseless);
    QStringList kept;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (stackLine.match(line).hasMatch())
            continue;
        // The pattern repeats, so stacked prefixes go at once: "ERROR: ORA-20001: Texto" leaves
        // "Texto". Codes further inside the line stay. A line left empty is dropped, so the whole
        // result can be empty.
        line.remove(prefix);
        if (!line.trimmed().isEmpty())
            kept << line.trimmed();
    }
    return kept.join(u'\n');
}

bool matches(const QString& text, const QRegularExpression& re)
{
    return re.match(text).hasMatch();
}

QString accountingMessage(const QString& technical)
{
    // Needs CTB_ONLINE in the text, which userMessage has tested; 10 is that word's length. From
    // "ORA-20900: CTB_ONLINE - Lançamento de estoque 123" this leaves " - Lançamento de estoque
    // 123", and the loop takes off the leading separators.
    QString detail = technical.mid(technical.indexOf(u"CTB_ONLINE") + 10);
    while (!detail.isEmpty() && (detail.front().isSpace() || detail.front() == u'-' || detail.front() == u':'))
        detail.remove(0, 1);
    detail = withoutTechnicalPrefix(detail);
    if (detail.isEmpty())
        return u"A contabilização on-line recusou a operação."_s;
    return u"A contabilização on-line recusou a operação: "_s + detail;
}

// Text stored for the key, or the fallback.
QString stored(const std::function<QString(const QString&)>& lookup, const QString& key, const QString& fallback)
{
    // An empty key is not looked up, and an empty answer counts as no stored text.
    const QString text = key.isEmpty() ? QString() : lookup(key);
    return text.isEmpty() ? fallback : text;
}

// Gives the message for a constraint failure, or nullopt when the text is not recognised as one.
// The keys take three forms: SCHEMA.TABLE(COL1,COL2) for SQLite's unique failures,
// SCHEMA.TABLE.COLUMN for a missing value, and the bare rule name for the others. A stored text is
// found only if its CHAVE is spelled the same way.
std::optional<QString> constraintMessage(const QString& t, const std::function<QString(const QString&)>& lookup)
{
    // SQLite: "UNIQUE constraint failed: ORVEK_VEN__PRODUTO.CODIGO_PRODUTO[, T.C2]"
    static const QRegularExpression sqliteUnique(
        uR"(UNIQUE constraint failed: ([\w$]+)\.([\w$]+((?:, [\w$]+\.[\w$]+)*)))"_s);
    // For "UNIQUE constraint failed: T.A, T.B" the second capture is "A, T.B"; the part after the
    // last dot of each item gives A and B, and the key is T(A,B).
    if (const auto m = sqliteUnique.match(t); m.hasMatch()) {
        const QString table = oracleName(m.captured(1));
        QStringList columns;
        for (const QString& item : m.captured(2).split(u", "_s))
            columns << item.section(u'.', -1);
        return stored(lookup, table + u'(' + columns.join(u',') + u')',
                      u"Registro duplicado: já existe um registro com o mesmo valor de %1 em %2."_s.arg(
                          columns.join(u", "_s), table));
    }
    // SQLite: "NOT NULL constraint failed: ORVEK_MAT__CONTA_CORRENTE_ESTOQUE.DATA_SALDO"
    static const QRegularExpression sqliteNotNull(uR"(NOT NULL constraint failed: ([\w$]+)\.([\w$]+))"_s);
    if (const auto m = sqliteNotNull.match(t); m.hasMatch()) {
        const QString table = oracleName(m.captured(1));
        return stored(lookup, table + u'.' + m.captured(2),
                      u"Campo obrigatório não informado: %1 (%2)."_s.arg(m.captured(2), table));
    }
    // SQLite: "CHECK constraint failed: CK_CCE_QUANTIDADE" (or the expression of an unnamed rule)
    static const QRegularExpression sqliteCheck(uR"(CHECK constraint failed: (.+))"_s);
    if (const auto m = sqliteCheck.match(t); m.hasMatch()) {
        const QString rule = m.captured(1).trimmed();
        return stored(lookup, rule, u"Valor não permitido pela regra de validação %1."_s.arg(rule));
    }
    static const QRegularExpression sqliteForeignKey(uR"(FOREIGN KEY constraint failed)"_s, kCaseless);
    // SQLite names neither table nor rule here, so there is no key to look up and the text has to
    // cover both causes.
    if (matches(t, sqliteForeignKey)) {
        return u"Operação recusada: um código informado não está cadastrado, ou o registro é usado em outros "
               u"cadastros."_s;
    }

    // Oracle: "ORA-00001: unique constraint (ORVEK_VEN.UK_PRODUTO) violated" and the like;
    // PostgreSQL: 'violates unique constraint "uk_produto"'.
    static const QRegularExpression oracleConstraint(
        uR"(ORA-(00001|02290|02291|02292)\D[^(]*\(([\w$]+)\.([\w$]+)\))"_s);
    static const QRegularExpression pgConstraint(uR"re(violates (unique|check|foreign key) constraint "([\w$]+)")re"_s);
    QString code, name;
    if (const auto m = oracleConstraint.match(t); m.hasMatch()) {
        code = m.captured(1);
        name = m.captured(3);
    } else if (const auto p = pgConstraint.match(t); p.hasMatch()) {
        const QString kind = p.captured(1);
        // PostgreSQL's kinds are mapped to Oracle's numbers so that the texts below serve both. A
        // foreign key counts as an unknown code, 02291, unless the text says that the row is still
        // referenced, which makes it 02292.
        code = kind == u"unique" ? u"00001"_s : kind == u"check" ? u"02290"_s : u"02291"_s;
        // PostgreSQL folds unquoted names to lower case, Oracle to upper: uk_produto becomes
        // UK_PRODUTO, so both engines share one key.
        name = p.captured(2).toUpper();
        if (kind == u"foreign key" && t.contains(u"still referenced"))
            code = u"02292"_s;
    }
    if (code == u"00001")
        return stored(lookup, name, u"Registro duplicado: a chave %1 não permite valores repetidos."_s.arg(name));
    if (code == u"02290")
        return stored(lookup, name, u"Valor não permitido pela regra de validação %1."_s.arg(name));
    if (code == u"02291")
        return stored(lookup, name, u"O código informado não está cadastrado (restrição %1)."_s.arg(name));
    if (code == u"02292") {
        // The texts stored for references tell of an unknown code: not this case.
        return u"O registro não pode ser excluído ou alterado porque é usado em outros cadastros "
               u"(restrição %1)."_s.arg(name);
    }

    // Oracle: ORA-01400: cannot insert NULL into ("ORVEK_MAT"."CONTA_CORRENTE_ESTOQUE"."DATA_SALDO")
    static const QRegularExpression oracleNotNull(
        uR"re(ORA-014(?:00|07)\D[^(]*\("([\w$]+)"\."([\w$]+)"\."([\w$]+)"\))re"_s);
    // The key has the form that SQLite's branch builds above, such as
    // ORVEK_MAT.CONTA_CORRENTE_ESTOQUE.DATA_SALDO, so one stored text serves both.
    if (const auto m = oracleNotNull.match(t); m.hasMatch()) {
        const QString table = m.captured(1) + u'.' + m.captured(2);
        return stored(lookup, table + u'.' + m.captured(3),
                      u"Campo obrigatório não informado: %1 (%2)."_s.arg(m.captured(3), table));
    }
    return std::nullopt;
}

void mensagemErro(sqlite3_context* ctx, Args args)
{
    const std::optional<QString> technical = textArg(args[0]);
    if (!technical) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(ctx);
    auto lookup = [db](const QString& key) -> QString {
        try {
            Statement s(db, "SELECT MENSAGEM FROM ORVEK__MENSAGEM_ERRO WHERE CHAVE = ?1", raiseRoutineError);
            s.bind(1, key);
            return s.step() ? s.text(0) : QString();
        } catch (const RoutineError&) {
            return QString();   // not a plant database, or the table is out of reach: generic texts
        }
    };
    resultText(ctx, userMessage(*technical, lookup));
}

}   // namespace

QString userMessage(const QString& technical, const std::function<QString(const QString& key)>& lookup)
{
    const QString& t = technical;
    // Has to come first: the refusal quotes free text, such as a movement type's description,
    // which a later pattern could match.
    if (t.contains(u"CTB_ONLINE"))
        return accountingMessage(t);

    // The pieces join into one pattern, so each but the last has to end in a bar; without it two
    // phrases would run together and neither would match alone.
    static const QRegularExpression lostConnection(
        uR"(ORA-(03113|03114|03135|12170|12541|12543|12560|01012|02396)\b|server closed the connection|)"
        uR"(no connection to the server|connection not open|terminating connection|could not connect to server|)"
        uR"(disk I/O error|unable to open database file)"_s,
        kCaseless);
    if (matches(t, lostConnection)) {
        return u"A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; se o problema "
               u"continuar, avise o suporte."_s;
    }

    static const QRegularExpression busy(
        uR"(ORA-(00054|00060|04021|30006)\b|database is locked|database table is locked|database schema is locked|)"
        uR"(deadlock detected|could not obtain lock|lock timeout)"_s,
        kCaseless);
    if (matches(t, busy)) {
        return u"O registro está em uso por outro usuário ou o banco de dados está ocupado. Aguarde alguns "
               u"instantes e tente novamente."_s;
    }

    if (std::optional<QString> message = constraintMessage(t, lookup))
        return *message;
    // No kind was recognised, so the engine's own words are shown; a text of nothing but codes
    // gives an empty message.
    return withoutTechnicalPrefix(t);
}

void registerErrorRoutines(sqlite3* db, ConnectionState* state)
{
    addRoutine(db, "ORVEK__PKG_ERRO__MENSAGEM_ERRO", 1, entry<mensagemErro>, state);
}

}   // namespace plantdb::sqlite
