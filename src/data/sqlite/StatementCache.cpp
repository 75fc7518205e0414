/*
 * Lends prepared statements out by exact text and takes them back reset; a lent statement leaves
 * the list, so two runs never share one.
 */
#include "StatementCache.h"

#include <sqlite3.h>

namespace data::sqlite {

StatementHandle StatementCache::take(const QString& sql)
{
    for (auto it = idle_.rbegin(); it != idle_.rend(); ++it) {
        if (it->sql.size() == sql.size() && it->sql == sql) {
            StatementHandle found = std::move(it->statement);
            // A reverse iterator's base lies one past its element, so advancing first erases the
            // matched entry itself.
            idle_.erase(std::next(it).base());
            return found;
        }
    }
    return {};
}

void StatementCache::giveBack(const QString& sql, StatementHandle statement) noexcept
{
    if (!statement || capacity_ == 0)
        return;
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    try {
        if (idle_.size() >= capacity_)
            idle_.erase(idle_.begin());
        idle_.push_back({sql, std::move(statement)});
    } catch (...) {
        // Out of memory: the statement is finalised on the way out.
    }
}

}   // namespace data::sqlite
