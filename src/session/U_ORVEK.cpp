/*
 * Small routines that each answer one question, nearly all by sending a single statement through a
 * local query and converting the first row. Fixed statements come from SessaoSql.h, while
 * BuscaValor and ProximoSequencial compose theirs from the caller's names. Failures are handled in
 * three ways: most routines let them through, LogotipoEmpresa turns them into no image, and
 * ProximoSequencial replaces them with its own message. RegistroAlterado and IIf work only on
 * values already in memory.
 */
#include "U_ORVEK.h"

#include "SessaoSql.h"

#include "data/AsciiCase.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "data/Query.h"

#include <limits>

namespace {

// Removes blanks and control characters (every code unit up to U+0020) from
// both ends.
QString trimControl(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // In a text of blanks only, first runs up to last; the second loop then does nothing and mid()
    // returns an empty text.
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

}   // namespace

QString RazaoSocialEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");

    data::Query q;
    q.setSql(sessao::sql::companyName());
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    if (q.isEmpty())
        return {};
    return data::asciiUpper(q.fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> LogotipoEmpresa()
{
    try {
        data::Query q;
        q.setSql(sessao::sql::companyLogo());
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        const data::Value logo = q.fieldByName(QStringLiteral("LOGOTIPO")).value();
        if (logo.type() != data::Value::Type::Bytes)
            return std::nullopt;   // null, or no large object at all
        QImage image;
        if (!image.loadFromData(logo.bytes(), "BMP"))
            return std::nullopt;
        return image;
    } catch (...) {
        // The logo is decoration: no failure ever reaches the report that asked.
        return std::nullopt;
    }
}

QString UsuarioAtual()
{
    data::Query q;
    q.setSql(sessao::sql::currentUser());
    q.open();
    // No isEmpty() check is needed: a select of this kind from dual returns one row.
    return q.fieldByName(QStringLiteral("USER")).asString();
}

data::Value BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                       const QString& condicao, const data::Value& chave)
{
    QStringList sql{QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                    + colunaChave + QStringLiteral(" = :1")};
    // The parentheses keep an "or" inside the condition from bypassing the key: "A = 1 or B = 2"
    // still applies only to rows where the key matches.
    if (!condicao.isEmpty())
        sql << QStringLiteral("AND (") + condicao + QStringLiteral(")");

    data::Query q;
    q.setSql(sql);
    q.paramByName(QStringLiteral("1")).setAsString(chave.toText());
    q.open();
    // No row and a null column both come back as Null. A caller testing for existence must select
    // something that cannot be null, as MainTableBeforePost does with "1" and
    // NVL(requer_objeto_custo, 0).
    if (q.isEmpty() || q.fieldCount() == 0)
        return data::Value();
    return q.field(0).value();
}

data::Value EmpresaAtual()
{
    data::Query q;
    q.setSql(sessao::sql::currentCompany());
    q.open();
    const data::Field& empresa = q.fieldByName(QStringLiteral("EMPRESA"));
    const qint64 codigo = empresa.asInteger();   // a null reads as 0
    // The code is read as 64 bits first so that the test sees its true size: 2147483648 is
    // refused, 2147483647 passes.
    if (codigo < std::numeric_limits<qint32>::min() || codigo > std::numeric_limits<qint32>::max())
        throw data::ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(empresa.asString()));
    return data::Value(codigo);
}

double ProximoSequencial(const QString& sequencia)
{
    // Trimmed outside the try block because the error message uses the name too. A sequence name
    // cannot be a bound parameter, so it becomes part of the statement.
    const QString nome = trimControl(sequencia);
    data::Query q;
    try {
        q.setSql(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (...) {
        // Whatever went wrong (no such sequence, no privilege, no connection),
        // the caller gets one message naming the sequence.
        throw data::Error(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

data::DateTime DataHoraServidor()
{
    data::Query q;
    q.setSql(sessao::sql::serverClock());
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

bool RegistroAlterado(const data::Query* query)
{
    // The order matters: the pointer is tested before it is used, and recNo() is asked only of an
    // open query.
    if (!query || !query->isActive() || query->recNo() < 0)
        return false;

    const data::DataSetState state = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        const data::Field& field = query->field(i);
        if (field.type() == data::FieldType::Blob) {
            // Blobs go by their flag alone, without comparing contents, and skip the state switch
            // below.
            if (field.isModified())
                return true;
            continue;
        }
        switch (state) {
        case data::DataSetState::Edit:
            // Compares with the value first read, so a field changed from 5 to 7 and back to 5
            // does not count as changed.
            if (field.value().toText() != field.oldValue().toText())
                return true;
            break;
        case data::DataSetState::Insert:
            if (!field.value().isNull())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// Unlike the ?: operator, both alternatives are evaluated before the call: a BuscaValor passed as
// either one sends its statement whichever is chosen.
data::Value IIf(const data::Value& condicao, const data::Value& seVerdadeiro, const data::Value& seFalso)
{
    return condicao.toBool() ? seVerdadeiro : seFalso;
}
