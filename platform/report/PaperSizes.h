#pragma once
// The standard list of paper sizes (portrait, millimetres): what the page settings offer, and
// how a page size read back from a file is recognised.

#include "platform/report/ReportTypes.h"

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>

namespace report {

class PaperSizes
{
public:
    struct Entry
    {
        PaperKind kind;
        QString name;
        QSizeF sizeMm; // portrait
        QPageSize::PageSizeId pageSizeId;
    };

    static const QList<Entry> &standard();
    // The portrait size of a standard kind; an empty size for Custom.
    static QSizeF sizeMm(PaperKind kind);
    static QString name(PaperKind kind);
    static QPageSize::PageSizeId pageSizeId(PaperKind kind);
    // The standard kind whose size (either way round) is within a millimetre of size; Custom
    // when none is.
    static PaperKind recognise(const QSizeF &sizeMm);
};

} // namespace report
