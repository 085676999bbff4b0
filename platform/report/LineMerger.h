#pragma once
// Joins the ruled lines of a page that lie on one line and touch or overlap, of one colour
// and width, into one line each: a grid's cell sides become one rule per row and one per
// column edge, and the page prints the same strokes with a fraction of the items.

#include "platform/report/PageItem.h"

#include <vector>

namespace report {

class LineMerger
{
public:
    // Merges the lines of a page's display list in place. A joined line takes the place of
    // its last piece, so it is drawn after everything its pieces were drawn after; a piece is
    // not joined to a line that an item drawn in between (a fill, a picture, a drawing, a text
    // or line of another colour) covers, so what covered a piece still covers it.
    static void merge(std::vector<PageItem> &items);
};

} // namespace report
