// The dialog that deletes sold-out goods, opened from the consignor window over the data module
// connected to a real shop database: which goods go for which date, Cancel, a refused date, a
// failing server call rolled back and reported, a call inside an open transaction.

#include "app/shell/AppMessageBox.h"
#include "app/shell/TErrorHandler.h"
#include "app/shell/TMainFormMDI.h"
#include "goods/ClientListWindow.h"
#include "goods/TFormClientList.h"
#include "goods/TFormGoodDel.h"
#include "platform/controls/DateEdit.h"
#include "platform/controls/InputErrors.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/sql/Database.h"
#include "tests/data/ModuleTestBed.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "tests/goods/ClientListShop.h"
#include "ui/TDBrBitBtn.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <memory>

class TestGoodDel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldOfferWorkingDateUnderItsText();
    void shouldDeleteGoodsWithZeroStockOnDate_data();
    void shouldDeleteGoodsWithZeroStockOnDate();
    void shouldDeleteNothingOnCancel();
    void shouldKeepDialogOpenForTextThatIsNoDate();
    void shouldRollBackAndReportFailingCall();
    void shouldJoinOpenTransaction();

private:
    // The names of the consignor's goods in the database, in number order.
    QStringList storedGoods(int client);
    // The names of the goods the data module shows.
    QStringList shownGoods();
    // Opens the dialog through the consignor window's button and lets act drive it; the
    // dialog's result.
    int runDialog(const std::function<void(TFormGoodDel *)> &act);

    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<ModuleTestBed> m_bed;
    std::unique_ptr<TMainFormMDI> m_frame;
    QPointer<TFormClientList> m_window;
    ClientListShop m_shop;
    QStringList m_inputErrors;
    // The text of the message box the last run of the dialog showed.
    QString m_told;
};

void TestGoodDel::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
    ctl::InputErrors::setReporter(
        [this](QWidget *, const QString &message) { m_inputErrors << message; });
}

void TestGoodDel::init()
{
    m_inputErrors.clear();
    m_shop = ClientListShop();
    m_bed = std::make_unique<ModuleTestBed>(QStringLiteral("gooddel"));
    m_shop.fill(m_bed->shop());
    m_bed->connect(ClientListShop::workDate());
    m_frame = std::make_unique<TMainFormMDI>();
    m_frame->ErrorHandler1->setShowForm(false);
    m_frame->show();
    m_window = qobject_cast<TFormClientList *>(CreateFormClientList(m_frame.get(), m_bed->dm()));
    QVERIFY(m_window);
    m_frame->AddChild(m_window);
}

void TestGoodDel::cleanup()
{
    if (m_window)
        m_window->close();
    QApplication::processEvents();
    m_frame.reset();
    m_bed.reset();
}

QStringList TestGoodDel::storedGoods(int client)
{
    QStringList names;
    for (const QVariantList &row :
         m_bed->shop().query(QStringLiteral("select NAME from GOOD where CLIENT = ? "
                                            "order by CLIENTNUMBER"),
                             {client}))
        names << row.first().toString();
    return names;
}

QStringList TestGoodDel::shownGoods()
{
    QStringList names;
    ds::Dataset &goods = m_bed->dm().Good;
    for (goods.first(); !goods.eof(); goods.next())
        names << goods.value(QStringLiteral("NAME")).toString();
    return names;
}

int TestGoodDel::runDialog(const std::function<void(TFormGoodDel *)> &act)
{
    int result = -1;
    TDBrBitBtn *button = FormPart<TDBrBitBtn>(*m_window, "DBrBitBtn1");
    if (button->toolTip() != QStringLiteral("Удалить нулевые строки...") || !button->isEnabled())
        return result;
    m_told.clear();
    whenModal<TFormGoodDel>([&](TFormGoodDel *dialog) {
        connect(dialog, &QDialog::finished, this, [&result](int r) { result = r; });
        // What the deletion tells when done.
        whenModal<QMessageBox>(
            [this](QMessageBox *box) {
                m_told = box->text();
                box->button(QMessageBox::Ok)->click();
            },
            dialog);
        act(dialog);
    });
    button->click();
    return result;
}

void TestGoodDel::shouldOfferWorkingDateUnderItsText()
{
    QString caption;
    QString text;
    QDate date;
    QString ok;
    QString cancel;
    const int result = runDialog([&](TFormGoodDel *d) {
        caption = d->windowTitle();
        text = FormPart<QLabel>(*d, "Label1")->text();
        date = FormPart<ctl::DateEdit>(*d, "DateEdit1")->date();
        ok = d->BitBtn1->text();
        cancel = d->BitBtn2->text();
        d->BitBtn2->click();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(caption, QStringLiteral("Удаление товаров"));
    QCOMPARE(text, QStringLiteral(
                       "Будут удалены все товары текущего комитента, имеющие нулевой остаток на"));
    QCOMPARE(date, ClientListShop::workDate());
    QCOMPARE(ok, QStringLiteral("OK"));
    QCOMPARE(cancel, QStringLiteral("Отмена"));
}

void TestGoodDel::shouldDeleteGoodsWithZeroStockOnDate_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("kept");
    // Goods deleted, kept for unpaid sales, kept for movements after the date.
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("every good in stock: all kept")
        << 2 << ClientListShop::workDate() << QStringList{"Стол"} << QList<int>{0, 0, 0};
    QTest::newRow("working date: both returned goods go")
        << 4 << ClientListShop::workDate() << QStringList{"Сумка"} << QList<int>{2, 0, 0};
    // On 15 December the belt was still in the shop (returned on the 21st).
    QTest::newRow("earlier date: only what was gone then")
        << 4 << QDate(2024, 12, 15) << QStringList{"Ремень", "Сумка"} << QList<int>{1, 0, 0};
    QTest::newRow("before any return: nothing goes")
        << 4 << QDate(2024, 12, 5) << QStringList{"Зонт", "Ремень", "Сумка"} << QList<int>{0, 0, 0};
    // Sold but not paid out yet: the cap stays for the payout; the gloves never came in.
    QTest::newRow("sold, not paid out, is kept")
        << 1 << ClientListShop::workDate() << QStringList{"Пальто", "Шапка", "Шарф"}
        << QList<int>{2, 1, 0};
    // On 24 December the scarf and the mittens were still to come in.
    QTest::newRow("received after the date, is kept")
        << 1 << QDate(2024, 12, 24) << QStringList{"Пальто", "Шапка", "Шарф", "Варежки"}
        << QList<int>{1, 1, 2};
}

void TestGoodDel::shouldDeleteGoodsWithZeroStockOnDate()
{
    QFETCH(int, client);
    QFETCH(QDate, date);
    QFETCH(QStringList, kept);
    QFETCH(QList<int>, counts);
    TDM1 &dm = m_bed->dm();
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), client));
    const QStringList before = storedGoods(client);
    const QStringList othersBefore = storedGoods(client == 1 ? 4 : 1);
    // The journals show every movement and price, read before the call.
    for (ds::Dataset *d :
         {static_cast<ds::Dataset *>(&dm.Moving), static_cast<ds::Dataset *>(&dm.Price)}) {
        d->setFilter(QString());
        d->fetchAll();
    }
    const int result = runDialog([&](TFormGoodDel *d) {
        FormPart<ctl::DateEdit>(*d, "DateEdit1")->setDate(date);
        d->BitBtn1->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(storedGoods(client), kept);
    QCOMPARE(m_told, QStringLiteral("Удалено товаров: %1.\n"
                                    "Оставлено товаров с невыплаченными продажами: %2.\n"
                                    "Оставлено товаров с движениями после %3: %4.")
                         .arg(counts.at(0))
                         .arg(counts.at(1))
                         .arg(date.toString(QStringLiteral("dd.MM.yyyy")))
                         .arg(counts.at(2)));
    // The data module shows what is left.
    QCOMPARE(shownGoods(), kept);
    QCOMPARE(dm.Client.value(QStringLiteral("ID")).toInt(), client);
    // The other consignors' goods are not touched.
    QCOMPARE(storedGoods(client == 1 ? 4 : 1), othersBefore);
    // The movements and prices of the deleted goods went with them, and the journals were
    // read again.
    QSet<int> deleted;
    for (const QString &name : before)
        if (!kept.contains(name))
            deleted << m_shop.goods.value(name);
    for (ds::Dataset *d :
         {static_cast<ds::Dataset *>(&dm.Moving), static_cast<ds::Dataset *>(&dm.Price)}) {
        int shown = 0;
        for (d->first(); !d->eof(); d->next()) {
            ++shown;
            QVERIFY2(!deleted.contains(d->value(QStringLiteral("GOOD")).toInt()),
                     qPrintable(d->objectName()));
        }
        QVERIFY(shown > 0);
    }
}

void TestGoodDel::shouldDeleteNothingOnCancel()
{
    TDM1 &dm = m_bed->dm();
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 4));
    const int result = runDialog([](TFormGoodDel *d) { d->BitBtn2->click(); });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(storedGoods(4), QStringList({"Зонт", "Ремень", "Сумка"}));
    QCOMPARE(shownGoods(), QStringList({"Зонт", "Ремень", "Сумка"}));
}

void TestGoodDel::shouldKeepDialogOpenForTextThatIsNoDate()
{
    TDM1 &dm = m_bed->dm();
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 4));
    bool stayed = false;
    QString typed;
    const int result = runDialog([&](TFormGoodDel *d) {
        FormPart<ctl::DateEdit>(*d, "DateEdit1")->setFocus();
        FormPart<ctl::DateEdit>(*d, "DateEdit1")->selectAll();
        QTest::keyClicks(FormPart<ctl::DateEdit>(*d, "DateEdit1"), QStringLiteral("32.13.2024"));
        d->BitBtn1->click();
        // The refusal is told from the event loop, with the dialog still open.
        QTRY_VERIFY(!m_inputErrors.isEmpty());
        stayed = d->isVisible();
        typed = FormPart<ctl::DateEdit>(*d, "DateEdit1")->text();
        // Emptied, the edit has no date at all: refused as well.
        FormPart<ctl::DateEdit>(*d, "DateEdit1")->clear();
        d->BitBtn1->click();
        stayed = stayed && d->isVisible();
        d->BitBtn2->click();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(stayed);
    QCOMPARE(typed, QStringLiteral("32.13.2024"));
    QCOMPARE(m_inputErrors.size(), 1);
    QCOMPARE(m_frame->ErrorHandler1->message(), QStringLiteral("Введите дату."));
    QCOMPARE(storedGoods(4), QStringList({"Зонт", "Ремень", "Сумка"}));
}

void TestGoodDel::shouldRollBackAndReportFailingCall()
{
    ShopDb &shop = m_bed->shop();
    shop.exec(QStringLiteral("create exception E_TEST_NO_DELETE 'Ремни не удаляются'"));
    shop.exec(QStringLiteral("create trigger TEST_GOOD_NO_DELETE for GOOD before delete as "
                             "begin if (old.NAME = 'Ремень') then exception E_TEST_NO_DELETE; "
                             "end"));
    TDM1 &dm = m_bed->dm();
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 4));
    // The umbrella, stored first, is deleted before the belt refuses: its delete is undone.
    const int result = runDialog([](TFormGoodDel *d) { d->BitBtn1->click(); });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(storedGoods(4), QStringList({"Зонт", "Ремень", "Сумка"}));
    QVERIFY(!dm.Tarn.inTransaction());
    const QString reported =
        m_frame->ErrorHandler1->message() + m_frame->ErrorHandler1->description().join('\n');
    QVERIFY2(reported.contains(QStringLiteral("Ремни не удаляются")), qPrintable(reported));
    // Nothing was read again: the goods shown are the ones before.
    QCOMPARE(shownGoods(), QStringList({"Зонт", "Ремень", "Сумка"}));
}

void TestGoodDel::shouldJoinOpenTransaction()
{
    TDM1 &dm = m_bed->dm();
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 4));
    dm.Tarn.beginTransaction();
    const int result = runDialog([](TFormGoodDel *d) { d->BitBtn1->click(); });
    QCOMPARE(result, int(QDialog::Accepted));
    // Neither committed nor rolled back by the dialog: the open transaction decides.
    QVERIFY(dm.Tarn.inTransaction());
    dm.Tarn.rollback();
    QCOMPARE(storedGoods(4), QStringList({"Зонт", "Ремень", "Сумка"}));
}

QTEST_MAIN(TestGoodDel)
#include "tst_gooddel.moc"
