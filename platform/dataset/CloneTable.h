#pragma once
// A second cursor on a table that another dataset has open (TrCloneTable): when it opens it
// takes over the source's database, table name, update mode, key, index order and read-only
// state, and the rows the source shows at that moment (its master values and range) as fixed
// conditions; afterwards it moves on its own and does not follow the source. A closed source
// makes the open fail. Without a source it is an ordinary table.

#include "platform/dataset/SqlTable.h"

#include <QPointer>

namespace ds {

class CloneTable : public SqlTable
{
    Q_OBJECT
public:
    explicit CloneTable(QObject *parent = nullptr);

    SqlTable *sourceTable() const { return m_source.data(); }
    // Only while closed; cleared when the source is destroyed.
    void setSourceTable(SqlTable *source);
    // Edits made through the source change what the clone reads.
    quint64 lookupVersion() const override;

protected:
    void openSource() override;

private:
    QPointer<SqlTable> m_source;
};

using TrCloneTable = CloneTable;

} // namespace ds
