#pragma once
// The consignor dialog "Комитент": number, kind, name and, by the kind, the identity document
// of a private person or the bank account of a legal entity, and notes.

#include "app/shell/TFormDBBlank.h"

class QGroupBox;
class QLabel;
class TrDBEdit;

namespace ctl {
class DBComboBox;
class DBDateEdit;
class DBMemo;
class DBSpinEdit;
} // namespace ctl

class TFormClient : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormClient(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Masculine);

    // Lays the dialog out for the current kind: a private person ("1") has a full name with
    // initials and an identity document, a legal entity a name and a bank account.
    void DBComboBox1Exit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::DBSpinEdit *DBSpinEdit1 = nullptr; // ID
    ctl::DBComboBox *DBComboBox1 = nullptr; // TYPE
    QLabel *Label3 = nullptr;               // the name's label, by the kind
    TrDBEdit *DBEdit1 = nullptr;            // NAME
    QGroupBox *GroupBox2 = nullptr;         // " Документ "
    TrDBEdit *DBEdit2 = nullptr;            // DOCSERIA
    TrDBEdit *DBEdit3 = nullptr;            // DOCNUMBER
    TrDBEdit *DBEdit4 = nullptr;            // DOCPLACE
    ctl::DBDateEdit *DBDateEdit1 = nullptr; // DOCDATE
    QLabel *Label8 = nullptr;               // "&Расчетный счет:"
    TrDBEdit *DBEdit5 = nullptr;            // BANKACCOUNT
    ctl::DBMemo *DBMemo1 = nullptr;         // DESCRIPT
};
