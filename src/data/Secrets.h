#pragma once
// Registry of texts that must never be shown or logged: passwords of
// connections and roles. Error types redact every registered secret, and the
// text after "IDENTIFIED BY", before they store a message or statement.

#include <QString>

namespace data::Secrets {

void add(const QString& secret);   // empty texts are ignored
QString redact(const QString& text);

}  // namespace data::Secrets
