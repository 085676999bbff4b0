#pragma once
// The layer's own access to Firebird's C++ API: the master interface, a status that turns a
// failed call into SqlError with the whole status vector, and small helpers shared by the
// classes of this folder. Not for use outside platform/sql.

#include "platform/sql/SqlError.h"

#include <firebird/Interface.h>

#include <QByteArray>

namespace sql::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();

// The error a status vector describes, one entry per message of the vector.
SqlError errorFromStatus(Firebird::IStatus *status);

// A status for one or more calls; check() raises SqlError when the last call failed.
class Status
{
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *get() { return &m_wrapper; }
    bool failed() { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check()
    {
        if (failed())
            throw errorFromStatus(&m_wrapper);
    }

private:
    Firebird::IStatus *m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// Reads a whole blob.
QByteArray readBlob(Firebird::IAttachment *att, Firebird::ITransaction *tra, const ISC_QUAD &id);
// Writes bytes into a new blob and returns its id.
ISC_QUAD writeBlob(Firebird::IAttachment *att, Firebird::ITransaction *tra,
                   const QByteArray &bytes);

} // namespace sql::fb
