#include "platform/sql/FbHandle.h"

#include "platform/sql/FbApi.h"
#include "platform/sql/RoundTrips.h"

using namespace Firebird;

namespace sql::fb {

// Each exit call releases the interface when it succeeds; when it fails the reference is
// let go of all the same, since the holder is going.

void endInterface(IResultSet *rs) noexcept
{
    Status st;
    rs->close(st.get());
    if (st.failed())
        rs->release();
}

void endInterface(IStatement *stmt) noexcept
{
    Status st;
    stmt->free(st.get());
    if (st.failed())
        stmt->release();
}

void endInterface(ITransaction *tra) noexcept
{
    Status st;
    tra->rollback(st.get());
    RoundTrips::count(RoundTripKind::Transaction);
    if (st.failed())
        tra->release();
}

void endInterface(IAttachment *att) noexcept
{
    Status st;
    att->detach(st.get());
    if (st.failed())
        att->release(); // the connection is gone either way
}

void endInterface(IXpbBuilder *builder) noexcept
{
    builder->dispose();
}

} // namespace sql::fb
