#pragma once
// A spreadsheet (.xlsx, libxlsxwriter) of real cells: numbers as numbers, money as numbers in a
// currency format, dates as dates, the rest as text; all pages one after the other on one sheet.

#include "platform/report/Exporter.h"

namespace report {

class XlsxExporter : public Exporter
{
public:
    QString description() const override { return QStringLiteral("Книга Excel"); }
    QString extension() const override { return QStringLiteral("XLSX"); }
    void write(const PreparedReport &report, const QString &path) const override;
};

} // namespace report
