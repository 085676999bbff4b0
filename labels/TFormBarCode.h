#pragma once
// The label printing dialog "Печать ярлыков": collects the goods to label and the number of
// labels of each into the print list (from a day's receipts or repricings, a consignor's
// stock, or one good by hand), chooses the label style, and prints the labels with it. The
// list lives as long as the dialog and stays across prints.

#include "app/shell/TFormAction.h"
#include "labels/RefusedLabelCode.h"
#include "platform/dataset/CloneTable.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/MemTable.h"
#include "platform/dataset/SqlQuery.h"
#include "platform/dataset/StoredProc.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class TDBrBitBtn;
class TDBrSpeedButton;
class TDM1;
class TQRLabelForm;
class TrDBGrid;

namespace ctl {
class DateEdit;
class DBLookupCombo;
class NumberEdit;
} // namespace ctl

namespace report {
class PreparedReport;
}

class TFormBarCode : public TFormAction
{
    Q_OBJECT

public:
    TFormBarCode(QWidget *owner, TDM1 &dm);
    ~TFormBarCode() override;

    // The print list: CODE, NAME, ARTICLE, PRODUCER, AMOUNT, PRICE.
    ds::MemTable Cards;
    ds::DataSource DSCards;
    // The goods offered for adding by hand, of the chosen consignor or of all.
    ds::CloneTable GoodCloneClient;
    ds::DataSource DSBarStyle;

    ctl::DBLookupCombo *RxDBLookupCombo1 = nullptr; // the label style
    TDBrSpeedButton *DBrSpeedButton2 = nullptr;     // new style
    TDBrSpeedButton *DBrSpeedButton1 = nullptr;     // edit the chosen style
    TrDBGrid *RxDBGrid1 = nullptr;
    QLabel *CountCard = nullptr;
    QPushButton *rBitBtn1 = nullptr; // "&Поступление за"
    QPushButton *rBitBtn3 = nullptr; // "Перео&ценка за"
    QPushButton *rBitBtn4 = nullptr; // "&Остатки комитента"
    ctl::DateEdit *DateEdit1 = nullptr;
    ctl::DBLookupCombo *Client = nullptr;
    QToolButton *rSpeedButton1 = nullptr; // clears the consignor
    ctl::DBLookupCombo *Good = nullptr;
    ctl::NumberEdit *GoodAmount = nullptr;
    TDBrBitBtn *rBitBtn5 = nullptr;        // "&Добавить"
    TDBrBitBtn *DBActionButton1 = nullptr; // "&Удалить один"
    QPushButton *rBitBtn2 = nullptr;       // "Удалить &все"

    // A number of labels: the amount rounded to the nearest whole number, halves to even.
    static qint64 LabelCount(double amount);
    qint64 count() const { return m_count; }

    void ClientChange();
    void GoodChange();
    // Appends the goods of the receipts, the repricings of the chosen date or the chosen
    // consignor's goods, and counts the list again.
    void AddReceipts();
    void AddRepricings();
    void AddClientStock();
    // After the insert action of "&Добавить": fills the new row from the chosen good.
    void AddGoodByHand();
    void DeleteAll();
    void DBrSpeedButton1Click();

    // The label report of the current label style over the list.
    std::unique_ptr<TQRLabelForm> CreateLabelForm();
    // The labels of the list laid out with the current label style; the codes the style's
    // symbology cannot carry are in LastRefused afterwards.
    std::shared_ptr<report::PreparedReport> PrepareLabels();
    QList<RefusedLabelCode> LastRefused;
    // The names of the goods of the last labels, by code, for the list of refused codes.
    QHash<QString, QString> LastNames;
    // The list of refused codes as the warning before the labels shows it (empty: none).
    QString RefusedText() const;
    // "Печать...": prepares the labels, lists the refused codes, shows the labels; the
    // dialog stays open.
    void BitBtn1Click() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillFrom(const QString &sql, bool hasAmount, const QVariant &client);
    void recount();
    void showCount();
    QVariant chosenClient() const;
    // The amount as typed so far (the edit takes it on leaving).
    double typedAmount() const;

    TDM1 &m_dm;
    ds::SqlQuery m_query;
    ds::StoredProc m_goodState;
    QVariant m_heldPrice;
    qint64 m_count = 0;
};
