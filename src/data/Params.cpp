/*
 * Keeps a statement's parameters in the order given, finds them by name whatever the case, and
 * hands their values to the driver through a callback.
 */
#include "Params.h"

#include "Errors.h"

namespace data {

void Params::rebuild(const QStringList& upperNames)
{
    std::vector<Param> fresh;
    fresh.reserve(size_t(upperNames.size()));
    for (const QString& name : upperNames) {
        Param p(name);
        if (const Param* old = find(name))
            p.setValue(old->value());
        fresh.push_back(std::move(p));
    }
    // Replaced only after the old values were copied; pointers and references from find(),
    // byName() or at() are invalid afterwards.
    params_ = std::move(fresh);
}

Param* Params::find(const QString& name)
{
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param* Params::find(const QString& name) const
{
    return const_cast<Params*>(this)->find(name);
}

Param& Params::byName(const QString& name)
{
    if (Param* p = find(name))
        return *p;
    throw DatabaseError(ErrorCategory::Usage, QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
}

// The function holds this object's address and reads values when called, so it must not outlive
// it.
ParamLookup Params::lookup() const
{
    return [this](const QString& upperName) -> Value {
        if (const Param* p = find(upperName))
            return p->value();
        throw DatabaseError(ErrorCategory::Usage, QStringLiteral("Parâmetro '%1' não encontrado.").arg(upperName));
    };
}

}   // namespace data
