#pragma once
// The indicator column of a data grid: a narrow column at the left marking the current
// record (a triangle while browsing, a bar while editing, a star while inserting); the user
// drags row heights on it.

#include <QHeaderView>

class TrDBGrid;

class TrDBGridIndicator : public QHeaderView
{
    Q_OBJECT

public:
    static constexpr int kWidth = 12;

    explicit TrDBGridIndicator(TrDBGrid *grid);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TrDBGrid *m_grid;
};
