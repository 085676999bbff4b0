#include "reports/TQRDBGridReportRows.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Field.h"

#include <algorithm>

namespace {
// Rows read from the window's data set at a time: the first batch, the largest.
constexpr int kFirstBatch = 100;
constexpr int kLargestBatch = 400;
} // namespace

TQRDBGridReportRows::TQRDBGridReportRows(ds::Dataset *source, const QList<ds::Field *> &fields,
                                         QObject *parent)
    : ds::Dataset(parent), m_source(source), m_fields(fields), m_batch(kFirstBatch)
{
    // A row number keeps a table of no printable column a table of the grid's rows.
    addField({.name = QStringLiteral("ROWNO"), .type = ds::FieldType::Integer});
    for (int i = 0; i < fields.size(); ++i)
        addField({.name = cellField(i), .type = ds::FieldType::String, .size = 4000});
    setReadOnly(true);
}

TQRDBGridReportRows::~TQRDBGridReportRows() = default;

QString TQRDBGridReportRows::cellField(int index)
{
    return QStringLiteral("C%1").arg(index);
}

void TQRDBGridReportRows::setOnlyRows(const QList<ds::RowPtr> &rows)
{
    m_only = rows;
}

void TQRDBGridReportRows::openSource()
{
    m_readPos = 0;
}

void TQRDBGridReportRows::closeSource()
{
    m_readPos = 0;
}

void TQRDBGridReportRows::startReading(Anchor, const QVariantList &)
{
    // The rows made so far come again first; then the reading of the source goes on.
    m_readPos = 0;
}

void TQRDBGridReportRows::sourceChanged() const
{
    throw ds::DatabaseError(tr("Данные окна изменились, пока готовился отчет. "
                               "Напечатайте его снова."));
}

ds::RowPtr TQRDBGridReportRows::nextSourceRow(int wanted)
{
    ds::Dataset *source = m_source.data();
    if (!source)
        sourceChanged();
    if (!m_started) {
        m_started = true;
        m_sourceVersion = source->dataVersion();
        if (!source->isActive())
            return nullptr;
        // The rows before those the window has read come first (read at once: a window
        // that was moved to its last rows).
        if (!m_only)
            while (source->hasMoreBefore())
                if (source->fetchMoreBefore(std::max(source->pageSize(), 500)) == 0)
                    break;
    }
    if (!source->isActive() || source->dataVersion() != m_sourceVersion)
        sourceChanged();
    if (m_only)
        return m_next < m_only->size() ? m_only->at(m_next++) : nullptr;

    // The row copied last stands where it stood unless rows were read in before it.
    if (m_last && source->bufferRow(m_next - 1) != m_last) {
        int found = -1;
        for (int i = 0; i < source->bufferCount() && found < 0; ++i)
            if (source->bufferRow(i) == m_last)
                found = i;
        if (found < 0)
            sourceChanged();
        m_next = found + 1;
    }
    // A hundred rows first, for the first page; then more at a time, as the window's grid
    // takes in every batch its buffer grows by, but never more than some tens of milliseconds
    // of reading.
    if (m_next >= source->bufferCount() && source->hasMoreAfter()) {
        source->fetchMore(std::max({wanted, source->pageSize(), m_batch}));
        m_batch = std::min(m_batch * 2, kLargestBatch);
    }
    if (m_next >= source->bufferCount())
        return nullptr;
    m_last = source->bufferRow(m_next++);
    return m_last;
}

ds::RowPtr TQRDBGridReportRows::copyOf(const ds::RowPtr &sourceRow)
{
    ds::RowPtr row = newRow();
    const QList<ds::Field *> data = dataFields();
    row->values[data[0]->index()] = int(m_copied.size() + 1);
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i])
            row->values[data[i + 1]->index()] = m_source->rowText(sourceRow, *m_fields[i], true);
    return row;
}

bool TQRDBGridReportRows::readRows(bool forward, int count, QList<ds::RowPtr> &out)
{
    if (!forward)
        return false;
    const int wanted = std::max(1, count);
    int given = 0;
    for (; given < wanted && m_readPos < m_copied.size(); ++given)
        out << m_copied[m_readPos++];
    while (given < wanted && !m_sourceDone) {
        const ds::RowPtr sourceRow = nextSourceRow(wanted - given);
        if (!sourceRow) {
            m_sourceDone = true;
            break;
        }
        m_copied << copyOf(sourceRow);
        out << m_copied.last();
        ++m_readPos;
        ++given;
    }
    return m_readPos < m_copied.size() || !m_sourceDone;
}

void TQRDBGridReportRows::writeRow(const ds::RowPtr &, const ds::Row *, bool)
{
    raiseError(tr("Строки печати таблицы не изменяются."));
}

void TQRDBGridReportRows::eraseRow(const ds::RowPtr &)
{
    raiseError(tr("Строки печати таблицы не изменяются."));
}
