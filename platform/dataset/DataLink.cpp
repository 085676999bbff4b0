/*
 * Connects a consumer to a data source and turns the source's events into virtual calls. The
 * source calls dataEvent for changes of data and notifyState for changes of state. Most data
 * handlers fall through to recordChanged(nullptr), so a simple link can override that one alone.
 * Registration with the source follows setDataSource and ends in the destructor.
 */
#include "platform/dataset/DataLink.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"

namespace ds {

DataLink::~DataLink()
{
    // The source keeps plain pointers to its links, so a link must leave the list before it is
    // gone.
    if (m_source)
        m_source->removeLink(this);
}

void DataLink::setDataSource(DataSource *source)
{
    if (source == m_source)
        return;
    // Taken before the switch, since active() answers for the current source only.
    const bool wasActive = active();
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    // Registering sends no notice, so the link is told here. A switch between two active sources
    // counts as well; between two inactive ones nothing is reported.
    if (wasActive || active())
        activeChanged();
}

DataSource *DataLink::dataSource() const
{
    return m_source;
}

Dataset *DataLink::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

bool DataLink::active() const
{
    return m_source && m_source->state() != DatasetState::Inactive;
}

bool DataLink::editing() const
{
    if (!m_source)
        return false;
    const DatasetState s = m_source->state();
    return s == DatasetState::Edit || s == DatasetState::Insert;
}

bool DataLink::edit()
{
    if (!m_readOnly && m_source)
        m_source->edit();
    // Returns the state and not the success of the call: a read-only link gets true when the
    // dataset is already being edited.
    return editing();
}

void DataLink::dataSetChanged()
{
    recordChanged(nullptr);
}

void DataLink::dataSetScrolled(int)
{
    dataSetChanged();
}

void DataLink::recordChanged(Field *) {}

void DataLink::layoutChanged()
{
    dataSetChanged();
}

void DataLink::rowsInserted(int, int)
{
    dataSetChanged();
}

void DataLink::rowsRemoved(int, int)
{
    dataSetChanged();
}

void DataLink::focusControl(Field *) {}

void DataLink::dataEvent(DataEvent event, const EventInfo &info)
{
    switch (event) {
    case DataEvent::FieldChange:
    case DataEvent::RecordChange:
        // For a change of the whole record the field may be null, so overrides must accept that.
        recordChanged(info.field);
        break;
    case DataEvent::DataSetChange:
        dataSetChanged();
        break;
    case DataEvent::DataSetScroll:
        dataSetScrolled(info.distance);
        break;
    case DataEvent::LayoutChange:
        layoutChanged();
        break;
    case DataEvent::UpdateRecord:
        updateData();
        break;
    case DataEvent::CheckBrowseMode:
        checkBrowseMode();
        break;
    case DataEvent::RowsInserted:
        rowsInserted(info.first, info.count);
        break;
    case DataEvent::RowsRemoved:
        rowsRemoved(info.first, info.count);
        break;
    case DataEvent::FocusControl:
        focusControl(info.field);
        break;
    // The data source handles this event itself and does not pass it on to its links.
    case DataEvent::UpdateState:
        break;
    }
}

void DataLink::notifyState(bool activeChanged_, bool editingChanged_)
{
    // Opening straight into insert state gives activeChanged without editingChanged, so an
    // override of the former must look at editing() too. stateChanged follows in either case.
    if (activeChanged_)
        activeChanged();
    else if (editingChanged_)
        editingChanged();
    stateChanged();
}

} // namespace ds
