#pragma once
// HTML: one table per page, a row per row of cells, a column per column, the cells aligned as
// on the page.

#include "platform/report/Exporter.h"

namespace report {

class HtmlExporter : public Exporter
{
public:
    QString description() const override { return QStringLiteral("Документ HTML"); }
    QString extension() const override { return QStringLiteral("HTML"); }
    void write(const PreparedReport &report, const QString &path) const override;
};

} // namespace report
