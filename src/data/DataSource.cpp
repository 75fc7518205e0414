/*
 * Relays a query's events to the registered links and keeps the query's list of sources matching
 * dataSet_.
 */
#include "DataSource.h"

#include "Query.h"

#include <algorithm>

namespace data {

DataSource::~DataSource()
{
    if (dataSet_)
        std::erase(dataSet_->sources_, this);
    dataSet_ = nullptr;
    // The list is emptied first, so a link calling removeLink() from sourceDestroyed() cannot
    // disturb this loop.
    const std::vector<DataLink*> links = std::move(links_);
    links_.clear();
    for (DataLink* link : links)
        link->sourceDestroyed(*this);
}

void DataSource::setDataSet(Query* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        std::erase(dataSet_->sources_, this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->sources_.push_back(this);
    // Sent for a null query too, so links learn that their rows are gone.
    notify(DataEvent::ActiveChanged, 0);
}

void DataSource::addLink(DataLink* link)
{
    if (std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
}

void DataSource::removeLink(DataLink* link)
{
    std::erase(links_, link);
}

void DataSource::notify(DataEvent event, int info)
{
    // A link may remove itself while being told; work on a copy.
    const std::vector<DataLink*> links = links_;
    // Links removed meanwhile are skipped; ones added wait for the next event.
    for (DataLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->dataEvent(event, info);
}

}   // namespace data
