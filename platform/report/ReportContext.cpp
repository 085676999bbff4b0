/*
 * Answers a hook's field lookups from the row it was given or, without one, from the dataset's
 * current record.
 */
#include "platform/report/ReportContext.h"

#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace report {

ReportContext::ReportContext(const ds::Dataset *dataset, ds::RowPtr row, int pageNumber,
                             int rowNumber, const QDateTime &madeAt, const QString &title)
    : m_dataset(dataset), m_row(std::move(row)), m_pageNumber(pageNumber), m_rowNumber(rowNumber),
      m_madeAt(madeAt), m_title(title)
{}

const ds::Field *ReportContext::field(const QString &fieldName) const
{
    // Without a dataset this gives null, which value() and text() turn into an empty result.
    return m_dataset ? m_dataset->fieldByName(fieldName) : nullptr;
}

QVariant ReportContext::value(const QString &fieldName) const
{
    const ds::Field *f = field(fieldName);
    if (!f)
        return {};
    // m_dataset needs no check of its own here: field() can only have found f through it.
    return m_row ? m_dataset->rowValue(m_row, *f) : f->value();
}

QString ReportContext::text(const QString &fieldName) const
{
    const ds::Field *f = field(fieldName);
    if (!f)
        return {};
    return m_row ? m_dataset->rowText(m_row, *f, true) : f->displayText();
}

} // namespace report
