#pragma once
// Links a Query to the controls that show or edit it. Controls implement
// DataLink and register with a DataSource; the query tells every source, and
// each source its links, of what changed. Neither owns the other: a query
// being destroyed detaches its sources, a source being destroyed detaches from
// its query and tells its links (sourceDestroyed), and a link must remove
// itself before it dies.

#include "DataEngineExport.h"

#include <vector>

namespace data {

class DataSource;
class Field;
class Query;

enum class DataEvent {
    ActiveChanged,    // opened or closed: fields and rows are new
    DataSetChanged,   // rows changed in ways other than the ones below
    RowInserted,      // info: index of the new row
    RowRemoved,       // info: index the row had
    RowChanged,       // info: index of a row whose cached values changed
    Scrolled,         // the current record moved
    StateChanged,     // Browse / Edit / Insert
    FieldChanged,     // info: field index; a value in the editing buffer changed
    RowsAppended,     // info: the row count before; rows fetched on demand came after it
};

class DATAENGINE_EXPORT DataLink {
public:
    virtual ~DataLink() = default;
    virtual void dataEvent(DataEvent event, int info) = 0;
    // The source is going away: forget it (never call it again).
    virtual void sourceDestroyed(DataSource& source) = 0;
};

class DATAENGINE_EXPORT DataSource {
public:
    DataSource() = default;
    explicit DataSource(Query* dataSet) { setDataSet(dataSet); }
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    Query* dataSet() const { return dataSet_; }
    void setDataSet(Query* dataSet);

    void addLink(DataLink* link);
    void removeLink(DataLink* link);

    // Called by the query.
    void notify(DataEvent event, int info);

private:
    friend class Query;
    Query* dataSet_ = nullptr;
    std::vector<DataLink*> links_;
};

}   // namespace data
