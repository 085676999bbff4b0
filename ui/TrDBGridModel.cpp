/*
 * Passes the dataset model through unchanged, except that alignment, colours, font and title come
 * from the grid's column settings. Those are looked up in the grid at every request and not stored
 * here, so columnsChanged() has to be called after they change to make the views ask again.
 */
#include "ui/TrDBGridModel.h"

#include "platform/dataset/DatasetModel.h"
#include "ui/TrDBGrid.h"
#include "ui/TrDBGridColumn.h"

TrDBGridModel::TrDBGridModel(TrDBGrid *grid, ds::DatasetModel *source)
    : QIdentityProxyModel(grid), m_grid(grid), m_source(source)
{
    setSourceModel(source);
}

ds::Field *TrDBGridModel::fieldAt(int column) const
{
    return m_source->fieldAt(column);
}

QVariant TrDBGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A model column without a grid column gives null and falls through to the dataset model's own
    // answer.
    const TrDBGridColumn *c = m_grid->columnForModelColumn(index.column());
    if (c) {
        switch (role) {
        case Qt::TextAlignmentRole:
            return int(c->alignment | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return gridcolor::ColorFromCode(c->color, m_grid->palette());
        case Qt::ForegroundRole:
            return gridcolor::ColorFromCode(c->fontColor, m_grid->palette());
        case Qt::FontRole:
            return c->font;
        default:
            break;
        }
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant TrDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const TrDBGridColumn *c = m_grid->columnForModelColumn(section);
        // Without a grid column the title comes from the dataset model, but the alignment below
        // applies to it too.
        if (c && role == Qt::DisplayRole)
            return c->title;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
    } else if (role == Qt::DisplayRole) {
        return QString(); // the indicator column shows no numbers
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void TrDBGridModel::columnsChanged()
{
    const int rows = rowCount(), cols = columnCount();
    // An empty model would give a last index of -1, so the signals are sent only for ranges that
    // exist.
    if (cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    if (rows > 0 && cols > 0)
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
}
