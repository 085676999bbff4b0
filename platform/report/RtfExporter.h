#pragma once
// Rich text: each row of cells a table row with the columns' widths from the page, a page break
// between pages; text written in Unicode escapes.

#include "platform/report/Exporter.h"

namespace report {

class RtfExporter : public Exporter
{
public:
    QString description() const override { return QStringLiteral("Документ RTF"); }
    QString extension() const override { return QStringLiteral("RTF"); }
    void write(const PreparedReport &report, const QString &path) const override;
};

} // namespace report
