// The window and dialog bases over a real database table: the record dialog's captions,
// buttons and modes, saving and discarding with the cancel question, a failing post; the
// child window's context menu default, its double-click, its binding of the frame's data
// actions and grid; the parameter dialog; dialogs shown once and destroyed.

#include "app/shell/AppMessageBox.h"
#include "app/shell/ShowModalAndFree.h"
#include "app/shell/TFormAction.h"
#include "app/shell/TFormDBBlank.h"
#include "app/shell/TFormMDI.h"
#include "app/shell/TMainFormMDI.h"
#include "app/shell/TrApplication.h"
#include "app/shell/TrFormErrorMes.h"
#include "platform/dataset/SqlTable.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/TempDatabase.h"
#include "ui/TDBrBitBtn.h"
#include "ui/TrDBActions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Makes Gender storable in a QVariant, which the Gender column of the caption test needs for
// addColumn and QFETCH. The macro specialises a Qt template, so it stays outside the unnamed
// namespace and ahead of the first use.
Q_DECLARE_METATYPE(Gender)

namespace {

// The state the record is put into before a dialog opens over it. The data tables carry it as an
// int, since only Gender is declared as a metatype, and the tests cast it back with Mode(mode).
enum class Mode
{
    Insert,
    Edit,
    View
};

// A record dialog with one field: NAME, written into the record as it is typed.
class RecordDialog : public TFormDBBlank
{
public:
    // The dataset must already be in its insert, edit or browse state here: the tests expect the
    // caption, the button texts and EditingAtAttach to be settled once the constructor returns. A
    // later change of state shows only after another attachDataset call.
    RecordDialog(ds::Dataset *dataset, Gender gender = Gender::Feminine,
                 const QString &caption = QStringLiteral("Запись"))
        : TFormDBBlank(nullptr, caption, {}, gender, dataset)
    {
        Name = new QLineEdit(GroupBox1);
        Name->setObjectName(QStringLiteral("Name"));
        GroupLayout->addWidget(Name);
        // Loading the text with setText does not emit textEdited, so opening the dialog writes
        // nothing back into the record. A closed or null dataset leaves the field blank.
        if (dataset && dataset->isActive())
            Name->setText(dataset->fieldByName(QStringLiteral("NAME"))->asString());
        // textEdited fires for typing only, so a test that calls setText has to set the dataset
        // field itself. The explicit this-> is needed because the constructor parameter dataset
        // hides the method of the same name.
        connect(Name, &QLineEdit::textEdited, this, [this](const QString &text) {
            this->dataset()->fieldByName(QStringLiteral("NAME"))->setValue(text);
        });
    }
    QLineEdit *Name = nullptr;
};

// A child window over one table that binds the frame's data actions when it is active.
class ListWindow : public TFormMDI
{
public:
    // The name is more than a label: the frame's windows are looked up by it, and a window's saved
    // place comes back to the next window with the same name. The dataset is borrowed and must
    // outlive the window.
    explicit ListWindow(ds::Dataset *dataset, const QString &name = QStringLiteral("FormList"))
        : TFormMDI(nullptr, QStringLiteral("R_DICT"))
    {
        setObjectName(name);
        setWindowTitle(QStringLiteral("Список"));
        DataSource.setDataset(dataset);
    }
    void FormActivate() override
    {
        // The base runs first, then the frame's actions are pointed at this window's DataSource.
        // That is the address of a member, so the frame has to let go of it when the window
        // closes, which shouldBindFrameWhileActiveAndUnbindOnClose checks.
        TFormMDI::FormActivate();
        if (MainFrame())
            MainFrame()->BindDataActions(&DataSource);
    }
};

// Answers the next message box with the button and remembers its caption and text.
struct BoxAnswer
{
    QString caption;
    QString text;
    // Stays false when no box came up, which is how a test tells "not asked" from "asked with an
    // empty text".
    bool shown = false;
};

// Call this before the step that opens the box: a modal box holds up the caller until it is
// answered, so the answer must already be waiting. The BoxAnswer is written through the pointer
// later and must still exist then.
void answerBox(BoxAnswer *seen, QMessageBox::StandardButton button)
{
    whenModal<QMessageBox>([seen, button](QMessageBox *box) {
        seen->shown = true;
        seen->caption = box->windowTitle();
        seen->text = box->text();
        // The texts are copied before this click, because the click ends the box. The button must
        // be one the box really has: QMessageBox::button() returns null for others.
        box->button(button)->click();
    });
}

} // namespace

// QtTest calls initTestCase once, then init and cleanup around each test function and each of its
// data rows. A row therefore starts with the same two records in T_REC, an empty T_EMPTY and no
// open table.
class TestBases : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldCaptionAndButtonsByMode_data();
    void shouldCaptionAndButtonsByMode();
    void shouldShowNewRecordTailOnceInAChain();
    void shouldSayOkInsideAnOpenTransaction();
    void shouldPostAndReadAgainOnMainButton_data();
    void shouldPostAndReadAgainOnMainButton();
    void shouldPressMainButtonOnCtrlEnter();
    void shouldStartInFirstField();
    void shouldAskBeforeDiscardingChanges_data();
    void shouldAskBeforeDiscardingChanges();
    void shouldCloseViewWithOkOnEscape();
    void shouldDiscardNewRecordWhenDestroyedWhileEditing();
    void shouldStayOpenWithInputWhenPostFails();

    void shouldChoosePopupDefault_data();
    void shouldChoosePopupDefault();
    void shouldRunFirstEnabledCommandOnDoubleClick_data();
    void shouldRunFirstEnabledCommandOnDoubleClick();
    void shouldBindFrameWhileActiveAndUnbindOnClose();
    void shouldFindChildByNameAndBringItBack();
    void shouldCloseChildrenBeforeTheFrame();
    void shouldListAndArrangeOpenWindows();
    void shouldReopenWindowsWhereTheyWereLeft();

    void shouldCloseParameterDialogByItsButtons_data();
    void shouldCloseParameterDialogByItsButtons();
    void shouldDestroyDialogShownOnce();

private:
    ds::SqlTable *table(const QString &name, bool readOnly = false);
    void putInto(Mode mode);

    // The order of these members matters: they are destroyed from the last to the first, so the
    // tables go before the database they point to, and the database before the environment.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<TempDatabase> m_db;
    // The first table a test opens lands here and the second in m_other. putInto and most checks
    // work on this one.
    std::unique_ptr<ds::SqlTable> m_records;
    std::unique_ptr<ds::SqlTable> m_other;
};

void TestBases::shouldReopenWindowsWhereTheyWereLeft()
{
    ds::SqlTable *t = table(QStringLiteral("T_REC"));
    {
        TMainFormMDI frame;
        frame.show();
        frame.resize(700, 500);
        auto *window = new ListWindow(t, QStringLiteral("FormPlaced"));
        frame.AddChild(window);
        // Set after AddChild, so that it replaces whatever place the frame gave the new window and
        // becomes the place to be remembered.
        window->setGeometry(25, 35, 400, 250);
        QPointer<QMdiSubWindow> gone(window);
        window->close();
        // The window is deleted through the event loop some time after close(). Waiting for it
        // keeps two windows named FormPlaced from existing at once.
        QTRY_VERIFY(!gone);
        // Reopened in the same frame.
        window = new ListWindow(t, QStringLiteral("FormPlaced"));
        frame.AddChild(window);
        QCOMPARE(window->geometry(), QRect(25, 35, 400, 250));
        // Differs from the first place on purpose. If the next frame brought back 25, 35, 400,
        // 250, the place saved by the first close would have survived instead of this one.
        window->setGeometry(40, 30, 420, 260);
        // The child is still open here, so its place has to be saved as part of closing the frame,
        // not only when the user closes the window itself.
        frame.close();
    }
    // A new frame: the frame's size and the child window's place come back.
    TMainFormMDI frame;
    frame.show();
    QCOMPARE(frame.size(), QSize(700, 500));
    auto *window = new ListWindow(t, QStringLiteral("FormPlaced"));
    frame.AddChild(window);
    QCOMPARE(window->geometry(), QRect(40, 30, 420, 260));

    // A dialog as well.
    auto open = [] {
        auto *dialog = new TFormAction(nullptr, QStringLiteral("Параметры"));
        dialog->setObjectName(QStringLiteral("FormPlacedAction"));
        // The dialog deletes itself after close(), so the pointer is of no use from then on. Size
        // and position are therefore read before closing, and the variable is given the new dialog
        // afterwards.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    };
    TFormAction *dialog = open();
    // Grows the dialog from its natural size instead of using fixed numbers, so the wanted size
    // differs from the default and a dialog that merely opened at its default size would fail the
    // check.
    dialog->resize(dialog->size() + QSize(40, 30));
    const QSize wanted = dialog->size();
    const QPoint at = dialog->frameGeometry().topLeft();
    dialog->close();
    dialog = open();
    QCOMPARE(dialog->size(), wanted);
    QCOMPARE(dialog->frameGeometry().topLeft(), at);
    dialog->close();
}

void TestBases::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
    m_db = std::make_unique<TempDatabase>(QStringLiteral("bases"));
    // NAME is "not null" so that a record without it is refused on post, which
    // shouldStayOpenWithInputWhenPostFails relies on. NOTE gives the tests a second column that
    // stays unchanged while NAME is edited.
    m_db->exec(QStringLiteral(
        "create table T_REC (ID integer generated by default as identity primary key, "
        "NAME varchar(40) not null, NOTE varchar(40));"
        "create table T_EMPTY (ID integer generated by default as identity primary key, "
        "NAME varchar(40) not null);"));
}

void TestBases::init()
{
    // Deleting rows does not restart the identity numbers, so the IDs differ from test to test.
    // The tests find their rows by NAME or NOTE and count on exactly two rows in T_REC.
    m_db->exec(QStringLiteral("delete from T_REC; delete from T_EMPTY;"
                              "insert into T_REC (NAME, NOTE) values ('first', 'a');"
                              "insert into T_REC (NAME, NOTE) values ('second', 'b');"));
}

// Runs after a failed test as well. Both pointers must be empty again, because table() decides by
// m_records being null where the next table goes.
void TestBases::cleanup()
{
    m_records.reset();
    m_other.reset();
}

// Opens a table and keeps it until cleanup; the caller gets a borrowed pointer. A test can have
// two at most: a third call would replace m_other and destroy the table it held.
ds::SqlTable *TestBases::table(const QString &name, bool readOnly)
{
    auto t = std::make_unique<ds::SqlTable>();
    t->setObjectName(name);
    t->setDatabase(&m_db->db());
    t->setTableName(name);
    t->setReadOnly(readOnly);
    t->open();
    // Taken before the move below, after which t is null.
    ds::SqlTable *raw = t.get();
    if (!m_records)
        m_records = std::move(t);
    else
        m_other = std::move(t);
    return raw;
}

// Needs a table() call first, since it works on m_records. View does nothing: a freshly opened
// table is already in browse state.
void TestBases::putInto(Mode mode)
{
    if (mode == Mode::Insert)
        m_records->insert();
    else if (mode == Mode::Edit)
        m_records->edit();
}

void TestBases::shouldCaptionAndButtonsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Gender>("gender");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expectedCaption");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("cancelEnabled");

    const QString c = QStringLiteral("Запись");
    QTest::newRow("new, neuter") << int(Mode::Insert) << Gender::Neuter << c << "Запись - Новое"
                                 << "Сохранить" << true;
    QTest::newRow("new, masculine")
        << int(Mode::Insert) << Gender::Masculine << c << "Запись - Новый"
        << "Сохранить" << true;
    QTest::newRow("new, feminine") << int(Mode::Insert) << Gender::Feminine << c << "Запись - Новая"
                                   << "Сохранить" << true;
    QTest::newRow("new, plural") << int(Mode::Insert) << Gender::Plural << c << "Запись - Новые"
                                 << "Сохранить" << true;
    // Whatever follows " - " in the old caption is replaced, not added to: "Запись - Иванов" is
    // cut to "Запись" and then gets " - Новый".
    QTest::newRow("new over an old tail")
        << int(Mode::Insert) << Gender::Masculine << "Запись - Иванов"
        << "Запись - Новый"
        << "Сохранить" << true;
    QTest::newRow("edit") << int(Mode::Edit) << Gender::Feminine << c << "Запись"
                          << "Сохранить" << true;
    // Both kinds of tail at once: " - Новая" and " [Просмотр]" are removed, and editing adds none
    // of its own, which leaves "Запись".
    QTest::newRow("edit drops tails")
        << int(Mode::Edit) << Gender::Feminine << "Запись - Новая [Просмотр]"
        << "Запись"
        << "Сохранить" << true;
    QTest::newRow("view") << int(Mode::View) << Gender::Feminine << c << "Запись [Просмотр]"
                          << "&Закрыть" << false;
    // A caption that already ends in the view mark must not get a second one.
    QTest::newRow("view, once") << int(Mode::View) << Gender::Feminine << "Запись [Просмотр]"
                                << "Запись [Просмотр]"
                                << "&Закрыть" << false;
    QTest::newRow("view drops the new tail")
        << int(Mode::View) << Gender::Feminine << "Запись - Новая"
        << "Запись [Просмотр]"
        << "&Закрыть" << false;
}

void TestBases::shouldCaptionAndButtonsByMode()
{
    QFETCH(int, mode);
    QFETCH(Gender, gender);
    QFETCH(QString, caption);
    QFETCH(QString, expectedCaption);
    QFETCH(QString, button);
    QFETCH(bool, cancelEnabled);
    table(QStringLiteral("T_REC"));
    // Comes before the dialog is built, because the dialog takes its mode from the dataset's state
    // at that moment.
    putInto(Mode(mode));
    RecordDialog dlg(m_records.get(), gender, caption);
    QCOMPARE(dlg.windowTitle(), expectedCaption);
    QCOMPARE(dlg.BitBtn1->text(), button);
    QVERIFY(dlg.BitBtn1->isEnabled());
    QCOMPARE(dlg.BitBtn2->isEnabled(), cancelEnabled);
    // A new record counts as editing too, so this is false for View alone.
    QCOMPARE(dlg.EditingAtAttach, Mode(mode) != Mode::View);
    QCOMPARE(dlg.StateAtAttach, m_records->state());
    QCOMPARE(dlg.DataSource.dataset(), m_records.get());
}

// One dialog is attached again and again to the same dataset, each time starting from the caption
// the last attach left. Adding without removing would give "Товар - Новый - Новый".
void TestBases::shouldShowNewRecordTailOnceInAChain()
{
    table(QStringLiteral("T_REC"));
    m_records->insert();
    RecordDialog dlg(m_records.get(), Gender::Masculine, QStringLiteral("Товар"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Товар - Новый"));
    // The next new record of the chain is attached to the same caption.
    m_records->fieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("x"));
    // The post would be refused without the NAME set above. It returns the dataset to browse, so
    // that insert() starts a second new record.
    m_records->post();
    m_records->insert();
    dlg.attachDataset(m_records.get());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Товар - Новый"));
    // With the new record dropped the dataset is in browse state, so the same dialog has to turn
    // from the new-record caption to the view one, and back again below.
    m_records->cancel();
    dlg.attachDataset(m_records.get());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Товар [Просмотр]"));
    m_records->insert();
    dlg.attachDataset(m_records.get());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Товар - Новый"));
}

void TestBases::shouldSayOkInsideAnOpenTransaction()
{
    table(QStringLiteral("T_REC"));
    // Opened before the dialog is built, since the button text is chosen there: "OK" in an open
    // transaction, where pressing it does not yet commit, against "Сохранить" otherwise.
    m_db->db().beginTransaction();
    m_records->edit();
    {
        RecordDialog dlg(m_records.get());
        QCOMPARE(dlg.BitBtn1->text(), QStringLiteral("OK"));
        dlg.Name->setText(QStringLiteral("changed"));
        // Done by hand because setText above does not emit textEdited, so the dialog's own handler
        // would leave the record as it was.
        m_records->fieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("changed"));
        dlg.BitBtn1->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // The post joined the open transaction: nobody else sees it until it commits.
    m_db->db().rollback();
    QCOMPARE(
        m_db->scalar(QStringLiteral("select count(*) from T_REC where NAME = 'changed'")).toInt(),
        0);
}

void TestBases::shouldPostAndReadAgainOnMainButton_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("new record") << int(Mode::Insert);
    QTest::newRow("edit") << int(Mode::Edit);
}

void TestBases::shouldPostAndReadAgainOnMainButton()
{
    QFETCH(int, mode);
    table(QStringLiteral("T_REC"));
    putInto(Mode(mode));
    RecordDialog dlg(m_records.get());
    dlg.show();
    // The typed text then replaces the old one, so "first" becomes "third" and not a mix of the
    // two. For a new record the field is empty and this changes nothing.
    dlg.Name->selectAll();
    QTest::keyClicks(dlg.Name, QStringLiteral("third"));
    QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(m_records->state(), ds::DatasetState::Browse);
    QCOMPARE(
        m_db->scalar(QStringLiteral("select count(*) from T_REC where NAME = 'third'")).toInt(), 1);
    // After the table is read again the cursor must be on the posted record, not back on the first
    // row. This matters most for the new record, which was not among the rows before.
    QCOMPARE(m_records->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("third"));
    // Two rows come from init(): an insert makes three, an edit leaves two.
    QCOMPARE(m_records->recordCount(), Mode(mode) == Mode::Insert ? 3 : 2);
}

void TestBases::shouldStartInFirstField()
{
    table(QStringLiteral("T_REC"));
    m_records->edit();
    RecordDialog dlg(m_records.get());
    dlg.show();
    dlg.activateWindow();
    // Qt reports no focus widget while none of the program's windows is active, so the check below
    // has to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(QApplication::focusWidget(), dlg.Name);
    m_records->cancel();
}

void TestBases::shouldPressMainButtonOnCtrlEnter()
{
    table(QStringLiteral("T_REC"));
    m_records->edit();
    RecordDialog dlg(m_records.get());
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.Name->setFocus();
    // The dialog opens with its first field's text selected: typing goes after it.
    QTest::keyClick(dlg.Name, Qt::Key_End);
    QTest::keyClicks(dlg.Name, QStringLiteral("!"));
    // The key goes to the line edit, not to the dialog, so this also shows that the shortcut works
    // while a field has the focus. By now the field holds "first" and "!", hence "first!" in the
    // table.
    QTest::keyClick(dlg.Name, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(
        m_db->scalar(QStringLiteral("select count(*) from T_REC where NAME = 'first!'")).toInt(),
        1);
}

void TestBases::shouldAskBeforeDiscardingChanges_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("confirmCancel");
    // 0 stands for "no box expected": the test then prepares no answer.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    QTest::newRow("changed, OK discards") << true << true << int(QMessageBox::Ok) << true << true;
    QTest::newRow("changed, Cancel keeps the dialog")
        << true << true << int(QMessageBox::Cancel) << true << false;
    QTest::newRow("unchanged: no question") << false << true << 0 << false << true;
    // ConfirmCancel set to false drops the question even though the record was changed, and the
    // typed text is lost at once.
    QTest::newRow("question turned off") << true << false << 0 << false << true;
}

void TestBases::shouldAskBeforeDiscardingChanges()
{
    QFETCH(bool, change);
    QFETCH(bool, confirmCancel);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    table(QStringLiteral("T_REC"));
    m_records->edit();
    RecordDialog dlg(m_records.get());
    dlg.ConfirmCancel = confirmCancel;
    dlg.show();
    if (change) {
        // The dialog opens with the text selected. Without End the typing would replace it and
        // give "-typed" instead of "first-typed".
        QTest::keyClick(dlg.Name, Qt::Key_End);
        QTest::keyClicks(dlg.Name, QStringLiteral("-typed"));
    }
    BoxAnswer seen;
    // Prepared only when the row expects a question, and before Escape is pressed, since the box
    // blocks until it is answered.
    if (answer)
        answerBox(&seen, QMessageBox::StandardButton(answer));
    QTest::keyClick(dlg.Name, Qt::Key_Escape);
    QTRY_COMPARE(seen.shown, asked);
    if (asked) {
        QCOMPARE(seen.caption, QStringLiteral("Отмена изменений"));
        QCOMPARE(seen.text, QStringLiteral("Данные в форме были изменены.\n"
                                           "При нажатии кнопки OK изменения будут потеряны."));
    }
    QCOMPARE(!dlg.isVisible(), closed);
    if (closed) {
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(m_records->state(), ds::DatasetState::Browse);
        QCOMPARE(m_records->fieldByName(QStringLiteral("NAME"))->asString(),
                 QStringLiteral("first"));
    } else {
        // Keeping the dialog means keeping the input in both places, the field on screen and the
        // record in edit state, so the user can go on typing.
        QCOMPARE(dlg.Name->text(), QStringLiteral("first-typed"));
        QCOMPARE(m_records->state(), ds::DatasetState::Edit);
        QCOMPARE(m_records->fieldByName(QStringLiteral("NAME"))->asString(),
                 QStringLiteral("first-typed"));
    }
    // Holds for each row: closing or staying, nothing may reach the database. The row is found by
    // NOTE, because NAME is the value that could have changed.
    QCOMPARE(m_db->scalar(QStringLiteral("select NAME from T_REC where NOTE = 'a'")).toString(),
             QStringLiteral("first"));
}

void TestBases::shouldCloseViewWithOkOnEscape()
{
    table(QStringLiteral("T_REC"));
    RecordDialog dlg(m_records.get());
    dlg.show();
    BoxAnswer seen;
    QTest::keyClick(&dlg, Qt::Key_Escape);
    // In view mode there is nothing to discard, so Escape counts as closing with OK, unlike the
    // Rejected of an edited record.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QVERIFY(!seen.shown);
    QCOMPARE(m_records->state(), ds::DatasetState::Browse);
}

void TestBases::shouldDiscardNewRecordWhenDestroyedWhileEditing()
{
    table(QStringLiteral("T_REC"));
    m_records->insert();
    {
        RecordDialog dlg(m_records.get());
        // The dialog goes out of scope without being shown or closed, so only its destruction can
        // end the insert. Afterwards the dataset must be back in browse with the two rows of
        // init().
        m_records->fieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("never"));
    }
    QCOMPARE(m_records->state(), ds::DatasetState::Browse);
    QCOMPARE(m_records->recordCount(), 2);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from T_REC")).toInt(), 2);
}

void TestBases::shouldStayOpenWithInputWhenPostFails()
{
    table(QStringLiteral("T_REC"));
    m_records->insert();
    m_records->fieldByName(QStringLiteral("NOTE"))->setValue(QStringLiteral("typed note"));
    QStringList errors;
    // On the heap because ShowModalAndFree destroys it. The handler below is set up first, as that
    // call does not return until the dialog is closed.
    auto *dlg = new RecordDialog(m_records.get());
    whenModal<TFormDBBlank>([&errors](TFormDBBlank *d) {
        // NAME is required and empty: the post is refused and shown by the error handler.
        whenModal<TrFormErrorMes>([&errors](TrFormErrorMes *e) {
            errors << e->LMessage->text();
            e->accept();
        });
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        QVERIFY(d->isVisible());
        QCOMPARE(d->dataset()->state(), ds::DatasetState::Insert);
        QCOMPARE(d->dataset()->fieldByName(QStringLiteral("NOTE"))->asString(),
                 QStringLiteral("typed note"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Запись - Новая"));
        // The record still holds the typed note, so Cancel would ask about losing changes, and no
        // answer is prepared for that box.
        d->ConfirmCancel = false;
        d->BitBtn2->click();
    });
    TMainFormMDI frame; // installs the error handler
    QCOMPARE(ShowModalAndFree(dlg), int(QDialog::Rejected));
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(m_records->state(), ds::DatasetState::Browse);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from T_REC")).toInt(), 2);
}

// ---- the child window ----------------------------------------------------------------------

void TestBases::shouldChoosePopupDefault_data()
{
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("afterEdit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty table: add") << "T_EMPTY" << false << false << "AInsert";
    QTest::newRow("rows: change") << "T_REC" << false << false << "AEdit";
    // In this table "a dialog" means a handler on the dataset's afterEdit event. Both read-only
    // rows expect AView; whether the command can really run is tested by the double-click below.
    QTest::newRow("read-only rows with a dialog: view") << "T_REC" << true << true << "AView";
    QTest::newRow("read-only rows, no dialog: view") << "T_REC" << true << false << "AView";
}

void TestBases::shouldChoosePopupDefault()
{
    QFETCH(QString, tableName);
    QFETCH(bool, readOnly);
    QFETCH(bool, afterEdit);
    QFETCH(QString, expected);
    ds::SqlTable *t = table(tableName, readOnly);
    if (afterEdit)
        t->events.afterEdit.add([](ds::Dataset &) {});
    TMainFormMDI frame;
    frame.show();
    auto *window = new ListWindow(t);
    frame.AddChild(window);
    // Activation arrives through the event loop, and only then does FormActivate bind the frame's
    // actions to this window.
    QTRY_COMPARE(frame.activeChild(), window);
    // Called directly, so the default is chosen without opening the menu on screen.
    window->PopupMenu1Popup();
    QVERIFY(window->PopupMenu1->defaultAction());
    QCOMPARE(window->PopupMenu1->defaultAction()->objectName(), expected);
    QStringList items;
    for (const QAction *a : window->PopupMenu1->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(items, QStringList({"AInsert", "AEdit", "AView", "-", "ADelete", "-", "ARefresh", "-",
                                 "APrintGrid", "ASetupGrid"}));
}

void TestBases::shouldRunFirstEnabledCommandOnDoubleClick_data()
{
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("afterEdit");
    QTest::addColumn<ds::DatasetState>("state");
    QTest::addColumn<QString>("dialogSaw");

    QTest::newRow("empty table: a new record")
        << "T_EMPTY" << false << false << ds::DatasetState::Insert << "";
    QTest::newRow("rows: editing") << "T_REC" << false << false << ds::DatasetState::Edit << "";
    // Viewing runs the afterEdit handler while the table stays in browse state, so the handler
    // notes "browse" and the state is unchanged afterwards.
    QTest::newRow("read-only with a dialog: view")
        << "T_REC" << true << true << ds::DatasetState::Browse << "browse";
    // Read-only rows rule out adding and changing, and without a handler there is nothing to view
    // with, so the double-click must leave the table alone.
    QTest::newRow("read-only without dialog: nothing")
        << "T_REC" << true << false << ds::DatasetState::Browse << "";
}

void TestBases::shouldRunFirstEnabledCommandOnDoubleClick()
{
    QFETCH(QString, tableName);
    QFETCH(bool, readOnly);
    QFETCH(bool, afterEdit);
    QFETCH(ds::DatasetState, state);
    QFETCH(QString, dialogSaw);
    ds::SqlTable *t = table(tableName, readOnly);
    QString saw;
    if (afterEdit)
        t->events.afterEdit.add([&saw](ds::Dataset &d) {
            // Notes the state at the moment the handler runs, which tells a view from an edit. If
            // the handler never runs, saw stays empty, as the other rows expect.
            saw = d.state() == ds::DatasetState::Browse ? QStringLiteral("browse")
                                                        : QStringLiteral("editing");
        });
    TMainFormMDI frame;
    frame.show();
    auto *window = new ListWindow(t);
    frame.AddChild(window);
    QTRY_COMPARE(frame.activeChild(), window);
    // Below the last row as well as on one.
    const QPoint below(20, window->DBGrid1->viewport()->height() - 3);
    QTest::mouseDClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(t->state(), state);
    QCOMPARE(saw, dialogSaw);
    // Leaves insert or edit state before the frame and its window are destroyed, so no unfinished
    // record is left behind.
    if (t->isEditing())
        t->cancel();
}

void TestBases::shouldBindFrameWhileActiveAndUnbindOnClose()
{
    ds::SqlTable *t = table(QStringLiteral("T_REC"));
    TMainFormMDI frame;
    frame.show();
    QVERIFY(!frame.AEdit->isEnabled());
    auto *window = new ListWindow(t);
    frame.AddChild(window);
    QTRY_COMPARE(frame.activeChild(), window);
    QCOMPARE(frame.ActiveGrid(), window->DBGrid1);
    QCOMPARE(frame.AEdit->dataSource(), &window->DataSource);
    // Refreshes the enabled states right away instead of waiting for the program to be idle.
    frame.updateActions();
    QVERIFY(frame.AEdit->isEnabled());
    QVERIFY(frame.ASetupGrid->isEnabled());
    QVERIFY(frame.APrintForm->isEnabled());
    QVERIFY(!window->windowIcon().isNull());

    window->close();
    // Closing takes effect through the event loop. children() is the frame's list of open child
    // windows, so it is empty once the only one is gone.
    QTRY_VERIFY(frame.children().isEmpty());
    frame.updateActions();
    QVERIFY(!frame.ActiveGrid());
    // A data source left behind here would point into the destroyed window.
    QVERIFY(!frame.AEdit->dataSource());
    for (QAction *a : std::initializer_list<QAction *>{
             frame.AFirst, frame.ALast, frame.ARefresh, frame.AInsert, frame.AEdit, frame.ADelete,
             frame.AView, frame.AFilter, frame.AFind, frame.AFindNext, frame.ASetupGrid,
             frame.APrintForm, frame.AClose})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
}

void TestBases::shouldFindChildByNameAndBringItBack()
{
    ds::SqlTable *t = table(QStringLiteral("T_REC"));
    ds::SqlTable *other = table(QStringLiteral("T_EMPTY"));
    TMainFormMDI frame;
    frame.show();
    auto *first = new ListWindow(t, QStringLiteral("FormFirst"));
    frame.AddChild(first);
    auto *second = new ListWindow(other, QStringLiteral("FormSecond"));
    frame.AddChild(second);
    QTRY_COMPARE(frame.activeChild(), second);
    QVERIFY(IsChildOpen(QStringLiteral("formfirst")));
    QVERIFY(!IsChildOpen(QStringLiteral("FormThird")));
    // Names are compared without regard to case: "FORMFIRST" and "formfirst" both find FormFirst.
    QCOMPARE(FindChildWindow(QStringLiteral("FORMFIRST")), first);

    first->showMinimized();
    ShowChild(FindChildWindow(QStringLiteral("FormFirst")));
    // ShowChild has to restore a minimised window, not merely activate it, and the frame's actions
    // must follow to its data source.
    QVERIFY(!first->isMinimized());
    QTRY_COMPARE(frame.activeChild(), first);
    QCOMPARE(frame.AInsert->dataSource(), &first->DataSource);

    second->showMaximized();
    ShowChild(second);
    // The opposite case: a maximised window must keep its size when it is brought to the front, so
    // restoring is for minimised windows only.
    QVERIFY(second->isMaximized());
    QTRY_COMPARE(frame.activeChild(), second);
}

void TestBases::shouldCloseChildrenBeforeTheFrame()
{
    ds::SqlTable *t = table(QStringLiteral("T_REC"));
    TMainFormMDI frame;
    frame.show();
    QPointer<ListWindow> window = new ListWindow(t);
    frame.AddChild(window);
    QVERIFY(frame.close());
    // The QPointer turns null when the window is really deleted, which may come after close() has
    // returned.
    QTRY_VERIFY(!window);
}

void TestBases::shouldListAndArrangeOpenWindows()
{
    ds::SqlTable *t = table(QStringLiteral("T_REC"));
    ds::SqlTable *other = table(QStringLiteral("T_EMPTY"));
    TMainFormMDI frame;
    frame.show();
    frame.updateActions();
    for (QAction *a :
         {frame.ATileVertical, frame.ATileHorizontal, frame.ACascade, frame.AArrange, frame.AClose})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    auto *first = new ListWindow(t, QStringLiteral("FormFirst"));
    first->setWindowTitle(QStringLiteral("Первое"));
    frame.AddChild(first);
    auto *second = new ListWindow(other, QStringLiteral("FormSecond"));
    second->setWindowTitle(QStringLiteral("Второе"));
    frame.AddChild(second);
    QTRY_COMPARE(frame.activeChild(), second);
    frame.updateActions();
    QVERIFY(frame.ATileVertical->isEnabled());

    // Sent by hand, because the list of windows is filled when the menu is about to open; this
    // fills it without showing the menu.
    emit frame.Window1->aboutToShow();
    QStringList items;
    QAction *firstItem = nullptr;
    for (QAction *a : frame.Window1->actions()) {
        // The menu's fixed commands have object names and the entries made for open windows have
        // none, so this leaves the window entries alone.
        if (a->isSeparator() || !a->objectName().isEmpty())
            continue;
        items << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
        if (a->text().endsWith(QStringLiteral("Первое")))
            firstItem = a;
    }
    // The entries are numbered in the order the windows were added, with the digit as the shortcut
    // key. The star, added above, marks the checked entry, which is the active window.
    QCOMPARE(items, QStringList({"&1 Первое", "&2 Второе *"}));
    QVERIFY(firstItem);
    firstItem->trigger();
    QTRY_COMPARE(frame.activeChild(), first);

    // Side by side: the windows share the width, each as high as the area.
    frame.ATileVertical->trigger();
    const QRect area = frame.MdiArea->viewport()->rect();
    QCOMPARE(first->height(), area.height());
    QCOMPARE(second->height(), area.height());
    // Each window gets half the width in whole pixels: an area 701 wide gives 350 and 350,
    // together 700, which is 701 less the remainder 1.
    QCOMPARE(first->width() + second->width(), area.width() - area.width() % 2);
    QVERIFY(first->x() != second->x());

    // Closes the active window, which is the first one since its menu entry was triggered, so the
    // second must be the one that remains.
    frame.AClose->trigger();
    QTRY_COMPARE(frame.children().size(), 1);
    QVERIFY(!IsChildOpen(QStringLiteral("FormFirst")));
}

// ---- the parameter dialog and dialogs shown once -------------------------------------------

void TestBases::shouldCloseParameterDialogByItsButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Выполнить") << "BitBtn1" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "BitBtn2" << int(QDialog::Rejected);
}

void TestBases::shouldCloseParameterDialogByItsButtons()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    auto *dlg = new TFormAction(nullptr, QStringLiteral("Отчет"));
    QCOMPARE(dlg->BitBtn1->text(), QStringLiteral("Выполнить"));
    // The button is found by its object name, the first column of the data, and clicked once the
    // dialog is up. It is prepared first because ShowModalAndFree blocks until the dialog closes.
    whenModal<TFormAction>(
        [button](TFormAction *d) { d->findChild<QPushButton *>(button)->click(); });
    QCOMPARE(ShowModalAndFree(dlg), result);
}

void TestBases::shouldDestroyDialogShownOnce()
{
    QPointer<QDialog> dlg = new QDialog;
    whenModal<QDialog>([](QDialog *d) { d->accept(); });
    QCOMPARE(ShowModalAndFree(dlg), int(QDialog::Accepted));
    // Checked without waiting: the dialog must be gone by the time ShowModalAndFree returns, with
    // its result saved before that.
    QVERIFY(!dlg);
}

// The program's own application object, so that an error escaping an event handler reaches
// the error handler as it does in the program.
int main(int argc, char *argv[])
{
    TrApplication app(argc, argv);
    // Fixes the font resolution, so that sizes measured in pixels do not depend on the screen's
    // own DPI setting.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application and so destroyed before it: the tables and the database are
    // closed while the application object still exists.
    TestBases tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_bases.moc"
