// The label style and text style dialogs over the data module on a real shop database,
// driven offscreen: the text style's sample follows its alignment and font at once, the
// header and footer memos of the label style follow the text style chosen for them before
// saving, and the bar colour is stored by the save button only.

#include "app/shell/AppMessageBox.h"
#include "data/TDM1.h"
#include "labels/TFormBarStyle.h"
#include "labels/TFormTextStyle.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBMemo.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/db/DbTestEnv.h"
#include "tests/labels/LabelTestShop.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Drives the two dialogs against real datasets. Each test puts a row into edit first, builds the
// dialog over that same dataset, changes the row or a control, and then reads the result from the
// widget, the row or the table. The database environment and resources are set up once for the
// whole run, while each test and each of its data rows gets a new shop, so a changed style cannot
// reach the next one.
class TestLabelStyles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldAlignSampleByStoredAlignment_data();
    void shouldAlignSampleByStoredAlignment();
    void shouldWriteAlignmentAndFontIntoTheRow();
    void shouldShowHeaderInTheChosenTextStyleAtOnce();
    void shouldEditTheTextStyleChosenBesideEachText_data();
    void shouldEditTheTextStyleChosenBesideEachText();
    void shouldStoreBarColourOnlyOnSave_data();
    void shouldStoreBarColourOnlyOnSave();

private:
    int addBoldRightStyle();

    // Members are destroyed in reverse order, so the shop goes before the environment declared
    // above it.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<LabelTestShop> m_shop;
};

void TestLabelStyles::initTestCase()
{
    // Affects only QLocale objects created afterwards, so it comes before the environment and the
    // resources.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
}

void TestLabelStyles::init()
{
    m_shop = std::make_unique<LabelTestShop>(QStringLiteral("labelstyles"));
}

// QtTest calls this after a failed check too. A failing QCOMPARE or QVERIFY returns from the test
// at once and skips its closing cancel(), and dropping the shop here clears what was left.
void TestLabelStyles::cleanup()
{
    m_shop.reset();
}

// Adds a style that differs visibly from the shop's own: bold, 14 points, alignment '2' (right).
// Returns its key for use in FONT1, FONT2 and CODEFONT.
int TestLabelStyles::addBoldRightStyle()
{
    // FONTID goes in as null, and the key the row really received comes back from the same
    // statement through "returning".
    const int id =
        m_shop->shop()
            .value(QStringLiteral(
                "insert into TEXTSTYLE (FONTID, NAME, COLOR, NAMEFONT, CHARSET, SIZEFONT, ISBOLD, "
                "ISITALIC, ISUNDERLINE, ISSTRIKEOUT, ALIGNMENT) values (null, 'Крупный', 255, "
                "'Arial', 204, 14, '1', '0', '0', '0', '2') returning FONTID"))
            .toInt();
    // The row was inserted by SQL, past the dataset, so the dataset is reread before lookups or
    // locate() rely on it.
    m_shop->dm().TextStyle.refresh();
    return id;
}

// The stored digit is also the entry's index in the combo: "2" gives entry 2 and right alignment.
// The null QString in the last row stands for a NULL column and expects entry 1.
void TestLabelStyles::shouldAlignSampleByStoredAlignment_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("entry");
    QTest::newRow("0 left") << "0" << int(Qt::AlignLeft) << 0;
    QTest::newRow("1 centre") << "1" << int(Qt::AlignHCenter) << 1;
    QTest::newRow("2 right") << "2" << int(Qt::AlignRight) << 2;
    // The database takes only these or none.
    QTest::newRow("none centres") << QString() << int(Qt::AlignHCenter) << 1;
}

void TestLabelStyles::shouldAlignSampleByStoredAlignment()
{
    QFETCH(QString, stored);
    QFETCH(int, alignment);
    QFETCH(int, entry);
    // There is no where clause, so the row that first() lands on has the alignment under test. A
    // null string is bound as an empty QVariant, which keeps NULL apart from an empty text.
    m_shop->shop().exec(QStringLiteral("update TEXTSTYLE set ALIGNMENT = ?"),
                        {stored.isNull() ? QVariant() : QVariant(stored)});
    ds::Dataset &styles = m_shop->dm().TextStyle;
    styles.refresh();
    styles.first();
    styles.edit();
    TFormTextStyle dlg(nullptr, &styles);
    dlg.show();
    QCOMPARE(dlg.windowTitle().startsWith(QStringLiteral("Стиль текста")), true);
    // A label's alignment carries a vertical flag as well; the mask leaves the horizontal part for
    // comparison.
    QCOMPARE(int(dlg.Example->alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(dlg.Alignment->currentIndex(), entry);
    QCOMPARE(dlg.Example->text(), QStringLiteral("Товар: Комбинезон красный "));
    styles.cancel();
}

void TestLabelStyles::shouldWriteAlignmentAndFontIntoTheRow()
{
    ds::Dataset &styles = m_shop->dm().TextStyle;
    styles.first();
    styles.edit();
    TFormTextStyle dlg(nullptr, &styles);
    dlg.show();
    dlg.Alignment->setCurrentIndex(2);
    // Setting the index in code does not emit QComboBox::activated, so the handler is called
    // directly and the test does not depend on the signal it is connected to.
    dlg.AlignmentChange(2);
    QCOMPARE(styles.fieldByName(QStringLiteral("ALIGNMENT"))->asString(), QStringLiteral("2"));
    QCOMPARE(int(dlg.Example->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSize(12);
    chosen.setBold(true);
    chosen.setUnderline(true);
    // Hands the font over in code, without a font chooser. Italic was left off, so the flags are
    // checked both ways: bold and underline give "1", italic "0".
    dlg.TakeFont(chosen);
    QCOMPARE(styles.fieldByName(QStringLiteral("NAMEFONT"))->asString(),
             QStringLiteral("Liberation Serif"));
    QCOMPARE(styles.fieldByName(QStringLiteral("SIZEFONT"))->asInteger(), 12);
    QCOMPARE(styles.fieldByName(QStringLiteral("ISBOLD"))->asString(), QStringLiteral("1"));
    QCOMPARE(styles.fieldByName(QStringLiteral("ISITALIC"))->asString(), QStringLiteral("0"));
    QCOMPARE(styles.fieldByName(QStringLiteral("ISUNDERLINE"))->asString(), QStringLiteral("1"));
    QVERIFY(dlg.Example->font().bold());
    QCOMPARE(dlg.Example->font().pointSize(), 12);
    styles.cancel();
}

void TestLabelStyles::shouldShowHeaderInTheChosenTextStyleAtOnce()
{
    // Must come before the dialog is built: the lookup is expected to list two styles, this one
    // and the shop's own.
    const int big = addBoldRightStyle();
    ds::Dataset &styles = m_shop->dm().BarStyle;
    styles.first();
    styles.edit();
    TFormBarStyle dlg(nullptr, &styles, Gender::Masculine, {&m_shop->dm().TextStyle});
    dlg.show();
    // The starting state is checked first, so that bold and right alignment later prove a change.
    QVERIFY(!dlg.String1->font().bold());
    QCOMPARE(dlg.String1->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QCOMPARE(dlg.RxDBLookupCombo1->listCount(), 2);
    // The value is set on the field, not through the combo, so the memo has to react to the change
    // in the row itself.
    styles.fieldByName(QStringLiteral("FONT1"))->setValue(big);
    // Before saving: the memo already shows the style.
    QVERIFY(dlg.String1->font().bold());
    QCOMPARE(dlg.String1->font().pointSize(), 14);
    QCOMPARE(dlg.String1->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    // The footer keeps its own.
    QVERIFY(!dlg.String2->font().bold());
    styles.cancel();
}

void TestLabelStyles::shouldEditTheTextStyleChosenBesideEachText_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edited");
    // The header and the digits in the large style, the footer in the standard one.
    QTest::newRow("beside the header") << "DBActionButton4"
                                       << "Крупный";
    QTest::newRow("beside the footer") << "DBActionButton2"
                                       << "Обычный";
    QTest::newRow("beside the digits") << "DBrSpeedButton1"
                                       << "Крупный";
}

void TestLabelStyles::shouldEditTheTextStyleChosenBesideEachText()
{
    QFETCH(QString, button);
    QFETCH(QString, edited);
    const int big = addBoldRightStyle();
    // Counts on the shop's own style having a lower key than the one just added.
    const int standard =
        m_shop->shop().value(QStringLiteral("select min(FONTID) from TEXTSTYLE")).toInt();
    ds::Dataset &styles = m_shop->dm().BarStyle;
    styles.first();
    styles.edit();
    styles.fieldByName(QStringLiteral("FONT1"))->setValue(big);
    styles.fieldByName(QStringLiteral("FONT2"))->setValue(standard);
    styles.fieldByName(QStringLiteral("CODEFONT"))->setValue(big);
    TFormBarStyle dlg(nullptr, &styles, Gender::Masculine, {&m_shop->dm().TextStyle});
    dlg.show();
    ds::Dataset &texts = m_shop->dm().TextStyle;
    // Whatever text style is current beforehand, the one chosen beside the button is edited.
    texts.locate(QStringLiteral("FONTID"), edited == QStringLiteral("Крупный") ? standard : big);
    // Looked up by object name, which is why the data rows carry names; a wrong name gives null
    // and stops at the next check.
    auto *edit = dlg.findChild<QToolButton *>(button);
    QVERIFY(edit);
    QVERIFY(edit->isEnabled());
    QVERIFY(!edit->accessibleName().isEmpty());
    // The row that goes into edit, where the text style dialog opens on it.
    QString opened;
    // Runs inside the click, so the name is already there when mouseClick() returns; if no row
    // goes into edit, it stays empty and the comparison fails. For the footer, the large style is
    // current beforehand, yet "Обычный" must arrive. Cancelling at once leaves the text style
    // unchanged.
    texts.events.afterEdit.add([&opened](ds::Dataset &d) {
        opened = d.fieldByName(QStringLiteral("NAME"))->asString();
        d.cancel();
    });
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(opened, edited);
    styles.cancel();
}

// Red sits in the low byte of the stored number, so choosing it and saving gives 0x0000FF, that is
// 255; cancelling must leave 0.
void TestLabelStyles::shouldStoreBarColourOnlyOnSave_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<qint64>("stored");
    QTest::newRow("saved: red as 0000FF") << true << qint64(0x0000FF);
    QTest::newRow("cancelled: black kept") << false << qint64(0);
}

void TestLabelStyles::shouldStoreBarColourOnlyOnSave()
{
    QFETCH(bool, save);
    QFETCH(qint64, stored);
    ds::Dataset &styles = m_shop->dm().BarStyle;
    styles.first();
    styles.edit();
    auto *dlg = new TFormBarStyle(nullptr, &styles, Gender::Masculine, {&m_shop->dm().TextStyle});
    dlg->ConfirmCancel = false;
    dlg->show();
    QCOMPARE(dlg->BarColor->currentText(), QStringLiteral("Черный"));
    QCOMPARE(dlg->BarColor->count(), 41);
    dlg->BarColor->setCurrentIndex(dlg->BarColor->findText(QStringLiteral("Красный")));
    // Choosing a colour alone must leave the field at its old value, whichever way the dialog is
    // closed next.
    QCOMPARE(styles.fieldByName(QStringLiteral("BARCOLOR"))->asLargeInt(), qint64(0));
    if (save)
        dlg->BitBtn1Click();
    else
        dlg->reject();
    delete dlg;
    // cancel() is called only if closing the dialog left the row in edit.
    if (styles.isEditing())
        styles.cancel();
    // Read from the table by SQL, not from the dataset, so that only a value that was really
    // stored counts.
    QCOMPARE(m_shop->shop().value(QStringLiteral("select BARCOLOR from BARSTYLE")).toLongLong(),
             stored);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestLabelStyles)
#include "tst_labelstyles.moc"
