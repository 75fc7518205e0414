#pragma once
// Registry of texts that must never be shown or logged: passwords of
// connections and roles. Error types redact every registered secret, and the
// text after "IDENTIFIED BY", before they store a message or statement.
//
// A secret is masked as written and as it stands inside a quoted text or
// name, where its quotes are doubled ("ab'c" is also masked in 'ab''c',
// quotes included), whatever its case. Texts shorter than minimumLength are
// not registered: masking them would garble every message that happens to
// hold those letters and hide nothing worth hiding (such a password must not
// reach a text anyway: statements bind it). The registry keeps the last
// capacity secrets; an older one makes room for a new one.

#include "DataEngineExport.h"

#include <QString>

namespace data::Secrets {

constexpr qsizetype minimumLength = 4;
constexpr int capacity = 64;

DATAENGINE_EXPORT void add(const QString& secret);   // empty and too short texts are ignored
DATAENGINE_EXPORT QString redact(const QString& text);

}   // namespace data::Secrets
