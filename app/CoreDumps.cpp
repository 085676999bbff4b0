/*
 * Sets and reads back two Linux process settings, the core file limit and the dumpable flag;
 * elsewhere both methods return false.
 */
#include "app/CoreDumps.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

bool CoreDumps::disable()
{
#ifdef Q_OS_LINUX
    // The hard limit is zero too, so an unprivileged process cannot raise it again.
    const rlimit none{0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    // Runs even when setrlimit failed, so one refusal does not skip the other protection.
    const bool undumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
#else
    return false;
#endif
}

bool CoreDumps::disabled()
{
#ifdef Q_OS_LINUX
    rlimit limit{};
    return getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur == 0 && limit.rlim_max == 0 &&
           prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
#else
    return false;
#endif
}
