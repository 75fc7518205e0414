#include "Errors.h"

#include "Secrets.h"

namespace data {

Error::Error(const QString& message)
    : message_(Secrets::redact(message)),
      utf8_(message_.toUtf8())
{
}

DatabaseError::DatabaseError(const QString& message, const QString& nativeCode, const QString& sql,
                             const QString& detail)
    : Error(message),
      nativeCode_(nativeCode),
      sql_(Secrets::redact(sql)),
      detail_(Secrets::redact(detail))
{
}

}  // namespace data
