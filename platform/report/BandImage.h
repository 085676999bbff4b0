#pragma once
// A band made for one row and page: its height (after its texts grew) and its items in
// millimetres from the band's top left corner, ready to be put onto a page.

#include "platform/report/PageItem.h"

#include <vector>

namespace report {

struct BandImage
{
    double heightMm = 0;
    std::vector<PageItem> items;
};

} // namespace report
