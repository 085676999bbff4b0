#include "platform/report/LineMerger.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

namespace {

// Coordinates that differ by less than this (millimetres) are the same point.
constexpr double kTouch = 1e-6;

struct Run
{
    bool horizontal = true;
    double at = 0;   // the y of a horizontal line, the x of a vertical one
    double from = 0; // along the line
    double to = 0;
    QRgb colour = 0;
    double widthMm = 0;
    size_t slot = 0; // where the joined line stands in the list
};

struct RunKey
{
    bool horizontal;
    double at;
    QRgb colour;
    double widthMm;
    bool operator==(const RunKey &o) const
    {
        return horizontal == o.horizontal && at == o.at && colour == o.colour &&
               widthMm == o.widthMm;
    }
};

size_t qHash(const RunKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.horizontal, k.at, k.colour, k.widthMm);
}

// A horizontal or vertical line of an opaque colour, as a run; others are never joined.
std::optional<Run> runOf(const LineItem &l)
{
    if (!l.colour.isValid() || l.colour.alpha() != 255)
        return std::nullopt;
    Run r;
    r.colour = l.colour.rgba();
    r.widthMm = l.widthMm;
    const QLineF &line = l.line;
    if (line.y1() == line.y2() && line.x1() != line.x2()) {
        r.horizontal = true;
        r.at = line.y1();
        r.from = std::min(line.x1(), line.x2());
        r.to = std::max(line.x1(), line.x2());
    } else if (line.x1() == line.x2() && line.y1() != line.y2()) {
        r.horizontal = false;
        r.at = line.x1();
        r.from = std::min(line.y1(), line.y2());
        r.to = std::max(line.y1(), line.y2());
    } else {
        return std::nullopt;
    }
    return r;
}

// The area a run's stroke paints (a cosmetic line: as if a tenth of a millimetre wide).
QRectF strokeOf(const Run &r)
{
    const double half = std::max(r.widthMm, 0.1) / 2;
    if (r.horizontal)
        return QRectF(QPointF(r.from, r.at - half), QPointF(r.to, r.at + half));
    return QRectF(QPointF(r.at - half, r.from), QPointF(r.at + half, r.to));
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return w > kTouch && h > kTouch;
}

// The area an item paints and the one colour it paints in (none: several or a picture).
// Paint of one opaque colour gives the same pixels in either order.
struct Cover
{
    QRectF area;
    std::optional<QRgb> colour;
};

Cover coverOf(const PageItem &item)
{
    if (const auto *t = std::get_if<TextItem>(&item))
        return {t->rect, qAlpha(t->colour) == 255 ? std::optional<QRgb>(t->colour) : std::nullopt};
    if (const auto *l = std::get_if<LineItem>(&item)) {
        const double half = std::max(l->widthMm, 0.1) / 2;
        const QRectF area =
            QRectF(l->line.p1(), l->line.p2()).normalized().adjusted(-half, -half, half, half);
        const bool opaque = l->colour.isValid() && l->colour.alpha() == 255;
        return {area, opaque ? std::optional<QRgb>(l->colour.rgba()) : std::nullopt};
    }
    if (const auto *r = std::get_if<RectItem>(&item)) {
        const double half = r->pen.isValid() ? std::max(r->widthMm, 0.1) / 2 : 0;
        return {r->rect.normalized().adjusted(-half, -half, half, half), std::nullopt};
    }
    if (const auto *p = std::get_if<PictureItem>(&item))
        return {p->rect, std::nullopt};
    if (const auto *d = std::get_if<DrawingItem>(&item))
        return {d->rect, std::nullopt};
    return {};
}

} // namespace

void LineMerger::merge(std::vector<PageItem> &items)
{
    std::vector<std::optional<PageItem>> out;
    out.reserve(items.size());
    // The lines that a later piece may still join, by the line they lie on, and how many of
    // them are open in each colour.
    QHash<RunKey, std::vector<Run>> open;
    QHash<QRgb, int> openColours;
    // Closes the runs that an item drawn now covers with paint of another colour.
    auto cover = [&](const Cover &c, const Run *except) {
        // Paint of the one colour every open run has covers none of them (texts on a grid).
        if (c.colour && openColours.size() == 1 && openColours.contains(*c.colour))
            return;
        for (auto it = open.begin(); it != open.end();) {
            std::vector<Run> &runs = it.value();
            std::erase_if(runs, [&](const Run &r) {
                if (except && r.slot == except->slot)
                    return false;
                if (c.colour && *c.colour == r.colour)
                    return false;
                if (!overlaps(c.area, strokeOf(r)))
                    return false;
                if (--openColours[r.colour] == 0)
                    openColours.remove(r.colour);
                return true;
            });
            it = runs.empty() ? open.erase(it) : std::next(it);
        }
    };
    for (PageItem &item : items) {
        const auto *line = std::get_if<LineItem>(&item);
        std::optional<Run> piece = line ? runOf(*line) : std::nullopt;
        if (!piece) {
            if (!open.isEmpty())
                cover(coverOf(item), nullptr);
            out.emplace_back(std::move(item));
            continue;
        }
        const RunKey key{piece->horizontal, piece->at, piece->colour, piece->widthMm};
        std::vector<Run> &runs = open[key];
        // The open runs it touches become one with it.
        Run joined = *piece;
        bool any = false;
        for (auto it = runs.begin(); it != runs.end();) {
            if (it->from <= joined.to + kTouch && it->to >= joined.from - kTouch) {
                joined.from = std::min(joined.from, it->from);
                joined.to = std::max(joined.to, it->to);
                out[it->slot].reset();
                it = runs.erase(it);
                --openColours[joined.colour];
                any = true;
            } else {
                ++it;
            }
        }
        joined.slot = out.size();
        if (any) {
            LineItem merged = *line;
            merged.line = joined.horizontal ? QLineF(joined.from, joined.at, joined.to, joined.at)
                                            : QLineF(joined.at, joined.from, joined.at, joined.to);
            out.emplace_back(std::in_place, std::in_place_type<LineItem>, merged);
        } else {
            out.emplace_back(std::move(item));
        }
        runs.push_back(joined);
        ++openColours[joined.colour];
        // The piece is drawn now: runs of another colour or width under it are covered.
        const Run drawn = runs.back();
        cover(Cover{strokeOf(drawn), drawn.colour}, &drawn);
    }
    items.clear();
    for (std::optional<PageItem> &item : out)
        if (item)
            items.push_back(std::move(*item));
}

} // namespace report
