#pragma once
// The goods dialog "Товар": number with the code that follows it, name, code, article,
// producer, commission and unit of a good, and for a new good its first receipt into a
// department (quantity and shop price), stored with the good in one transaction. An existing
// good shows its first receipt, unchangeable.

#include "app/shell/TFormDBBlank.h"

#include <QVariant>

class QLabel;
class TDBNULLSpeedButton;
class TDBrSpeedButton;
class TrDBEdit;

namespace ctl {
class CalcEdit;
class DBLookupCombo;
class DBSpinEdit;
class DBText;
class NumberEdit;
} // namespace ctl

class TFormGood : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormGood(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Masculine);

    // The receipt label and date, the default department of a new good, the first receipt of
    // an existing one, the code edit by the configuration.
    void FormActivate();
    // Sets the number to the data module's next number; the code follows.
    void NextNumberClick();
    // Posts the good and, for a new good, its receipt movement in one transaction; nothing is
    // stored when either fails.
    void BitBtn1Click() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::DBText *DBText1 = nullptr;         // the consignor's NumName
    QLabel *Label2 = nullptr;               // "Квитанция №" / "Накладная №"
    QLabel *InvNumber = nullptr;            // the receipt document's INVNUMBER
    QLabel *InvDate = nullptr;              // its INVDATE, long form
    ctl::DBSpinEdit *DBSpinEdit1 = nullptr; // CLIENTNUMBER
    TDBrSpeedButton *NextNumber = nullptr;  // the next free number
    TrDBEdit *DBEdit1 = nullptr;            // NAME
    TrDBEdit *DBEdit3 = nullptr;            // CODE
    TrDBEdit *DBEdit4 = nullptr;            // ARTICLE
    ctl::DBLookupCombo *DBLookupCombo1 = nullptr; // PRODUCER
    TDBNULLSpeedButton *ClearProducer = nullptr;
    TDBrSpeedButton *AddProducer = nullptr;
    ctl::DBLookupCombo *Depart = nullptr; // department of the first receipt (no field)
    TDBrSpeedButton *AddDepart = nullptr;
    ctl::DBSpinEdit *DBSpinEdit2 = nullptr;       // INTEREST
    ctl::NumberEdit *DBEdit2 = nullptr;           // quantity received (no field)
    ctl::DBLookupCombo *DBLookupCombo2 = nullptr; // MeasureLookup
    ctl::CalcEdit *Price = nullptr;               // shop price (no field)
    ctl::CalcEdit *Price1 = nullptr;              // consignor's price, never editable
    QLabel *Sum = nullptr;                        // quantity × shop price
    QLabel *Sum1 = nullptr;                       // quantity × consignor's price

    QString automaticCode(const QString &numberText) const;
    void noteAutomaticCode();
    void numberChanged();
    void priceChanged();
    void sumsChanged();
    void checkReceiptInput();
    void postReceipt(const QVariant &goodId);

    bool m_newGood = false;
    bool m_codeAutomatic = false;
    bool m_updating = false;
    bool m_departChosen = false;
    ds::DataSource m_client;   // the data module's current consignor
    ds::DataSource m_producer; // the producers, for adding one
    ds::DataSource m_depart;   // the departments, for adding one
};
