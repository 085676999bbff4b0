// The lookup list (by key field and by lookup field, over a filtered dataset, several
// columns, without data), the check box, the radio group and the list of fixed items.
#include "TestControls.h"

#include "ControlsTestBed.h"

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBRadioGroup.h"

#include <QAbstractItemView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace ds;
using namespace ctl;

// ---------------------------------------------------------------- lookup list

void TestControls::shouldShowLookedUpTextAndSetKey()
{
    ControlsBed bed;
    // The bed returns a plain QWidget; the cast relies on the kind name given here and must change
    // along with it.
    auto *lookup = static_cast<DBLookupCombo *>(bed.add(QStringLiteral("lookup"), "DEPART"));
    QVERIFY(bed.show());
    QCOMPARE(lookup->displayText(), QStringLiteral("Одежда"));
    QCOMPARE(lookup->listCount(), 4);
    QCOMPARE(lookup->keyValue(), QVariant(2));
    // Created after the first display, so the count below holds only what the keys cause.
    QSignalSpy selected(lookup, &DBLookupCombo::keySelected);

    bed.goods->edit();
    lookup->setFocus(Qt::TabFocusReason);
    Field *depart = fieldOf(bed, "DEPART");
    // The closed list moves one entry at a time and writes the key at once: 2 becomes 3, then Up
    // brings back 2.
    QTest::keyClick(lookup, Qt::Key_Down);
    QCOMPARE(depart->value(), QVariant(3));
    QCOMPARE(lookup->displayText(), QStringLiteral("Посуда"));
    QTest::keyClick(lookup, Qt::Key_Up);
    QCOMPARE(depart->value(), QVariant(2));
    // Type-ahead by the beginning of the name, several letters in a row.
    typeText(lookup, QStringLiteral("иг"));
    // Small letters find "Игрушки", so the search ignores case.
    QCOMPARE(depart->value(), QVariant(4));
    QCOMPARE(lookup->displayText(), QStringLiteral("Игрушки"));
    // Down, Up and the typed word make one each. Two letters were typed, yet they end in a single
    // reported choice.
    QCOMPARE(selected.size(), 3);

    // Clearing the field from code shows the empty text and gives an invalid key, not 0.
    depart->clear();
    QCOMPARE(lookup->displayText(), QStringLiteral("(нет)"));
    QCOMPARE(lookup->keyValue(), QVariant());

    // F4 drops the list down; Esc closes only the list.
    QTest::keyClick(lookup, Qt::Key_F4);
    QVERIFY(lookup->view()->isVisible());
    // The key goes to the dropped-down view, which has to consume it; passed on, it would close
    // the dialog as well.
    QTest::keyClick(lookup->view(), Qt::Key_Escape);
    QVERIFY(!lookup->view()->isVisible());
    QVERIFY(bed.dialog->isVisible());
    QTest::keyClick(lookup, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(lookup->view()->isVisible());
    QTest::keyClick(lookup->view(), Qt::Key_Escape);
}

void TestControls::shouldSetKeyThroughLookupField()
{
    ControlsBed bed;
    auto *lookup =
        static_cast<DBLookupCombo *>(bed.add(QStringLiteral("lookupfield"), "DepartLookup"));
    QVERIFY(bed.show());
    QCOMPARE(lookup->listCount(), 4);
    // No list was assigned in this test: with a lookup field the control offers the departments
    // dataset behind that field.
    QCOMPARE(lookup->listDataset(), bed.departs.get());
    bed.goods->edit();
    lookup->setFocus(Qt::TabFocusReason);
    typeText(lookup, QStringLiteral("Об"));
    // The choice is written to the key field DEPART; the lookup field then takes its text from the
    // new key.
    QCOMPARE(fieldOf(bed, "DEPART")->value(), QVariant(1));
    QCOMPARE(fieldOf(bed, "DepartLookup")->asString(), QStringLiteral("Обувь"));
    QCOMPARE(lookup->displayText(), QStringLiteral("Обувь"));
    bed.goods->post();
    QCOMPARE(fieldOf(bed, "DEPART")->value(), QVariant(1));
}

void TestControls::shouldListFilteredDatasetWithoutMovingIt()
{
    ControlsBed bed;
    bed.departs->setFilter(QStringLiteral("DEPID>1"));
    bed.departs->setFiltered(true);
    // The filter and the position are set before the controls exist, so filling their lists starts
    // from a dataset standing on record 3 and must bring it back there.
    QVERIFY(bed.departs->locate(QStringLiteral("DEPID"), 3));
    auto *lookup = static_cast<DBLookupCombo *>(bed.add(QStringLiteral("lookup"), "DEPART"));
    auto *byField =
        static_cast<DBLookupCombo *>(bed.add(QStringLiteral("lookupfield"), "DepartLookup"));
    QVERIFY(bed.show());

    // Of the four departments the filter hides number 1, so the list starts with number 2,
    // "Одежда".
    QCOMPARE(lookup->listCount(), 3);
    QCOMPARE(lookup->listText(0), QStringLiteral("Одежда"));
    QCOMPARE(lookup->listText(2), QStringLiteral("Игрушки"));
    // Reading the list leaves the dataset on its record.
    QCOMPARE(bed.departs->fieldByName(QStringLiteral("DEPID"))->asInteger(), 3);

    // The list follows the filter and new rows.
    bed.departs->setFilter(QStringLiteral("DEPID>2"));
    // The bound row still has key 2, which this filter hides from the list; departments 3 and 4
    // remain.
    QCOMPARE(lookup->listCount(), 2);
    // A key the filter hides still shows its text through the lookup field.
    QCOMPARE(byField->displayText(), QStringLiteral("Одежда"));
    bed.departs->setFiltered(false);
    QCOMPARE(lookup->listCount(), 4);
    // Appended while the lists are in use: the new row must come last, with its text and its key
    // under the same index.
    bed.departs->appendRecord({5, QStringLiteral("Ткани")});
    QCOMPARE(lookup->listCount(), 5);
    QCOMPARE(lookup->listText(4), QStringLiteral("Ткани"));
    QCOMPARE(lookup->listKey(4), QVariant(5));
    // Gives updates waiting in the event queue their turn before the text is checked, so a late
    // refresh that lost the current key would be noticed.
    QCoreApplication::processEvents();
    QCOMPARE(lookup->displayText(), QStringLiteral("Одежда"));
}

void TestControls::shouldOfferSeveralColumnsAndHoldKeyWithoutData()
{
    ControlsBed bed;
    // No data source is given, so the control holds the key itself, as in a filter above a table.
    auto *lookup = new DBLookupCombo(bed.dialog.get());
    lookup->setEmptyText(QStringLiteral("(Все)"));
    lookup->setListDataset(bed.departs.get());
    lookup->setKeyField(QStringLiteral("DEPID"));
    // Two columns in the list, while the closed control shows NAME only. Column 0 is DEPID, so
    // listText(1, 0) gives the key of the second row as text.
    lookup->setListField(QStringLiteral("DEPID;NAME"));
    lookup->setDisplayField(QStringLiteral("NAME"));
    bed.layout->insertWidget(0, lookup);
    QVERIFY(bed.show());
    QSignalSpy changed(lookup, &DBLookupCombo::keyValueChanged);
    QSignalSpy selected(lookup, &DBLookupCombo::keySelected);

    QCOMPARE(lookup->keyValue(), QVariant());
    QCOMPARE(lookup->displayText(), QStringLiteral("(Все)"));
    QCOMPARE(lookup->listText(1, 0), QStringLiteral("2"));
    QCOMPARE(lookup->listText(1, 1), QStringLiteral("Одежда"));
    lookup->setKeyValue(3);
    QCOMPARE(lookup->displayText(), QStringLiteral("Посуда"));
    // A key set from code reports the changed value but not a selection; keySelected is kept for
    // the user's own choice.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(selected.size(), 0);

    // The user's choice; type-ahead goes by the shown column.
    lookup->setFocus(Qt::TabFocusReason);
    // Goes by NAME although DEPID is the first column; matched against DEPID, these letters would
    // find nothing.
    typeText(lookup, QStringLiteral("об"));
    QCOMPARE(lookup->keyValue(), QVariant(1));
    QCOMPARE(selected.size(), 1);
    QTest::keyClick(lookup, Qt::Key_F4);
    QVERIFY(lookup->view()->isVisible());
    QCOMPARE(lookup->view()->model()->columnCount(), 2);
    QTest::keyClick(lookup->view(), Qt::Key_Escape);
    // An invalid variant means no choice and brings back the text for an empty key.
    lookup->setKeyValue(QVariant());
    QCOMPARE(lookup->displayText(), QStringLiteral("(Все)"));
    // Nothing of this moved the departments.
    QCOMPARE(bed.departs->fieldByName(QStringLiteral("DEPID"))->asInteger(), 1);
}

// ---------------------------------------------------------------- check box and radio group

void TestControls::shouldStoreCheckBoxValues_data()
{
    // The value lists are separated by semicolons. "written" is what the field holds after one
    // press of Space from the stored value.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("checkedValues");
    QTest::addColumn<QString>("uncheckedValues");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");

    QTest::newRow("1 is ticked") << QVariant(QStringLiteral("1")) << "1"
                                 << "0"
                                 << "[x]"
                                 << "0";
    QTest::newRow("0 is not ticked") << QVariant(QStringLiteral("0")) << "1"
                                     << "0"
                                     << "[ ]"
                                     << "1";
    QTest::newRow("null is not ticked") << QVariant() << "1"
                                        << "0"
                                        << "[ ]"
                                        << "1";
    // A value in neither list shows as not ticked, so one press ticks the box and replaces the
    // value with "1".
    QTest::newRow("other value is not ticked") << QVariant(QStringLiteral("X")) << "1"
                                               << "0"
                                               << "[ ]"
                                               << "1";
    // Any value of the list ticks the box, not just the first: "Д" is the second of "Y;Д".
    QTest::newRow("one of several checked values") << QVariant(QStringLiteral("Д")) << "Y;Д"
                                                   << "N"
                                                   << "[x]"
                                                   << "N";
    // Showing accepts every value of the list, but writing has to settle on one, and that is the
    // first: "Y".
    QTest::newRow("first checked value written") << QVariant(QStringLiteral("N")) << "Y;Д"
                                                 << "N"
                                                 << "[ ]"
                                                 << "Y";
}

void TestControls::shouldStoreCheckBoxValues()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, checkedValues);
    QFETCH(QString, uncheckedValues);
    QFETCH(QString, shown);
    QFETCH(QString, written);

    ControlsBed bed;
    auto *check = static_cast<DBCheckBox *>(bed.add(QStringLiteral("check"), "FLAG"));
    check->setValueChecked(checkedValues);
    check->setValueUnchecked(uncheckedValues);
    QVERIFY(bed.show());
    bed.goods->edit();
    // Set from code after the record is being edited, so each row starts from its own value and
    // not from that of the bed.
    fieldOf(bed, "FLAG")->setValue(stored);
    QCOMPARE(shownState(check), shown);
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(fieldOf(bed, "FLAG")->asString(), written);
    // One press must flip the picture whatever value was stored, null and unknown values included.
    QCOMPARE(shownState(check), shown == u"[x]" ? QStringLiteral("[ ]") : QStringLiteral("[x]"));
}

void TestControls::shouldChooseRadioValue()
{
    ControlsBed bed;
    auto *radio = static_cast<DBRadioGroup *>(bed.add(QStringLiteral("radio"), "TYPE"));
    QVERIFY(bed.show());
    // The row holds "0", which belongs to the second button: the index is a position and not the
    // stored value.
    QCOMPARE(radio->itemIndex(), 1);
    QVERIFY(radio->button(1)->isChecked());
    QSignalSpy changed(radio, &DBRadioGroup::changed);
    Field *type = fieldOf(bed, "TYPE");

    bed.goods->edit();
    QTest::mouseClick(radio->button(0), Qt::LeftButton);
    QCOMPARE(type->asString(), QStringLiteral("1"));
    QCOMPARE(radio->itemIndex(), 0);
    radio->button(0)->setFocus(Qt::TabFocusReason);
    // An arrow key moves to the next button and chooses it in one step, so the value is written
    // without a click.
    QTest::keyClick(radio->button(0), Qt::Key_Right);
    QCOMPARE(type->asString(), QStringLiteral("0"));
    // One for the click and one for the arrow key.
    QCOMPARE(changed.size(), 2);

    // A value no button stands for checks none.
    type->setValue(QStringLiteral("7"));
    // The previously checked button has to be released as well, though buttons of a group normally
    // keep one of them checked.
    QCOMPARE(radio->itemIndex(), -1);
    QVERIFY(!radio->button(0)->isChecked());
    QVERIFY(!radio->button(1)->isChecked());
    type->clear();
    QCOMPARE(radio->itemIndex(), -1);
}

void TestControls::shouldChooseListItemValue()
{
    ControlsBed bed;
    auto *list = static_cast<DBComboBox *>(bed.add(QStringLiteral("combo"), "TYPE"));
    QVERIFY(bed.show());
    QSignalSpy changed(list, &DBComboBox::changed);
    Field *type = fieldOf(bed, "TYPE");
    bed.goods->edit();
    list->setFocus(Qt::TabFocusReason);
    // The items stand in the order "1", "0", so Up from the second one gives "1".
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(type->asString(), QStringLiteral("1"));
    QCOMPARE(list->value(), QStringLiteral("1"));
    typeText(list, QStringLiteral("Ю"));
    QCOMPARE(type->asString(), QStringLiteral("0"));
    QCOMPARE(list->currentText(), QStringLiteral("Юридическое лицо"));
    // One for the arrow key and one for the typed letter.
    QCOMPARE(changed.size(), 2);
    // A value no item stands for shows none; so does null.
    type->setValue(QStringLiteral("5"));
    // The value stays in the field; the control just has no item to show for it and reports an
    // empty value.
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->value(), QString());
    type->clear();
    QCOMPARE(list->currentIndex(), -1);
    // Without values the texts are stored.
    list->setValues({});
    // Nothing is selected after the clear, so Down takes the first item, "Физическое лицо". Its
    // text is now what gets stored, and of it TYPE keeps the first letter.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(type->asString(), QStringLiteral("Ф"));
}
