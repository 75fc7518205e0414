#pragma once
// The prepared statements of one connection, kept for the next run of the
// same text: the module runs the same few statements over and over (a list,
// a balance, a lookup's search), and preparing costs SQLite more than a short
// query does. A statement is taken out while it runs and given back reset,
// its bindings cleared; at most `capacity` idle statements are kept, the
// least recently given back dropped first. SQLite prepares a kept statement
// again by itself when the schema changed under it.
//
// Owned by its connection and declared after the connection's handle, so
// that it finalises its statements before the handle closes. Statements hold
// it weakly: one given back after the connection went is simply finalised.
// One thread at a time, as the connection.

#include "SqliteHandles.h"

#include <QString>
#include <vector>

namespace data::sqlite {

class StatementCache {
public:
    explicit StatementCache(size_t capacity) : capacity_(capacity) {}

    // An idle statement prepared from exactly this text, or an empty handle.
    StatementHandle take(const QString& sql);
    // Keeps a statement that ran to completion or was abandoned; resets it.
    void giveBack(const QString& sql, StatementHandle statement) noexcept;
    size_t idleCount() const { return idle_.size(); }

private:
    struct Idle {
        QString sql;
        StatementHandle statement;
    };
    size_t capacity_;
    std::vector<Idle> idle_;   // least recently given back first
};

}   // namespace data::sqlite
