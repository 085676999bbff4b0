#pragma once
// The quick entry of sales and returns at the counter: one movement of one good per entry,
// chosen by its code (typed or scanned, then Enter) or by consignor and good number; date,
// operation, department and price are fixed. A saved entry is followed by the next one in the
// same window at once, so a scanner's keys are never sent to a window that is going or not
// yet there; the series ends when the user cancels.

#include "app/shell/TFormDBBlank.h"
#include "data/MovementKind.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ctl {
class DBNumberEdit;
class DBText;
class NumberEdit;
} // namespace ctl

class TFormQuickMove : public TFormDBBlank
{
    Q_OBJECT

public:
    // Sales ("Продажа товара - Новая") or returns ("Возврат товара - Новый").
    TFormQuickMove(QWidget *owner, MovementKind kind, ds::Dataset *dataset);
    ~TFormQuickMove() override;

    MovementKind kind() const { return m_kind; }
    // Entries opened so far in this series (1 for the first).
    int entries() const { return m_entries; }
    // Movements saved so far in this series.
    int saved() const { return m_saved; }

    // The consignor edit was left (internal: the number is taken anew whatever it is).
    void ClientExit(bool internal = false);
    enum class GoodCall
    {
        Leave,    // the user left the good edit
        Internal, // the consignor step: the goods dataset already stands on the good
        Search    // the code step: the consignor's goods are searched by the number
    };
    void GoodExit(GoodCall call = GoodCall::Leave);
    // Enter in the code edit: the good of that code, then OK.
    void CodeEnter();
    void FindButtonClick();
    void UpdateSum();

    void BitBtn1Click() override;
    // A saved entry is followed by the next one in this window; the dialog stays open.
    void accept() override;

signals:
    // A new entry is open (also the first).
    void entryStarted(int entry);

protected:
    // The showing runs once the creator has narrowed the operations (the price proposal and
    // the sale-or-return choice read the operation).
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    QLineEdit *Code = nullptr;
    ctl::NumberEdit *Client = nullptr;
    QLabel *StaticText1 = nullptr; // the consignor's name
    ctl::NumberEdit *Good = nullptr;
    ctl::DBText *StaticText4 = nullptr; // GoodLookup
    QPushButton *FindButton = nullptr;
    ctl::DBText *DBText1 = nullptr;       // DepartLookup
    ctl::DBNumberEdit *DBEdit1 = nullptr; // AMOUNT
    QLabel *StaticText5 = nullptr;        // the good's unit
    ctl::DBText *DBText2 = nullptr;       // PRICE
    QLabel *AllAmount = nullptr;
    QLabel *Sum = nullptr;

    void buildControls();
    void startNextEntry();
    void clearGood();
    void setField(QLatin1StringView name, const QVariant &value);
    bool codesUsed() const;

    MovementKind m_kind;
    int m_entries = 0;
    int m_saved = 0;
    double m_valueOnEntry = 0;
    bool m_clientFound = false;
};
