// The dataset semantics on the memory table: events and their order, aborts, required
// fields, navigation, order, filters, locate, bookmarks, master/detail, lookups, calculated
// fields, controls and links.
#include "DatasetRecorder.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/MemTable.h"
#include "platform/dataset/NumberFormat.h"
#include "platform/errors/AbortError.h"

#include <QtTest>
#include <functional>

using namespace ds;

namespace {

// A memory table of goods: ID, NAME (required, labelled), PRICE, DAY.
std::unique_ptr<MemTable> makeGoods(const QList<QVariantList> &rows = {})
{
    // The fields are added before the table is opened and the rows are loaded after it. Each row
    // lists its values in the order of the fields. Without rows the result is an open, empty
    // table.
    auto t = std::make_unique<MemTable>();
    t->setObjectName(QStringLiteral("Goods"));
    t->addFields({
        {.name = "ID", .type = FieldType::Integer},
        {.name = "NAME",
         .type = FieldType::String,
         .size = 40,
         .label = "Наименование",
         .required = true},
        {.name = "PRICE", .type = FieldType::Float},
        {.name = "DAY", .type = FieldType::Date},
    });
    t->open();
    t->loadRows(rows);
    return t;
}

// The values are picked so that orders differ: by ID 1, 2, 3, by NAME 2, 3, 1. Two rows share a
// day, so ordering or searching by DAY needs a second field to tell them apart.
QList<QVariantList> threeGoods()
{
    return {{1, "Чайник", 100.0, QDate(2026, 12, 1)},
            {2, "Ваза", 50.5, QDate(2026, 12, 2)},
            {3, "Иванов и сын", 10.0, QDate(2026, 12, 2)}};
}

// Gives the IDs of the visible rows in their current order. It moves the cursor to the end, so
// check the current record before calling it; a pending edit would be posted or cancelled by the
// first move.
QList<int> ids(Dataset &d)
{
    QList<int> out;
    d.first();
    // An empty dataset is at its end at once and gives an empty list.
    while (!d.eof()) {
        out << d.fieldByName(QStringLiteral("ID"))->asInteger();
        d.next();
    }
    return out;
}

using Op = std::function<void(Dataset &)>;

// Nothing replaces the listeners of an event: an event takes no function by assignment.
static_assert(!std::is_assignable_v<DatasetEvents::Event &, DatasetEvents::Event::Function>);
// Assigning nullptr would be another way to drop all listeners, so it must not compile either.
static_assert(!std::is_assignable_v<DatasetEvents::Event &, std::nullptr_t>);
// The data source's event passes a field as well, so it has a function type of its own to check.
static_assert(!std::is_assignable_v<decltype(DataSource::onDataChange) &,
                                    std::function<void(DataSource &, Field *)>>);

// Finds an event by the name used in the test rows. The table holds pointers to members, not
// events, so one static table serves every dataset. An event named in a new row has to be entered
// here first.
DatasetEvents::Event &eventNamed(Dataset &d, const QString &name)
{
    static const QHash<QString, DatasetEvents::Event DatasetEvents::*> events{
        {"beforeInsert", &DatasetEvents::beforeInsert},
        {"onNewRecord", &DatasetEvents::onNewRecord},
        {"afterInsert", &DatasetEvents::afterInsert},
        {"beforeEdit", &DatasetEvents::beforeEdit},
        {"beforePost", &DatasetEvents::beforePost},
        {"afterPost", &DatasetEvents::afterPost},
        {"beforeCancel", &DatasetEvents::beforeCancel},
        {"beforeDelete", &DatasetEvents::beforeDelete},
        {"afterDelete", &DatasetEvents::afterDelete},
        {"beforeScroll", &DatasetEvents::beforeScroll},
        {"afterScroll", &DatasetEvents::afterScroll},
        {"afterOpen", &DatasetEvents::afterOpen},
    };
    Q_ASSERT(events.contains(name));
    // For an unknown name value() would give a null member pointer, which must not be applied; the
    // assertion above guards this in debug builds.
    return d.events.*events.value(name);
}

// A listener that writes its name into the log.
DatasetEvents::Event::Function logAs(QStringList &log, const QString &name)
{
    // The name is copied into the listener, but the log is held by reference and has to live as
    // long as the event can fire.
    return [&log, name](Dataset &) { log << name; };
}

} // namespace

// Lets a test row carry a function in a column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Op)

class TestMemTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first to get the rows for the slot of the same name
    // without the ending. The tests share no tables, so each can be run alone.
    void shouldFireEventsInClassicOrder_data();
    void shouldFireEventsInClassicOrder();
    void shouldLeaveStateAsItWasWhenBeforeEventAborts_data();
    void shouldLeaveStateAsItWasWhenBeforeEventAborts();
    void shouldCallEveryListenerOfAnEventInTheOrderAdded_data();
    void shouldCallEveryListenerOfAnEventInTheOrderAdded();
    void shouldNotCallARemovedListener();
    void shouldStopListenersAndCancelWhenABeforeListenerThrows_data();
    void shouldStopListenersAndCancelWhenABeforeListenerThrows();
    void shouldTellEveryDataSourceListenerInOrder();
    void shouldRefusePostWithoutRequiredField();
    void shouldReportBofAndEofWhileMoving();
    void shouldOrderByIndexFieldNamesKeepingCurrentRecord();
    void shouldPlaceNewRecordInOrderAfterPost();
    void shouldReachChosenRowWhenPostingMovesRows();
    void shouldFilterRowsByFilterText_data();
    void shouldFilterRowsByFilterText();
    void shouldKeepOldFilterWhenTextIsNoFilter();
    void shouldFilterRowsWithRecordFilterHandler();
    void shouldLocateByFieldsWithOptions_data();
    void shouldLocateByFieldsWithOptions();
    void shouldFindBookmarkedRecordAgain();
    void shouldFollowMasterRecord();
    void shouldLookUpValuesCachedAndNotCached();
    void shouldComputeCalculatedFieldsForEveryRow();
    void shouldRestrictRowsToRange();
    void shouldTellLinksNothingWhileControlsAreDisabled();
    void shouldTellLinksAboutInsertedAndRemovedRows();
    void shouldNotEditThroughDataSourceWithoutAutoEdit();
    void shouldTellLinksWhenSwitchedToAnotherOpenDataset();
    void shouldLetControlsWriteTheirValuesBeforePost();
    void shouldShowDisplayTextFromHookAndStoredValueForEditing();
    void shouldConvertTypedTextToFieldType_data();
    void shouldConvertTypedTextToFieldType();
    void shouldFormatNumbersByPicture_data();
    void shouldFormatNumbersByPicture();
};

// prepare brings the table into the state the operation starts from and is not recorded; expected
// holds the events of op alone.
void TestMemTable::shouldFireEventsInClassicOrder_data()
{
    QTest::addColumn<Op>("prepare");
    QTest::addColumn<Op>("op");
    QTest::addColumn<QStringList>("expected");
    const Op none = [](Dataset &) {};
    // This edit changes no value, so the record counts as unmodified unless the operation itself
    // sets a field.
    const Op editIt = [](Dataset &d) { d.edit(); };
    const Op insertIt = [](Dataset &d) { d.insert(); };
    QTest::newRow("close") << none << Op([](Dataset &d) { d.close(); })
                           << QStringList{"beforeClose", "afterClose"};
    // The scroll events are nested in those of the insert: the cursor moves to the new row before
    // onNewRecord, and afterScroll comes last of all.
    QTest::newRow("insert") << none << insertIt
                            << QStringList{"beforeInsert", "beforeScroll", "onNewRecord",
                                           "afterInsert", "afterScroll"};
    QTest::newRow("append") << none << Op([](Dataset &d) {
        d.append();
    }) << QStringList{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"};
    QTest::newRow("edit") << none << editIt << QStringList{"beforeEdit", "afterEdit"};
    // An empty table has no record to edit, so edit() turns into an insert, and beforeEdit is not
    // fired at all.
    QTest::newRow("edit on empty inserts")
        << Op([](Dataset &d) { static_cast<MemTable &>(d).emptyTable(); }) << editIt
        << QStringList{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"};
    QTest::newRow("post edit") << editIt << Op([](Dataset &d) {
        d.fieldByName("PRICE")->setValue(7.0);
        d.post();
    }) << QStringList{"beforePost", "afterPost"};
    // NAME is required, so it gets a value here; without it the post would be refused.
    QTest::newRow("post insert") << insertIt << Op([](Dataset &d) {
        d.fieldByName("NAME")->setValue("Новый");
        d.post();
    }) << QStringList{"beforePost", "afterPost"};
    QTest::newRow("cancel") << editIt << Op([](Dataset &d) { d.cancel(); })
                            << QStringList{"beforeCancel", "afterCancel"};
    // The row under the cursor goes away, so another becomes current and the scroll events are
    // fired too, starting before afterDelete.
    QTest::newRow("delete") << none << Op([](Dataset &d) {
        d.deleteRecord();
    }) << QStringList{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"};
    QTest::newRow("next") << none << Op([](Dataset &d) { d.next(); })
                          << QStringList{"beforeScroll", "afterScroll"};
    // Leaving a modified record posts it, and both post events come before the first scroll event.
    QTest::newRow("next posts a modified record first") << Op([](Dataset &d) {
        d.edit();
        d.fieldByName("PRICE")->setValue(1.0);
    }) << Op([](Dataset &d) {
        d.next();
    }) << QStringList{"beforePost", "afterPost", "beforeScroll", "afterScroll"};
    // With no field changed there is nothing to post, so the move cancels the edit instead.
    QTest::newRow("next cancels an unmodified record first")
        << editIt << Op([](Dataset &d) { d.next(); })
        << QStringList{"beforeCancel", "afterCancel", "beforeScroll", "afterScroll"};
    QTest::newRow("refresh") << none << Op([](Dataset &d) { d.refresh(); })
                             << QStringList{"beforeRefresh", "afterRefresh"};
    // A search that finds its row fires the same two events as a plain move.
    QTest::newRow("locate found") << none << Op([](Dataset &d) { d.locate("ID", 3); })
                                  << QStringList{"beforeScroll", "afterScroll"};
    // beforeScroll is fired before the result of the search is known. As nothing is found the
    // cursor stays, and afterScroll is left out.
    QTest::newRow("locate not found")
        << none << Op([](Dataset &d) { d.locate("ID", 9); }) << QStringList{"beforeScroll"};
}

void TestMemTable::shouldFireEventsInClassicOrder()
{
    QFETCH(Op, prepare);
    QFETCH(Op, op);
    QFETCH(QStringList, expected);
    auto t = makeGoods(threeGoods());
    // The recorder is attached after this call, so the events of the preparation do not get into
    // the log.
    prepare(*t);
    QStringList log;
    recordEvents(*t, log);
    op(*t);
    QCOMPARE(log, expected);
}

// state, rows and currentId describe the table after the aborted operation. As each row starts on
// ID 2 of three records, 3 and 2 stand everywhere; only the state differs.
void TestMemTable::shouldLeaveStateAsItWasWhenBeforeEventAborts_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<Op>("prepare");
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currentId");
    const Op none = [](Dataset &) {};
    // Unlike the edit in the test above, this one changes a field, so the record is modified when
    // posting or cancelling starts.
    const Op editIt = [](Dataset &d) {
        d.edit();
        d.fieldByName("PRICE")->setValue(1.0);
    };
    QTest::newRow("beforeInsert") << "beforeInsert" << none << Op([](Dataset &d) { d.insert(); })
                                  << int(DatasetState::Browse) << 3 << 2;
    // By now beforeInsert and beforeScroll have passed and the insert is under way. An abort here
    // has to take it back: three rows again, ID 2 current, and Browse.
    QTest::newRow("onNewRecord") << "onNewRecord" << none << Op([](Dataset &d) { d.insert(); })
                                 << int(DatasetState::Browse) << 3 << 2;
    QTest::newRow("beforeEdit") << "beforeEdit" << none << Op([](Dataset &d) { d.edit(); })
                                << int(DatasetState::Browse) << 3 << 2;
    // A post that is stopped leaves the dataset in Edit, where the user can go on with the record.
    QTest::newRow("beforePost") << "beforePost" << editIt << Op([](Dataset &d) { d.post(); })
                                << int(DatasetState::Edit) << 3 << 2;
    // A stopped cancel keeps the edit open as well.
    QTest::newRow("beforeCancel") << "beforeCancel" << editIt << Op([](Dataset &d) { d.cancel(); })
                                  << int(DatasetState::Edit) << 3 << 2;
    QTest::newRow("beforeDelete") << "beforeDelete" << none
                                  << Op([](Dataset &d) { d.deleteRecord(); })
                                  << int(DatasetState::Browse) << 3 << 2;
    // The move ends before the cursor leaves its row, so ID 2 stays current.
    QTest::newRow("beforeScroll") << "beforeScroll" << none << Op([](Dataset &d) { d.next(); })
                                  << int(DatasetState::Browse) << 3 << 2;
}

// The listener is added after prepare, so it can stop only the operation under test and not the
// steps leading up to it.
void TestMemTable::shouldLeaveStateAsItWasWhenBeforeEventAborts()
{
    QFETCH(QString, event);
    QFETCH(Op, prepare);
    QFETCH(Op, op);
    QFETCH(int, state);
    QFETCH(int, rows);
    QFETCH(int, currentId);
    auto t = makeGoods(threeGoods());
    // Starting in the middle shows a wrong move in either direction, which the first or last row
    // could hide.
    t->next(); // on ID 2
    prepare(*t);
    const auto abort = [](Dataset &) { Abort(); };
    if (event == "beforeInsert")
        t->events.beforeInsert.add(abort);
    else if (event == "onNewRecord")
        t->events.onNewRecord.add(abort);
    else if (event == "beforeEdit")
        t->events.beforeEdit.add(abort);
    else if (event == "beforePost")
        t->events.beforePost.add(abort);
    else if (event == "beforeCancel")
        t->events.beforeCancel.add(abort);
    else if (event == "beforeDelete")
        t->events.beforeDelete.add(abort);
    else if (event == "beforeScroll")
        t->events.beforeScroll.add(abort);
    // The abort has to reach the caller as an exception; swallowing it would make the operation
    // look finished.
    QVERIFY_THROWS_EXCEPTION(AbortError, op(*t));
    QCOMPARE(int(t->state()), state);
    QCOMPARE(t->bufferCount(), rows);
    QCOMPARE(t->fieldByName("ID")->asInteger(), currentId);
}

// These rows mix before and after events, since the order of calling has to hold for both. No
// listener throws here, so all operations run to their end.
void TestMemTable::shouldCallEveryListenerOfAnEventInTheOrderAdded_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<Op>("prepare");
    QTest::addColumn<Op>("op");
    const Op none = [](Dataset &) {};
    const Op editIt = [](Dataset &d) {
        d.edit();
        d.fieldByName("PRICE")->setValue(1.0);
    };
    const Op post = [](Dataset &d) { d.post(); };
    // The table comes open from makeGoods, so it is closed first to let open() fire the event.
    QTest::newRow("afterOpen") << "afterOpen" << Op([](Dataset &d) { d.close(); })
                               << Op([](Dataset &d) { d.open(); });
    QTest::newRow("onNewRecord") << "onNewRecord" << none << Op([](Dataset &d) { d.insert(); });
    QTest::newRow("afterInsert") << "afterInsert" << none << Op([](Dataset &d) { d.insert(); });
    QTest::newRow("beforePost") << "beforePost" << editIt << post;
    QTest::newRow("afterPost") << "afterPost" << editIt << post;
    QTest::newRow("afterDelete") << "afterDelete" << none
                                 << Op([](Dataset &d) { d.deleteRecord(); });
    QTest::newRow("afterScroll") << "afterScroll" << none << Op([](Dataset &d) { d.next(); });
}

// Three listeners are put on one event, and a single operation has to call each once, in the order
// added.
void TestMemTable::shouldCallEveryListenerOfAnEventInTheOrderAdded()
{
    QFETCH(QString, event);
    QFETCH(Op, prepare);
    QFETCH(Op, op);
    auto t = makeGoods(threeGoods());
    prepare(*t);
    QStringList log;
    // The first stands for a rule of the data module, the others for whoever listens later.
    eventNamed(*t, event).add(logAs(log, "rule"));
    eventNamed(*t, event).add(logAs(log, "refresh"));
    eventNamed(*t, event).add(logAs(log, "test"));
    // The count is exactly 3, so neither makeGoods nor the table itself may have put a listener on
    // the event.
    QCOMPARE(eventNamed(*t, event).size(), 3);
    op(*t);
    QCOMPARE(log, (QStringList{"rule", "refresh", "test"}));
}

// Removal goes by the token that add() returns. The first half removes from outside, the second
// from within a running listener.
void TestMemTable::shouldNotCallARemovedListener()
{
    auto t = makeGoods(threeGoods());
    QStringList log;
    DatasetEvents::Event &scrolled = t->events.afterScroll;
    scrolled.add(logAs(log, "first"));
    const ListenerToken second = scrolled.add(logAs(log, "second"));
    scrolled.add(logAs(log, "third"));
    // remove() tells whether something was taken out.
    QVERIFY(scrolled.remove(second));
    t->next();
    QCOMPARE(log, (QStringList{"first", "third"}));
    // A token works once. Neither a second use, nor another event, nor a default-made token may
    // take anything away.
    QVERIFY(!scrolled.remove(second));
    QVERIFY(!t->events.afterPost.remove(second));
    QVERIFY(!scrolled.remove(ListenerToken()));

    // A listener may take itself away while the event runs, and add another that is heard
    // from the next time on; those after it are still called.
    log.clear();
    // Declared before it is assigned, because the listener holds it by reference to take itself
    // away.
    ListenerToken once;
    once = scrolled.add([&](Dataset &) {
        log << "once";
        scrolled.remove(once);
        // This still uses the listener's captures after it has removed itself, so the event has to
        // keep a function alive while it runs.
        scrolled.add(logAs(log, "added"));
    });
    t->next();
    // "added" is missing although it was put on during this run: the event calls those present at
    // its start.
    QCOMPARE(log, (QStringList{"first", "third", "once"}));
    log.clear();
    // The two moves before ended on the last row, so going back is what still fires a scroll.
    t->prior();
    QCOMPARE(log, (QStringList{"first", "third", "added"}));
    // Two were left after the first removal; "once" came and went, and "added" makes three.
    QCOMPARE(scrolled.size(), 3);
}

void TestMemTable::shouldStopListenersAndCancelWhenABeforeListenerThrows_data()
{
    // Uses the same rows as the abort test, so a row added there is run here too, and the columns
    // have to fit the fetches of both tests.
    shouldLeaveStateAsItWasWhenBeforeEventAborts_data();
}

// Puts the refusing listener between two others: the one before it is called, the one after it is
// not. The dataset has to end as it does when a single listener aborts.
void TestMemTable::shouldStopListenersAndCancelWhenABeforeListenerThrows()
{
    QFETCH(QString, event);
    QFETCH(Op, prepare);
    QFETCH(Op, op);
    QFETCH(int, state);
    QFETCH(int, rows);
    QFETCH(int, currentId);
    auto t = makeGoods(threeGoods());
    t->next(); // on ID 2
    prepare(*t);
    QStringList log;
    eventNamed(*t, event).add(logAs(log, "first"));
    eventNamed(*t, event).add([&log](Dataset &) {
        // The entry is written before the throw, so the log shows that this listener was reached.
        log << "refusing";
        Abort();
    });
    eventNamed(*t, event).add(logAs(log, "after"));
    QVERIFY_THROWS_EXCEPTION(AbortError, op(*t));
    QCOMPARE(log, (QStringList{"first", "refusing"}));
    QCOMPARE(int(t->state()), state);
    QCOMPARE(t->bufferCount(), rows);
    QCOMPARE(t->fieldByName("ID")->asInteger(), currentId);
}

// A data source has events of its own, and they keep the order of adding as those of the dataset
// do.
void TestMemTable::shouldTellEveryDataSourceListenerInOrder()
{
    auto t = makeGoods(threeGoods());
    DataSource src(t.get());
    QStringList log;
    // A null field means that the whole record may have changed and is written as "*".
    src.onDataChange.add([&](DataSource &, Field *f) { log << "first " + (f ? f->name() : "*"); });
    const ListenerToken second = src.onDataChange.add(
        [&](DataSource &, Field *f) { log << "second " + (f ? f->name() : "*"); });
    src.onStateChange.add([&](DataSource &) { log << "state"; });
    src.onStateChange.add([&](DataSource &) { log << "state again"; });
    t->next();
    t->edit();
    t->fieldByName("PRICE")->setValue(2.0);
    // next() gives the first pair, edit() the state pair and a change of the whole record, and
    // setting PRICE a change that names the field.
    QCOMPARE(log, (QStringList{"first *", "second *", "state", "state again", "first *", "second *",
                               "first PRICE", "second PRICE"}));
    log.clear();
    QVERIFY(src.onDataChange.remove(second));
    t->cancel();
    // cancel() reports the restored data first and then the new state. The removed listener is
    // silent, while the first is still called.
    QCOMPARE(log, (QStringList{"first *", "state", "state again"}));
}

void TestMemTable::shouldRefusePostWithoutRequiredField()
{
    auto t = makeGoods(threeGoods());
    t->insert();
    t->fieldByName("ID")->setValue(4);
    // Caught by hand, as the text of the message is checked and not only its type.
    try {
        t->post();
        QFAIL("post of a record without its required field succeeded");
    } catch (const DatabaseError &e) {
        // The message names the field by its label, not by its name in the table.
        QCOMPARE(e.message(), QStringLiteral("Поле 'Наименование' должно иметь значение"));
    }
    // A refused post leaves the insert open with what was entered, so it can be completed below.
    QCOMPARE(t->state(), DatasetState::Insert);
    QCOMPARE(t->fieldByName("ID")->asInteger(), 4);
    // An empty text is no value either.
    t->fieldByName("NAME")->setAsString(QString());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t->post());
    t->fieldByName("NAME")->setValue("Утюг");
    t->post();
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->bufferCount(), 4);
    // The search shows that the record is in the table after the failed attempts.
    QVERIFY(t->locate("NAME", "Утюг"));
}

void TestMemTable::shouldReportBofAndEofWhileMoving()
{
    auto t = makeGoods(threeGoods());
    // Loading leaves the cursor on the first row, with bof() already set.
    QVERIFY(t->bof());
    QVERIFY(!t->eof());
    // moveBy returns the steps really made: from the first of three rows only 2 of the 5 are
    // possible. Running against the end sets eof().
    QCOMPARE(t->moveBy(5), 2);
    QVERIFY(t->eof());
    QCOMPARE(t->fieldByName("ID")->asInteger(), 3);
    // One step back reaches the middle row, where neither end is reported.
    t->prior();
    QVERIFY(!t->eof());
    QVERIFY(!t->bof());
    // Only one row lies before the cursor, so the result is -1 and bof() is set.
    QCOMPARE(t->moveBy(-5), -1);
    QVERIFY(t->bof());
    t->last();
    QVERIFY(t->eof());
    // recNo() counts from 1, so the last of three rows is 3; currentIndex() in other tests counts
    // from 0.
    QCOMPARE(t->recNo(), 3);
    QCOMPARE(t->recordCount(), 3);
    auto empty = makeGoods();
    QVERIFY(empty->bof() && empty->eof() && empty->isEmpty());
    // With no current row a field can still be read and is null.
    QVERIFY(empty->fieldByName("ID")->isNull());
}

void TestMemTable::shouldOrderByIndexFieldNamesKeepingCurrentRecord()
{
    auto t = makeGoods(threeGoods());
    t->locate("ID", 1);
    t->setIndexFieldNames("NAME");
    // The cursor stays with its record, not with its position: ID 1 is still current though the
    // order puts it last.
    QCOMPARE(t->fieldByName("ID")->asInteger(), 1);
    QCOMPARE(ids(*t), (QList<int>{2, 3, 1}));
    t->setIndexFieldNames("DAY;PRICE");
    // The first day belongs to ID 1 alone. The other two share a day, so the price decides: 10 for
    // ID 3 comes before 50.5 for ID 2.
    QCOMPARE(ids(*t), (QList<int>{1, 3, 2}));
    // The unknown name is refused before the old order is given up.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t->setIndexFieldNames("NOSUCH"));
    QCOMPARE(t->indexFieldNames(), QStringLiteral("DAY;PRICE"));
}

// A new record stands where it was inserted until the post; then it moves to the place its key
// calls for, and the cursor goes with it.
void TestMemTable::shouldPlaceNewRecordInOrderAfterPost()
{
    auto t = makeGoods(threeGoods());
    t->setIndexFieldNames("ID");
    t->first();
    t->insert(); // before ID 1
    t->fieldByName("ID")->setValue(10);
    t->fieldByName("NAME")->setValue("Последний");
    t->post();
    // Behind 1, 2 and 3 the key 10 belongs at index 3, although the row was inserted at index 0.
    QCOMPARE(t->currentIndex(), 3);
    QCOMPARE(t->fieldByName("ID")->asInteger(), 10);
    t->locate("ID", 2);
    t->edit();
    // An edited key moves its row as well: 0 sorts before all others, so the row goes from index 1
    // to 0.
    t->fieldByName("ID")->setValue(0);
    t->post();
    QCOMPARE(t->currentIndex(), 0);
    QCOMPARE(ids(*t), (QList<int>{0, 1, 3, 10}));
}

// Choosing a row by its index while an edit is pending posts that edit, and the post may shift the
// rows. The row meant is the one at the index before the post.
void TestMemTable::shouldReachChosenRowWhenPostingMovesRows()
{
    auto t = makeGoods(threeGoods());
    t->setIndexFieldNames("ID");
    t->first();
    t->edit();
    t->fieldByName("ID")->setValue(9);     // moves to the end when posted
    // The row itself is kept, since its index is no longer valid after the post.
    const RowPtr chosen = t->bufferRow(1); // ID 2
    // Posting turns 1, 2, 3 into 2, 3, 9. Going to index 1 afterwards would give ID 3; the row
    // chosen now stands at index 0.
    QVERIFY(t->setCurrentIndex(1));
    QCOMPARE(t->bufferRow(t->currentIndex()), chosen);
    QCOMPARE(t->fieldByName("ID")->asInteger(), 2);
    QCOMPARE(ids(*t), (QList<int>{2, 3, 9}));
}

void TestMemTable::shouldFilterRowsByFilterText_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("expected");
    // An empty text lets all rows through even when filtering is switched on.
    QTest::newRow("empty") << "" << QList<int>{1, 2, 3};
    QTest::newRow("equal") << "ID=2" << QList<int>{2};
    // The price leaves IDs 1 and 2, the day leaves 2 and 3, so both together leave ID 2. A date is
    // written as quoted text.
    QTest::newRow("and") << "(PRICE>20)AND(DAY='02.12.2026')" << QList<int>{2};
    QTest::newRow("or") << "(ID=1)OR(ID=3)" << QList<int>{1, 3};
    QTest::newRow("date") << "DAY='02.12.2026'" << QList<int>{2, 3};
    // A field may stand on both sides of the comparison.
    QTest::newRow("field to field") << "(ID=ID)" << QList<int>{1, 2, 3};
    QTest::newRow("none") << "PRICE>1000" << QList<int>{};
}

void TestMemTable::shouldFilterRowsByFilterText()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, expected);
    auto t = makeGoods(threeGoods());
    t->setFilter(filter);
    t->setFiltered(true);
    QCOMPARE(ids(*t), expected);
    // The text stays set while filtering is switched off, and all rows are seen again.
    t->setFiltered(false);
    QCOMPARE(ids(*t), (QList<int>{1, 2, 3}));
}

// A text that cannot be used throws from setFilter and changes neither the stored filter nor the
// rows seen.
void TestMemTable::shouldKeepOldFilterWhenTextIsNoFilter()
{
    auto t = makeGoods(threeGoods());
    t->setFilter("ID=2");
    t->setFiltered(true);
    try {
        t->setFilter("(ID=");
        QFAIL("a broken filter text was accepted");
    } catch (const DatabaseError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(t->filter(), QStringLiteral("ID=2"));
    QCOMPARE(ids(*t), (QList<int>{2}));
    // This text is well formed but names a field the table does not have; it is refused in the
    // same way.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t->setFilter("NOSUCH=1"));
    QCOMPARE(ids(*t), (QList<int>{2}));
}

// Filtering is switched on first here, so setting a handler or a text has to take effect at once.
void TestMemTable::shouldFilterRowsWithRecordFilterHandler()
{
    auto t = makeGoods(threeGoods());
    t->setFiltered(true);
    t->setOnFilterRecord([](Dataset &d) { return d.fieldByName("PRICE")->asFloat() < 60; });
    // The prices 50.5 and 10 are below 60, while 100 is not.
    QCOMPARE(ids(*t), (QList<int>{2, 3}));
    t->setFilter("DAY='02.12.2026'");
    t->setOnFilterRecord([](Dataset &d) { return d.fieldByName("ID")->asInteger() != 2; });
    // A row has to pass both the text and the handler: the day leaves 2 and 3, and the handler
    // then drops 2.
    QCOMPARE(ids(*t), (QList<int>{3}));
}

// An expected -1 means that nothing is found; any other number is the ID of the row reached.
void TestMemTable::shouldLocateByFieldsWithOptions_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << "NAME" << QVariantList{"Ваза"} << false << false << 2;
    QTest::newRow("case differs") << "NAME" << QVariantList{"ваза"} << false << false << -1;
    QTest::newRow("case-insensitive") << "NAME" << QVariantList{"ваза"} << true << false << 2;
    QTest::newRow("partial") << "NAME" << QVariantList{"Иван"} << false << true << 3;
    // The word is part of the name but not its start, so a partial search does not find it.
    QTest::newRow("partial needs start") << "NAME" << QVariantList{"сын"} << false << true << -1;
    QTest::newRow("partial, case-insensitive")
        << "NAME" << QVariantList{"ива"} << true << true << 3;
    // Values stand in the order of the field names. The day alone fits IDs 2 and 3; the price
    // decides, and the integer 10 matches the stored 10.0.
    QTest::newRow("two fields") << "DAY;PRICE" << QVariantList{QDate(2026, 12, 2), 10} << false
                                << false << 3;
    // Text is converted to the type of the field before comparing.
    QTest::newRow("number as text") << "ID" << QVariantList{"2"} << false << false << 2;
    // A value that cannot be converted matches no row; it does not throw.
    QTest::newRow("not a number") << "ID" << QVariantList{"x"} << false << false << -1;
}

void TestMemTable::shouldLocateByFieldsWithOptions()
{
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, partial);
    QFETCH(int, expected);
    auto t = makeGoods(threeGoods());
    // From the last row a search that looked only forward would miss the rows before it.
    t->last();
    const bool found = t->locate(fields, values, {caseInsensitive, partial});
    QCOMPARE(found, expected >= 0);
    // A search without a result leaves the cursor where it was, on ID 3.
    QCOMPARE(t->fieldByName("ID")->asInteger(), expected >= 0 ? expected : 3);
}

// A bookmark belongs to a record, not to a position, so it has to survive a new order and the
// removal of other rows.
void TestMemTable::shouldFindBookmarkedRecordAgain()
{
    auto t = makeGoods(threeGoods());
    t->locate("ID", 2);
    const Bookmark b2 = t->bookmark();
    t->last();
    const Bookmark b3 = t->bookmark();
    // Bookmarks compare by the place of their rows: negative when the first stands earlier, 0 for
    // the same row.
    QVERIFY(t->compareBookmarks(b2, b3) < 0);
    QVERIFY(t->compareBookmarks(b3, b2) > 0);
    QCOMPARE(t->compareBookmarks(b2, b2), 0);
    t->setIndexFieldNames("NAME");
    // By name ID 2 moves from index 1 to index 0, and the bookmark still leads to it.
    QVERIFY(t->gotoBookmark(b2));
    QCOMPARE(t->fieldByName("ID")->asInteger(), 2);
    QVERIFY(t->bookmarkValid(b2));
    t->deleteRecord();
    QVERIFY(!t->bookmarkValid(b2));
    // The bookmark of a deleted record is refused by a false result, not by an exception, and the
    // other bookmark stays good.
    QVERIFY(!t->gotoBookmark(b2));
    QVERIFY(t->gotoBookmark(b3));
    QCOMPARE(t->fieldByName("ID")->asInteger(), 3);
}

// The detail rows seen are those whose leading index field equals the master's key. The test
// follows this link through moves, an append, a master without details, a new master and no
// master.
void TestMemTable::shouldFollowMasterRecord()
{
    MemTable clients;
    clients.addFields({{.name = "ID", .type = FieldType::Integer},
                       {.name = "NAME", .type = FieldType::String, .size = 20}});
    clients.open();
    clients.loadRows({{1, "Первый"}, {2, "Второй"}, {3, "Без товаров"}});
    DataSource dsClients(&clients);
    MemTable goods;
    goods.addFields({{.name = "CLIENT", .type = FieldType::Integer},
                     {.name = "NUM", .type = FieldType::Integer},
                     {.name = "NAME", .type = FieldType::String, .size = 20}});
    // CLIENT comes first because it is matched with the master's ID; NUM then orders the rows
    // within one client.
    goods.setIndexFieldNames("CLIENT;NUM");
    goods.open();
    // The rows are loaded out of order on purpose, so their place has to come from the index.
    goods.loadRows({{1, 2, "б"}, {2, 1, "в"}, {1, 1, "а"}, {2, 2, "г"}});
    QStringList log;
    // Shows that the detail table fires its own afterScroll when the master moves.
    goods.events.afterScroll.add([&log](Dataset &d) { log << d.fieldByName("NAME")->asString(); });
    goods.setMasterSource(&dsClients);
    goods.setMasterFields("ID");
    QCOMPARE(goods.recordCount(), 2);
    // Client 1 has the numbers 2 and 1, so the row with number 1 is current, though it was loaded
    // third.
    QCOMPARE(goods.fieldByName("NAME")->asString(), QStringLiteral("а"));
    clients.next();
    QCOMPARE(goods.recordCount(), 2);
    QCOMPARE(goods.fieldByName("NAME")->asString(), QStringLiteral("в"));
    QCOMPARE(log.last(), QStringLiteral("в"));
    // A new detail record belongs to the master's record.
    goods.append();
    // The key was not set by hand: append() takes it from the master's current record, client 2.
    QCOMPARE(goods.fieldByName("CLIENT")->asInteger(), 2);
    goods.fieldByName("NUM")->setValue(3);
    goods.post();
    QCOMPARE(goods.recordCount(), 3);
    clients.next();
    // The third client has no goods, so the table is open but empty.
    QVERIFY(goods.isEmpty());
    // A new master record without a key has no details.
    clients.first();
    QCOMPARE(goods.recordCount(), 2);
    clients.insert();
    // The new client's ID is still null, and null must not match any detail row.
    QVERIFY(goods.isEmpty());
    clients.cancel();
    QCOMPARE(goods.recordCount(), 2);
    // Without a master all rows are seen.
    goods.setMasterSource(nullptr);
    // Four rows were loaded and one was appended.
    QCOMPARE(goods.recordCount(), 5);
}

// Both lookup fields read the same measure through the same key and differ only in the last flag,
// so cached and direct lookups have to give equal results. measures is declared before goods and
// so outlives the table that refers to it.
void TestMemTable::shouldLookUpValuesCachedAndNotCached()
{
    MemTable measures;
    measures.addFields({{.name = "MEAID", .type = FieldType::Integer},
                        {.name = "NAME", .type = FieldType::String, .size = 10}});
    measures.open();
    measures.loadRows({{1, "шт"}, {2, "кг"}});
    auto goods = std::make_unique<MemTable>();
    goods->addFields({{.name = "ID", .type = FieldType::Integer},
                      {.name = "MEASURE", .type = FieldType::Integer},
                      {.name = "Cached",
                       .kind = FieldKind::Lookup,
                       .type = FieldType::String,
                       .lookup = {&measures, "MEASURE", "MEAID", "NAME", true}},
                      {.name = "Direct",
                       .kind = FieldKind::Lookup,
                       .type = FieldType::String,
                       .lookup = {&measures, "MEASURE", "MEAID", "NAME", false}}});
    goods->open();
    // Only the two data fields are given. The third row has key 7, which no measure has.
    goods->loadRows({{1, 1}, {2, 2}, {3, 7}});
    QCOMPARE(goods->fieldByName("Cached")->asString(), QStringLiteral("шт"));
    QCOMPARE(goods->fieldByName("Direct")->asString(), QStringLiteral("шт"));
    goods->last();
    // A key without a match gives null, not an error.
    QVERIFY(goods->fieldByName("Cached")->isNull());
    // The lookup rows changed: both see the change after the goods are re-read.
    measures.locate("MEAID", 2);
    measures.edit();
    measures.fieldByName("NAME")->setValue("кило");
    measures.post();
    // The goods are read again here, as the test asks for the changed name only after a refresh.
    goods->refresh();
    goods->locate("ID", 2);
    QCOMPARE(goods->fieldByName("Cached")->asString(), QStringLiteral("кило"));
    QCOMPARE(goods->fieldByName("Direct")->asString(), QStringLiteral("кило"));
    // A filter on the lookup dataset hides nothing from the lookups.
    measures.setFilter("MEAID=1");
    measures.setFiltered(true);
    // The filter now hides measure 2. The refresh makes the lookups search again, and they still
    // have to find it.
    goods->refresh();
    QCOMPARE(goods->fieldByName("Cached")->asString(), QStringLiteral("кило"));
    QCOMPARE(goods->fieldByName("Direct")->asString(), QStringLiteral("кило"));
    // Setting a lookup field sets its key.
    goods->edit();
    // The text is searched among the measures and the matching key is written: "шт" belongs to
    // measure 1.
    goods->fieldByName("Direct")->setValue("шт");
    QCOMPARE(goods->fieldByName("MEASURE")->asInteger(), 1);
    // The other lookup uses the same key, so it follows within the same edit, before any post.
    QCOMPARE(goods->fieldByName("Cached")->asString(), QStringLiteral("шт"));
    goods->cancel();
}

// The handler computes NumName from two data fields and also tries to write a data field, which
// has to be refused while computing.
void TestMemTable::shouldComputeCalculatedFieldsForEveryRow()
{
    MemTable t;
    t.addFields({{.name = "NUM", .type = FieldType::Integer},
                 {.name = "NAME", .type = FieldType::String, .size = 20},
                 {.name = "NumName",
                  .kind = FieldKind::Calculated,
                  .type = FieldType::String,
                  .size = 40}});
    int calls = 0;
    QString failure;
    // Added before open(), so that the rows are computed with it from the first load on.
    t.events.onCalcFields.add([&](Dataset &d) {
        ++calls;
        d.fieldByName("NumName")->setValue(d.fieldByName("NUM")->asString() + ". " +
                                           d.fieldByName("NAME")->asString());
        try {
            d.fieldByName("NAME")->setValue("x");
            // The failure is only noted here: a Qt Test macro would return from this lambda and
            // not from the test.
            failure = "a data field was written while computing";
        } catch (const DatabaseError &) {
        }
    });
    t.open();
    t.loadRows({{5, "Чашка"}, {6, "Блюдце"}});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // At least one call for each row. The exact number is left open, since a row may be computed
    // more than once.
    QVERIFY(calls >= 2);
    QCOMPARE(t.fieldByName("NumName")->asString(), QStringLiteral("5. Чашка"));
    t.next();
    QCOMPARE(t.fieldByName("NumName")->asString(), QStringLiteral("6. Блюдце"));
    t.edit();
    t.fieldByName("NAME")->setValue("Ложка");
    // Setting NAME recomputes the field at once, while the record is still in edit.
    QCOMPARE(t.fieldByName("NumName")->asString(), QStringLiteral("6. Ложка"));
    t.post();
    QCOMPARE(t.fieldByName("NumName")->asString(), QStringLiteral("6. Ложка"));
    // A computed field can be searched like a stored one.
    QVERIFY(t.locate("NumName", "5. Чашка"));
}

// A range goes by the fields of the current index, so the index is set first.
void TestMemTable::shouldRestrictRowsToRange()
{
    auto t = makeGoods(threeGoods());
    t->setIndexFieldNames("DAY;ID");
    // One value bounds only DAY, the first index field. Both ends belong to the range, as equal
    // bounds still give the two rows of that day.
    t->setRange({QDate(2026, 12, 2)}, {QDate(2026, 12, 2)});
    QCOMPARE(ids(*t), (QList<int>{2, 3}));
    // With two values ID bounds the rows within the last day: ID 2 is the upper end, so ID 3 of
    // the same day falls out.
    t->setRange({QDate(2026, 12, 1), 1}, {QDate(2026, 12, 2), 2});
    QCOMPARE(ids(*t), (QList<int>{1, 2}));
    t->cancelRange();
    QCOMPARE(ids(*t), (QList<int>{1, 2, 3}));
}

// Disabling is counted, so nested calls from different places do not switch the controls on too
// early.
void TestMemTable::shouldTellLinksNothingWhileControlsAreDisabled()
{
    auto t = makeGoods(threeGoods());
    DataSource src(t.get());
    RecordingLink link;
    link.setDataSource(&src);
    // Drops what connecting the link has written.
    link.log.clear();
    t->disableControls();
    t->disableControls();
    t->next();
    t->last();
    t->setIndexFieldNames("NAME");
    t->enableControls();
    // One of the two calls is still open, so nothing may be sent yet.
    QVERIFY(link.log.isEmpty());
    t->enableControls();
    // Two moves and a new order are made up for by one message that tells the links to take
    // everything anew.
    QCOMPARE(link.log, QStringList{"dataSetChanged"});
    QVERIFY(!t->controlsDisabled());
}

// The strings show what a link hears and in which order, which a view that keeps its own row count
// depends on.
void TestMemTable::shouldTellLinksAboutInsertedAndRemovedRows()
{
    auto t = makeGoods(threeGoods());
    DataSource src(t.get());
    RecordingLink link;
    int dataChanges = 0;
    src.onDataChange.add([&](DataSource &, Field *) { ++dataChanges; });
    link.setDataSource(&src);
    // Connecting to an open dataset tells the link that it is active and nothing more.
    QCOMPARE(link.log, QStringList{"active"});
    link.log.clear();
    t->next();
    t->insert();
    // "scrolled" comes from next(); the rest belongs to the insert, whose new row takes index 1,
    // before ID 2.
    QCOMPARE(link.log, (QStringList{"scrolled", "editing", "state", "rowsInserted:1+1"}));
    link.log.clear();
    t->fieldByName("NAME")->setValue("Новый");
    t->cancel();
    // The first entry comes from setting NAME. cancel() then removes the row before it reports
    // that editing has ended.
    QCOMPARE(link.log, (QStringList{"recordChanged:NAME", "rowsRemoved:1+1", "editing", "state"}));
    // Only a lower bound, as the order and number of these calls are not what is checked here.
    QVERIFY(dataChanges >= 4);
    link.log.clear();
    src.setEnabled(false);
    // To its links a source that is switched off looks like a closed dataset.
    QCOMPARE(link.log, (QStringList{"active", "state"}));
    t->next();
    // The dataset moves, but the log has not grown.
    QCOMPARE(link.log, (QStringList{"active", "state"}));
}

// link.edit() returns whether the dataset is in edit afterwards. Without auto edit it returns
// false and the dataset stays in Browse.
void TestMemTable::shouldNotEditThroughDataSourceWithoutAutoEdit()
{
    auto t = makeGoods(threeGoods());
    DataSource src(t.get());
    RecordingLink link;
    link.setDataSource(&src);
    src.setAutoEdit(false);
    QVERIFY(!link.edit());
    QCOMPARE(t->state(), DatasetState::Browse);
    src.setAutoEdit(true);
    QVERIFY(link.edit());
    QCOMPARE(t->state(), DatasetState::Edit);
}

// Both datasets are open, so the link gets no "active" entry. It has to learn from the layout
// message that the fields are others, and then take over the rows.
void TestMemTable::shouldTellLinksWhenSwitchedToAnotherOpenDataset()
{
    auto goods = makeGoods(threeGoods());
    auto others = makeGoods({{7, "Шкаф", 900.0, QDate(2026, 12, 3)}});
    DataSource src(goods.get());
    RecordingLink link;
    link.setDataSource(&src);
    link.log.clear();
    src.setDataset(others.get());
    QCOMPARE(link.log, (QStringList{"layoutChanged", "dataSetChanged"}));
    QCOMPARE(link.dataset()->fieldByName("ID")->asInteger(), 7);
}

namespace {
// A control that holds a typed text until the dataset asks for it.
class PendingEditLink : public DataLink
{
public:
    // Stands for what a user has typed and the field does not know yet.
    QString pending;

protected:
    void updateData() override
    {
        // Without typed text the field is left alone; writing the empty text would wipe a stored
        // name.
        if (!pending.isEmpty())
            dataset()->fieldByName("NAME")->setAsString(pending);
        // Cleared so that the same text is not written again at the next post.
        pending.clear();
    }
};
} // namespace

// On post the dataset first asks its sources and links for unwritten values, and only then checks
// and stores the record.
void TestMemTable::shouldLetControlsWriteTheirValuesBeforePost()
{
    auto t = makeGoods(threeGoods());
    DataSource src(t.get());
    QStringList states;
    src.onStateChange.add([&](DataSource &s) { states << QString::number(int(s.state())); });
    int updates = 0;
    src.onUpdateData.add([&](DataSource &) { ++updates; });
    PendingEditLink control;
    control.setDataSource(&src);
    t->insert();
    // NAME, which is required, is still empty in the record. The post can succeed only if the
    // control's text is taken over before that check.
    t->fieldByName("ID")->setValue(9);
    control.pending = "Набранное";
    t->post();
    QCOMPARE(updates, 1);
    QVERIFY(t->locate("ID", 9));
    QCOMPARE(t->fieldByName("NAME")->asString(), QStringLiteral("Набранное"));
    // The state changes twice: into Insert and, after the post, back to Browse. Writing the
    // pending text adds no change.
    QCOMPARE(states, (QStringList{QString::number(int(DatasetState::Insert)),
                                  QString::number(int(DatasetState::Browse))}));
    // A source that is switched off hears nothing and asks nothing.
    src.setEnabled(false);
    t->edit();
    control.pending = "Другое";
    // A direct change gives this post something to store even though the control is not asked.
    t->fieldByName("PRICE")->setValue(3.0);
    t->post();
    // The pending text was not fetched, so the name from the first post remains.
    QCOMPARE(t->fieldByName("NAME")->asString(), QStringLiteral("Набранное"));
}

// A field has two texts: one for showing, which a hook or a format may shape, and one for editing,
// which has to lead back to the stored value.
void TestMemTable::shouldShowDisplayTextFromHookAndStoredValueForEditing()
{
    MemTable t;
    t.addField({.name = "FIRSTPRICE",
                .type = FieldType::String,
                .size = 1,
                .getText = [](const Field &f, bool display) {
                    // With display false the hook returns the stored text, so that an editor does
                    // not get the words shown to the reader.
                    if (!display)
                        return f.asString();
                    return f.asString() == "1" ? QStringLiteral("Первая цена")
                                               : QStringLiteral("Переоценка");
                }});
    t.addField({.name = "PRICE", .type = FieldType::Float, .displayFormat = ",0.00"});
    t.open();
    t.loadRows({{"1", 1234.5}, {"0", 2.0}});
    QCOMPARE(t.fieldByName("FIRSTPRICE")->displayText(), QStringLiteral("Первая цена"));
    QCOMPARE(t.fieldByName("FIRSTPRICE")->editText(), QStringLiteral("1"));
    // The edit text ignores the display format: no group separator and no forced decimals. The
    // expected text is built from the current locale, so the test does not depend on its decimal
    // sign.
    QCOMPARE(t.fieldByName("PRICE")->editText(),
             QLocale().toString(1234.5, 'g', 15).remove(QLocale().groupSeparator()));
    t.next();
    QCOMPARE(t.fieldByName("FIRSTPRICE")->displayText(), QStringLiteral("Переоценка"));
}

// ok tells whether the text is accepted. An invalid expected value with ok true means that the
// field becomes null.
void TestMemTable::shouldConvertTypedTextToFieldType_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("ok");
    // Both the comma and the point are taken as the decimal sign.
    QTest::newRow("comma decimal") << "PRICE"
                                   << "1,5" << QVariant(1.5) << true;
    QTest::newRow("point decimal") << "PRICE"
                                   << "2.25" << QVariant(2.25) << true;
    QTest::newRow("integer") << "ID"
                             << "42" << QVariant(42) << true;
    // A fraction is refused for an integer field; it is not rounded or cut off.
    QTest::newRow("integer with fraction") << "ID"
                                           << "4,2" << QVariant() << false;
    QTest::newRow("word for integer") << "ID"
                                      << "abc" << QVariant() << false;
    QTest::newRow("date") << "DAY"
                          << "03.01.2027" << QVariant(QDate(2027, 1, 3)) << true;
    QTest::newRow("iso date") << "DAY"
                              << "2027-01-03" << QVariant(QDate(2027, 1, 3)) << true;
    // January has 31 days, so the text is refused and not carried over into February.
    QTest::newRow("no date") << "DAY"
                             << "32.01.2027" << QVariant() << false;
    // Emptying a number is allowed and gives null, not 0.
    QTest::newRow("empty number is null") << "PRICE"
                                          << "" << QVariant() << true;
}

void TestMemTable::shouldConvertTypedTextToFieldType()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    QFETCH(bool, ok);
    auto t = makeGoods(threeGoods());
    // The record is in edit, so a refusal comes from the text and not from the state of the
    // dataset.
    t->edit();
    Field *f = t->fieldByName(field);
    if (!ok) {
        QVERIFY_THROWS_EXCEPTION(DatabaseError, f->setAsString(text));
        return;
    }
    f->setAsString(text);
    // An invalid variant cannot be compared as a value, so null is checked by itself.
    if (!expected.isValid())
        QVERIFY(f->isNull());
    else
        QVERIFY(valuesEqual(f->value(), expected));
}

// A picture has up to three sections parted by semicolons: for positive numbers, negative numbers
// and zero.
void TestMemTable::shouldFormatNumbersByPicture_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("expected");
    // The separators come from the locale, so the expected texts fit whatever locale the test runs
    // in.
    const QString sep = QLocale().groupSeparator();
    const QString dot = QLocale().decimalPoint();
    // The comma asks for grouping, and each # after the point shows a digit only if there is one:
    // .5 gives one decimal, not two. The space at the end is kept as text.
    QTest::newRow("grouping, optional decimals") << 1234.5 << ",0.## ;-,0.## "
                                                 << "1" + sep + "234" + dot + "5 ";
    // The minus sign comes from the negative section itself, so the number is put in without its
    // own sign and only one is shown.
    QTest::newRow("negative section") << -3.0 << ",0.### ;-,0.### "
                                      << "-3 ";
    // # stands for a digit shown only when needed, so zero gives an empty text; with 0 in its
    // place a digit would remain.
    QTest::newRow("hash shows nothing for zero") << 0.0 << "#"
                                                 << "";
    QTest::newRow("hash integer") << 12.0 << "#"
                                  << "12";
    QTest::newRow("fixed decimals") << 2.0 << "0.00"
                                    << "2" + dot + "00";
    // One decimal is kept: 2.005 lies nearer to 2.0 than to 2.1, and the 0 in the picture keeps
    // the decimal visible.
    QTest::newRow("rounding") << 2.005 << "0.0"
                              << "2" + dot + "0";
    // Zero has its own section here, and its plain text is shown in place of a number.
    QTest::newRow("zero section") << 0.0 << "0;-0;ноль"
                                  << "ноль";
    // Text in single quotes is copied without the quotes, its point included, which would
    // otherwise be read as the decimal sign.
    QTest::newRow("literal text") << 5.0 << "0 'руб.'"
                                  << "5 руб.";
}

void TestMemTable::shouldFormatNumbersByPicture()
{
    QFETCH(double, value);
    QFETCH(QString, picture);
    QFETCH(QString, expected);
    QCOMPARE(NumberFormat::format(value, picture), expected);
}

// Makes the main function that runs the slots. The generated file is included after it because the
// class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestMemTable)
#include "tst_memtable.moc"
