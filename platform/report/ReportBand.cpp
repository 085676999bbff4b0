/*
 * Appends elements and child bands in place, returning references that the next append to the same
 * list may invalidate.
 */
#include "platform/report/ReportBand.h"

namespace report {

ReportElement &ReportBand::add(ReportElement element)
{
    enabled = true;
    elements.append(std::move(element));
    return elements.last();
}

ReportBand &ReportBand::addChild(double heightMm)
{
    children.emplace_back(BandKind::Child, heightMm);
    return children.back();
}

} // namespace report
