#pragma once
// The rows of one executed SELECT, held in memory in the result libpq
// received. Column names are reported in capitals unless the statement
// quoted them (keepCaseNames, compared without regard to case).

#include "../Driver.h"
#include "PgHandles.h"

#include <QSet>

namespace data::postgres {

class PgCursor : public Cursor {
public:
    PgCursor(PgResultHandle result, const QSet<QString>& keepCaseNames);
    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool next(std::vector<Value>& row) override;

private:
    PgResultHandle result_;
    std::vector<ColumnInfo> columns_;
    int row_ = 0;
    int rowCount_ = 0;
};

}   // namespace data::postgres
