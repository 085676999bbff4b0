/*
 * Starts a form with all of its own bands switched off and appends groups, the outer first.
 */
#include "platform/report/ReportForm.h"

namespace report {

ReportForm::ReportForm()
{
    for (ReportBand *b : {&titleBand, &pageHeader, &columnHeader, &detail, &summary, &pageFooter})
        b->enabled = false;
}

ReportGroup &ReportForm::addGroup(const QString &keyFields)
{
    groups.append(ReportGroup(keyFields));
    // The reference points into the list, so finish with it before adding another group.
    return groups.last();
}

} // namespace report
