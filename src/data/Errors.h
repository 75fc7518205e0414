#pragma once
// The engine's error types. Everything the database refuses is a
// DatabaseError; a value that cannot be converted is a ConversionError; a
// screen that has shown its own warning ends the action with Abort, which no
// handler reports.
//
// No secret ever appears in an error text: every text given to these classes
// passes through Secrets::redact (see Secrets.h).

#include <QByteArray>
#include <QString>
#include <exception>

namespace data {

class Error : public std::exception {
public:
    explicit Error(const QString& message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

class DatabaseError : public Error {
public:
    // message: the server's text; nativeCode: its error code or SQLSTATE;
    // sql: the statement as it was sent (secrets removed); detail: the
    // engine's own technical text when message says it in the user's words
    // (for the error dialog's technical information; secrets removed).
    explicit DatabaseError(const QString& message, const QString& nativeCode = {}, const QString& sql = {},
                           const QString& detail = {});
    const QString& nativeCode() const { return nativeCode_; }
    const QString& sql() const { return sql_; }
    const QString& detail() const { return detail_; }

private:
    QString nativeCode_;
    QString sql_;
    QString detail_;
};

class ConversionError : public Error {
public:
    using Error::Error;
};

// The silent abort: cancels the action in progress without any message.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace data
