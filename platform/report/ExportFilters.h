#pragma once
// The export filters the engine knows, in the order a save dialog lists them: plain text,
// CSV, HTML, XLSX, RTF, PDF, SVG; and the one a file name's extension names.

#include "platform/report/Exporter.h"

#include <QList>

namespace report {

class ExportFilters
{
public:
    static QList<const Exporter *> all();
    // The filter whose extension the file name ends with (any case); null when none does.
    static const Exporter *forFileName(const QString &fileName);
    static const Exporter *forExtension(const QString &extension);
};

} // namespace report
