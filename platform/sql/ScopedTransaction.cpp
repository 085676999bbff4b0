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

// An own transaction that was not committed is rolled back as it goes: the Transaction's
// destructor does that without raising (a rollback the server refuses lets go of it all the
// same).
ScopedTransaction::~ScopedTransaction() = default;

Transaction &ScopedTransaction::transaction()
{
    return *m_tr;
}

void ScopedTransaction::commit()
{
    if (m_own)
        m_own->commit();
}

bool ScopedTransaction::ownsTransaction() const
{
    return m_own != nullptr;
}

} // namespace sql
