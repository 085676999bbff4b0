#include "labels/ShowLabelPreview.h"

#include "platform/report/PdfExporter.h"
#include "platform/report/PreparedReport.h"

#include <QDir>
#include <QFileDialog>

QString ShowLabelPreview(QWidget *owner, const std::shared_ptr<report::PreparedReport> &labels)
{
    if (!labels)
        return QString();
    const report::PdfExporter pdf;
    QFileDialog dialog(owner, QStringLiteral("Сохранить ярлыки"));
    dialog.setObjectName(QStringLiteral("SaveLabelsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(pdf.filterText());
    dialog.setDefaultSuffix(pdf.extension().toLower());
    dialog.setDirectory(QDir::current());
    dialog.selectFile(labels->title() + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString file = dialog.selectedFiles().constFirst();
    pdf.write(*labels, file);
    return file;
}
