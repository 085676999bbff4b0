#pragma once
// The kinds of period the period control knows, numbered as the radio items of the period
// dialog are ordered.

enum class PeriodKind
{
    Year = 0,
    HalfYear = 1,
    Quarter = 2,
    Month = 3,
    Week = 4,
    Day = 5,
    Arbitrary = 6,
};
