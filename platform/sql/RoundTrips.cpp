/*
 * Keeps one process-wide counter per kind of call, raised by count() and read by counts() and
 * total(). The kind's enum value is its index in the array, so kindCount has to cover every
 * enumerator.
 */
#include "platform/sql/RoundTrips.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace sql {

namespace {

std::array<std::atomic<qint64>, RoundTrips::kindCount> s_counts{};

bool tracing()
{
    static const bool on = qEnvironmentVariableIntValue("MERCAT_TRACE_ROUND_TRIPS") != 0;
    return on;
}

} // namespace

void RoundTrips::count(RoundTripKind kind, const QString &statement)
{
    // Relaxed order is enough for independent counters; a reader running beside other threads may
    // see some kinds newer than others.
    s_counts[size_t(kind)].fetch_add(1, std::memory_order_relaxed);
    if (tracing()) {
        std::fprintf(stderr, "round trip %s: %s\n", name(kind),
                     statement.simplified().left(160).toUtf8().constData());
    }
}

RoundTrips::Counts RoundTrips::counts()
{
    Counts c{};
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = s_counts[i].load(std::memory_order_relaxed);
    return c;
}

qint64 RoundTrips::total()
{
    qint64 sum = 0;
    for (const qint64 n : counts())
        sum += n;
    return sum;
}

const char *RoundTrips::name(RoundTripKind kind)
{
    switch (kind) {
    case RoundTripKind::Prepare:
        return "prepare";
    case RoundTripKind::Execute:
        return "execute";
    case RoundTripKind::Fetch:
        return "fetch";
    case RoundTripKind::Transaction:
        return "transaction";
    case RoundTripKind::Blob:
        return "blob";
    case RoundTripKind::Info:
        return "info";
    }
    return "?";
}

int RoundTrips::rowsPerBatch(int rowBytes)
{
    const int packet = 32 * 1024;
    // Rows of 200 bytes give 32768 / 200 = 163; rows of 5000 give 6, raised to 10. The inner max
    // keeps a size of 0 from dividing by zero.
    return std::clamp(packet / std::max(1, rowBytes), 10, 1000);
}

} // namespace sql
