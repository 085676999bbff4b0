#pragma once
// What the goods windows reach in the other business parts (the movement and price windows,
// the payout, the labels, the printouts), filled in by the program at start-up. A link left
// empty does nothing.

#include <QString>
#include <functional>

struct GoodsLinks
{
    // ShowMovingDialog (kind 1 receipt, 2 sale, 3 return; view only); true on OK.
    std::function<bool(int kind, bool viewOnly)> showMovingDialog;
    // ShowMoveList (kind 1 receipts, 2 sales, 3 returns, 5 payouts, 6 all movements).
    std::function<void(int kind, bool thisGoodOnly)> showMoveList;
    // ShowPriceList.
    std::function<void(bool thisGoodOnly)> showPriceList;
    // The main window's payout command.
    std::function<void()> payment;
    // The main window's label printing command.
    std::function<void()> printLabels;
    // Shows the receipt document's printout in the preview once InvoiceRep is open:
    // receipt false for the invoice (TQRInvoice1), true for the receipt (TQRInvoice); the
    // texts of its number and date labels and the report title.
    std::function<void(bool receipt, const QString &numberText, const QString &dateText,
                       const QString &reportTitle)>
        previewInvoice;
};

GoodsLinks &Links();
