#pragma once
// The movement dialog "Движение товара": enters a new movement, edits an existing one or shows
// one read-only. The consignor and the good are picked by their numbers (or with the goods
// lookup); the dialog shows what is available in the department on the date and proposes the
// price of a new movement from the server, for sales with the shop's discount and rounding.

#include "app/shell/TFormDBBlank.h"
#include "platform/dataset/StoredProc.h"

#include <QVariant>

class QLabel;
class QPushButton;
class TDBrBitBtn;

namespace ctl {
class DBCalcEdit;
class DBDateEdit;
class DBLookupCombo;
class DBNumberEdit;
class DBText;
class NumberEdit;
} // namespace ctl

class TFormMoving : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormMoving(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Neuter);
    ~TFormMoving() override;

    // The good the consignor and good numbers designate (null when none); written to GOOD
    // on OK.
    QVariant chosenGood() const { return m_chosenGood; }
    bool editing() const { return EditingAtAttach; }

    // The consignor edit was left (or its number is to be taken anew, internal true).
    void ClientExit(bool internal = false);
    // The good edit was left; internal calls come from the consignor step (fromClient) or
    // from opening an existing movement (search forced).
    enum class GoodCall
    {
        Leave,
        FromClient,
        Search
    };
    void GoodExit(GoodCall call = GoodCall::Leave);
    // Available quantity and, for a new movement, the proposed price.
    void RefreshState();
    // "Стоимость:".
    void UpdateSum();
    // The find button: the goods lookup, then the consignor and good it made current.
    void FindButtonClick();

    void BitBtn1Click() override;

protected:
    // The showing runs once the creator has narrowed the operations (the price proposal and
    // the sale-or-return choice read the operation).
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::NumberEdit *Client = nullptr;
    QLabel *StaticText1 = nullptr; // the consignor's name
    ctl::NumberEdit *Good = nullptr;
    QLabel *StaticText4 = nullptr; // the good's name
    QPushButton *FindButton = nullptr;
    ctl::DBLookupCombo *DBLookupCombo1 = nullptr; // OPERATION
    ctl::DBDateEdit *DBDateEdit1 = nullptr;       // OPDATE
    ctl::DBLookupCombo *DBLookupCombo2 = nullptr; // DepartLookup
    ctl::DBNumberEdit *DBEdit1 = nullptr;         // AMOUNT, or AbsAmount in view mode
    QLabel *StaticText5 = nullptr;                // the good's unit
    ctl::DBCalcEdit *DBCalcEdit1 = nullptr;       // PRICE
    QLabel *AllAmount = nullptr;
    QLabel *Sum = nullptr;
    ctl::DBText *DBText1 = nullptr; // PAYDATE
    ctl::DBText *DBText2 = nullptr; // PAYSUM
    TDBrBitBtn *DBNULLButton1 = nullptr;

    void buildControls();
    void updatePriceLock();
    bool isInserting() const;
    ds::Dataset *goods() const;

    ds::StoredProc m_goodState;
    QVariant m_chosenGood;
    double m_valueOnEntry = 0;
    bool m_clientFound = false;
};
