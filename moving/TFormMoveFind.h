#pragma once
// The movement selection dialog "Выбор движений товаров": conditions on the consignor's good,
// the operation or class of operations, the period, the department, the quantity and price
// ranges and the payout period, applied to the journal as one filter on the Moving table. It
// lives as long as the journal window, so its settings stay between uses.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDM1;
class TrPeriodComboEdit;

namespace ctl {
class DBLookupCombo;
class NumberEdit;
} // namespace ctl

class TFormMoveFind : public QDialog
{
    Q_OBJECT

public:
    // The journal window whose caption the selection sets.
    TFormMoveFind(QMdiSubWindow *journal, TDM1 &dm);

    // "Выбрать": builds the filter and the title tail and sets them on the journal; with no
    // matching movement the journal goes back to the working day and the dialog stays open.
    void BBFindClick();
    // "Отменить": the journal shows the working day again without a title tail.
    void BitBtn2Click();

    // Leaving the consignor, receipt document and good edits, and the goods lookup button.
    void ClientExit();
    void InvoiceExit();
    void GoodExit();
    void SBFindGoodClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    QLabel *Label1 = nullptr; // "&Комитент:"
    ctl::NumberEdit *Client = nullptr;
    QLabel *StaticText1 = nullptr; // the consignor's name
    QLabel *Label2 = nullptr;      // "№", then "Квитанция:" or "Накладная:"
    ctl::NumberEdit *Invoice = nullptr;
    QLabel *Label3 = nullptr;      // "от"
    QLabel *StaticText3 = nullptr; // the receipt document's date
    QLabel *Label4 = nullptr;      // "&Товар:"
    ctl::NumberEdit *Good = nullptr;
    QLabel *StaticText4 = nullptr; // the good's name
    QToolButton *SBFindGood = nullptr;
    QGroupBox *GroupBox1 = nullptr; // " Операция "
    ctl::DBLookupCombo *Oper = nullptr;
    QToolButton *SBClearOper = nullptr;
    QRadioButton *RadioButton2 = nullptr; // "Все по&ступления"
    QRadioButton *RadioButton1 = nullptr; // "Все &убытия"
    QCheckBox *CheckBox2 = nullptr;       // "Все п&родажи", never enabled
    QCheckBox *CheckBox3 = nullptr;       // "Все &возвраты", never enabled
    QLabel *Label5 = nullptr;             // "&Период:"
    TrPeriodComboEdit *CEPeriod = nullptr;
    QLabel *Label6 = nullptr; // "&Отдел:"
    ctl::DBLookupCombo *Depart = nullptr;
    QToolButton *SBClearDepart = nullptr;
    QLabel *Label7 = nullptr; // "Количество от"
    ctl::NumberEdit *CurrencyEdit1 = nullptr;
    QLabel *Label8 = nullptr; // "до"
    ctl::NumberEdit *CurrencyEdit2 = nullptr;
    QLabel *Measure = nullptr; // the good's unit
    QLabel *Label9 = nullptr;  // "Цена от"
    ctl::NumberEdit *CurrencyEdit3 = nullptr;
    QLabel *Label10 = nullptr; // "до"
    ctl::NumberEdit *CurrencyEdit4 = nullptr;
    QLabel *Label11 = nullptr; // "Перио&д выплат:"
    TrPeriodComboEdit *CEPeriodP = nullptr;
    QToolButton *SBClearPeriodP = nullptr;
    QPushButton *BBFind = nullptr;  // "Выбрать"
    QPushButton *BitBtn2 = nullptr; // "Отменить"
    QPushButton *BitBtn1 = nullptr; // close

    void createControls();
    void createLayout();
    // The steps that follow a chosen consignor, receipt document and good.
    void clientStep();
    void invoiceStep(bool fromEdit);
    void goodStep(bool fromEdit);
    void runExit(QObject *edit);
    void setJournalTail(const QString &tail);

    QMdiSubWindow *m_journal;
    TDM1 &m_dm;
};
