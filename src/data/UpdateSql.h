#pragma once
// The insert, modify and delete statements through which a Query writes its
// cached changes. In each statement ":FIELD" takes the row's current value of
// FIELD and ":OLD_FIELD" the value it had when read, each with the field's
// type. A statement made only of comments and blanks sends nothing, so a
// purely local cache can accept inserts, edits and deletes:
//
//   UpdateSql local;
//   local.setSql(UpdateKind::Insert, {"/* inserido para permitir inserir */"});
//
// A statement that is sent must change exactly one row; otherwise the apply
// fails (the row was changed or removed by someone else).

#include "DataEngineExport.h"

#include <QStringList>
#include <array>

namespace data {

enum class UpdateKind { Modify = 0, Insert = 1, Delete = 2 };

class DATAENGINE_EXPORT UpdateSql {
public:
    const QStringList& sql(UpdateKind kind) const { return sql_[size_t(kind)]; }
    void setSql(UpdateKind kind, const QStringList& lines) { sql_[size_t(kind)] = lines; }
    QStringList& modifySql() { return sql_[size_t(UpdateKind::Modify)]; }
    QStringList& insertSql() { return sql_[size_t(UpdateKind::Insert)]; }
    QStringList& deleteSql() { return sql_[size_t(UpdateKind::Delete)]; }

    // True when the statement holds nothing but comments and blanks.
    bool isLocal(UpdateKind kind) const;

private:
    std::array<QStringList, 3> sql_;
};

// True when text holds nothing but comments and white space.
DATAENGINE_EXPORT bool isCommentOnly(const QString& text);

}   // namespace data
