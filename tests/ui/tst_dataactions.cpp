// The data actions and the data-aware buttons over a memory table and a table of a real
// database: enabling by state and position, the operations of each kind, the handlers around
// them, the kind's captions, hints, keys and pictures, the delete question and the key
// watching of the clear button.
#include "UiTestData.h"
#include "platform/resources/ApplicationTitle.h"

#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/errors/AbortError.h"
#include "ui/DataSetAction.h"
#include "ui/TDBNULLButton.h"
#include "ui/TDBNULLSpeedButton.h"
#include "ui/TDBrBitBtn.h"
#include "ui/TDBrSpeedButton.h"
#include "ui/TrDBActionDefaults.h"
#include "ui/TrDBActions.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace uitest;

namespace {

// Indexed by the value of TrDBAction, so the order must be that of the enumeration and there must
// be an entry for every kind below TrDBActionCount. The names serve to label the rows.
const char *kKindNames[] = {"custom",  "first",  "prior",  "next",          "last",
                            "refresh", "insert", "append", "delete",        "edit",
                            "view",    "post",   "cancel", "confirmDelete", "null"};

// The situations a dataset is brought into, and the kinds enabled in each (DataField NAME).
struct Situation
{
    // enter() compares this text, in part by how it begins or ends, so a renamed situation has to
    // be renamed there too.
    const char *name;
    QList<TrDBAction> enabled;
};

// What a writable, open dataset with a current record allows while browsing, wherever it stands.
// The situations add the moves that their position permits.
const QList<TrDBAction> kBrowseModify = {tbaRefresh, tbaInsert,        tbaAppend, tbaDelete,
                                         tbaEdit,    tbaConfirmDelete, tbaCustom};

// A kind that is not listed is expected to be disabled. The first three lists are empty because
// even the custom kind, which has no conditions of its own, needs an open dataset behind an
// enabled data source.
QList<Situation> situations()
{
    QList<Situation> s;
    s << Situation{"no data source", {}};
    s << Situation{"closed", {}};
    s << Situation{"data source disabled", {}};
    s << Situation{"empty", {tbaRefresh, tbaInsert, tbaAppend, tbaCustom}};
    // A record dialog makes no difference here, since viewing needs a record as well.
    s << Situation{"empty with record dialog", {tbaRefresh, tbaInsert, tbaAppend, tbaCustom}};
    // The type is spelled out because a bare braced list cannot stand to the left of a plus sign.
    s << Situation{"at first", QList<TrDBAction>{tbaNext, tbaLast} + kBrowseModify};
    s << Situation{"in the middle",
                   QList<TrDBAction>{tbaFirst, tbaPrior, tbaNext, tbaLast} + kBrowseModify};
    s << Situation{"at last", QList<TrDBAction>{tbaFirst, tbaPrior} + kBrowseModify};
    s << Situation{"middle with record dialog",
                   QList<TrDBAction>{tbaFirst, tbaPrior, tbaNext, tbaLast, tbaView} +
                       kBrowseModify};
    s << Situation{"read-only in the middle",
                   {tbaFirst, tbaPrior, tbaNext, tbaLast, tbaRefresh, tbaCustom}};
    s << Situation{"editing", {tbaPost, tbaCancel, tbaNULL, tbaCustom}};
    s << Situation{"editing with the field empty", {tbaPost, tbaCancel, tbaCustom}};
    // NAME of a new record is still null, so clearing it is missing here just as it is for an
    // edited record whose field is empty.
    s << Situation{"inserting", {tbaPost, tbaCancel, tbaCustom}};
    return s;
}

// Hands out either table by its base class, so one test body serves both. Only "sql" uses tdb,
// which must then not be null and must already hold UI_ITEM.
std::unique_ptr<ds::Dataset> makeItems(const QString &source, TempDatabase *tdb)
{
    if (source == "sql")
        return makeSqlItems(*tdb);
    return makeMemItems();
}

// Brings the dataset into the situation (the actions and buttons are bound already, so what
// they show follows the notifications of the data).
void enter(const QString &situation, ds::Dataset &d, ds::DataSource &src)
{
    // Works on the name of the situation alone. "no data source" and the plain "empty" tail need
    // no branch of their own: the former falls through unchanged, because the test simply leaves
    // the source unset.
    if (situation == "closed") {
        d.close();
    } else if (situation == "data source disabled") {
        src.setEnabled(false);
    } else if (situation.startsWith("empty")) {
        // The mere presence of a handler on afterEdit counts as having a record dialog, so an
        // empty one is enough.
        if (situation.endsWith("dialog"))
            d.events.afterEdit.add([](ds::Dataset &) {});
        // The rows have the IDs 1 to 3, so this filter hides them all without deleting anything.
        d.setFilter(QStringLiteral("ID = 99"));
        d.setFiltered(true);
    } else if (situation == "at first") {
        // The table already stands at its first record. Going to the last and back makes the bound
        // actions follow real moves instead of keeping their initial answer.
        d.last();
        d.first();
    } else if (situation == "at last") {
        d.last();
    } else if (situation == "in the middle") {
        d.first();
        d.next();
    } else if (situation == "read-only in the middle") {
        d.setReadOnly(true); // tells nobody: the move after it does
        d.next();
    } else if (situation == "middle with record dialog") {
        d.events.afterEdit.add([](ds::Dataset &) {});
        d.next();
    } else if (situation.startsWith("editing")) {
        // The second record has a name, so the field can be cleared until the branch below empties
        // it.
        d.next();
        d.edit();
        if (situation.endsWith("empty"))
            d.fieldByName("NAME")->clear();
    } else if (situation == "inserting") {
        d.insert();
    }
}

// Lets the event loop run until it has nothing to do and waits for more.
void idle()
{
    // Without the short delay the loop might quit before it ever came to rest, and what is
    // evaluated when the program idles would not have run.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// Answers the next message box with the button and keeps its title, text and default.
struct BoxAnswer
{
    QString title, text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool seen = false;

    // Must be called before the statement that opens the box, because that statement does not
    // return until the box is closed. The timer keeps a pointer to this object, which therefore
    // has to live until then.
    void answerNext(QMessageBox::StandardButton answer)
    {
        QTimer::singleShot(0, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Everything is read before the click, since the click ends the box. If no message box
            // is open, seen stays false and the caller's check fails.
            seen = true;
            title = box->windowTitle();
            text = box->text();
            defaultButton = box->standardButton(box->defaultButton());
            box->button(answer)->click();
        });
    }
};

} // namespace

class TestDataActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldEnableByStateAndPosition_data();
    void shouldEnableByStateAndPosition();
    void shouldPerformTheKindsOperation_data();
    void shouldPerformTheKindsOperation();
    void shouldAskBeforeConfirmedDelete_data();
    void shouldAskBeforeConfirmedDelete();
    void shouldRefreshThroughReopenWhenRefreshFails();
    void shouldCancelSilentlyWhenBeforeActionAborts();
    void shouldRunAfterActionOnlyWhenDone();
    void shouldRequireControlDataSourceConditionToo();
    void shouldLetActiveChangedHandlerDisableAndReevaluateAtIdle();
    void shouldForgetDestroyedDataSource();
    void shouldTakeKindDefaults_data();
    void shouldTakeKindDefaults();
    void shouldKeepOwnCaptionHintAndShortcutWhenKindChanges();
    void shouldTakeButtonPictureAndHintFromKind();
    void shouldRunButtonClickHandlersBeforeTheKind();
    void shouldCloseDialogWithModalResultAndStillPerform();
    void shouldClearFieldFromWatchedControlAfterTheControl_data();
    void shouldClearFieldFromWatchedControlAfterTheControl();
    void shouldMakeClearButtonsSmallPicturesFixedToClearing();

private:
    // Created once for the class. The table stays and its rows are written anew before each test
    // and data row.
    std::unique_ptr<TempDatabase> m_db;
};

void TestDataActions::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Mercat"));
    // The delete question is expected to carry this title, so it has to be set before any test
    // opens the box.
    SetApplicationTitle(QStringLiteral("Комиссионная торговля"));
    m_db = std::make_unique<TempDatabase>(QStringLiteral("actions"));
    createItemTable(*m_db);
}

// Qt Test calls this before every data row as well. Rows that delete, post or update UI_ITEM would
// otherwise leave the next one with other records than the three it counts on.
void TestDataActions::init()
{
    resetItems(*m_db);
}

void TestDataActions::shouldEnableByStateAndPosition_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("enabled");
    // Crosses both tables with the 13 situations and every kind, which makes 26 rows for each
    // kind. The row "mem, at first, next" expects true, for instance, and "mem, at first, prior"
    // false.
    for (const char *source : {"mem", "sql"})
        for (const Situation &s : situations())
            for (int k = 0; k < TrDBActionCount; ++k)
                QTest::addRow("%s, %s, %s", source, s.name, kKindNames[k])
                    << QString(source) << QString(s.name) << k << s.enabled.contains(TrDBAction(k));
}

void TestDataActions::shouldEnableByStateAndPosition()
{
    QFETCH(QString, source);
    QFETCH(QString, situation);
    QFETCH(int, kind);
    QFETCH(bool, enabled);

    // Dataset, data source and then the actions: locals are destroyed in reverse order, so
    // whatever is bound to the data goes before the data does.
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    TrDBActions action;
    TDBrBitBtn button;
    TDBrSpeedButton speed;
    action.setKind(TrDBAction(kind));
    button.setKindAction(TrDBAction(kind));
    speed.setKindAction(TrDBAction(kind));
    // Without a data source an action starts disabled, whatever its kind.
    QVERIFY(!action.isEnabled());
    if (situation != "no data source") {
        action.setDataSource(&src);
        button.setDataSource(&src);
        speed.setDataSource(&src);
    }
    // The field matters to the clearing kind, which is enabled while editing as long as NAME holds
    // a value.
    action.setDataField(QStringLiteral("NAME"));
    button.setDataField(QStringLiteral("NAME"));
    speed.setDataField(QStringLiteral("NAME"));

    // Comes after the binding on purpose: the answers compared next have to result from
    // notifications, not from a first evaluation of data already in its final state.
    enter(situation, *d, src);

    QCOMPARE(action.isEnabled(), enabled);
    QCOMPARE(button.isEnabled(), enabled);
    QCOMPARE(speed.isEnabled(), enabled);
    // Evaluating anew gives the same answer as following the notifications did.
    QCOMPARE(action.updateEnabled(), enabled);
    QCOMPARE(button.updateEnabled(), enabled);
    if (d->isEditing())
        d->cancel();
}

void TestDataActions::shouldPerformTheKindsOperation_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withField");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("state");   // the dataset's state afterwards
    QTest::addColumn<QString>("current"); // NAME of the current record afterwards
    QTest::addColumn<int>("records");

    // Each starts on the middle record ("Борис"), in browse state unless the kind needs edit.
    for (const char *source : {"mem", "sql"}) {
        // The state and the name are read right after the operation, but the record count only
        // after a pending edit or insert has been cancelled. That is why inserting and appending
        // expect 3 and not 4.
        auto row = [&](const char *name, TrDBAction k, bool withField, bool done, const char *state,
                       const QString &current, int records) {
            QTest::addRow("%s, %s", source, name) << QString(source) << int(k) << withField << done
                                                  << QString(state) << current << records;
        };
        row("first", tbaFirst, false, true, "browse", kNames[0], 3);
        row("prior", tbaPrior, false, true, "browse", kNames[0], 3);
        row("next", tbaNext, false, true, "browse", kNames[2], 3);
        row("last", tbaLast, false, true, "browse", kNames[2], 3);
        row("refresh", tbaRefresh, false, true, "browse", kNames[1], 3);
        // The current record is the new one, whose name is still null and reads as an empty
        // string.
        row("insert", tbaInsert, false, true, "insert", QString(), 3);
        row("append", tbaAppend, false, true, "insert", QString(), 3);
        // The record after the deleted one becomes current, so "Вера" follows "Борис".
        row("delete", tbaDelete, false, true, "browse", kNames[2], 2);
        row("edit", tbaEdit, false, true, "edit", kNames[1], 3);
        row("view without record dialog", tbaView, false, false, "browse", kNames[1], 3);
        row("post", tbaPost, false, true, "browse", QStringLiteral("Борис Петрович"), 3);
        row("cancel", tbaCancel, false, true, "browse", kNames[1], 3);
        // The two clearing rows differ in the data field alone. With it the name is emptied;
        // without it nothing is done and the edited name stays.
        row("clear the field", tbaNULL, true, true, "edit", QString(), 3);
        row("clear without field", tbaNULL, false, false, "edit", QStringLiteral("Борис Петрович"),
            3);
        row("custom", tbaCustom, false, false, "browse", kNames[1], 3);
    }
}

void TestDataActions::shouldPerformTheKindsOperation()
{
    QFETCH(QString, source);
    QFETCH(int, kind);
    QFETCH(bool, withField);
    QFETCH(bool, done);
    QFETCH(QString, state);
    QFETCH(QString, current);
    QFETCH(int, records);

    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    d->next();
    const TrDBAction k = TrDBAction(kind);
    // These kinds need a pending change. The new name also tells the outcomes apart: posting keeps
    // it, cancelling brings back "Борис" and clearing leaves it empty.
    if (k == tbaPost || k == tbaCancel || k == tbaNULL) {
        d->edit();
        d->fieldByName("NAME")->setValue(QStringLiteral("Борис Петрович"));
    }
    // Changed in the database behind the open table's back, so the new name can appear only if the
    // data is really read again. The record changed is not the current one, and the expected
    // current name still holds.
    if (k == tbaRefresh && source == "sql")
        m_db->exec(QStringLiteral("UPDATE UI_ITEM SET NAME = 'Вера Павловна' WHERE ID = 3;"));

    TrDBActions action;
    action.setKind(k);
    action.setDataSource(&src);
    if (withField)
        action.setDataField(QStringLiteral("NAME"));
    QCOMPARE(action.execute(), done);

    // Indexed by the numeric value of the dataset's state, so the order must be that of
    // ds::DatasetState.
    const QString states[] = {"inactive", "browse", "edit", "insert"};
    QCOMPARE(states[int(d->state())], state);
    QCOMPARE(d->fieldByName("NAME")->asString(), current);
    if (d->isEditing())
        d->cancel();
    QCOMPARE(d->recordCount(), records);
    if (k == tbaRefresh && source == "sql") {
        // The altered third record is looked at only now, after the current one has been compared.
        d->last();
        QCOMPARE(d->fieldByName("NAME")->asString(), QStringLiteral("Вера Павловна"));
    }
    if (k == tbaPost && source == "sql") {
        // Stored, not only shown.
        d->close();
        d->open();
        d->next();
        QCOMPARE(d->fieldByName("NAME")->asString(), QStringLiteral("Борис Петрович"));
    }
    // Asks the database itself, as the table could have dropped the record from its own rows
    // alone.
    if (k == tbaDelete && source == "sql")
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM UI_ITEM WHERE ID = 2").toInt(), 0);
}

void TestDataActions::shouldAskBeforeConfirmedDelete_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("yes");
    QTest::newRow("mem, yes deletes") << "mem" << true;
    QTest::newRow("mem, no keeps") << "mem" << false;
    QTest::newRow("sql, yes deletes") << "sql" << true;
    QTest::newRow("sql, no keeps") << "sql" << false;
}

// Answers the question both ways. "No" must count as not done: execute() returns false, the
// after-action does not run and the record remains, in the database too.
void TestDataActions::shouldAskBeforeConfirmedDelete()
{
    QFETCH(QString, source);
    QFETCH(bool, yes);
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    d->next();
    TrDBActions action;
    action.setKind(tbaConfirmDelete);
    action.setDataSource(&src);
    int afterActions = 0;
    action.setAfterAction([&](QObject *) { ++afterActions; });

    BoxAnswer answer;
    // Queued first, because execute() waits inside the message box.
    answer.answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
    QCOMPARE(action.execute(), yes);
    QVERIFY(answer.seen);
    QCOMPARE(answer.title, QStringLiteral("Комиссионная торговля"));
    QCOMPARE(answer.text, QStringLiteral("Удалить запись?"));
    // With No as the default button, pressing Enter without reading keeps the record.
    QCOMPARE(answer.defaultButton, QMessageBox::No);
    QCOMPARE(d->recordCount(), yes ? 2 : 3);
    QCOMPARE(afterActions, yes ? 1 : 0);
    if (source == "sql")
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM UI_ITEM").toInt(), yes ? 2 : 3);
}

void TestDataActions::shouldRefreshThroughReopenWhenRefreshFails()
{
    auto d = makeSqlItems(*m_db);
    ds::DataSource src(d.get());
    d->next();
    m_db->exec(QStringLiteral("UPDATE UI_ITEM SET NAME = 'Борис Львович' WHERE ID = 2;"));
    int failures = 0;
    // Stands in for a refresh that the data refuses. The count shows that the ordinary way was
    // tried once before the fallback.
    d->events.beforeRefresh.add([&](ds::Dataset &) {
        ++failures;
        throw std::runtime_error("refresh refused");
    });
    int opens = 0;
    // Added when the table is already open, so it counts just the reopening.
    d->events.afterOpen.add([&](ds::Dataset &) { ++opens; });

    // Called directly, without an action around it. The exception must not come through; instead
    // the table is closed and opened again, and true is returned.
    QVERIFY(DataSetAction(d.get(), nullptr, tbaRefresh));
    QCOMPARE(failures, 1);
    QCOMPARE(opens, 1);
    QVERIFY(d->isActive());
    // Controls switched off during the reopening have to be switched on again, or the widgets
    // would stop following the data.
    QVERIFY(!d->controlsDisabled());
    QCOMPARE(d->fieldByName("ID")->asInteger(), 2); // back on the record that was current
    QCOMPARE(d->fieldByName("NAME")->asString(), QStringLiteral("Борис Львович"));
}

// An abort in the before-action means "stop without a word": the insert is not begun, the
// after-action is skipped and nothing escapes from trigger().
void TestDataActions::shouldCancelSilentlyWhenBeforeActionAborts()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    TrDBActions action;
    action.setKind(tbaInsert);
    action.setDataSource(&src);
    int before = 0, after = 0;
    action.setBeforeAction([&](QObject *sender) {
        QCOMPARE(sender, &action);
        ++before;
        Abort();
    });
    action.setAfterAction([&](QObject *) { ++after; });
    // trigger() does nothing on a disabled action, so the rest would be meaningless without this
    // check.
    QVERIFY(action.isEnabled());
    action.trigger();
    QCOMPARE(before, 1);
    QCOMPARE(after, 0);
    QCOMPARE(d->state(), ds::DatasetState::Browse);
    QCOMPARE(d->recordCount(), 3);
}

// Follows the order of the handlers around an operation. The before-action runs first in any case,
// and the after-action depends on whether the operation reports that it was done.
void TestDataActions::shouldRunAfterActionOnlyWhenDone()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    QStringList calls;
    TrDBActions view;
    view.setKind(tbaView);
    view.setDataSource(&src);
    view.setBeforeAction([&](QObject *) { calls << "before"; });
    view.setAfterAction([&](QObject *) { calls << "after"; });
    // No record dialog: not done, so no after-action.
    QVERIFY(!view.execute());
    QCOMPARE(calls, QStringList({"before"}));
    // With one the dialog opens in view mode: the handler runs in browse state.
    calls.clear();
    // The handler records the state it finds. For the edit kind it would run while the record is
    // being edited; for viewing it must find the dataset still browsing.
    d->events.afterEdit.add([&](ds::Dataset &ds) {
        calls << (ds.state() == ds::DatasetState::Browse ? "dialog in view mode" : "editing");
    });
    QVERIFY(view.execute());
    QCOMPARE(calls, QStringList({"before", "dialog in view mode", "after"}));
    // A custom action never runs its after-action.
    calls.clear();
    TrDBActions custom;
    // No kind is set, which leaves the action custom, with no operation to perform.
    custom.setDataSource(&src);
    custom.setAfterAction([&](QObject *) { calls << "after"; });
    QVERIFY(!custom.execute());
    QVERIFY(calls.isEmpty());
    // Without a data source nothing but the before-action runs.
    calls.clear();
    TrDBActions unbound;
    unbound.setKind(tbaFirst);
    unbound.setBeforeAction([&](QObject *) { calls << "before"; });
    unbound.setAfterAction([&](QObject *) { calls << "after"; });
    QVERIFY(!unbound.execute());
    QCOMPARE(calls, QStringList({"before"}));
}

void TestDataActions::shouldRequireControlDataSourceConditionToo()
{
    auto items = makeMemItems();
    auto other = makeMemItems();
    // The action works on items, while the state of other has a say only in whether it is enabled.
    ds::DataSource src(items.get()), control(other.get());
    TrDBActions action;
    TDBrBitBtn button;
    action.setKind(tbaEdit);
    button.setKindAction(tbaEdit);
    action.setControlDataSource(&control);
    button.setControlDataSource(&control);
    action.setDataSource(&src);
    button.setDataSource(&src);
    // An empty control condition only asks for an open dataset.
    QVERIFY(action.isEnabled());
    QVERIFY(button.isEnabled());
    // From here both datasets must agree: items browsing, as the edit kind demands, and other
    // being edited.
    action.setControlPositive({tboEditing});
    button.setControlPositive({tboEditing});
    QVERIFY(!action.isEnabled());
    QVERIFY(!button.isEnabled());
    // Nothing happens to items here, so the change has to come from a notification of the control
    // data source.
    other->edit();
    QVERIFY(action.isEnabled());
    QVERIFY(button.isEnabled());
    other->cancel();
    QVERIFY(!action.isEnabled());
    other->close();
    // The condition is taken away again, so that the closed dataset is the one reason left for
    // being disabled.
    action.setControlPositive({});
    QVERIFY(!action.isEnabled()); // the control dataset must be open as well
}

void TestDataActions::shouldLetActiveChangedHandlerDisableAndReevaluateAtIdle()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    TrDBActions action;
    action.setKind(tbaFirst);
    action.setDataSource(&src);
    // Leaves the first record, as an action that goes to the first one is disabled there.
    d->next();
    QVERIFY(action.isEnabled());
    bool allow = false;
    int calls = 0;
    ds::DataLink *seenLink = nullptr;
    // The handler is called with enabled already true and may turn it to false. Setting it
    // evaluates the action at once, which the two checks after it rely on.
    action.setActiveChanged([&](QObject *sender, ds::DataLink *link, bool &enabled) {
        QCOMPARE(sender, &action);
        QVERIFY(enabled);
        seenLink = link;
        ++calls;
        enabled = allow;
    });
    QVERIFY(!action.isEnabled());
    QVERIFY(seenLink && seenLink->dataSource() == &src);
    // Nothing in the data changes; the action finds the new answer when the program idles.
    allow = true;
    // Still disabled because a variable of the program sends no notification. It takes idle() to
    // have the handler asked again.
    QVERIFY(!action.isEnabled());
    idle();
    QVERIFY(action.isEnabled());
    // The handler is not asked while the conditions disable the action anyway.
    d->first();
    const int before = calls;
    action.updateEnabled();
    // At the first record the kind's own condition fails, and the unchanged count shows that the
    // handler was left out.
    QVERIFY(!action.isEnabled());
    QCOMPARE(calls, before);
}

// The data source dies while an action and a button still point to it. Both must drop the pointer
// at once, while the disabled state may follow at the next evaluation.
void TestDataActions::shouldForgetDestroyedDataSource()
{
    auto d = makeMemItems();
    auto src = std::make_unique<ds::DataSource>(d.get());
    TrDBActions action;
    TDBrBitBtn button;
    action.setKind(tbaLast);
    button.setKindAction(tbaLast);
    action.setDataSource(src.get());
    button.setDataSource(src.get());
    QVERIFY(action.isEnabled());
    QVERIFY(button.isEnabled());
    src.reset();
    QCOMPARE(action.dataSource(), nullptr);
    QCOMPARE(button.dataSource(), nullptr);
    idle();
    QVERIFY(!action.isEnabled());
    QVERIFY(!button.updateEnabled());
    QVERIFY(!action.execute());
}

void TestDataActions::shouldTakeKindDefaults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("imageIndex");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<quint32>("positive");
    QTest::addColumn<quint32>("negative");
    // Gives a set of conditions as the plain number that the columns hold. All positive conditions
    // must be met and none of the negative ones: delete needs a modifiable dataset that is neither
    // empty nor being edited.
    auto bits = [](TrDBOptionSet s) { return s.bits(); };
    using K = QKeySequence;
    QTest::newRow("custom") << int(tbaCustom) << ""
                            << "" << K() << -1 << "" << 0u << 0u;
    QTest::newRow("first") << int(tbaFirst) << "&Первая"
                           << "Перейти на первую запись" << K() << 0 << "RDBN_FIRST" << 0u
                           << bits({tboFirst, tboEditing});
    QTest::newRow("prior") << int(tbaPrior) << "П&редыдущая"
                           << "Перейти на предыдущую запись" << K(Qt::Key_Up) << 1 << "RDBN_PRIOR"
                           << 0u << bits({tboFirst, tboEditing});
    QTest::newRow("next") << int(tbaNext) << "С&ледующая"
                          << "Перейти на следующую запись" << K(Qt::Key_Down) << 2 << "RDBN_NEXT"
                          << 0u << bits({tboLast, tboEditing});
    QTest::newRow("last") << int(tbaLast) << "Послед&няя"
                          << "Перейти на последнюю запись" << K() << 3 << "RDBN_LAST" << 0u
                          << bits({tboLast, tboEditing});
    QTest::newRow("refresh") << int(tbaRefresh) << "О&бновить"
                             << "Обновить данные" << K() << 4 << "RDBN_REFRESH" << 0u
                             << bits({tboEditing});
    QTest::newRow("insert") << int(tbaInsert) << "&Добавить..."
                            << "Добавить запись" << K(Qt::Key_Insert) << 5 << "RDBN_INSERT"
                            << bits({tboCanModify}) << bits({tboEditing});
    // Appending shares its texts, key, picture and conditions with inserting, so the two differ
    // only in what they do. The same goes for delete and confirmed delete.
    QTest::newRow("append") << int(tbaAppend) << "&Добавить..."
                            << "Добавить запись" << K(Qt::Key_Insert) << 5 << "RDBN_INSERT"
                            << bits({tboCanModify}) << bits({tboEditing});
    QTest::newRow("delete") << int(tbaDelete) << "&Удалить"
                            << "Удалить текущую запись" << K(Qt::Key_Delete) << 6 << "RDBN_DELETE"
                            << bits({tboCanModify}) << bits({tboEmpty, tboEditing});
    QTest::newRow("edit") << int(tbaEdit) << "&Изменить..."
                          << "Изменить текущую запись" << K(Qt::Key_F4) << 7 << "RDBN_EDIT"
                          << bits({tboCanModify}) << bits({tboEmpty, tboEditing});
    QTest::newRow("view") << int(tbaView) << "Прос&мотреть"
                          << "Просмотреть текущую запись" << K() << 8 << "RDBN_VIEW"
                          << bits({tboAfterEditAssigned}) << bits({tboEmpty, tboEditing});
    QTest::newRow("post") << int(tbaPost) << "&Сохранить"
                          << "Сохранить изменения" << K() << 9 << "RDBN_POST" << bits({tboEditing})
                          << 0u;
    QTest::newRow("cancel") << int(tbaCancel) << "&Отменить"
                            << "Отменить изменения" << K(Qt::Key_Escape) << 10 << "RDBN_CANCEL"
                            << bits({tboEditing}) << 0u;
    QTest::newRow("confirm delete")
        << int(tbaConfirmDelete) << "&Удалить"
        << "Удалить текущую запись" << K(Qt::Key_Delete) << 6 << "RDBN_DELETE"
        << bits({tboCanModify}) << bits({tboEmpty, tboEditing});
    QTest::newRow("clear field") << int(tbaNULL) << "О&чистить"
                                 << "Очистить поле" << K(Qt::Key_Delete) << 11 << "NULL_BTN"
                                 << bits({tboEditing}) << bits({tboNULL});
}

// One kind is given to an action, a button and a speed button, and each must take the defaults
// from the same table.
void TestDataActions::shouldTakeKindDefaults()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, key);
    QFETCH(int, imageIndex);
    QFETCH(QString, picture);
    QFETCH(quint32, positive);
    QFETCH(quint32, negative);

    TrDBActions action;
    QCOMPARE(action.category(), QStringLiteral("Kestrel DB"));
    action.setKind(TrDBAction(kind));
    QCOMPARE(action.caption(), caption);
    QCOMPARE(action.text(), caption);
    QCOMPARE(action.hint(), hint);
    QCOMPARE(action.toolTip(), hint.isEmpty() ? QString("") : hint);
    QCOMPARE(action.shortCut(), key);
    QCOMPARE(action.imageIndex(), imageIndex);
    // The index -1 of the custom kind is the one case without a picture.
    QCOMPARE(action.icon().isNull(), imageIndex < 0);
    QCOMPARE(action.positive().bits(), positive);
    QCOMPARE(action.negative().bits(), negative);

    TDBrBitBtn button;
    // A button starts as custom, so the checks after the next line see what setting the kind has
    // brought.
    QCOMPARE(button.kindAction(), tbaCustom);
    button.setKindAction(TrDBAction(kind));
    QCOMPARE(button.glyphResource(), picture);
    QCOMPARE(button.toolTip(), hint);
    QCOMPARE(button.icon().isNull(), picture.isEmpty());
    QCOMPARE(button.positive().bits(), positive);
    QCOMPARE(button.negative().bits(), negative);

    TDBrSpeedButton speed;
    speed.setKindAction(TrDBAction(kind));
    QCOMPARE(speed.glyphResource(), picture);
    // The speed button offers the key in two ways, for the watched control and for a menu, and the
    // kind sets both.
    QCOMPARE(speed.controlShortCut(), key);
    QCOMPARE(speed.menuShortCut(), key);
}

// A text or key counts as the program's own once it differs from the current kind's default; only
// then does it survive a change of kind. A caption equal to the object name is treated like a
// default as well.
void TestDataActions::shouldKeepOwnCaptionHintAndShortcutWhenKindChanges()
{
    TrDBActions action;
    action.setObjectName(QStringLiteral("AFilter"));
    action.setCaption(QStringLiteral("AFilter"));
    action.setKind(tbaFirst);
    QCOMPARE(action.caption(), QStringLiteral("&Первая")); // the component name gives way
    action.setKind(tbaLast);
    QCOMPARE(action.caption(), QStringLiteral("Послед&няя")); // so does the old kind's caption
    QCOMPARE(action.hint(), QStringLiteral("Перейти на последнюю запись"));

    // Set after a kind was chosen and different from its defaults, so the change to the edit kind
    // must leave all three alone.
    action.setCaption(QStringLiteral("&Выбрать..."));
    action.setHint(QStringLiteral("Выбрать записи"));
    action.setShortCut(QKeySequence(Qt::CTRL | Qt::Key_L));
    action.setKind(tbaEdit);
    QCOMPARE(action.caption(), QStringLiteral("&Выбрать..."));
    QCOMPARE(action.hint(), QStringLiteral("Выбрать записи"));
    QCOMPARE(action.shortCut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // Picture and conditions always follow the kind.
    QCOMPARE(action.imageIndex(), 7);
    QCOMPARE(action.negative(), TrDBOptionSet({tboEmpty, tboEditing}));

    // The shortcut left at the old kind's default follows the new kind.
    TrDBActions edit;
    edit.setKind(tbaEdit);
    edit.setKind(tbaCancel);
    QCOMPARE(edit.shortCut(), QKeySequence(Qt::Key_Escape));
}

void TestDataActions::shouldTakeButtonPictureAndHintFromKind()
{
    TDBrBitBtn button;
    button.setKindAction(tbaInsert);
    QCOMPARE(button.glyphResource(), QStringLiteral("RDBN_INSERT"));
    button.setKindAction(tbaEdit); // the old kind's picture and hint follow the kind
    QCOMPARE(button.glyphResource(), QStringLiteral("RDBN_EDIT"));
    QCOMPARE(button.toolTip(), QStringLiteral("Изменить текущую запись"));
    // From here on the picture and the hint are no longer those of the edit kind.
    button.setGlyphResource(QStringLiteral("BBOK"));
    button.setToolTip(QStringLiteral("Сохранить запись"));
    button.setKindAction(tbaPost); // a picture and hint of its own stay
    QCOMPARE(button.glyphResource(), QStringLiteral("BBOK"));
    QCOMPARE(button.toolTip(), QStringLiteral("Сохранить запись"));
    QCOMPARE(button.positive(), TrDBOptionSet({tboEditing}));
    QVERIFY(!button.isEnabled()); // starts disabled, no data source
}

// A click runs the connected handlers first, then the kind's operation and last the after-action.
// Handlers can thus still prepare the data before the operation changes it.
void TestDataActions::shouldRunButtonClickHandlersBeforeTheKind()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    QStringList calls;
    TDBrBitBtn button;
    button.setKindAction(tbaInsert);
    button.setDataSource(&src);
    button.setOnAfterAction([&](QObject *sender) {
        QCOMPARE(sender, &button);
        calls << QStringLiteral("after, inserting %1").arg(d->state() == ds::DatasetState::Insert);
    });
    // Connected after the kind and the source were set, and still called before the insert: the
    // order does not depend on when the handler was added.
    connect(&button, &QPushButton::clicked, this, [&] {
        calls
            << QStringLiteral("handler, inserting %1").arg(d->state() == ds::DatasetState::Insert);
    });
    QVERIFY(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    // A bool put into the text reads 0 or 1, so the dataset was not yet inserting in the handler
    // and was inserting in the after-action.
    QCOMPARE(calls, QStringList({"handler, inserting 0", "after, inserting 1"}));
    // Inserting disables an insert button at once.
    QVERIFY(!button.isEnabled());
    d->cancel();
    QVERIFY(button.isEnabled());

    // A speed button behaves the same way.
    calls.clear();
    TDBrSpeedButton speed;
    speed.setKindAction(tbaLast);
    speed.setDataSource(&src);
    connect(&speed, &QToolButton::clicked, this,
            [&] { calls << QStringLiteral("handler at %1").arg(d->value("ID").toInt()); });
    speed.setOnAfterAction(
        [&](QObject *) { calls << QStringLiteral("after at %1").arg(d->value("ID").toInt()); });
    speed.click();
    // The two numbers are the current ID before and after the move, from the first record to the
    // last.
    QCOMPARE(calls, QStringList({"handler at 1", "after at 3"}));
    QVERIFY(!speed.isEnabled());
}

void TestDataActions::shouldCloseDialogWithModalResultAndStillPerform()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    d->edit();
    QDialog dialog;
    auto *cancel = new TDBrBitBtn(&dialog);
    cancel->setText(QStringLiteral("Отмена"));
    // The kind stays custom, so the button itself does nothing to the data. The condition given by
    // hand enables it while a record is being edited.
    cancel->setPositive({tboEditing}); // the record dialog's Cancel button
    cancel->setDataSource(&src);
    cancel->setModalResult(QDialog::Rejected);
    auto *post = new TDBrBitBtn(&dialog);
    post->setKindAction(tbaPost);
    post->setDataSource(&src);
    post->setModalResult(QDialog::Accepted);
    QVERIFY(cancel->isEnabled());
    QVERIFY(post->isEnabled());
    d->fieldByName("NAME")->setValue(QStringLiteral("Анна Сергеевна"));
    // exec() blocks, so the click is queued and comes once the dialog is running.
    QTimer::singleShot(0, post, [post] { post->click(); });
    // The dialog must end with the button's own result, and by the time exec() returns the record
    // has been posted as well.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(d->state(), ds::DatasetState::Browse); // posted by its kind
    QCOMPARE(d->fieldByName("NAME")->asString(), QStringLiteral("Анна Сергеевна"));
    QVERIFY(!cancel->isEnabled());
}

void TestDataActions::shouldClearFieldFromWatchedControlAfterTheControl_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("startsNull");
    QTest::addColumn<bool>("cleared");
    // The cases are the one in which the field is cleared and the two that prevent it: a dataset
    // that is only browsing, and a field that is already null.
    for (const char *source : {"mem", "sql"}) {
        QTest::addRow("%s, editing: cleared", source) << QString(source) << true << false << true;
        QTest::addRow("%s, browsing: nothing", source)
            << QString(source) << false << false << false;
        QTest::addRow("%s, already empty: nothing", source)
            << QString(source) << true << true << false;
    }
}

// The button watches another control for the Delete key and acts as if clicked, but only after the
// control has dealt with the key itself.
void TestDataActions::shouldClearFieldFromWatchedControlAfterTheControl()
{
    QFETCH(QString, source);
    QFETCH(bool, editing);
    QFETCH(bool, startsNull);
    QFETCH(bool, cleared);

    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *clear = new TDBNULLSpeedButton(&window);
    clear->setDataSource(&src);
    // The first record is the only one with a note, and the table stands on it, so the field has
    // something to clear.
    clear->setDataField(QStringLiteral("NOTE"));
    clear->setControlFocused(edit);
    QCOMPARE(clear->controlShortCut(), QKeySequence(Qt::Key_Delete));
    int clicks = 0;
    connect(clear, &QToolButton::clicked, this, [&] { ++clicks; });
    // The control sees every key first: its text loses a character before the button acts.
    QStringList seen;
    connect(edit, &QLineEdit::textChanged, this, [&](const QString &text) {
        seen << QStringLiteral("%1 / %2").arg(text,
                                              d->fieldByName("NOTE")->isNull() ? "null" : "set");
    });
    if (editing)
        d->edit();
    // A field can be emptied only within an edit, and the row with an empty field is an editing
    // one.
    if (startsNull && d->isEditing())
        d->fieldByName("NOTE")->clear();
    QCOMPARE(clear->isEnabled(), editing && !startsNull);
    window.show();
    edit->setText(QStringLiteral("ab"));
    // With the cursor in front of "ab", Delete removes the "a", and the later Backspace finds
    // nothing to remove.
    edit->setCursorPosition(0);
    // Setting the text has been recorded too, so the list is emptied to leave only what the key
    // causes.
    seen.clear();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    // The single entry "b / set" shows the order: the text had already changed while the note
    // still held its value. The note is cleared only after that.
    QCOMPARE(seen, QStringList({QStringLiteral("b / %1").arg(startsNull ? "null" : "set")}));
    QCOMPARE(clicks, cleared ? 1 : 0);
    QCOMPARE(d->fieldByName("NOTE")->isNull(), cleared || startsNull);
    // Other keys are the control's alone.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(clicks, cleared ? 1 : 0);
    if (d->isEditing())
        d->cancel();
}

void TestDataActions::shouldMakeClearButtonsSmallPicturesFixedToClearing()
{
    TDBNULLButton button;
    TDBNULLSpeedButton speed;
    TDBrSpeedButton plain;
    // The casts give both pointers the common base class, without which the braced list would have
    // no single element type.
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(&button), static_cast<QAbstractButton *>(&speed)}) {
        QCOMPARE(b->size(), QSize(21, 21));
        QVERIFY(b->text().isEmpty());
        QVERIFY(!b->icon().isNull());
        QCOMPARE(b->toolTip(), QStringLiteral("Очистить поле"));
        QVERIFY(!b->isEnabled());
    }
    // The clearing kind is there from construction, while the plain speed button has the same size
    // but starts as custom.
    QCOMPARE(button.kindAction(), tbaNULL);
    QCOMPARE(speed.kindAction(), tbaNULL);
    QCOMPARE(plain.size(), QSize(21, 21));
    QCOMPARE(plain.kindAction(), tbaCustom);
    QVERIFY(plain.autoRaise());
}

// Widgets, dialogs and message boxes need the QApplication that this macro creates.
QTEST_MAIN(TestDataActions)
#include "tst_dataactions.moc"
