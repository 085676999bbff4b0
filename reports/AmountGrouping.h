#pragma once
// How the stock list groups its goods: by consignor and then department (AmountReport's kind
// "C"), or by department and then consignor (kind "D").

enum class AmountGrouping
{
    ByClient,
    ByDepart
};
