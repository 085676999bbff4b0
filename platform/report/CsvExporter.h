#pragma once
// Comma-separated values: one line per row of cells, as many fields as the report has columns,
// fields quoted when they hold a comma, a quote or a line break (RFC 4180), UTF-8.

#include "platform/report/Exporter.h"

namespace report {

class CsvExporter : public Exporter
{
public:
    QString description() const override { return QStringLiteral("Текст с разделителями (,)"); }
    QString extension() const override { return QStringLiteral("CSV"); }
    void write(const PreparedReport &report, const QString &path) const override;
};

} // namespace report
