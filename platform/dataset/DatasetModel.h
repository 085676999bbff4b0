#pragma once
// The table model grids show: one column per visible field in field order (header: the
// display label), one row per record in the dataset's row buffer. Display text comes from the
// field's get-text hook or format, the edit role gives the edit text, alignment the field's.
// More rows are read as the view scrolls (canFetchMore/fetchMore, and fetchMoreBefore when
// the buffer starts after the first record). The current record is exposed: a view moves it
// with setCurrentRow and follows currentRowChanged. The model never edits.

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "platform/dataset/Row.h"

namespace ds {

class DataSource;
class Dataset;
class Field;
class ModelLink;

class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role
    {
        FieldValueRole = Qt::UserRole + 1, // the stored value
        FieldNameRole,                     // header: the field's name
        DisplayWidthRole                   // header: the display width in characters
    };

    explicit DatasetModel(QObject *parent = nullptr);
    ~DatasetModel() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const;
    Dataset *dataset() const;

    // The fields shown as columns, by name and in this order, hidden fields too (a grid with
    // columns of its own); names that are no field of the dataset show nothing. An empty list
    // (the default) shows the visible fields in field order.
    void setColumnFields(const QStringList &names);
    QStringList columnFields() const { return m_columnNames; }

    // The field shown in a column, and the column of a field (-1 when hidden).
    Field *fieldAt(int column) const;
    int columnOf(const Field *field) const;
    int currentRow() const;
    // Makes the record of a row current (with the dataset's scroll events).
    bool setCurrentRow(int row);
    // Rows read per fetch (default 100).
    void setFetchSize(int rows) { m_fetchSize = qMax(1, rows); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    bool canFetchMoreBefore() const;
    // Reads rows before the first one shown; they appear at the top (rows shift down).
    void fetchMoreBefore();

signals:
    void currentRowChanged(int row);

private:
    friend class ModelLink;
    // An error of a value read for a view has been raised since the rows were last read.
    mutable bool m_errorRaised = false;
    void rebuild();
    void syncRows();
    void onDataSetChanged();
    void onRecordChanged(Field *field);
    void onRowsInserted(int first, int count);
    void onRowsRemoved(int first, int count);
    void onScrolled();

    std::unique_ptr<ModelLink> m_link;
    QStringList m_columnNames; // explicit columns; empty: the visible fields
    QList<int> m_columns;      // field indexes of the fields shown
    QList<RowPtr> m_rows;      // the rows as the view knows them
    int m_fetchSize = 100;
    int m_lastCurrent = -1;
    int m_busy = 0; // inside a change notification: no fetching from there
};

} // namespace ds
