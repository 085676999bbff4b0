#pragma once
// What the hooks of a report form see while a band is made: the values of the row the band
// stands for (the current row, or for a group key the row read ahead), the page number, the
// number of detail rows printed, the moment the report is made and its title.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/dataset/Row.h"

namespace ds {
class Dataset;
class Field;
} // namespace ds

namespace report {

class ReportContext
{
public:
    ReportContext() = default;
    ReportContext(const ds::Dataset *dataset, ds::RowPtr row, int pageNumber, int rowNumber,
                  const QDateTime &madeAt, const QString &title);

    // The value of a field of the row; throws ds::DatabaseError for a field the dataset lacks.
    QVariant value(const QString &fieldName) const;
    // The field's display text for the row (its display format and get-text hook).
    QString text(const QString &fieldName) const;
    const ds::Field *field(const QString &fieldName) const;
    bool hasRow() const { return m_dataset != nullptr; }

    const ds::Dataset *dataset() const { return m_dataset; }
    int pageNumber() const { return m_pageNumber; }
    // 1 for the first detail row printed (the row being printed, in a detail band).
    int rowNumber() const { return m_rowNumber; }
    QDateTime madeAt() const { return m_madeAt; }
    QString title() const { return m_title; }

private:
    const ds::Dataset *m_dataset = nullptr;
    ds::RowPtr m_row; // null: the current record of the dataset
    int m_pageNumber = 1;
    int m_rowNumber = 0;
    QDateTime m_madeAt;
    QString m_title;
};

} // namespace report
