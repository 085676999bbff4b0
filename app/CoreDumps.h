#pragma once
// Keeps the program's memory out of core files and away from other processes of the user:
// the database password the user typed lives in it while the program runs.

class CoreDumps
{
public:
    // No core file is written when the program crashes, and the process is not dumpable
    // (nor, for that, open to being traced by the user's other processes). False when the
    // system refused either.
    static bool disable();
    // Whether the process is now without core files and not dumpable.
    static bool disabled();
};
