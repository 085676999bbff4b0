/*
 * Builds the movement journal window and keeps its consignor line in step with the current
 * movement. The constructor binds the line to the shared GoodClient query and creates the
 * selection dialog. Each activation links that query to DSMoving and points the frame's commands
 * at the same source. The destructor undoes these links, so the data module must still exist when
 * the window is destroyed.
 */
#include "moving/TFormMoveList.h"

#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"
#include "moving/MoveListFindButton.h"
#include "moving/TFormMoveFind.h"
#include "platform/controls/DBText.h"

#include <QHBoxLayout>
#include <QLabel>

TFormMoveList::TFormMoveList(QWidget *owner, TDM1 &dm)
    : TFormMDI(owner, QStringLiteral("MOVING")), m_dm(dm)
{
    setObjectName(QStringLiteral("FormMoveList"));
    setWindowTitle(QStringLiteral("Движение товара"));
    DataSource.setDataset(&dm.Moving);
    if (QRDBGridReport1)
        QRDBGridReport1->setProperty("PageMarginsMm", 10.0);

    Panel1 = new QWidget(Content);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *line = new QHBoxLayout(Panel1);
    line->setContentsMargins(4, 2, 4, 2);
    Label1 = new QLabel(QStringLiteral("Комитент:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    DSGoodClient.setObjectName(QStringLiteral("DSGoodClient"));
    DSGoodClient.setAutoEdit(false);
    DSGoodClient.setDataset(&dm.GoodClient);
    DBText1 = new ctl::DBText(Panel1);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setDataSource(&DSGoodClient);
    DBText1->setDataField(QStringLiteral("ID"));
    DBText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBText2 = new ctl::DBText(Panel1);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setDataSource(&DSGoodClient);
    DBText2->setDataField(QStringLiteral("NAME"));
    line->addWidget(Label1);
    line->addWidget(DBText1);
    line->addWidget(DBText2, 1);
    ContentLayout->addWidget(Panel1);

    FormMoveFind = new TFormMoveFind(this, dm);
}

TFormMoveList::~TFormMoveList()
{
    // The texts let go of DSGoodClient before the query closes, so they have nothing to redraw
    // during teardown.
    DBText1->setDataSource(nullptr);
    DBText2->setDataSource(nullptr);
    m_dm.GoodClient.close();
    m_dm.GoodClient.setDataSource(nullptr);
    SetFindPressed(false);
    delete FormMoveFind;
    FormMoveFind = nullptr;
}

void TFormMoveList::FormActivate()
{
    TFormMDI::FormActivate();
    ds::SqlQuery &query = m_dm.GoodClient;
    // Relinked only when the source differs, so a repeated activation keeps an open query as it
    // is.
    if (query.dataSource() != &m_dm.DSMoving) {
        query.close();
        query.setDataSource(&m_dm.DSMoving);
    }
    // With Moving closed there is no current good to ask about, so opening waits for a later
    // activation.
    if (!query.isActive() && m_dm.Moving.isActive())
        query.open();
    if (TMainFormMDI *frame = MainFrame()) {
        frame->BindDataActions(&m_dm.DSMoving);
        frame->SetFilterSource(&m_dm.DSMoving);
    }
}
