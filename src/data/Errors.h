#pragma once
// The engine's error types. Everything the database refuses is a
// DatabaseError; a value that cannot be converted is a ConversionError; a
// screen that has shown its own warning ends the action with Abort, which no
// handler reports.
//
// No secret ever appears in an error text: every text given to these classes
// passes through Secrets::redact (see Secrets.h).

#include "DataEngineExport.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace data {

class DATAENGINE_EXPORT Error : public std::exception {
public:
    explicit Error(const QString& message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// What kind of refusal a DatabaseError is, the same on every engine; its
// native code says it in the engine's own terms. Each driver maps its codes
// to these (SqliteErrors.h, PgErrors.h); the engine's own refusals of a wrong
// use are Usage.
enum class ErrorCategory {
    Other,            // none of the below: a syntax error, a routine's own refusal...
    Unique,           // a unique or primary key already holds the value
    ForeignKey,       // a reference to a row that is not there, or a row still referred to
    NotNull,          // no value for a column that requires one
    Check,            // a check constraint refused the value
    Constraint,       // another integrity constraint
    LockTimeout,      // a lock another connection holds was not released in time (or a deadlock)
    LostConnection,   // the connection broke while in use
    CannotConnect,    // no connection could be made
    NotADatabase,     // the file is not a database
    DiskFull,         // the disk (or the database's size limit) is full
    Usage,            // the engine refuses a wrong use: wrong state, unknown field or parameter...
};

// A short fixed name for technical texts and logs: "unique", "foreign-key",
// "not-null", "check", "constraint", "lock-timeout", "lost-connection",
// "cannot-connect", "not-a-database", "disk-full", "usage", "other".
DATAENGINE_EXPORT QString categoryName(ErrorCategory category);

class DATAENGINE_EXPORT DatabaseError : public Error {
public:
    // message: the server's text; nativeCode: its error code or SQLSTATE;
    // sql: the statement as it was sent (secrets removed); detail: the
    // engine's own technical text when message says it in the user's words
    // (for the error dialog's technical information; secrets removed).
    // Without a category the error is Other.
    explicit DatabaseError(const QString& message, const QString& nativeCode = {}, const QString& sql = {},
                           const QString& detail = {});
    DatabaseError(ErrorCategory category, const QString& message, const QString& nativeCode = {},
                  const QString& sql = {}, const QString& detail = {});
    ErrorCategory category() const { return category_; }
    const QString& nativeCode() const { return nativeCode_; }
    const QString& sql() const { return sql_; }
    const QString& detail() const { return detail_; }

    // What was being done when the error came, from the outermost step to
    // the one nearest the cause, each step added as the error passes it on
    // its way out; empty when nobody said. Secrets removed.
    //
    //   catch (DatabaseError& e) { e.noteContext(u"abrindo "_s + name); throw; }
    //   // context(): "abrindo Q_Saldo > conectando Data_Base"
    const QString& context() const { return context_; }
    void noteContext(const QString& what);

private:
    ErrorCategory category_ = ErrorCategory::Other;
    QString nativeCode_;
    QString sql_;
    QString detail_;
    QString context_;
};

class DATAENGINE_EXPORT ConversionError : public Error {
public:
    using Error::Error;
};

// The silent abort: cancels the action in progress without any message.
class DATAENGINE_EXPORT Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}   // namespace data
