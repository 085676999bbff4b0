#pragma once
// The configuration dialog: the shop's settings, the one row of CONFIG. Saving re-reads the
// row so that every part of the program works with what was saved.

#include "app/shell/TFormDBBlank.h"

#include <QList>

class QGroupBox;
class TDBNULLSpeedButton;

namespace ctl {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class DBRadioGroup;
class DBSpinEdit;
} // namespace ctl

class TFormConfig : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormConfig(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Feminine);

    // The separator list: the one-character texts of codes 32 to 255 (Windows-1251).
    static QStringList separatorItems();

    // Saves as every record dialog does, then reads CONFIG again.
    void BitBtn1Click() override;

private:
    // The parts, named as the window names them (tests find them by those names).
    // The clear buttons beside the lookups, in the lookups' order ("DBNULLSpeedButton1", ...).
    QList<TDBNULLSpeedButton *> ClearButtons;
    ctl::DBEdit *DBEdit1 = nullptr;               // OWNER
    QGroupBox *GroupBox2 = nullptr;               // " Значения по умолчанию "
    QGroupBox *GroupBox3 = nullptr;               // " Операции "
    ctl::DBLookupCombo *DBLookupCombo1 = nullptr; // OPERATION, "&Любая:"
    ctl::DBLookupCombo *DBLookupCombo2 = nullptr; // QOPINCOME
    ctl::DBLookupCombo *DBLookupCombo3 = nullptr; // QOPSALE
    ctl::DBLookupCombo *DBLookupCombo4 = nullptr; // QOPRETURN
    ctl::DBLookupCombo *DBLookupCombo5 = nullptr; // MEASURE
    ctl::DBLookupCombo *DBLookupCombo6 = nullptr; // DEPART
    ctl::DBSpinEdit *DBSpinEdit1 = nullptr;       // INTEREST
    ctl::DBEdit *DBEdit2 = nullptr;               // PURPOSE
    ctl::DBCheckBox *DBCheckBox1 = nullptr;       // AMOUNTREPTODAY
    ctl::DBComboBox *DBComboBox1 = nullptr;       // CODEDELIM
    ctl::DBCheckBox *DBCheckBox2 = nullptr;       // USEGOODCODE
    ctl::DBRadioGroup *DBRadioGroup1 = nullptr;   // NUMCALCMETHOD
    ctl::DBSpinEdit *DBSpinEdit2 = nullptr;       // DISCOUNT
    ctl::DBSpinEdit *DBSpinEdit3 = nullptr;       // ROUND

    ctl::DBLookupCombo *addLookup(QWidget *parent, class QGridLayout *grid, int row,
                                  const QString &label, const QString &lookupField,
                                  const QString &keyField);
};
