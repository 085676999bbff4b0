#pragma once
// The model a data grid shows: the dataset model with the grid's columns laid over it — each
// column's title in the header, its alignment, background colour, font and font colour in
// the cells. Rows, values and the current record are the dataset model's.

#include <QIdentityProxyModel>

namespace ds {
class DatasetModel;
class Field;
} // namespace ds

class TrDBGrid;
struct TrDBGridColumn;

class TrDBGridModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    TrDBGridModel(TrDBGrid *grid, ds::DatasetModel *source);

    ds::DatasetModel *datasetModel() const { return m_source; }
    ds::Field *fieldAt(int column) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The grid's columns changed their titles or looks: the views paint anew.
    void columnsChanged();

private:
    TrDBGrid *m_grid;
    ds::DatasetModel *m_source;
};
