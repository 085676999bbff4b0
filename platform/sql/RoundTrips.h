#pragma once
// Counts the client's calls that go to a Firebird server (each one a network round trip over a
// server), by kind, for the whole process: the benchmarks read it beside their times. With
// MERCAT_TRACE_ROUND_TRIPS=1 in the environment every call is also written to standard error
// with the statement it serves (its text, never the values of its parameters).

#include <QString>
#include <QtGlobal>

#include <array>

namespace sql {

enum class RoundTripKind
{
    Prepare,     // a statement prepared
    Execute,     // a statement executed or a cursor opened
    Fetch,       // a batch of rows fetched
    Transaction, // a transaction started, committed or rolled back
    Blob,        // a blob opened, read or written
    Info,        // an info call (affected records and the like)
};

class RoundTrips
{
public:
    static constexpr int kindCount = 6;
    using Counts = std::array<qint64, kindCount>;

    static void count(RoundTripKind kind, const QString &statement = {});
    // The counts since the process began, by kind, and their sum.
    static Counts counts();
    static qint64 total();
    static const char *name(RoundTripKind kind);
    // The rows the server sends in one batch for rows of `rowBytes` bytes: the remote
    // protocol fills a packet of about 32 KB, 10 rows at least and 1000 at most.
    static int rowsPerBatch(int rowBytes);
};

} // namespace sql
