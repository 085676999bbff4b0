#pragma once
// A dataset held in memory: its fields are defined before it opens, its rows live only while
// it is open (closing empties it). States, events, required fields, filters (evaluated on the
// rows), locate, index order, ranges and master/detail behave as with a database table.

#include "platform/dataset/Dataset.h"

namespace ds {

class MemTable : public Dataset
{
    Q_OBJECT
public:
    explicit MemTable(QObject *parent = nullptr);
    ~MemTable() override;

    // Removes every row (the dataset stays open).
    void emptyTable();
    // Adds a record through append and post, with the events (values in data-field order).
    void appendRecord(const QVariantList &values);
    // Adds rows without events (values in data-field order) and shows them from the first.
    void loadRows(const QList<QVariantList> &rows);
    // All rows in the order they were added, whatever the filter and order.
    int storedCount() const { return int(m_store.size()); }

protected:
    void openSource() override;
    void closeSource() override;
    void startReading(Anchor anchor, const QVariantList &key) override;
    bool readRows(bool forward, int count, QList<RowPtr> &out) override;
    void writeRow(const RowPtr &row, const Row *old, bool inserting) override;
    void eraseRow(const RowPtr &row) override;
    RowPtr findRow(const QList<Field *> &fields, const QVariantList &values, LocateOptions options,
                   bool ignoreFilter) override;
    void scanAllRows(const std::function<void(const Row &)> &visit) override;

private:
    QList<RowPtr> m_store;
    QList<RowPtr> m_view; // rows within range and master values, in order
    int m_readPos = 0;
};

} // namespace ds
