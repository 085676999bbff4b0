#pragma once
// The modal dialogs the main window's commands open.

enum class ProgramDialog
{
    DelPayment,     // TFormDelPayment
    RecalcPrices,   // TFormRecalcPrice
    Payment,        // TFormPayment
    Debts,          // TFormDebts
    Profit,         // TFormProfit
    IncomeReceived, // TFormIncomeRep, received goods
    IncomeSold,     // TFormIncomeRep, sold goods
    AmountRep,      // TFormAmountRep
    InvAll,         // TFormInvAll
    BarCode,        // TFormBarCode
    DBInfo,         // TFormDBInfo
};
