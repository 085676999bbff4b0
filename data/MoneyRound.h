#pragma once
// The program's one rounding of money: to the kopeck, halves away from zero, on the decimal
// value the number stands for (1.005 is 1.01), so that what is printed adds up.

double RoundMoney(double value);
