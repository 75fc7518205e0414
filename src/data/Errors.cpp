#include "Errors.h"

#include "Secrets.h"

namespace data {

Error::Error(const QString& message)
    : message_(Secrets::redact(message)),
      utf8_(message_.toUtf8())
{
}

DatabaseError::DatabaseError(const QString& message, const QString& nativeCode, const QString& sql)
    : Error(message),
      nativeCode_(nativeCode),
      sql_(Secrets::redact(sql))
{
}

}  // namespace data
