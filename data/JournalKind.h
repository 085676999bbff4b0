#pragma once
// The kinds of the movement journal: which movements it shows and its title.

enum class JournalKind
{
    WorkingDay = 0, // the movements of the working date
    Receipts = 1,
    Sales = 2,
    Returns = 3,
    Payouts = 5,
    AllMovements = 6,
};
