#pragma once
// PDF: every page drawn as it prints (vector text with the fonts embedded, lines, pictures).

#include "platform/report/Exporter.h"

namespace report {

class PdfExporter : public Exporter
{
public:
    QString description() const override { return QStringLiteral("Документ PDF"); }
    QString extension() const override { return QStringLiteral("PDF"); }
    void write(const PreparedReport &report, const QString &path) const override;
};

} // namespace report
