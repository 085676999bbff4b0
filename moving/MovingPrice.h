#pragma once
// What the movement dialogs share about a movement's figures: the proposed price of a sale
// (the shop-wide discount of the configuration and its rounding), the texts of the available
// quantity and of the value.

#include <QString>
#include <QVariant>

// Whether an operation's DECREASE code marks a sale.
bool MovingIsSale(const QVariant &decrease);

// The price proposed for a movement: for a sale with a discount set, the server's price less
// CONFIG.DISCOUNT percent (negative: a mark-up), rounded to CONFIG.ROUND places; otherwise
// the server's price itself. An empty DISCOUNT counts as no discount.
double MovingProposedPrice(double serverPrice, bool sale);

// A quantity in general number format followed by one blank; empty for no value.
QString MovingAmountText(const QVariant &amount);

// quantity × price rounded to the kopeck, as currency, followed by one blank.
QString MovingSumText(double amount, double price);
