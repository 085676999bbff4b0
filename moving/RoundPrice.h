#pragma once
// The price rounding of sales and repricing: to `decimals` places (negative: to tens,
// hundreds...), halves away from zero, computed in extended precision; a price that would
// round to nothing is kept unrounded.

double RoundPrice(double price, int decimals);
