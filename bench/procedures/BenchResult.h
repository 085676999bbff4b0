#pragma once
// One line of the benchmark table: what was measured, its target, our figures and isql-fb's.

#include "bench/procedures/Timing.h"

#include <QString>

namespace bench {

struct BenchResult
{
    QString name;
    QString unit;           // what one figure stands for: "per good", "per call", "whole"
    double targetMs = -1;   // no target when negative
    Timing ours;            // per unit, one figure per repetition
    Timing oursCpu;         // processor time of this process (the engine runs in it), likewise
    qint64 rows = -1;       // rows read per repetition, when it reads rows
    Timing isql;            // isql-fb's "Elapsed time" per unit, one figure per repetition
    double isqlWallMs = -1; // isql-fb's whole run, per unit
    QString note;

    bool missed() const { return targetMs >= 0 && ours.median() > targetMs; }
};

} // namespace bench
