#pragma once
// Where the prepared labels go after "Печать...": the program's report preview, titled
// "Ярлыки", from where the user prints them, saves them or exports them (PDF among others).

#include <memory>

class QWidget;

namespace report {
class PreparedReport;
}

// Shows the labels in the preview modally.
void ShowLabelPreview(QWidget *owner, const std::shared_ptr<report::PreparedReport> &labels);
