/*
 * Splits a browse statement at its marker lines and turns criteria rows into the lines of a new
 * WHERE section. For each row acrescentaCriterios looks up the field and the operator, then
 * textoDoValor adds wildcards or splits a list before valorSql writes the text by the field's
 * kind. Failure travels two ways: an empty optional marks the statement invalid while the loop
 * goes on, and a bad date throws DataInvalida out of acrescentaCriterios. To replace a filter,
 * separaSecoes has to run first and its ORDER BY lines go back after the new conditions.
 */
#include "CriteriosSql.h"

#include "data/DateTime.h"
#include "data/Query.h"
#include "data/SqlText.h"
#include "data/UpdateSql.h"
#include "FiltroSql.h"
#include "TitleOrdering.h"

#include <QRegularExpression>
#include <optional>

namespace filtro {

namespace {

// The SQL operator and how the value text is made for each operator.
enum class Valor { Um, Iniciado, Finalizado, Contendo, Entre, Dentro, Nenhum };

struct Operador {
    const char16_t* nome;
    const char* sql;
    Valor valor;
};

// Names are compared whole and case-sensitively, so MAIOR does not catch MAIOR IGUAL and the order
// of the entries does not matter.
const Operador operadores[] = {
    {u"IGUAL", "=", Valor::Um},
    {u"DIFERENTE", "<>", Valor::Um},
    {u"MAIOR", ">", Valor::Um},
    {u"MAIOR IGUAL", ">=", Valor::Um},
    {u"MENOR", "<", Valor::Um},
    {u"MENOR IGUAL", "<=", Valor::Um},
    {u"INICIADO", "LIKE", Valor::Iniciado},
    {u"FINALIZADO", "LIKE", Valor::Finalizado},
    {u"CONTENDO", "LIKE", Valor::Contendo},
    {u"ENTRE", "BETWEEN", Valor::Entre},
    {u"DENTRO", "IN", Valor::Dentro},
    {u"NULO", "IS NULL", Valor::Nenhum},
};

const Operador* operador(const QString& nome)
{
    for (const Operador& op : operadores)
        if (nome == QStringView(op.nome))
            return &op;
    return nullptr;
}

bool numeroLiteral(const QString& text)
{
    // Anchored at both ends: "10", "-3", "10." and ".5" pass, while "", "1,5" and "1e5" do not.
    // The text goes into the statement unquoted, so this test is what keeps anything but a number
    // out.
    static const QRegularExpression numero(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return numero.match(text).hasMatch();
}

QString dataLiteral(const QString& text)
{
    data::DateTime date;
    try {
        date = data::DateTime::parse(text);
    } catch (const data::ConversionError&) {
        throw DataInvalida();
    }
    // A date, not a moment: a time of day is no valid date text.
    if (date.isNull() || date.datePart() != date)
        throw DataInvalida();
    int year = 0, month = 0, day = 0;
    date.decodeDate(year, month, day);
    // Day and month are padded to two digits and the year to four, so 5 March 2024 becomes
    // TO_DATE('05/03/2024', 'DD-MM-YYYY').
    return QStringLiteral("TO_DATE('%1/%2/%3', 'DD-MM-YYYY')")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'));
}

// The value as the statement holds it for a field of that kind; nothing when
// the text cannot be such a value.
std::optional<QString> valorSql(const QString& text, data::FieldType tipo)
{
    // Wildcards are already in the text at this point. A LIKE operator on a numeric field
    // therefore fails here, since "10%" is no numeric literal.
    switch (tipo) {
    case data::FieldType::String:
        try {
            return data::stringLiteral(text);
        } catch (const data::ConversionError&) {
            return std::nullopt;
        }
    case data::FieldType::DateTime:
        return dataLiteral(text);
    default:
        if (!numeroLiteral(text))
            return std::nullopt;
        return text;
    }
}

// Each element is converted by itself, and one failure refuses the whole list. For a text field,
// 'A', B gives ('A','B'); for a numeric field, 1,,2 is refused because the empty middle element is
// not a number.
std::optional<QString> lista(const QString& text, data::FieldType tipo)
{
    if (text.isEmpty())
        return std::nullopt;
    QStringList convertidos;
    for (QString elemento : text.split(QLatin1Char(','))) {
        elemento = elemento.trimmed();
        if (elemento.size() >= 2 && elemento.startsWith(QLatin1Char('\'')) && elemento.endsWith(QLatin1Char('\'')))
            elemento = elemento.mid(1, elemento.size() - 2);
        const std::optional<QString> v = valorSql(elemento, tipo);
        if (!v)
            return std::nullopt;
        convertidos << *v;
    }
    return QLatin1Char('(') + convertidos.join(QLatin1Char(',')) + QLatin1Char(')');
}

std::optional<QString> textoDoValor(const Operador& op, const Criterio& c, data::FieldType tipo)
{
    const QString v1 = c.valor1.trimmed();
    const QString percent = QStringLiteral("%");
    switch (op.valor) {
    case Valor::Um:
        return valorSql(v1, tipo);
    case Valor::Iniciado:
        return valorSql(v1 + percent, tipo);
    case Valor::Finalizado:
        return valorSql(percent + v1, tipo);
    case Valor::Contendo:
        return valorSql(percent + v1 + percent, tipo);
    case Valor::Entre: {
        const std::optional<QString> de = valorSql(v1, tipo);
        const std::optional<QString> ate = valorSql(c.valor2.trimmed(), tipo);
        if (!de || !ate)
            return std::nullopt;
        return *de + QStringLiteral(" AND ") + *ate;
    }
    case Valor::Dentro:
        return lista(v1, tipo);
    case Valor::Nenhum:
        // An empty text, not an empty optional: NULO needs no value, and nullopt would make the
        // row invalid.
        return QString();
    }
    return std::nullopt;
}

const Campo* campo(const std::vector<Campo>& campos, const QString& nome)
{
    for (const Campo& c : campos)
        if (c.nome == nome)
            return &c;
    return nullptr;
}

}   // namespace

DataInvalida::DataInvalida() : data::Error(mensagemDataInvalida()) {}

const QString& mensagemDataInvalida()
{
    static const QString text = QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA");
    return text;
}

Secoes separaSecoes(const QStringList& sql)
{
    Secoes s{sql, {}};
    const qsizetype orderBy = ultimaLinhaCom(s.comando, marcadorOrderBy());
    const qsizetype where = ultimaLinhaCom(s.comando, marcadorWhere());
    if (orderBy > 0) {
        s.ordem = s.comando.mid(orderBy);
        s.comando.erase(s.comando.begin() + orderBy, s.comando.end());
    }
    // A WHERE marker that stood after the ORDER BY marker has already moved into ordem. Its index
    // now lies past the end of comando, and the size test keeps erase within bounds.
    if (where > 0 && where < s.comando.size())
        s.comando.erase(s.comando.begin() + where, s.comando.end());
    return s;
}

bool acrescentaCriterios(QStringList& lines, const std::vector<Criterio>& criterios, const std::vector<Campo>& campos)
{
    // An invalid row does not end the loop, so a bad date in a later row can still throw
    // DataInvalida and is not hidden behind the general failure.
    bool valido = true;
    for (size_t i = 0; i < criterios.size(); ++i) {
        const Criterio& c = criterios[i];
        QString conector;
        if (i > 0) {
            const QString e = c.conector.trimmed();
            if (e == QLatin1String("E"))
                conector = QStringLiteral("AND");
            else if (e == QLatin1String("OU"))
                conector = QStringLiteral("OR");
            else
                valido = false;
        }
        const QString nome = c.campo.trimmed();
        const Campo* f = campo(campos, nome);
        const Operador* op = operador(c.operador.trimmed());
        std::optional<QString> valor;
        // The value is built only when both lookups succeed, because its form depends on the
        // operator and the field's kind. Otherwise valor stays empty and the row counts as
        // invalid.
        if (f && op)
            valor = textoDoValor(*op, c, f->tipo);
        if (!f || !op || !valor)
            valido = false;
        // Written with the first row only, so an empty list of criteria leaves lines untouched.
        if (i == 0) {
            lines << marcadorWhere() << QStringLiteral("WHERE ");
        }
        // The connector is empty on the first row, which leaves just the two spaces after the
        // WHERE line. An invalid row still adds a line, with its missing parts blank, and the
        // false result tells the caller to discard it.
        lines << conector + QStringLiteral("  ") + data::quotedName(nome) + QLatin1Char(' ')
                     + QString::fromLatin1(op ? op->sql : "") + QLatin1Char(' ') + valor.value_or(QString());
    }
    return valido;
}

void preparaQueryCriterios(data::Query& query, data::UpdateSql& update)
{
    update.setSql(data::UpdateKind::Modify, {QStringLiteral("/* inserido para permitir alterar */")});
    update.setSql(data::UpdateKind::Insert, {QStringLiteral("/* inserido para permitir inserir */")});
    update.setSql(data::UpdateKind::Delete, {QStringLiteral("/* inserido para permitir excluir */")});
    query.setCachedUpdates(true);
    query.setDatabaseName(QStringLiteral("Data_base"));
    query.setUpdateObject(&update);
    query.setSql(filtro::sql::criteriaRows());
}

}   // namespace filtro
