#pragma once
// What the program calls to give the data module the record dialogs of the consignors, the
// receipt documents and the goods.

class TDM1;

// Registers the record dialogs of CLIENT, INVOICE and GOOD.
void RegisterGoodsDialogs(TDM1 &dm);
