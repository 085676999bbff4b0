#pragma once
// The refusal of a movement's quantity of zero or below, before anything is posted: the server
// gives a quantity the sign of its operation, so −2 typed would be stored as a sale of 2.

#include <QVariant>

class QWidget;

// Raises an input error and puts the focus on `control` when `amount` is empty, zero or
// negative; what was typed stays for correction.
void RequirePositiveAmount(const QVariant &amount, QWidget *control);
