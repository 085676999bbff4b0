#pragma once
// Where the prepared labels go after "Печать...". The program's report preview (titled
// "Ярлыки", from where the user prints) is to be called here; until the program has one, the
// labels are saved as a PDF through the report engine's PDF export, to a file chosen in a save
// dialog, so that the command still gives the user printable sheets.

#include <QString>
#include <memory>

class QWidget;

namespace report {
class PreparedReport;
}

// Returns the file written (empty when the user cancelled the save dialog); errors of the
// export are raised.
QString ShowLabelPreview(QWidget *owner, const std::shared_ptr<report::PreparedReport> &labels);
