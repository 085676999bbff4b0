#pragma once
// What a control or a grid attaches to a data source with: it hears the dataset open and
// close, change state, move, change the current record's data or everything, and is asked
// to write its pending value before a post. Derive and override what you need; the defaults
// pass every change on to dataSetChanged and that to recordChanged(nullptr).

#include "platform/dataset/DatasetTypes.h"

#include <QPointer>

namespace ds {

class DataSource;
class Dataset;
class Field;

class DataLink
{
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const;
    Dataset *dataset() const;
    // The data source is enabled and its dataset open.
    bool active() const;
    // The dataset is in edit or insert state.
    bool editing() const;
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Puts the dataset into editing when allowed (not read-only, the data source's autoEdit,
    // the dataset can be modified); returns whether it is editing afterwards.
    bool edit();

protected:
    virtual void activeChanged() {}
    virtual void stateChanged() {}
    virtual void editingChanged() {}
    virtual void dataSetChanged();
    virtual void dataSetScrolled(int distance);
    virtual void recordChanged(Field *field);
    virtual void layoutChanged();
    virtual void rowsInserted(int first, int count);
    virtual void rowsRemoved(int first, int count);
    virtual void updateData() {}
    virtual void checkBrowseMode() {}
    virtual void focusControl(Field *field);

private:
    friend class DataSource;
    void dataEvent(DataEvent event, const EventInfo &info);
    void notifyState(bool activeChanged, bool editingChanged);

    QPointer<DataSource> m_source;
    bool m_readOnly = false;
};

} // namespace ds
