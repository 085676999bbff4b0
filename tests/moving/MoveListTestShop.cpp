/*
 * Builds a new shop database with fixed consignors, goods and dated movements, then connects a
 * data module to it and shows a main frame. The constructor writes the rows through ShopDb first
 * and keeps the generated keys in public fields, so tests compare against those and not against
 * literal ids. The shown rows can be read from the Moving dataset and the expected ones by plain
 * SQL. Both readers give a list of MOVIDs, so a test can compare them directly.
 */
#include "tests/moving/MoveListTestShop.h"

#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"
#include "platform/dataset/Dataset.h"

MoveListTestShop::MoveListTestShop(const QString &name)
    : m_bed(std::make_unique<ModuleTestBed>(name))
{
    ShopDb &db = shop();
    const int hall = db.mainDepart();
    store = db.addDepart(QStringLiteral("Склад"));
    // The null key leaves the OPID to the database, and "returning" hands it back for the movement
    // rows below.
    discountSale = db.value(QStringLiteral("insert into OPERATION (OPID, NAME, TYPE, DECREASE) "
                                           "values (null, ?, '0', 'S') returning OPID"),
                            {QStringLiteral("Продажа со скидкой")})
                       .toInt();
    db.addClient(1, QStringLiteral("Иванов Иван"), QStringLiteral("1"));
    db.addClient(2, QStringLiteral("ООО Ромашка"), QStringLiteral("0"));
    // Receipt numbers count per consignor: both the person and the firm have a receipt 1, so a
    // number means nothing without its consignor.
    const int first = db.addInvoice(1, 1, QDate(2026, 12, 1));
    const int second = db.addInvoice(1, 2, QDate(2026, 12, 10));
    const int firm = db.addInvoice(2, 1, QDate(2026, 12, 5));
    coat = db.addGood(1, first, 1, QStringLiteral("Пальто"), 20);
    hat = db.addGood(1, second, 2, QStringLiteral("Шапка"), 20);
    table = db.addGood(2, firm, 1, QStringLiteral("Стол"), 10);

    // The order matters: the payout below is written to coatMoves.at(1), so the sale of the 15th
    // must stay second.
    coatMoves << db.addMove(coat, db.receiptOp(), QDate(2026, 12, 1), hall, 5, 1000)
              << db.addMove(coat, db.saleOp(), QDate(2026, 12, 15), hall, 1, 1000)
              << db.addMove(coat, db.returnOp(), QDate(2026, 12, 16), hall, 1, 1000)
              << db.addMove(coat, db.saleOp(), workDate(), hall, 2, 1000);
    hatMoves << db.addMove(hat, db.receiptOp(), QDate(2026, 12, 10), store, 3, 200)
             << db.addMove(hat, db.returnOp(), workDate(), store, 1, 200);
    tableMoves << db.addMove(table, db.receiptOp(), QDate(2026, 12, 5), hall, 2, 5000)
               << db.addMove(table, db.writeOffOp(), QDate(2026, 12, 18), hall, 1, 5000)
               << db.addMove(table, discountSale, workDate(), hall, 1, 4500.5);
    // The sale of the 15th paid out on the working day.
    db.exec(QStringLiteral("update MOVING set PAYDATE = ?, PAYSUM = ? where MOVID = ?"),
            {workDate(), 800, coatMoves.at(1)});

    m_bed->registerDialogs();
    m_bed->connect(workDate());
    m_frame = std::make_unique<TMainFormMDI>();
    m_frame->resize(1000, 700);
    m_frame->show();
}

MoveListTestShop::~MoveListTestShop()
{
    // The windows go before the data module they show.
    m_frame.reset();
    m_bed.reset();
}

void MoveListTestShop::makeCurrent(int client, int number)
{
    TDM1 &d = dm();
    // The consignor is set first because good numbers repeat: the coat and the table are both
    // number 1.
    d.Client.locate(QStringLiteral("ID"), client);
    d.Good.locate(QStringLiteral("CLIENTNUMBER"), number);
}

QList<int> MoveListTestShop::shownMoves()
{
    ds::Dataset &moving = dm().Moving;
    QList<int> ids;
    // Reading the rows moves the dataset's cursor. The bookmark brings it back, and is null when
    // there was no current record to return to.
    const ds::Bookmark place = moving.bookmark();
    // Keeps the windows from following the cursor during the walk. They are enabled again only
    // after the cursor is back.
    moving.disableControls();
    for (moving.first(); !moving.eof(); moving.next())
        ids << moving.value(QStringLiteral("MOVID")).toInt();
    if (!place.isNull())
        moving.gotoBookmark(place);
    moving.enableControls();
    return ids;
}

QList<int> MoveListTestShop::movesWhere(const QString &condition, const QVariantList &params)
{
    // The condition is pasted into the statement as it is, while params fill its question marks in
    // order.
    QList<int> ids;
    const QString text =
        QStringLiteral("select MOVID from MOVING where ") + condition + " order by OPDATE, MOVID";
    for (const QVariantList &row : shop().query(text, params))
        ids << row.first().toInt();
    return ids;
}
