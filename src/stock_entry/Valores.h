#pragma once
// How the stock entry screens read codes and numbers, as the plant's rules
// read them: an empty value counts as 0; and what they say of a code box that
// holds no code.

#include "data/Field.h"
#include "data/Value.h"

namespace lancamento {

// Null and blank text count as 0; other values convert (a text that is no
// number throws data::ConversionError).
inline double comoNumero(const data::Value& v)
{
    if (v.isNull() || (v.type() == data::Value::Type::Text && v.text().trimmed().isEmpty()))
        return 0;
    return v.toFloat();
}

// A code field as the database is searched by it: empty counts as 0.
inline data::Value comoCodigo(const data::Field& field)
{
    return field.isNull() ? data::Value(0) : field.value();
}

// What a code box says when it holds something that is not a code, as the
// screens' warnings say it ("almoxarifado", "tipo de movimentação", ...).
inline QString codigoInvalido(const QString& doQue)
{
    return QStringLiteral("Código de ") + doQue + QStringLiteral(" inválido!\rInforme um código numérico válido.");
}

}   // namespace lancamento
