#pragma once
// The one rounding of money: to the kopeck, halves away from zero, on the decimal value the
// number stands for (its first 15 significant digits), so 0.495 kept as 0.49499999999999994
// gives 0.50. The server's ROUNDMONEY does the same for the sums it stores.

double RoundMoney(double value);
