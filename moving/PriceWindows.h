#pragma once
// What the program calls to reach the price journal.

// Opens the price journal (or brings the open one to the front) over the data module DM1:
// the rows of the data module's current good, or of the working date.
void ShowPriceList(bool thisGoodOnly);
