/*
 * Holds one table of paper sizes and answers lookups in both directions: from a kind to its size,
 * name or Qt id, and from a measured size back to a kind. Each lookup walks the table from the
 * top, so a new paper needs just one entry here.
 */
#include "platform/report/PaperSizes.h"

#include <cmath>

namespace report {

const QList<PaperSizes::Entry> &PaperSizes::standard()
{
    // Built once, on first use. Sizes are upright, width first, as recognise() relies on.
    // Executive pairs with ExecutiveStandard, the Qt id for 184.15 × 266.7 mm.
    static const QList<Entry> list = {
        {PaperKind::A3, QStringLiteral("A3"), {297, 420}, QPageSize::A3},
        {PaperKind::A4, QStringLiteral("A4"), {210, 297}, QPageSize::A4},
        {PaperKind::A5, QStringLiteral("A5"), {148, 210}, QPageSize::A5},
        {PaperKind::A6, QStringLiteral("A6"), {105, 148}, QPageSize::A6},
        {PaperKind::B4, QStringLiteral("B4"), {250, 353}, QPageSize::B4},
        {PaperKind::B5, QStringLiteral("B5"), {176, 250}, QPageSize::B5},
        {PaperKind::Letter, QStringLiteral("Letter"), {215.9, 279.4}, QPageSize::Letter},
        {PaperKind::Legal, QStringLiteral("Legal"), {215.9, 355.6}, QPageSize::Legal},
        {PaperKind::Executive,
         QStringLiteral("Executive"),
         {184.15, 266.7},
         QPageSize::ExecutiveStandard},
        {PaperKind::Tabloid, QStringLiteral("Tabloid"), {279.4, 431.8}, QPageSize::Tabloid},
        {PaperKind::Envelope10,
         QStringLiteral("Envelope #10"),
         {104.775, 241.3},
         QPageSize::Envelope10},
        {PaperKind::EnvelopeDL, QStringLiteral("Envelope DL"), {110, 220}, QPageSize::EnvelopeDL},
        {PaperKind::EnvelopeC5, QStringLiteral("Envelope C5"), {162, 229}, QPageSize::EnvelopeC5},
    };
    return list;
}

QSizeF PaperSizes::sizeMm(PaperKind kind)
{
    for (const Entry &e : standard())
        if (e.kind == kind)
            return e.sizeMm;
    // The empty size tells the caller that there is no entry; PageSettings puts A4 in its place.
    return {};
}

QString PaperSizes::name(PaperKind kind)
{
    for (const Entry &e : standard())
        if (e.kind == kind)
            return e.name;
    return QStringLiteral("Custom");
}

QPageSize::PageSizeId PaperSizes::pageSizeId(PaperKind kind)
{
    for (const Entry &e : standard())
        if (e.kind == kind)
            return e.pageSizeId;
    return QPageSize::Custom;
}

PaperKind PaperSizes::recognise(const QSizeF &size)
{
    // Sorting the sides makes the way round irrelevant: 296.7 × 209.9 becomes 209.9 × 296.7, which
    // is off A4 by 0.1 and 0.3 mm and so counts as A4. Both sides must be less than 1 mm off.
    const QSizeF portrait(std::min(size.width(), size.height()),
                          std::max(size.width(), size.height()));
    for (const Entry &e : standard())
        if (std::abs(e.sizeMm.width() - portrait.width()) < 1.0 &&
            std::abs(e.sizeMm.height() - portrait.height()) < 1.0)
            return e.kind;
    return PaperKind::Custom;
}

} // namespace report
