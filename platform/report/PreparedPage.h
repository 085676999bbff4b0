#pragma once
// One prepared page: its sheet size and its display list in millimetres. Immutable once made;
// pages are shared (std::shared_ptr<const PreparedPage>) between the preview, the printer and
// the exporters.

#include "platform/report/PageItem.h"

#include <QSizeF>
#include <vector>

namespace report {

class PreparedPage
{
public:
    PreparedPage(const QSizeF &sizeMm, std::vector<PageItem> items);

    QSizeF sizeMm() const { return m_sizeMm; }
    const std::vector<PageItem> &items() const { return m_items; }
    // The text items in display-list order.
    std::vector<const TextItem *> textItems() const;
    // An estimate of the memory the page holds (items and their texts), in bytes.
    qsizetype memoryBytes() const;

private:
    QSizeF m_sizeMm;
    std::vector<PageItem> m_items;
};

} // namespace report
