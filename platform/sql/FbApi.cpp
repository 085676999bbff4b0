/*
 * Turns Firebird's status vectors into SqlError and moves whole blobs between the server and byte
 * arrays. Both blob functions take one path: open or create through a Handle, check, transfer in
 * chunks of at most 32768 bytes, close, then forget; an exception on the way leaves the Handle to
 * release the blob. Opening and each transfer are counted in RoundTrips before their outcome is
 * checked, so failed calls count too.
 */
#include "platform/sql/FbApi.h"

#include "platform/sql/FbHandle.h"
#include "platform/sql/RoundTrips.h"

#include <ibase.h>

#include <vector>

using namespace Firebird;

namespace sql::fb {

IMaster *master()
{
    static IMaster *const m = fb_get_master_interface();
    return m;
}

IUtil *util()
{
    static IUtil *const u = master()->getUtilInterface();
    return u;
}

namespace {

// Copies one entry of a status vector (its code and arguments) into a vector of its own so
// that the client library can map just that entry to its SQLCODE and SQLSTATE.
std::vector<ISC_STATUS> entryVector(const ISC_STATUS *from, const ISC_STATUS *to)
{
    std::vector<ISC_STATUS> v(from, to);
    v.push_back(isc_arg_end);
    return v;
}

} // namespace

SqlError errorFromStatus(IStatus *status)
{
    QList<SqlErrorEntry> entries;
    const ISC_STATUS *p = status->getErrors();
    char buffer[1024];
    for (int guard = 0; p && *p != isc_arg_end && guard < 64; ++guard) {
        // An SQLSTATE item takes two elements, the tag and a string pointer, and is no message of
        // its own, so it is stepped over.
        while (*p == isc_arg_sql_state)
            p += 2;
        if (*p == isc_arg_end)
            break;
        const ISC_STATUS *start = p;
        const qint64 number = start[0] == isc_arg_gds ? qint64(start[1]) : 0;
        // fb_interpret moves p on to the next entry; if it writes nothing or p stays put, the loop
        // ends rather than repeat the entry.
        if (fb_interpret(buffer, sizeof buffer, &p) == 0 || p == start)
            break;
        SqlErrorEntry entry;
        entry.message = QString::fromUtf8(buffer);
        entry.errorNumber = number;
        if (number != 0) {
            const std::vector<ISC_STATUS> one = entryVector(start, p);
            entry.sqlCode = int(isc_sqlcode(one.data()));
            char state[6] = {};
            fb_sqlstate(state, one.data());
            entry.sqlState = QString::fromLatin1(state);
        }
        entries.append(entry);
    }
    if (entries.isEmpty()) {
        // A vector fb_interpret cannot walk: fall back to the library's own text of it.
        util()->formatStatus(buffer, sizeof buffer, status);
        entries.append(SqlErrorEntry{QString::fromUtf8(buffer), 0, 0, {}});
    }
    return SqlError(entries);
}

Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}

Status::~Status()
{
    m_status->dispose();
}

QByteArray readBlob(IAttachment *att, ITransaction *tra, const ISC_QUAD &id)
{
    Status st;
    ISC_QUAD blobId = id;
    Handle<IBlob> blob(att->openBlob(st.get(), tra, &blobId, 0, nullptr));
    RoundTrips::count(RoundTripKind::Blob);
    st.check();
    QByteArray bytes;
    char chunk[32768];
    for (;;) {
        unsigned len = 0;
        const int rc = blob->getSegment(st.get(), sizeof chunk, chunk, &len);
        RoundTrips::count(RoundTripKind::Blob);
        // RESULT_SEGMENT means the segment was longer than the chunk: the bytes are good and the
        // next call brings the rest.
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
            bytes.append(chunk, int(len));
            continue;
        }
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        throw errorFromStatus(st.get());
    }
    blob->close(st.get());
    st.check();
    // The successful close has already released the interface; without this the Handle would
    // release it a second time.
    blob.forget();
    return bytes;
}

ISC_QUAD writeBlob(IAttachment *att, ITransaction *tra, const QByteArray &bytes)
{
    Status st;
    ISC_QUAD id{};
    Handle<IBlob> blob(att->createBlob(st.get(), tra, &id, 0, nullptr));
    RoundTrips::count(RoundTripKind::Blob);
    st.check();
    const qsizetype segment = 32768;
    // Empty input skips the loop and still yields the id of an empty blob; 70000 bytes go as
    // 32768, 32768 and 4464.
    for (qsizetype pos = 0; pos < bytes.size(); pos += segment) {
        const unsigned len = unsigned(qMin(segment, bytes.size() - pos));
        blob->putSegment(st.get(), len, bytes.constData() + pos);
        RoundTrips::count(RoundTripKind::Blob);
        st.check();
    }
    blob->close(st.get());
    st.check();
    blob.forget();
    return id;
}

} // namespace sql::fb
