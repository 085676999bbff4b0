#pragma once
// The record dialog of one price change of one good: the consignor and the good chosen by
// their numbers (a new row only), the date, the good's stock and price on that date from the
// server, and the new price.

#include "app/shell/TFormDBBlank.h"
#include "platform/dataset/StoredProc.h"

#include <QVariant>

class QLabel;
class QToolButton;

namespace ctl {
class DBCalcEdit;
class DBDateEdit;
class NumberEdit;
} // namespace ctl

class TFormPrice : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormPrice(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Feminine);

    // The consignor of the consignor edit is made current; the good edit takes his current
    // good's number and the good is chosen. `leaving`: the user left the edit, and an
    // unchanged number does nothing.
    void ClientExit(bool leaving);
    // The good of the good edit is looked up among the consignor's goods and written into
    // GOOD while editing (null when there is none); then the stock and old price are shown.
    void GoodExit(bool leaving, bool lookUp);
    // Stock and price of the row's good on the row's date, over all departments.
    void ShowGoodState();
    // The goods lookup; on OK its consignor and good become the dialog's.
    void SBFindClick();
    // Saves: a negative price is refused, a zero one asks first; what was typed stays.
    void BitBtn1Click() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::NumberEdit *Client = nullptr;      // consignor ID
    QLabel *StaticText1 = nullptr;          // " " + consignor's NAME
    ctl::NumberEdit *Good = nullptr;        // good's CLIENTNUMBER within the consignor
    QToolButton *SBFind = nullptr;          // the goods lookup
    QLabel *StaticText4 = nullptr;          // " " + good's NAME
    ctl::DBDateEdit *DBDateEdit1 = nullptr; // SETDATE
    QLabel *StaticText6 = nullptr;          // stock on that date + the unit
    QLabel *StaticText5 = nullptr;          // price on that date
    ctl::DBCalcEdit *DBCalcEdit1 = nullptr; // PRICE

    bool editing() const;
    void setGood(const QVariant &goodId);

    ds::StoredProc m_goodState;
    double m_valueOnEntry = 0;
    bool m_clientFound = false;
    QString m_unitText = QStringLiteral(" ");
};
