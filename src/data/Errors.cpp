/*
 * Builds the engine's errors so that their messages, statements, details and context steps pass
 * through Secrets::redact before being stored. The base class cleans the message, DatabaseError
 * the rest, and categoryName turns a category into its fixed name.
 */
#include "Errors.h"

#include "Secrets.h"

namespace data {

// utf8_ is made from the redacted message_, which is declared, and so initialised, first. Keeping
// it as a member makes the pointer from what() valid as long as the error lives.
Error::Error(const QString& message) : message_(Secrets::redact(message)), utf8_(message_.toUtf8()) {}

QString categoryName(ErrorCategory category)
{
    switch (category) {
    case ErrorCategory::Other:
        // Leaves the switch for the final return, which also serves values outside the
        // enumerators.
        break;
    case ErrorCategory::Unique:
        return QStringLiteral("unique");
    case ErrorCategory::ForeignKey:
        return QStringLiteral("foreign-key");
    case ErrorCategory::NotNull:
        return QStringLiteral("not-null");
    case ErrorCategory::Check:
        return QStringLiteral("check");
    case ErrorCategory::Constraint:
        return QStringLiteral("constraint");
    case ErrorCategory::LockTimeout:
        return QStringLiteral("lock-timeout");
    case ErrorCategory::LostConnection:
        return QStringLiteral("lost-connection");
    case ErrorCategory::CannotConnect:
        return QStringLiteral("cannot-connect");
    case ErrorCategory::NotADatabase:
        return QStringLiteral("not-a-database");
    case ErrorCategory::DiskFull:
        return QStringLiteral("disk-full");
    case ErrorCategory::Usage:
        return QStringLiteral("usage");
    }
    return QStringLiteral("other");
}

DatabaseError::DatabaseError(const QString& message, const QString& nativeCode, const QString& sql,
                             const QString& detail)
    : DatabaseError(ErrorCategory::Other, message, nativeCode, sql, detail)
{
}

DatabaseError::DatabaseError(ErrorCategory category, const QString& message, const QString& nativeCode,
                             const QString& sql, const QString& detail)
    : Error(message),
      category_(category),
      nativeCode_(nativeCode),
      sql_(Secrets::redact(sql)),
      detail_(Secrets::redact(detail))
{
}

void DatabaseError::noteContext(const QString& what)
{
    const QString step = Secrets::redact(what);
    // Inner steps are noted first as the error travels out, so each new one goes in front. Only
    // the new step needs redacting.
    context_ = context_.isEmpty() ? step : step + QStringLiteral(" > ") + context_;
}

}   // namespace data
