#pragma once
// The consignor window "Комитенты": the consignors, the receipt documents of the current
// consignor and all of his goods, the stock and history figures of the current good on the
// working date, and the buttons that record movements of the good, open its journals, print the
// current receipt document and compute its totals. It owns no data: every list is a dataset of
// the data module.

#include "app/shell/TFormMDI.h"
#include "app/shell/TMainFormMDI.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>

class QGroupBox;
class QLabel;
class QSplitter;
class TDBrBitBtn;
class TDM1;

namespace ctl {
class DBText;
}

class TFormClientList : public TFormMDI
{
    Q_OBJECT

public:
    TFormClientList(QWidget *owner, TDM1 &dm);
    ~TFormClientList() override;

    // The consignor window while one is open, else none (there is never more than one).
    static TFormClientList *instance();

    // The receipt totals are on display.
    bool totalsShown() const { return TotalsShown; }

    // ---- behaviour
    void FormActivate() override;
    // A grid of the window received the focus: the frame's record commands, grid commands and
    // grid report act on it.
    void GridEnter(TrDBGrid *grid);
    // The grid the window's grid report prints.
    TrDBGrid *reportGrid() const { return m_reportGrid.data(); }

    // The notifications of the data module.
    void SetReceiptsHeading(const QString &text);
    void SetReceiptPrintVisible(bool visible);
    void ClearTotals();
    // After the working date changed.
    void WorkDateChanged();

    // The buttons' effects.
    void BitBtn6Click();    // receipt totals through INVSUMMARY
    void DBrBitBtn2Click(); // invoice of the current receipt document
    void DBrBitBtn3Click(); // receipt of the current receipt document
    void DBrBitBtn1Click(); // the dialog that deletes sold-out goods
    void AddNewPriceClick();
    // A consignors' column title clicked: the consignors are ordered by its field.
    void DBGrid1TitleClick(int column, ds::Field *field);
    // The goods with nothing left are drawn on the button face.
    void DBGrid3ApplyCellAttribute(TrDBGrid *grid, ds::Field *field, TrCellCanvas &canvas,
                                   TrGridDrawState state);

    // The question before an invoice is printed, in a box titled "Печать накладной": Yes as
    // of the working date, No as drawn up, Cancel (also Esc) nothing.
    static QMessageBox::StandardButton askInvoiceKind(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A closed window gets no notifications any more, even before it is destroyed.
    void closeEvent(QCloseEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    QSplitter *Splitter1 = nullptr; // consignors and receipts above, goods below
    QSplitter *Splitter2 = nullptr; // consignors | receipts
    QSplitter *Splitter3 = nullptr; // goods | state of the current good
    TrDBGrid *DBGrid2 = nullptr;    // the receipts of the consignor (Invoice)
    TrDBGrid *DBGrid3 = nullptr;    // the goods of the consignor (Good)
    QLabel *Panel9 = nullptr;       // "Квитанции" / "Накладные"
    QLabel *Panel4 = nullptr;       // " Товары на <date>"
    QLabel *Label1 = nullptr;       // "Общая стоимость:"
    QLabel *Label2 = nullptr;       // "К выплате:"
    QLabel *StaticText1 = nullptr;  // the receipt's total value
    QLabel *StaticText2 = nullptr;  // the receipt's total due to the consignor
    QGroupBox *GroupIncome = nullptr;
    QGroupBox *GroupSale = nullptr;
    QGroupBox *GroupPay = nullptr;
    QGroupBox *GroupReturn = nullptr;
    QGroupBox *GroupRest = nullptr;
    // The buttons, all data-aware on the goods: enabled while the goods are open.
    TDBrBitBtn *DBrBitBtn1 = nullptr; // delete sold-out goods
    TDBrBitBtn *DBrBitBtn2 = nullptr; // print the invoice
    TDBrBitBtn *DBrBitBtn3 = nullptr; // print the receipt (private consignors only)
    TDBrBitBtn *DBrBitBtn4 = nullptr; // labels
    TDBrBitBtn *AddPayment = nullptr;
    TDBrBitBtn *AddNewPrice = nullptr;
    TDBrBitBtn *NewPriceView = nullptr;
    TDBrBitBtn *MovingView = nullptr;
    TDBrBitBtn *AddIncome = nullptr;
    TDBrBitBtn *IncomeView = nullptr;
    TDBrBitBtn *AddSale = nullptr;
    TDBrBitBtn *SaleView = nullptr;
    TDBrBitBtn *PayView = nullptr;
    TDBrBitBtn *AddReturn = nullptr;
    TDBrBitBtn *ReturnView = nullptr;
    TDBrBitBtn *BitBtn6 = nullptr; // the receipt totals

    bool TotalsShown = false;
    // The static texts of the current good's calculated figures and of its unit, by field
    // ("InAmount", "Sum", ..., "MeasureLookup"), each named "DBText" and its field.
    QHash<QString, ctl::DBText *> m_figures;

    void buildLayout();
    QWidget *buildStatePanel(QWidget *parent);
    TDBrBitBtn *newButton(const char *name, const QString &caption, const QString &hint,
                          const QString &strip, int glyph, QWidget *parent);
    void wireButtons();
    void setupGrid(TrDBGrid *grid, const char *name, ds::DataSource *source);
    // Opens InvoiceRep on the current receipt document with that date (null: as drawn up),
    // hands it to the preview and closes it again, however the preview ends.
    void previewReceiptDocument(bool receipt, const QVariant &curDate, const QString &numberText,
                                const QString &dateText, const QString &title);

    TDM1 &m_dm;
    QPointer<TrDBGrid> m_reportGrid;
};
