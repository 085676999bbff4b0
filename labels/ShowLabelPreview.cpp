#include "labels/ShowLabelPreview.h"

#include "platform/report/PreparedReport.h"
#include "reports/PreviewReport.h"
#include "reports/TrNewQRPreview.h"

void ShowLabelPreview(QWidget *, const std::shared_ptr<report::PreparedReport> &labels)
{
    if (!labels)
        return;
    // The user prints, saves or exports the sheets from the preview; it is modal, so the
    // report it shows lives here until it closes.
    PreviewReport report(labels);
    TrNewQRPreview::previewModal(&report);
}
