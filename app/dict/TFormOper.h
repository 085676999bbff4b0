#pragma once
// The record dialog of an operation: its type (receipt or removal of goods), its name, and
// for a removal whether it is a sale or a return to the consignor.

#include "app/shell/TFormDBBlank.h"

class TDBNULLSpeedButton;

namespace ctl {
class DBComboBox;
class DBEdit;
class DBRadioGroup;
} // namespace ctl

class TFormOper : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormOper(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Feminine);

    // The type changed: a changed type drops the sale/return code; the list is enabled for
    // a removal only.
    void DBRadioGroup1Change();

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::DBRadioGroup *DBRadioGroup1 = nullptr; // TYPE
    ctl::DBEdit *DBEdit1 = nullptr;             // NAME
    ctl::DBComboBox *DBComboBox1 = nullptr;     // DECREASE
    TDBNULLSpeedButton *DBNULLSpeedButton1 = nullptr;

    bool isRemoval() const;
    void updateDecreaseEnabled();

    QString m_type;
};
