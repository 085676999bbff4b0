#pragma once
// The connection between a dataset and the controls, grids and detail datasets bound to it:
// passes the dataset's events on to its links, can be disabled (links then see an inactive
// dataset), and says whether typing into a bound control may start editing (autoEdit).

#include "platform/dataset/DatasetTypes.h"
#include "platform/dataset/Listeners.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace ds {

class DataLink;
class Dataset;
class Field;

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Dataset *dataset, QObject *parent = nullptr);
    ~DataSource() override;

    Dataset *dataset() const { return m_dataset; }
    void setDataset(Dataset *dataset);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Whether a control being typed into may put the dataset into editing (default true).
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    // The dataset's state as the links see it: inactive while disabled or without dataset.
    DatasetState state() const;
    // Starts editing when autoEdit allows and the dataset is browsing.
    void edit();
    bool isLinkedTo(const Dataset *dataset) const;

    // The listeners of the data source (Listeners: in the order added, never replaced).
    // The current record's data changed (field, or nullptr for the whole record or a move).
    Listeners<DataSource &, Field *> onDataChange;
    Listeners<DataSource &> onStateChange;
    // Before a post, after the links wrote their pending values.
    Listeners<DataSource &> onUpdateData;

private:
    friend class Dataset;
    friend class DataLink;
    void addLink(DataLink *link);
    void removeLink(DataLink *link);
    void dataEvent(DataEvent event, const EventInfo &info);
    void updateState();

    QPointer<Dataset> m_dataset;
    bool m_enabled = true;
    bool m_autoEdit = true;
    DatasetState m_state = DatasetState::Inactive;
    QList<DataLink *> m_links;
};

} // namespace ds
