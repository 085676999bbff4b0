#pragma once
// The two daily registers: of the goods received and of the goods sold on a day.

enum class IncomeKind
{
    Received,
    Sold
};
