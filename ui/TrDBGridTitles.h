#pragma once
// The title row of a data grid: as high as the grid says (the title font's line, or the
// tallest title wrapped to its column width), with titles drawn word-wrapped when the grid
// wraps them, and the owner's sort marker as a small triangle.

#include <QHeaderView>

class TrDBGrid;

class TrDBGridTitles : public QHeaderView
{
    Q_OBJECT

public:
    explicit TrDBGridTitles(TrDBGrid *grid);

    int titleHeight() const { return m_height; }
    void setTitleHeight(int height);
    bool wrapped() const { return m_wrapped; }
    void setWrapped(bool wrapped);
    // The height the titles need wrapped to their columns' widths less one pixel.
    int wrappedHeight(int extra) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TrDBGrid *m_grid;
    int m_height = 17;
    bool m_wrapped = false;
};
