#include "platform/sql/ScopedTransaction.h"

#include "platform/sql/Database.h"
#include "platform/sql/Transaction.h"

namespace sql {

ScopedTransaction::ScopedTransaction(Database &db)
{
    if (Transaction *open = db.explicitTransaction()) {
        m_tr = open;
        return;
    }
    m_own = std::make_unique<Transaction>(db, TransactionMode::ReadWrite);
    m_own->start();
    m_tr = m_own.get();
}

ScopedTransaction::~ScopedTransaction()
{
    if (m_own && !m_done && m_own->isActive()) {
        try {
            m_own->rollback();
        } catch (...) {
            // A destructor must not throw; the transaction is gone either way.
        }
    }
}

Transaction &ScopedTransaction::transaction()
{
    return *m_tr;
}

void ScopedTransaction::commit()
{
    if (m_own)
        m_own->commit();
    m_done = true;
}

bool ScopedTransaction::ownsTransaction() const
{
    return m_own != nullptr;
}

} // namespace sql
