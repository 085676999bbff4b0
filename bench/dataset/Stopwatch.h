#pragma once
// Wall time and the processor time of the whole process (our code and the embedded engine's
// threads, which run in it) since start(), in milliseconds.

#include <QElapsedTimer>

#include <ctime>

namespace bench {

class Stopwatch
{
public:
    void start()
    {
        m_cpuStart = processCpuMs();
        m_wall.start();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return processCpuMs() - m_cpuStart; }

private:
    static double processCpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

    QElapsedTimer m_wall;
    double m_cpuStart = 0;
};

} // namespace bench
