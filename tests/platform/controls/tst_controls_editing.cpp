// Controls while browsing (read-only without autoEdit, starting to edit with it), following
// scrolling and data changes; the keys that belong to the dialog (Enter, Esc, Tab), the focus
// on an empty required field, a derived edit that reworks its text, memo and static text.
#include "TestControls.h"

#include "ControlsTestBed.h"

#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBText.h"
#include "platform/dataset/DatabaseError.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ds;
using namespace ctl;

namespace {

// Stands for an edit that a form derives to tidy its input. It overrides only the hook that
// reworks the typed text; binding, focus and writing to the field stay with DBEdit.
class CapitalEdit : public DBEdit
{
public:
    using DBEdit::DBEdit;

protected:
    // Gets the typed text and returns what the field should receive: "  ботинки зимние  " becomes
    // "Ботинки зимние". The inner space stays, since trimmed() cuts only the ends.
    QString adjustInput(const QString &text) const override
    {
        QString t = text.trimmed();
        // Text of nothing but spaces is empty after the trim, and indexing its first character
        // would then be out of range.
        if (!t.isEmpty())
            t[0] = t[0].toUpper();
        return t;
    }
};

} // namespace

// ---------------------------------------------------------------- browsing and editing

void TestControls::shouldStayReadOnlyWhileBrowsingWithoutAutoEdit_data()
{
    // The kind is the name by which the test bed builds a control. TYPE appears twice because the
    // radio group and the list of items are two ways to show the same field.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");

    QTest::newRow("edit") << "edit"
                          << "NAME";
    QTest::newRow("number edit") << "number"
                                 << "QTY";
    QTest::newRow("calculator edit") << "calc"
                                     << "PRICE";
    QTest::newRow("spin edit") << "spin"
                               << "ID";
    QTest::newRow("date edit") << "date"
                               << "DT";
    QTest::newRow("memo") << "memo"
                          << "NOTE";
    QTest::newRow("check box") << "check"
                               << "FLAG";
    QTest::newRow("radio group") << "radio"
                                 << "TYPE";
    QTest::newRow("list of items") << "combo"
                                   << "TYPE";
    // The two lookups differ in their binding: this one sits on the key field itself, the next one
    // on a lookup field that shows the text for that key.
    QTest::newRow("lookup by key field") << "lookup"
                                         << "DEPART";
    QTest::newRow("lookup by lookup field") << "lookupfield"
                                            << "DepartLookup";
}

void TestControls::shouldStayReadOnlyWhileBrowsingWithoutAutoEdit()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);

    ControlsBed bed;
    // Must be off before any key is sent, otherwise the first input would start editing.
    bed.source->setAutoEdit(false);
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    // Both the shown state and the field value are kept: a control could change its picture
    // without writing, or write without repainting, and either would be wrong here.
    const QString before = shownState(c);
    const QVariant value = bed.goods->fieldByName(field)->value();

    ControlsBed::focus(c);
    // The focus may land on a child of the control, so keys go to the widget that really has it.
    QWidget *target = QApplication::focusWidget();
    // The row holds the value of the second button, so clicking the first one is a real attempt to
    // change it, and the arrow key tries once more.
    if (auto *radio = qobject_cast<DBRadioGroup *>(c)) {
        QTest::mouseClick(radio->button(0), Qt::LeftButton);
        QTest::keyClick(radio->button(0), Qt::Key_Right);
    } else {
        // One text serves several kinds: the digit is input for text and number edits, the space
        // would toggle the check box.
        typeText(target, QStringLiteral("9 "));
        // Arrows would step a number or move along a list, and F4 or Alt+Down would drop a list
        // down; the popup check below covers the latter.
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_F4})
            QTest::keyClick(target, key);
        QTest::keyClick(target, Qt::Key_Down, Qt::AltModifier);
    }
    QCOMPARE(bed.goods->state(), DatasetState::Browse);
    QCOMPARE(shownState(c), before);
    QCOMPARE(bed.goods->fieldByName(field)->value(), value);
    QVERIFY(!QApplication::activePopupWidget());
    // Asked only of the line edits and the memo. For the other kinds the unchanged state and value
    // above are the proof.
    if (qobject_cast<QLineEdit *>(c) || qobject_cast<DBMemo *>(c))
        QVERIFY(!acceptsInput(c));

    // Once the record is being edited the same control takes input.
    bed.goods->edit();
    // Nothing is rebuilt or focused again: the change of dataset state alone has to unlock the
    // control.
    QVERIFY(acceptsInput(c));
    if (auto *e = qobject_cast<QLineEdit *>(c))
        QVERIFY(!e->isReadOnly());
}

void TestControls::shouldStartEditingOnInputWithAutoEdit_data()
{
    // An empty "typed" means that the Down key is sent instead of text.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("edit") << "edit"
                          << "NAME"
                          << "Ы" << QVariant(QStringLiteral("Ы"));
    QTest::newRow("number edit") << "number"
                                 << "QTY"
                                 << "5" << QVariant(5.0);
    // The value starts at 1; Down makes it 0 and the two Up keys sent for this kind bring it to 2.
    // Ending on another number than the start shows that the steps were stored.
    QTest::newRow("spin edit by key") << "spin"
                                      << "ID"
                                      << "" << QVariant(2);
    // A typed space toggles the ticked box, so the unchecked value "0" is expected.
    QTest::newRow("check box") << "check"
                               << "FLAG"
                               << " " << QVariant(QStringLiteral("0"));
    // Down moves from department 2 to the next one in the list, 3.
    QTest::newRow("lookup") << "lookup"
                            << "DEPART"
                            << "" << QVariant(3);
    // The letter selects "Физическое лицо", but the field gets the value behind that item, "1",
    // not its text.
    QTest::newRow("list of items") << "combo"
                                   << "TYPE"
                                   << "Ф" << QVariant(QStringLiteral("1"));
}

void TestControls::shouldStartEditingOnInputWithAutoEdit()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);

    ControlsBed bed;
    // The bed leaves autoEdit on; if that ever changed, this line would fail first and tell why.
    QVERIFY(bed.source->autoEdit());
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    QCOMPARE(bed.goods->state(), DatasetState::Browse);
    ControlsBed::focus(c);
    if (typed.isEmpty())
        QTest::keyClick(c, Qt::Key_Down);
    else
        typeText(c, typed);
    // The comma joins both key presses into one statement, so both depend on the condition.
    if (kind == u"spin")
        QTest::keyClick(c, Qt::Key_Up), QTest::keyClick(c, Qt::Key_Up);
    // Checked before the control is left: the input itself must start the editing, not the later
    // writing of the text.
    QCOMPARE(bed.goods->state(), DatasetState::Edit);
    // Leaving makes an edit write its pending text to the field, so the value can be compared only
    // after this.
    leave(c);
    compareValue(bed.goods->fieldByName(field)->value(), expected);
}

void TestControls::shouldFollowScrollAndFieldChanges_data()
{
    // "first" and "second" are what the control shows on the first two rows. The changed value is
    // the one the second row holds, so "second" also serves as the expected text after the change
    // made in code.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("changedField");
    QTest::addColumn<QVariant>("changedValue");

    QTest::newRow("edit") << "edit"
                          << "NAME"
                          << "Сапоги"
                          << "Ваза"
                          << "NAME" << QVariant(QStringLiteral("Ваза"));
    QTest::newRow("number edit") << "number"
                                 << "PRICE" << ru("1 234,5") << "-3"
                                 << "PRICE" << QVariant(-3.0);
    // Same field and values as the number edit above, but this control shows two fixed decimals:
    // -3,00 against -3.
    QTest::newRow("calculator edit") << "calc"
                                     << "PRICE" << ru("1 234,50") << "-3,00"
                                     << "PRICE" << QVariant(-3.0);
    QTest::newRow("spin edit") << "spin"
                               << "ID"
                               << "1"
                               << "2"
                               << "ID" << QVariant(2);
    QTest::newRow("date edit") << "date"
                               << "DT"
                               << "05.03.2024"
                               << "31.12.2025"
                               << "DT" << QVariant(QDate(2025, 12, 31));
    QTest::newRow("memo") << "memo"
                          << "NOTE"
                          << "Две\nстроки"
                          << "Хрупкая"
                          << "NOTE" << QVariant(QStringLiteral("Хрупкая"));
    QTest::newRow("static text") << "text"
                                 << "NAME"
                                 << "Сапоги"
                                 << "Ваза"
                                 << "NAME" << QVariant(QStringLiteral("Ваза"));
    QTest::newRow("lookup by key field") << "lookup"
                                         << "DEPART"
                                         << "Одежда"
                                         << "Посуда"
                                         << "DEPART" << QVariant(3);
    // The control is bound to DepartLookup while the change is made to DEPART: a new key must
    // refresh the text derived from it.
    QTest::newRow("lookup by lookup field") << "lookupfield"
                                            << "DepartLookup"
                                            << "Одежда"
                                            << "Посуда"
                                            << "DEPART" << QVariant(3);
    // The marks are the way shownState() spells a ticked and an unticked box.
    QTest::newRow("check box") << "check"
                               << "FLAG"
                               << "[x]"
                               << "[ ]"
                               << "FLAG" << QVariant(QStringLiteral("0"));
    // These are stored values, not button positions: the value "0" belongs to the second button
    // and "1" to the first.
    QTest::newRow("radio group") << "radio"
                                 << "TYPE"
                                 << "0"
                                 << "1"
                                 << "TYPE" << QVariant(QStringLiteral("1"));
    QTest::newRow("list of items") << "combo"
                                   << "TYPE"
                                   << "Юридическое лицо"
                                   << "Физическое лицо"
                                   << "TYPE" << QVariant(QStringLiteral("1"));
}

void TestControls::shouldFollowScrollAndFieldChanges()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, changedField);
    QFETCH(QVariant, changedValue);

    ControlsBed bed;
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    QCOMPARE(shownState(c), first);
    // Going forward and back while browsing shows that the control follows the current record both
    // ways, not just the first load.
    bed.goods->next();
    QCOMPARE(shownState(c), second);
    bed.goods->prior();
    QCOMPARE(shownState(c), first);

    // A value written by someone else (a data rule) shows at once.
    bed.goods->edit();
    bed.goods->fieldByName(changedField)->setValue(changedValue);
    QCOMPARE(shownState(c), second);
    // Cancel returns the old value to the field, and the control has to drop the new text with it.
    bed.goods->cancel();
    QCOMPARE(shownState(c), first);
}

// ---------------------------------------------------------------- keys of the dialog

void TestControls::shouldLeaveEnterAndEscapeToDialog_data()
{
    // "result" is compared only when the dialog has closed; "messages" is the number of messages
    // the user got.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("messages");

    QTest::newRow("Enter in an edit presses OK")
        << "edit"
        << "NAME"
        << "Кеды" << int(Qt::Key_Return) << false << int(QDialog::Accepted) << 0;
    // Key_Enter is the key of the numeric keypad, Key_Return the main one; the rows use both, as
    // either must press OK.
    QTest::newRow("Enter in a number edit presses OK")
        << "number"
        << "QTY"
        << "7" << int(Qt::Key_Enter) << false << int(QDialog::Accepted) << 0;
    QTest::newRow("Enter in a lookup presses OK")
        << "lookup"
        << "DEPART"
        << "" << int(Qt::Key_Return) << false << int(QDialog::Accepted) << 0;
    // Two decimal commas make no number. The control refuses the text with one message and the
    // dialog must stay open, so that the input can be corrected.
    QTest::newRow("Enter after refused input stays")
        << "number"
        << "QTY"
        << "1,2,3" << int(Qt::Key_Return) << true << int(QDialog::Rejected) << 1;
    QTest::newRow("Esc in an edit cancels the dialog")
        << "edit"
        << "NAME"
        << "abc" << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
    QTest::newRow("Esc in a date edit cancels the dialog")
        << "date"
        << "DT"
        << "" << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
    QTest::newRow("Esc in a lookup cancels the dialog")
        << "lookup"
        << "DEPART"
        << "" << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
    // The typed 5 is still pending when Esc comes; it must neither hold the dialog open nor cause
    // a message.
    QTest::newRow("Esc in a spin edit cancels the dialog")
        << "spin"
        << "ID"
        << "5" << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
}

void TestControls::shouldLeaveEnterAndEscapeToDialog()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, stillOpen);
    QFETCH(int, result);
    QFETCH(int, messages);

    ControlsBed bed;
    QWidget *c = bed.add(kind, field);
    QVERIFY(bed.show());
    bed.goods->edit();
    // Rows without text only need the focus in the control before the key is sent.
    if (typed.isEmpty())
        ControlsBed::focus(c);
    else
        retype(c, typed);
    // Sent to the focused widget, as a real key would be; the control has to let it through to the
    // dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCoreApplication::processEvents();
    QCOMPARE(bed.dialog->isVisible(), stillOpen);
    if (!stillOpen)
        QCOMPARE(bed.dialog->result(), result);
    QCOMPARE(int(userMessages().size()), messages);
    // OK has to post: the dataset is back to browsing and the typed text, written before the post,
    // is still shown. Rows without typed text have nothing to compare and are left out.
    if (result == QDialog::Accepted && !typed.isEmpty()) {
        QCOMPARE(bed.goods->state(), DatasetState::Browse);
        QCOMPARE(shownState(c), typed);
    }
}

void TestControls::shouldReachEveryControlByTab()
{
    ControlsBed bed;
    QList<QWidget *> controls;
    // The order of the pairs matters: it is the tab order expected at the end.
    for (const auto &[kind, field] : QList<QPair<QString, QString>>{{"edit", "NAME"},
                                                                    {"number", "QTY"},
                                                                    {"calc", "PRICE"},
                                                                    {"spin", "ID"},
                                                                    {"date", "DT"},
                                                                    {"memo", "NOTE"},
                                                                    {"check", "FLAG"},
                                                                    {"radio", "TYPE"},
                                                                    {"lookup", "DEPART"}})
        controls << bed.add(kind, field);
    // Tab must go on past the data controls to the plain edit and the OK button.
    controls << bed.after << bed.ok;
    QVERIFY(bed.show());
    bed.goods->edit();
    ControlsBed::focus(controls.first());

    QList<QWidget *> visited{controls.first()};
    // The bound stops a tab chain that never returns to the first control. With eleven widgets
    // there are at most 22 steps, which leaves room for a control that takes more than one stop.
    for (int i = 0; i < 2 * controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Focus inside a child counts for the listed control that holds it. Null means that Tab
        // went to a widget outside the list, and the failure prints its name.
        QWidget *owner = ownerAmong(QApplication::focusWidget(), controls);
        QVERIFY2(owner, qPrintable(QApplication::focusWidget()->objectName()));
        if (owner == controls.first())
            break;
        // Several stops within one control are recorded once.
        if (!visited.contains(owner))
            visited << owner;
    }
    // Compares the order as well as the set, so a control that is skipped or reached too early
    // fails here.
    QCOMPARE(visited, controls);
}

void TestControls::shouldFocusControlOfEmptyRequiredField()
{
    ControlsBed bed;
    QWidget *name = bed.add(QStringLiteral("edit"), "NAME");
    QWidget *qty = bed.add(QStringLiteral("number"), "QTY");
    QWidget *depart = bed.add(QStringLiteral("lookupfield"), "DepartLookup");
    QVERIFY(bed.show());
    bed.goods->edit();
    retype(name, QString());
    // Leaving writes the emptied name to the field, so the post finds it without a value.
    leave(name);
    // The focus is put on another control first, otherwise its return to the name would prove
    // nothing.
    ControlsBed::focus(qty);
    // Written out as try and catch because the text of the message is checked too; it names the
    // field by its label, not by NAME.
    try {
        bed.goods->post();
        QFAIL("posted without a name");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Поле 'Наименование' должно иметь значение"));
    }
    QCOMPARE(QApplication::focusWidget(), name);

    // A lookup shown through its lookup field stands for the key field.
    bed.goods->cancel();
    // The cancel above must come first: with the name still empty the next post would stop at that
    // field again and never reach DEPART.
    fieldOf(bed, "DEPART")->setRequired(true);
    bed.goods->edit();
    fieldOf(bed, "DEPART")->clear();
    ControlsBed::focus(qty);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, bed.goods->post());
    // No control is bound to DEPART itself. The focus must find the one bound to DepartLookup,
    // where the user can choose the missing key.
    QCOMPARE(QApplication::focusWidget(), depart);
}

void TestControls::shouldLetDerivedEditReworkText()
{
    ControlsBed bed;
    // Built and bound by hand, since this class is local to the test and not one of the kinds the
    // bed is asked for by name.
    auto *name = new CapitalEdit(bed.dialog.get());
    name->setDataSource(bed.source.get());
    name->setDataField(QStringLiteral("NAME"));
    bed.layout->insertWidget(0, name);
    QVERIFY(bed.show());
    bed.goods->edit();
    retype(name, QStringLiteral("  ботинки зимние  "));
    // Leaving the edit runs adjustInput(). Both the field and the visible text must get the
    // result, or the user would see something other than what is stored.
    leave(name);
    QCOMPARE(fieldOf(bed, "NAME")->asString(), QStringLiteral("Ботинки зимние"));
    QCOMPARE(name->text(), QStringLiteral("Ботинки зимние"));
    // On a post too.
    retype(name, QStringLiteral(" туфли"));
    // The edit is not left before this post, so the pending " туфли" has to pass through
    // adjustInput() on the way and arrive as "Туфли".
    bed.goods->post();
    QCOMPARE(fieldOf(bed, "NAME")->asString(), QStringLiteral("Туфли"));
}

void TestControls::shouldKeepMemoWithinFieldSize()
{
    ControlsBed bed;
    // The memo is bound to NAME on purpose: a field limited to 40 characters lets the limit be
    // seen.
    auto *memo = static_cast<DBMemo *>(bed.add(QStringLiteral("memo"), "NAME"));
    QVERIFY(bed.show());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    bed.goods->edit();
    ControlsBed::focus(memo);
    // Typing must go after "Сапоги"; the counts below rely on that word staying in place.
    memo->moveCursor(QTextCursor::End);
    // Enter starts a new line and does not press OK.
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, QString(50, u'я'));
    QCOMPARE(memo->toPlainText().size(), 40);
    QVERIFY(bed.dialog->isVisible());
    // Tab moves on, writing the text.
    QTest::keyClick(memo, Qt::Key_Tab);
    // Had the memo taken Tab as a character, the focus would have stayed in it.
    QCOMPARE(QApplication::focusWidget(), bed.after);
    QCOMPARE(fieldOf(bed, "NAME")->asString(), QStringLiteral("Сапоги\n") + QString(33, u'я'));
}

void TestControls::shouldShowTextAsPlainText()
{
    ControlsBed bed;
    auto *text = static_cast<DBText *>(bed.add(QStringLiteral("text"), "NAME"));
    auto *price = static_cast<DBText *>(bed.add(QStringLiteral("text"), "PRICE"));
    price->setSuffix(QStringLiteral(" "));
    QVERIFY(bed.show());
    bed.goods->edit();
    // Data may contain markup. The label must show the tags as characters and not render them as
    // bold text.
    fieldOf(bed, "NAME")->setValue(QStringLiteral("<b>Сапоги</b>"));
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(text->text(), QStringLiteral("<b>Сапоги</b>"));
    QCOMPARE(price->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Without a display format the number has no grouping. The space at the end is the suffix.
    QCOMPARE(price->text(), QStringLiteral("1234,5 "));
    fieldOf(bed, "PRICE")->clear();
    // A null value drops the suffix too, so that a unit never stands alone: the text is empty, not
    // a single space.
    QCOMPARE(price->text(), QString());
}
