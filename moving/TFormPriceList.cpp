/*
 * Shows the shared price dataset in the grid of the base form and keeps the consignor line below
 * it in step with the current row. That line reads GoodClient, a query of the data module which
 * the price dialog also borrows, so FormActivate links it to the prices anew whenever needed and
 * the destructor releases it. ShowRows changes the column and the titles but not the filter, which
 * has to be set before the call.
 */
#include "moving/TFormPriceList.h"

#include "app/shell/TMainFormMDI.h"
#include "data/Fields.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBText.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SetTableFilter.h"

#include <QHBoxLayout>
#include <QLabel>

const char *const TFormPriceList::ComponentName = "FormPriceList";
const char *const TFormPriceList::Title = "Изменения цен товаров";

namespace {

const QString kTail = QStringLiteral(" - ");

} // namespace

TFormPriceList::TFormPriceList(QWidget *owner, TDM1 &dm)
    : TFormMDI(owner, QStringLiteral("PRICE")), m_dm(dm)
{
    setObjectName(QLatin1String(ComponentName));
    setWindowTitle(QString::fromUtf8(Title));
    DataSource.setDataset(&m_dm.Price);
    if (QRDBGridReport1)
        QRDBGridReport1->setProperty("PageMarginsMm", 10.0);
    DSGoodClient.setObjectName(QStringLiteral("DSGoodClient"));
    DSGoodClient.setAutoEdit(false);
    DSGoodClient.setDataset(&m_dm.GoodClient);

    auto *panel = new QWidget(Content);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *line = new QHBoxLayout(panel);
    line->setContentsMargins(4, 2, 4, 2);
    Label1 = new QLabel(QStringLiteral("Комитент:"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBText1 = new ctl::DBText(panel);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setDataSource(&DSGoodClient);
    DBText1->setDataField(QStringLiteral("ID"));
    DBText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBText1->setPrefix(QStringLiteral(" "));
    DBText2 = new ctl::DBText(panel);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setDataSource(&DSGoodClient);
    DBText2->setDataField(QStringLiteral("NAME"));
    DBText2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(Label1);
    line->addWidget(DBText1);
    line->addWidget(DBText2, 1);
    ContentLayout->addWidget(panel);
}

TFormPriceList::~TFormPriceList()
{
    // The next journal to become active links the query again.
    DBText1->setDataSource(nullptr);
    // The texts are child widgets and are deleted only after the member DSGoodClient is gone, so
    // they have to let go of it here.
    DBText2->setDataSource(nullptr);
    m_dm.GoodClient.close();
    m_dm.GoodClient.setDataSource(nullptr);
}

void TFormPriceList::ShowRows(bool thisGoodOnly)
{
    if (ds::Field *good = m_dm.Price.findField(fields::Price::GoodLookup))
        good->setVisible(!thisGoodOnly);
    // Without thisGoodOnly, a filter other than PriceDateFilter matches neither branch and the
    // title keeps the tail it has.
    QString title = windowTitle();
    if (thisGoodOnly) {
        title = SetCaptionSuffix(title, kTail,
                                 m_dm.Good.fieldByName(fields::Good::NumName)->asString());
    } else if (m_dm.Price.filter() == PriceDateFilter) {
        title = SetCaptionSuffix(title, kTail, QStringLiteral("за ") + ShortDateText(WorkDate));
    }
    setWindowTitle(title);
    // Set after the window title, so that the printed report carries the same heading.
    if (QRDBGridReport1)
        QRDBGridReport1->setProperty("ReportTitle", windowTitle());
}

void TFormPriceList::linkGoodClient()
{
    ds::SqlQuery &query = m_dm.GoodClient;
    // An open query with the right link is left alone, which saves a reopening at each activation.
    // Without a connection only the link is set; the query is still inactive at the next
    // activation, so opening it is tried again then.
    if (query.dataSource() == &m_dm.DSPrice && query.isActive())
        return;
    query.close();
    query.setDataSource(&m_dm.DSPrice);
    if (m_dm.Tarn.isConnected())
        query.open();
}

void TFormPriceList::FormActivate()
{
    TFormMDI::FormActivate();
    linkGoodClient();
    if (TMainFormMDI *frame = MainFrame())
        frame->BindDataActions(&m_dm.DSPrice);
}
