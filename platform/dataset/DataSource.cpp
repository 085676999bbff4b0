/*
 * Stands between one dataset and many links, keeping its own copy of the dataset's state. An
 * UpdateState event refreshes that copy through updateState, which notifies the links and then the
 * listeners. Other events are passed on only while the copy is not inactive, which is how
 * disabling the source silences them. Links and datasets refer back to this object, so changes of
 * dataset and destruction must undo those registrations.
 */
#include "platform/dataset/DataSource.h"

#include "platform/dataset/DataLink.h"
#include "platform/dataset/Dataset.h"

namespace ds {

namespace {
bool isEditState(DatasetState s)
{
    return s == DatasetState::Edit || s == DatasetState::Insert;
}
} // namespace

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(Dataset *dataset, QObject *parent) : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    if (m_dataset)
        m_dataset->m_sources.removeAll(this);
    const QList<DataLink *> links = m_links;
    // The links outlive the source and are only detached; they get no activeChanged from here.
    for (DataLink *link : links)
        link->m_source = nullptr;
}

void DataSource::setDataset(Dataset *dataset)
{
    if (dataset == m_dataset)
        return;
    if (m_dataset)
        m_dataset->m_sources.removeAll(this);
    m_dataset = dataset;
    if (m_dataset)
        m_dataset->m_sources.append(this);
    // When the state differs, updateState has already told the links. Otherwise an open dataset
    // was replaced by one in the same state, and the two events below make them reload.
    const DatasetState before = m_state;
    updateState();
    // Switched from one open dataset to another: the state is the same, but every field and
    // row the links show is another one.
    if (m_state == before && m_state != DatasetState::Inactive) {
        dataEvent(DataEvent::LayoutChange, {});
        dataEvent(DataEvent::DataSetChange, {});
    }
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    updateState();
}

DatasetState DataSource::state() const
{
    return m_state;
}

void DataSource::edit()
{
    // A dataset already in edit or insert state is left alone, so repeated calls do no harm.
    if (m_autoEdit && m_dataset && m_enabled && m_dataset->state() == DatasetState::Browse)
        m_dataset->edit();
}

bool DataSource::isLinkedTo(const Dataset *dataset) const
{
    const Dataset *d = m_dataset;
    // Climbs from detail to master, starting with the own dataset. The limit of 64 steps ends the
    // walk if the masters form a circle.
    for (int guard = 0; d && guard < 64; ++guard) {
        if (d == dataset)
            return true;
        d = d->masterSource() ? d->masterSource()->dataset() : nullptr;
    }
    return false;
}

void DataSource::addLink(DataLink *link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void DataSource::removeLink(DataLink *link)
{
    m_links.removeAll(link);
}

void DataSource::updateState()
{
    DatasetState now = DatasetState::Inactive;
    if (m_enabled && m_dataset) {
        now = m_dataset->state();
        // The former state is kept, so links that saw Browse go on seeing it during the
        // calculation or filtering.
        if (now == DatasetState::CalcFields || now == DatasetState::Filter)
            return; // internal states are never shown
    }
    if (now == m_state)
        return;
    const DatasetState old = m_state;
    // Stored before anyone is told, because links ask state() from their handlers.
    m_state = now;
    const bool activeChanged = (old == DatasetState::Inactive) != (now == DatasetState::Inactive);
    // Going from Edit to Insert is no change of editing, so links then hear only stateChanged.
    const bool editingChanged = isEditState(old) != isEditState(now);
    // Handlers may add or remove links, so the loop runs over a copy. The check against the live
    // list skips a link that an earlier handler removed and perhaps deleted.
    const QList<DataLink *> links = m_links;
    for (DataLink *link : links)
        if (m_links.contains(link))
            link->notifyState(activeChanged, editingChanged);
    if (onStateChange)
        onStateChange(*this);
}

void DataSource::dataEvent(DataEvent event, const EventInfo &info)
{
    // Handled before the inactive test below, or a closed source could never learn that its
    // dataset has opened.
    if (event == DataEvent::UpdateState) {
        updateState();
        return;
    }
    if (m_state == DatasetState::Inactive)
        return;
    const QList<DataLink *> links = m_links;
    // Links come before the listeners, so onUpdateData finds the values the links have just
    // written.
    for (DataLink *link : links)
        if (m_links.contains(link))
            link->dataEvent(event, info);
    switch (event) {
    case DataEvent::FieldChange:
    case DataEvent::RecordChange:
        if (onDataChange)
            onDataChange(*this, info.field);
        break;
    case DataEvent::DataSetChange:
    case DataEvent::DataSetScroll:
    case DataEvent::LayoutChange:
    case DataEvent::RowsInserted:
    case DataEvent::RowsRemoved:
        // No single field is concerned, so listeners get nullptr.
        if (onDataChange)
            onDataChange(*this, nullptr);
        break;
    case DataEvent::UpdateRecord:
        if (onUpdateData)
            onUpdateData(*this);
        break;
    // CheckBrowseMode and FocusControl concern the links alone and have no listener.
    default:
        break;
    }
}

} // namespace ds
