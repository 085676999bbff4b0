/*
 * Takes over a finished display list and answers questions about it without changing it.
 */
#include "platform/report/PreparedPage.h"

namespace report {

PreparedPage::PreparedPage(const QSizeF &sizeMm, std::vector<PageItem> items)
    : m_sizeMm(sizeMm), m_items(std::move(items))
{
    // The list no longer grows, so the spare capacity left from building it is given back.
    m_items.shrink_to_fit();
}

std::vector<const TextItem *> PreparedPage::textItems() const
{
    // The pointers lead into this page's own list: they hold only while the page lives.
    std::vector<const TextItem *> out;
    for (const PageItem &item : m_items)
        if (const auto *t = std::get_if<TextItem>(&item))
            out.push_back(t);
    return out;
}

qsizetype PreparedPage::memoryBytes() const
{
    // Counts capacity, not size, as that is what is allocated. Fonts and pictures belong to the
    // report and are left out; a drawing shared by several items is counted for each.
    qsizetype bytes = sizeof(*this) + qsizetype(m_items.capacity() * sizeof(PageItem));
    for (const PageItem &item : m_items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            // The characters of the text and the header they are kept with.
            bytes += t->text.capacity() * 2 + 16;
        } else if (const auto *d = std::get_if<DrawingItem>(&item)) {
            bytes += d->picture ? d->picture->size() : 0;
        }
    }
    return bytes;
}

} // namespace report
