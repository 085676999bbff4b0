#pragma once
// A group of consecutive rows with the same key: a header band printed before its first row
// and a footer after its last. The key is a list of fields ("DEPART" or "KEY1;ID") or a hook;
// groups of a form nest in their order, the outer first. Running sums in the footer that
// reset after printing give the group's totals.

#include "platform/report/ReportBand.h"

#include <QString>

namespace report {

struct ReportGroup
{
    QString keyFields; // ";"-separated; used when key is empty
    ValueHook key;
    ReportBand header{BandKind::GroupHeader}; // switch it off (enabled = false) for none
    ReportBand footer{BandKind::GroupFooter};

    ReportGroup()
    {
        header.enabled = false;
        footer.enabled = false;
    }
    explicit ReportGroup(const QString &fields) : ReportGroup() { keyFields = fields; }
};

} // namespace report
