#include "platform/report/PageItem.h"

namespace report {

QString TextItem::resolvedText(int pageCount) const
{
    if (!hasPageCount())
        return text;
    QString t = text;
    t.replace(pageCountMark(), QString::number(pageCount));
    return t;
}

PageItem translated(const PageItem &item, const QPointF &offset)
{
    PageItem out = item;
    std::visit(
        [&](auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>)
                i.line.translate(offset);
            else
                i.rect.translate(offset);
        },
        out);
    return out;
}

} // namespace report
