#pragma once
// The goods lookup "Поиск товара": finds a good by consignor, receipt document and good, each
// by its number or from a list, moving the data module's current records as it goes; Cancel
// brings back the records current before.

#include <QDialog>
#include <QVariant>

class QLabel;
class QPushButton;

namespace ctl {
class DBLookupCombo;
class NumberEdit;
} // namespace ctl

class TFormFindGood : public QDialog
{
    Q_OBJECT

public:
    explicit TFormFindGood(QWidget *parent = nullptr);

    static const int HelpContext = 20500;

    // A good must be chosen before "Найти" closes the dialog (true after creation).
    bool GoodRequired = true;

    // The three steps; fromExit: called by leaving the level's edit, which does nothing when
    // its number did not change since it got the focus.
    void ClientStep(bool fromExit);
    void InvoiceStep(bool fromExit);
    void GoodStep(bool fromExit);
    // "Найти": refused with a message while a good is required and none is chosen.
    void BitBtn1Click();
    // Cancel: the consignor, document and good current at creation become current again.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::NumberEdit *Edit1 = nullptr; // consignor ID
    ctl::DBLookupCombo *DBLookupComboBox1 = nullptr;
    QLabel *Label2 = nullptr;         // "К&витанция:" / "&Накладная:"
    ctl::NumberEdit *Edit2 = nullptr; // document INVNUMBER
    ctl::DBLookupCombo *DBLookupComboBox2 = nullptr;
    ctl::NumberEdit *Edit3 = nullptr; // good CLIENTNUMBER
    ctl::DBLookupCombo *DBLookupComboBox3 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Найти"
    QPushButton *BitBtn2 = nullptr; // Cancel
    QPushButton *BitBtn3 = nullptr; // Help

    void stepOf(QObject *edit, bool fromExit);
    bool unchanged(const ctl::NumberEdit *edit) const;

    QVariant m_clientId;
    QVariant m_invoiceId;
    QVariant m_goodNumber;
    double m_entryValue = 0;
};
