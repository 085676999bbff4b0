#pragma once
// SVG: one drawing per page. The first page goes to the file named; page n of several to the same
// name with "-n" before the extension (report.svg, report-2.svg, ...).

#include "platform/report/Exporter.h"

namespace report {

class SvgExporter : public Exporter
{
public:
    QString description() const override { return QStringLiteral("Рисунок SVG"); }
    QString extension() const override { return QStringLiteral("SVG"); }
    void write(const PreparedReport &report, const QString &path) const override;
    // One page (from 0) to the file.
    static void writePage(const PreparedReport &report, int index, const QString &path);
    // The file that page index of a report of count pages goes to.
    static QString pagePath(const QString &path, int index, int count);
};

} // namespace report
