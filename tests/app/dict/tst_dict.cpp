// The dictionaries window and its record dialogs over the data module connected to a real
// shop database, driven offscreen: the tree and the grid, the frame's commands, the dialogs'
// captions in every mode, OK and Cancel, the operation's sale/return code, the configuration's
// ranges, separator list and clear buttons.

#include "app/dict/DictionaryWindows.h"
#include "app/dict/TFormConfig.h"
#include "app/dict/TFormDepart.h"
#include "app/dict/TFormDict.h"
#include "app/dict/TFormMeasure.h"
#include "app/dict/TFormOper.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/TMainFormMDI.h"
#include "app/shell/TrApplication.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/DatasetModel.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceLibrary.h"
#include "reports/GridPrinting.h"
#include "reports/TQRDBGridReport.h"
#include "tests/app/ProgramRecordDialogs.h"
#include "tests/data/ModuleTestBed.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "ui/TDBNULLSpeedButton.h"
#include "ui/TDBrBitBtn.h"
#include "ui/TrDBActions.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

// Passes through the data table as an int and is cast back in shouldCaptionDialogsByMode.
enum class Mode
{
    Insert,
    Edit,
    View
};

// What a record dialog looked like when it came up.
struct Seen
{
    QString caption;
    QString button;
    bool cancelEnabled = false;
    // Counts the dialogs that came up, so that a test can tell one dialog from none or several.
    int count = 0;
};

} // namespace

// Qt Test runs init and cleanup around every data row, so each row works on a test bed of its own.
// Tests follow one of two patterns: either the data module opens the program's dialog and a
// whenModal callback answers it, or the test clears the bed's dialog table and makes the dialog
// itself over a record already being edited.
class TestDict : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldStartWithNoSectionAndInsertDisabled();
    void shouldPrintItsGridWithTenMillimetreMargins();
    void shouldShowChosenTableInGrid_data();
    void shouldShowChosenTableInGrid();

    void shouldCaptionDialogsByMode_data();
    void shouldCaptionDialogsByMode();
    void shouldShowNewRecordTailOnceForNextNewRecord_data();
    void shouldShowNewRecordTailOnceForNextNewRecord();
    void shouldPostOnOkAndDiscardOnCancel_data();
    void shouldPostOnOkAndDiscardOnCancel();
    void shouldRefusePostWithoutNameAndKeepDialogOpen_data();
    void shouldRefusePostWithoutNameAndKeepDialogOpen();

    void shouldClearSaleReturnCodeWhenTypeChanges_data();
    void shouldClearSaleReturnCodeWhenTypeChanges();
    void shouldLeaveStoredCodeOfShownOperation();

    void shouldSelectStoredSeparator_data();
    void shouldSelectStoredSeparator();
    void shouldRefuseOutOfRangeSettingsKeepingInput_data();
    void shouldRefuseOutOfRangeSettingsKeepingInput();
    void shouldClearLookupSettingByButtonAndDelete_data();
    void shouldClearLookupSettingByButtonAndDelete();
    void shouldSaveConfigAndReadItAgain();
    void shouldCreateMissingConfigRowWithDefaults();

private:
    ds::Dataset *table(const QString &name);
    TFormDBBlank *makeDialog(const QString &name, ds::Dataset *dataset);

    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<ModuleTestBed> m_bed;
    // Messages about refused input, filled by the reporter set in initTestCase and emptied before
    // each row.
    QStringList m_inputErrors;
};

void TestDict::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
    // Gathers the messages in the test object, where shouldRefuseOutOfRangeSettingsKeepingInput
    // counts them.
    ctl::InputErrors::setReporter(
        [this](QWidget *, const QString &message) { m_inputErrors << message; });
}

void TestDict::init()
{
    m_inputErrors.clear();
    m_bed = std::make_unique<ModuleTestBed>(QStringLiteral("dict"));
    m_bed->connect();
    // With these handlers in place insert() and edit() on the listed tables bring up a modal
    // dialog, so a test has to arrange its answer before calling them.
    UseProgramRecordDialogs(*m_bed, {"OPERATION", "DEPART", "PRODUCER", "MEASURE", "CONFIG"});
}

void TestDict::cleanup()
{
    m_bed.reset();
}

// Translates the name used in the data tables, which is also the table's name in SQL, into the
// data module's dataset. An unknown name gives null, and the callers use the result unchecked, so
// a new name in a data table needs a branch here.
ds::Dataset *TestDict::table(const QString &name)
{
    TDM1 &dm = m_bed->dm();
    if (name == QLatin1String("OPERATION"))
        return &dm.Operation;
    if (name == QLatin1String("DEPART"))
        return &dm.Depart;
    if (name == QLatin1String("PRODUCER"))
        return &dm.Producer;
    if (name == QLatin1String("MEASURE"))
        return &dm.Measure;
    if (name == QLatin1String("CONFIG"))
        return &dm.Config;
    return nullptr;
}

// Departments and producers share one dialog class. The configuration dialog is the fallback for
// any other name. The dialog has no parent, so the caller owns it.
TFormDBBlank *TestDict::makeDialog(const QString &name, ds::Dataset *dataset)
{
    if (name == QLatin1String("OPERATION"))
        return new TFormOper(nullptr, dataset);
    if (name == QLatin1String("DEPART") || name == QLatin1String("PRODUCER"))
        return new TFormDepart(nullptr, dataset);
    if (name == QLatin1String("MEASURE"))
        return new TFormMeasure(nullptr, dataset);
    return new TFormConfig(nullptr, dataset);
}

// ---- the dictionaries window

void TestDict::shouldPrintItsGridWithTenMillimetreMargins()
{
    TMainFormMDI frame;
    InstallGridPrinting(&frame);
    frame.show();
    TFormMDI *window = CreateFormDict(&frame, m_bed->dm());
    frame.AddChild(window);
    // The window becomes active through the event loop, so the comparison is retried until it
    // holds or times out.
    QTRY_COMPARE(frame.activeChild(), window);
    auto *report = qobject_cast<TQRDBGridReport *>(window->QRDBGridReport1);
    QVERIFY(report);
    QCOMPARE(frame.ActiveGridReport(), report);
    QCOMPARE(report->dbGrid(), window->DBGrid1);
    QCOMPARE(report->reportTitle(), QStringLiteral("Справочники"));
    QCOMPARE(report->Page.marginsMm, QMarginsF(10, 10, 10, 10));
    // The factory belongs to the class and not to a window, so it is emptied here to keep it from
    // reaching the tests that follow.
    TFormMDI::setGridReportFactory({});
}

// The tree must list its six sections in this order while the grid has no dataset, because nothing
// has been chosen yet. Without a dataset the frame's insert, edit and delete actions have to be
// disabled.
void TestDict::shouldStartWithNoSectionAndInsertDisabled()
{
    TMainFormMDI frame;
    frame.show();
    TFormMDI *window = CreateFormDict(&frame, m_bed->dm());
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("FormDict"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Справочники"));
    frame.AddChild(window);
    QTRY_COMPARE(frame.activeChild(), window);
    auto *dict = qobject_cast<TFormDict *>(window);
    QVERIFY(dict);
    QCOMPARE(FormPart<QLabel>(*dict, "Panel3")->text(), QStringLiteral(" Разделы"));
    QStringList texts;
    for (int i = 0; i < FormPart<QTreeWidget>(*dict, "TreeView1")->topLevelItemCount(); ++i)
        texts << FormPart<QTreeWidget>(*dict, "TreeView1")->topLevelItem(i)->text(0);
    QCOMPARE(texts, QStringList({"Операции", "Отделы", "Единицы измерения", "Производители",
                                 "Стили текста", "Стили ярлыков"}));
    // Focusing the tree chooses nothing either.
    FormPart<QTreeWidget>(*dict, "TreeView1")->setFocus();
    // Lets the focus change be handled first, so that a selection made by it would be seen by the
    // checks below.
    QApplication::processEvents();
    QCOMPARE(dict->DataSource.dataset(), nullptr);
    QCOMPARE(dict->GridModel->rowCount(), 0);
    // Refreshes the enabled states at once instead of waiting for the frame to do it by itself.
    frame.updateActions();
    QVERIFY(!frame.AInsert->isEnabled());
    QVERIFY(!frame.AEdit->isEnabled());
    QVERIFY(!frame.ADelete->isEnabled());
}

// The node numbers follow the order of the tree's sections. The component names are those
// ModuleTestBed finds datasets by, and each heading begins with a blank, as the panel shows it.
void TestDict::shouldShowChosenTableInGrid_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("heading");
    QTest::newRow("operations") << 0 << "Operation"
                                << " Операции";
    QTest::newRow("departments") << 1 << "Depart"
                                 << " Отделы";
    QTest::newRow("units") << 2 << "Measure"
                           << " Единицы измерения";
    QTest::newRow("producers") << 3 << "Producer"
                               << " Производители";
    QTest::newRow("text styles") << 4 << "TextStyle"
                                 << " Стили текста";
    QTest::newRow("label styles") << 5 << "BarStyle"
                                  << " Стили ярлыков";
}

// Chooses a neighbouring section before the wanted one, so the grid must let go of one dataset and
// take another: for node 0 the way goes from 1 to 0, for node 3 from 0 to 3. The insert action
// must then work on the window's own data source.
void TestDict::shouldShowChosenTableInGrid()
{
    QFETCH(int, node);
    QFETCH(QString, component);
    QFETCH(QString, heading);
    // Gives the producers a row, since the check below wants every section to have records. The
    // row is written past the dataset, which sees it only after the refresh.
    m_bed->shop().exec(QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES ('Фабрика')"));
    m_bed->dm().Producer.refresh();
    TMainFormMDI frame;
    frame.show();
    auto *dict = qobject_cast<TFormDict *>(CreateFormDict(&frame, m_bed->dm()));
    frame.AddChild(dict);
    QTRY_COMPARE(frame.activeChild(), dict);
    // Another section first: choosing this one switches the grid over.
    FormPart<QTreeWidget>(*dict, "TreeView1")->setCurrentItem(dict->node(node == 0 ? 1 : 0));
    FormPart<QTreeWidget>(*dict, "TreeView1")->setCurrentItem(dict->node(node));
    ds::Dataset *expected = m_bed->dataset(component);
    QCOMPARE(dict->DataSource.dataset(), expected);
    QCOMPARE(FormPart<QLabel>(*dict, "Panel4")->text(), heading);
    QVERIFY(expected->recordCount() > 0);
    QCOMPARE(dict->GridModel->rowCount(), expected->recordCount());
    QCOMPARE(dict->DBGrid1->model(), dict->GridModel);
    frame.updateActions();
    QCOMPARE(frame.AInsert->dataSource(), &dict->DataSource);
    QVERIFY(frame.AInsert->isEnabled());
    QVERIFY(frame.AEdit->isEnabled());
}

// ---- record dialogs: captions, OK and Cancel

void TestDict::shouldCaptionDialogsByMode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");

    const struct
    {
        const char *table;
        const char *caption;
        // The word for a new record, in the gender of the caption's noun.
        const char *word;
    } dialogs[] = {{"OPERATION", "Операция", "Новая"},
                   {"DEPART", "Отдел", "Новый"},
                   {"PRODUCER", "Производитель", "Новый"},
                   {"MEASURE", "Единица измерения", "Новая"},
                   {"CONFIG", "Конфигурация", "Новая"}};
    for (const auto &d : dialogs) {
        const QString c = QString::fromUtf8(d.caption);
        QTest::addRow("%s new", d.table)
            << d.table << int(Mode::Insert) << c + " - " + QString::fromUtf8(d.word);
        QTest::addRow("%s edit", d.table) << d.table << int(Mode::Edit) << c;
        QTest::addRow("%s view", d.table) << d.table << int(Mode::View) << c + " [Просмотр]";
    }
}

// Opens each dialog the way the data module does and notes its look while it is up. The checks run
// after it has closed, so a failed comparison cannot leave a modal window waiting.
void TestDict::shouldCaptionDialogsByMode()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    ds::Dataset *data = table(name);
    if (name == QLatin1String("PRODUCER")) {
        m_bed->shop().exec(QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES ('Фабрика')"));
        data->refresh();
    }
    // Makes sure there is a current record for the edit and view modes.
    data->first();
    Seen seen;
    const auto look = [&seen](TFormDBBlank *dlg) {
        ++seen.count;
        seen.caption = dlg->windowTitle();
        seen.button = dlg->BitBtn1->text();
        seen.cancelEnabled = dlg->BitBtn2->isEnabled();
        // In view mode the cancel button is disabled, so the dialog is closed with its only live
        // button; otherwise it is dismissed without saving.
        dlg->BitBtn2->isEnabled() ? dlg->reject() : dlg->BitBtn1->click();
    };
    if (Mode(mode) == Mode::View) {
        // The view action runs the table's after-edit rule without editing.
        whenModal<TFormDBBlank>(look);
        // Tested first because calling an unset handler would end the run with an exception and
        // not with a plain failure.
        QVERIFY(data->events.afterEdit);
        data->events.afterEdit(*data);
    } else {
        whenModal<TFormDBBlank>(look);
        // Does not return until the dialog has closed, which is why the answer is arranged one
        // line earlier.
        Mode(mode) == Mode::Insert ? data->insert() : data->edit();
    }
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.button,
             Mode(mode) == Mode::View ? QStringLiteral("&Закрыть") : QStringLiteral("Сохранить"));
    QCOMPARE(seen.cancelEnabled, Mode(mode) != Mode::View);
    // Whichever way the dialog was closed, the dataset must not be left in insert or edit state.
    QVERIFY(!data->isEditing());
}

void TestDict::shouldShowNewRecordTailOnceForNextNewRecord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("operation") << "OPERATION"
                               << "Операция - Новая";
    QTest::newRow("department") << "DEPART"
                                << "Отдел - Новый";
    QTest::newRow("unit") << "MEASURE"
                          << "Единица измерения - Новая";
}

// Inserts and rejects twice in a row. The second caption must equal the first, which shows that
// the tail for a new record is neither lost nor added a second time.
void TestDict::shouldShowNewRecordTailOnceForNextNewRecord()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    ds::Dataset *data = table(name);
    QStringList captions;
    for (int i = 0; i < 2; ++i) {
        whenModal<TFormDBBlank>([&captions](TFormDBBlank *dlg) {
            captions << dlg->windowTitle();
            dlg->reject();
        });
        data->insert();
    }
    QCOMPARE(captions, QStringList({caption, caption}));
}

// Each of the four tables appears twice, once saved and once cancelled, with the same typed name.
void TestDict::shouldPostOnOkAndDiscardOnCancel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    for (const char *t : {"OPERATION", "DEPART", "PRODUCER", "MEASURE"}) {
        QTest::addRow("%s OK", t) << t << "New name" << true;
        QTest::addRow("%s Cancel", t) << t << "New name" << false;
    }
}

// Types a name into a new record and then saves or cancels. The outcome is checked both in the
// database and in the dataset: one row after OK, none after Cancel.
void TestDict::shouldPostOnOkAndDiscardOnCancel()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    ds::Dataset *data = table(name);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAME = ?").arg(name);
    // The name must not be there beforehand, or the count at the end would prove nothing.
    QCOMPARE(m_bed->shop().value(count, {value}).toInt(), 0);
    bool asked = false;
    whenModal<TFormDBBlank>([&](TFormDBBlank *dlg) {
        auto *edit = dlg->findChild<ctl::DBEdit *>(QStringLiteral("DBEdit1"));
        edit->setFocus();
        // Real key presses and not a set text, so the dialog gets the change as it would from a
        // user.
        QTest::keyClicks(edit, value);
        if (ok) {
            dlg->BitBtn1->click();
            return;
        }
        // Discarding typed changes asks first; OK to the question lets the dialog close.
        whenModal<QMessageBox>([&asked](QMessageBox *box) {
            asked = box->windowTitle() == QStringLiteral("Отмена изменений");
            box->button(QMessageBox::Ok)->click();
        });
        // The answer to the question is arranged before this click, because the click does not
        // return until the question has been answered.
        dlg->BitBtn2->click();
    });
    // The callbacks capture local variables by reference; that holds because the dialog has come
    // and gone before insert() returns.
    data->insert();
    // The question must appear on Cancel and must not appear on OK.
    QCOMPARE(asked, !ok);
    QVERIFY(!data->isEditing());
    QCOMPARE(m_bed->shop().value(count, {value}).toInt(), ok ? 1 : 0);
    QCOMPARE(data->locate(QStringLiteral("NAME"), value), ok);
}

void TestDict::shouldRefusePostWithoutNameAndKeepDialogOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("operation") << "OPERATION";
    QTest::newRow("department") << "DEPART";
    QTest::newRow("producer") << "PRODUCER";
    QTest::newRow("unit") << "MEASURE";
}

// Saves an insert whose name is still empty and expects an exception. The dialog must stay visible
// and the dataset must stay in insert state, so that the user can go on typing.
void TestDict::shouldRefusePostWithoutNameAndKeepDialogOpen()
{
    // The dialog is made here over the edited record, not by the data module.
    m_bed->dialogs.clear();
    QFETCH(QString, name);
    ds::Dataset *data = table(name);
    data->insert();
    std::unique_ptr<TFormDBBlank> dlg(makeDialog(name, data));
    dlg->show();
    bool refused = false;
    try {
        // Called directly and not through a click, so that the exception reaches this handler
        // without crossing Qt's signal delivery.
        dlg->BitBtn1Click();
    } catch (const std::exception &) {
        refused = true;
    }
    QVERIFY(refused);
    QVERIFY(dlg->isVisible());
    QCOMPARE(data->state(), ds::DatasetState::Insert);
    QVERIFY(dlg->windowTitle().endsWith(QStringLiteral(" - ") + GenderWord(dlg->gender())));
    // Destroying the dialog with the record still unsaved has to abandon the insert, as the next
    // check shows.
    dlg.reset();
    QVERIFY(!data->isEditing());
}

// ---- the operation dialog

void TestDict::shouldClearSaleReturnCodeWhenTypeChanges_data()
{
    QTest::addColumn<QString>("startCode");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("finalCode");
    QTest::newRow("sale, receipt and back") << "S"
                                            << ""
                                            << "";
    QTest::newRow("return, receipt and back") << "R"
                                              << ""
                                              << "";
    QTest::newRow("sale, receipt, back and picked return") << "S"
                                                           << "R"
                                                           << "R";
}

// Follows a sale through the type buttons: starting with S, choosing receipt empties the code and
// disables its box, and choosing removal enables the box but does not bring S back. What is saved
// is therefore either null or a code picked afterwards.
void TestDict::shouldClearSaleReturnCodeWhenTypeChanges()
{
    // The dialog is made here over the edited record, not by the data module.
    m_bed->dialogs.clear();
    QFETCH(QString, startCode);
    QFETCH(QString, pick);
    QFETCH(QString, finalCode);
    ds::Dataset *data = &m_bed->dm().Operation;
    // Relies on the test shop having an operation with this code; without it the test stops here.
    QVERIFY(data->locate(QStringLiteral("DECREASE"), startCode));
    data->edit();
    TFormOper dlg(nullptr, data);
    dlg.show();
    ds::Field *decrease = data->fieldByName(QStringLiteral("DECREASE"));
    QVERIFY(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->isEnabled());
    QCOMPARE(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->value(), startCode);

    FormPart<ctl::DBRadioGroup>(dlg, "DBRadioGroup1")->button(0)->click(); // "&Поступление товара"
    QCOMPARE(data->fieldByName(QStringLiteral("TYPE"))->asString(), QStringLiteral("1"));
    QVERIFY(decrease->isNull());
    QVERIFY(!FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->isEnabled());
    // The clear button follows the box: with no code there is nothing to clear.
    QVERIFY(!FormPart<TDBNULLSpeedButton>(dlg, "DBNULLSpeedButton1")->isEnabled());

    FormPart<ctl::DBRadioGroup>(dlg, "DBRadioGroup1")->button(1)->click(); // "&Убытие товара"
    // The old code must not be restored when the type returns to its first value.
    QVERIFY(decrease->isNull());
    QVERIFY(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->isEnabled());
    QCOMPARE(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->value(), QString());
    if (!pick.isEmpty())
        FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")
            ->setItemIndex(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->values().indexOf(pick));
    dlg.BitBtn1->click();
    QCOMPARE(data->state(), ds::DatasetState::Browse);
    // A null code reads as an empty string, which is what the first two rows expect.
    QCOMPARE(data->fieldByName(QStringLiteral("DECREASE"))->asString(), finalCode);
}

// Opening the dialog on a stored return must show type 0 and code R without touching the record.
// The rule that empties the code on a change of type must therefore not fire while the controls
// load their values.
void TestDict::shouldLeaveStoredCodeOfShownOperation()
{
    // The dialog is made here over the edited record, not by the data module.
    m_bed->dialogs.clear();
    ds::Dataset *data = &m_bed->dm().Operation;
    QVERIFY(data->locate(QStringLiteral("DECREASE"), QStringLiteral("R")));
    data->edit();
    TFormOper dlg(nullptr, data);
    dlg.show();
    QCOMPARE(FormPart<ctl::DBRadioGroup>(dlg, "DBRadioGroup1")->value(), QStringLiteral("0"));
    QCOMPARE(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->value(), QStringLiteral("R"));
    // Merely showing the record must not count as a change.
    QVERIFY(!data->isModified());
    // The clear button empties the code; the type stays.
    QVERIFY(FormPart<TDBNULLSpeedButton>(dlg, "DBNULLSpeedButton1")->isEnabled());
    FormPart<TDBNULLSpeedButton>(dlg, "DBNULLSpeedButton1")->click();
    QVERIFY(data->fieldByName(QStringLiteral("DECREASE"))->isNull());
    // The button disables itself once the code is empty, so a second press has nothing to act on.
    QVERIFY(!FormPart<TDBNULLSpeedButton>(dlg, "DBNULLSpeedButton1")->isEnabled());
    QCOMPARE(FormPart<ctl::DBRadioGroup>(dlg, "DBRadioGroup1")->value(), QStringLiteral("0"));
}

// ---- the configuration dialog

void TestDict::shouldSelectStoredSeparator_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("default dash") << "-" << ('-' - 32);
    QTest::newRow("slash") << "/" << ('/' - 32);
    QTest::newRow("blank") << " " << 0;
    QTest::newRow("Cyrillic capital Ya, code 223") << "Я" << (223 - 32);
    QTest::newRow("last, code 255") << "я" << (255 - 32);
}

// Stores a separator directly in the table and expects the dialog to select it. The list has to
// hold 256 - 32 = 224 items, one for each code from 32 to 255, or the indexes would drift from the
// codes.
void TestDict::shouldSelectStoredSeparator()
{
    // The dialog is made here over the edited record, not by the data module.
    m_bed->dialogs.clear();
    QFETCH(QString, stored);
    QFETCH(int, index);
    const QStringList items = TFormConfig::separatorItems();
    QCOMPARE(items.size(), 224);
    QCOMPARE(items.first(), QStringLiteral(" "));
    QCOMPARE(items.at('/' - 32), QStringLiteral("/"));
    m_bed->shop().exec(QStringLiteral("UPDATE CONFIG SET CODEDELIM = ?"), {stored});
    ds::Dataset *config = &m_bed->dm().Config;
    // The row was changed past the dataset, so it is read again before editing starts.
    config->refresh();
    config->edit();
    TFormConfig dlg(nullptr, config);
    QCOMPARE(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->count(), 224);
    QCOMPARE(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->currentIndex(), index);
    QCOMPARE(FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->currentText(), stored);
    // Selecting the stored item is display only and must leave the record unmodified.
    QVERIFY(!config->isModified());
}

// The rows sit on the limits and outside them: interest takes 0 and 100 but neither -5 nor 105,
// rounding takes -10 and 10 but neither -11 nor 11. For the discount -10000 is taken, while -10005
// and 101 are refused.
void TestDict::shouldRefuseOutOfRangeSettingsKeepingInput_data()
{
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("interest 100") << "DBSpinEdit1"
                                  << "INTEREST"
                                  << "100" << true;
    QTest::newRow("interest 0") << "DBSpinEdit1"
                                << "INTEREST"
                                << "0" << true;
    QTest::newRow("interest -5") << "DBSpinEdit1"
                                 << "INTEREST"
                                 << "-5" << false;
    QTest::newRow("interest 105") << "DBSpinEdit1"
                                  << "INTEREST"
                                  << "105" << false;
    QTest::newRow("discount -10000") << "DBSpinEdit2"
                                     << "DISCOUNT"
                                     << "-10000" << true;
    QTest::newRow("discount -10005") << "DBSpinEdit2"
                                     << "DISCOUNT"
                                     << "-10005" << false;
    QTest::newRow("discount 101") << "DBSpinEdit2"
                                  << "DISCOUNT"
                                  << "101" << false;
    QTest::newRow("round -10") << "DBSpinEdit3"
                               << "ROUND"
                               << "-10" << true;
    QTest::newRow("round 10") << "DBSpinEdit3"
                              << "ROUND"
                              << "10" << true;
    QTest::newRow("round 11") << "DBSpinEdit3"
                              << "ROUND"
                              << "11" << false;
    QTest::newRow("round -11") << "DBSpinEdit3"
                               << "ROUND"
                               << "-11" << false;
}

// Types a number and commits the edit. An accepted number reaches the field without a message. A
// refused one produces exactly one message, stays in the edit for correction and leaves the field
// as it was.
void TestDict::shouldRefuseOutOfRangeSettingsKeepingInput()
{
    // The dialog is made here over the edited record, not by the data module.
    m_bed->dialogs.clear();
    QFETCH(QString, editName);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    ds::Dataset *config = &m_bed->dm().Config;
    // Kept for the refused case, where the field must still hold this value afterwards.
    const QVariant before = config->fieldByName(field)->value();
    config->edit();
    TFormConfig dlg(nullptr, config);
    dlg.show();
    auto *edit = dlg.findChild<ctl::DBSpinEdit *>(editName);
    QVERIFY(edit);
    edit->setFocus();
    // Selected so that the typed digits replace the old number and are not joined to it.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // The commit itself reports whether the value was taken; the dialog is not saved in this test.
    QCOMPARE(edit->commit(), accepted);
    if (accepted) {
        QCOMPARE(config->fieldByName(field)->asInteger(), typed.toInt());
        QVERIFY(m_inputErrors.isEmpty());
    } else {
        // The user is told once the edit has taken the focus back.
        QTRY_COMPARE(m_inputErrors.size(), 1);
        QVERIFY(!m_inputErrors.first().isEmpty());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(config->fieldByName(field)->value(), before);
    }
}

// Each of the six settings is cleared once by its button and once by the Delete key, twelve rows
// in all. The order of the names has to match the numbering of the controls: index 2 is QOPSALE,
// shown by DBLookupCombo3 and cleared by DBNULLSpeedButton3.
void TestDict::shouldClearLookupSettingByButtonAndDelete_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<bool>("byDelete");
    const char *fields[] = {"OPERATION", "QOPINCOME", "QOPSALE", "QOPRETURN", "MEASURE", "DEPART"};
    for (int i = 0; i < 6; ++i) {
        QTest::addRow("%s by button", fields[i]) << i << fields[i] << false;
        QTest::addRow("%s by Delete", fields[i]) << i << fields[i] << true;
    }
}

// Clears one lookup and checks that its field is null, its text falls back to "(нет)" and its
// button goes dead, while the other five keep their keys. Saving then has to write the null to the
// database.
void TestDict::shouldClearLookupSettingByButtonAndDelete()
{
    // The dialog is made here over the edited record, not by the data module.
    m_bed->dialogs.clear();
    QFETCH(int, index);
    QFETCH(QString, keyField);
    QFETCH(bool, byDelete);
    ShopDb &shop = m_bed->shop();
    // Fills all six settings first, so that every lookup shows a name and every clear button is
    // enabled before the test presses one.
    shop.exec(QStringLiteral("UPDATE CONFIG SET OPERATION = ?, QOPINCOME = ?, QOPSALE = ?, "
                             "QOPRETURN = ?, MEASURE = ?, DEPART = ?"),
              {shop.writeOffOp(), shop.receiptOp(), shop.saleOp(), shop.returnOp(), shop.unit(),
               shop.mainDepart()});
    ds::Dataset *config = &m_bed->dm().Config;
    config->refresh();
    config->edit();
    TFormConfig dlg(nullptr, config);
    dlg.show();
    // Pins the number of clear buttons, so that one added to the dialog without a row in this test
    // is noticed.
    QCOMPARE(dlg.findChildren<TDBNULLSpeedButton *>().size(), 6);
    const QList<ctl::DBLookupCombo *> lookups = {
        FormPart<ctl::DBLookupCombo>(dlg, "DBLookupCombo1"),
        FormPart<ctl::DBLookupCombo>(dlg, "DBLookupCombo2"),
        FormPart<ctl::DBLookupCombo>(dlg, "DBLookupCombo3"),
        FormPart<ctl::DBLookupCombo>(dlg, "DBLookupCombo4"),
        FormPart<ctl::DBLookupCombo>(dlg, "DBLookupCombo5"),
        FormPart<ctl::DBLookupCombo>(dlg, "DBLookupCombo6")};
    ctl::DBLookupCombo *lookup = lookups.at(index);
    TDBNULLSpeedButton *clear = FormPart<TDBNULLSpeedButton>(
        dlg, qPrintable(QStringLiteral("DBNULLSpeedButton%1").arg(index + 1)));
    QCOMPARE(lookup->emptyText(), QStringLiteral("(нет)"));
    QCOMPARE(lookup->maxVisibleItems(), 8);
    QCOMPARE(clear->toolTip(), QStringLiteral("Очистить"));
    QVERIFY(!lookup->displayText().isEmpty());
    QVERIFY(lookup->displayText() != QStringLiteral("(нет)"));
    QVERIFY(clear->isEnabled());
    if (byDelete) {
        lookup->setFocus();
        // The key goes to the lookup itself and must have the same effect as its button.
        QTest::keyClick(lookup, Qt::Key_Delete);
    } else {
        clear->click();
    }
    QVERIFY(config->fieldByName(keyField)->isNull());
    QCOMPARE(lookup->displayText(), QStringLiteral("(нет)"));
    QVERIFY(!clear->isEnabled());
    // The other settings stay.
    for (int i = 0; i < 6; ++i)
        if (i != index)
            QVERIFY(!lookups.at(i)->keyValue().isNull());
    dlg.BitBtn1->click();
    // Read from the table and not from the dataset, to show that the cleared value was really
    // saved.
    QVERIFY(shop.value(QStringLiteral("SELECT %1 FROM CONFIG").arg(keyField)).isNull());
}

// Changes a text, a check box, a radio group and the separator in one pass, saves, and reads the
// row back by SQL. It also checks a side effect: the visibility of the goods' CODE field has to
// follow the saved setting.
void TestDict::shouldSaveConfigAndReadItAgain()
{
    ShopDb &shop = m_bed->shop();
    TDM1 &dm = m_bed->dm();
    const bool codeShown = dm.Good.fieldByName(QStringLiteral("CODE"))->isVisible();
    // Clicking the check box flips the stored setting, so the expected value is the opposite of
    // what the field's visibility shows now: visible means 1 before and 0 after.
    const QString newUse = codeShown ? QStringLiteral("0") : QStringLiteral("1");
    QString failure;
    whenModal<TFormConfig>([&](TFormConfig *dlg) {
        FormPart<ctl::DBEdit>(*dlg, "DBEdit1")->setFocus();
        FormPart<ctl::DBEdit>(*dlg, "DBEdit1")->selectAll();
        QTest::keyClicks(FormPart<ctl::DBEdit>(*dlg, "DBEdit1"), QStringLiteral("Shop Ltd"));
        FormPart<ctl::DBCheckBox>(*dlg, "DBCheckBox2")->click();
        FormPart<ctl::DBRadioGroup>(*dlg, "DBRadioGroup1")->button(0)->click();
        FormPart<ctl::DBComboBox>(*dlg, "DBComboBox1")
            ->setItemIndex(FormPart<ctl::DBComboBox>(*dlg, "DBComboBox1")
                               ->items()
                               .indexOf(QStringLiteral("/")));
        // An exception must not leave the callback while the dialog is modal. Its text is kept for
        // the check after the dialog, and rejecting the dialog lets edit() return.
        try {
            dlg->BitBtn1Click();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
            dlg->reject();
        }
    });
    // Opens the dialog through the data module, with the callback above answering it; the checks
    // below run once it has closed.
    dm.Config.edit();
    QCOMPARE(failure, QString());
    QCOMPARE(dm.Config.state(), ds::DatasetState::Browse);
    QCOMPARE(ShopDb::text(shop.query(QStringLiteral(
                 "SELECT OWNER, USEGOODCODE, NUMCALCMETHOD, CODEDELIM FROM CONFIG"))),
             ShopDb::text(QList<QVariantList>{{QStringLiteral("Shop Ltd"), newUse, "0", "/"}}));
    QCOMPARE(dm.Config.fieldByName(QStringLiteral("CODEDELIM"))->asString(), QStringLiteral("/"));
    // The data module's after-post rule followed the goods code setting.
    QCOMPARE(dm.Good.fieldByName(QStringLiteral("CODE"))->isVisible(), !codeShown);
}

// Starts from an empty CONFIG table and inserts the one row through the dialog. Apart from the
// check box nothing is entered, so the stored values show which defaults a new configuration gets:
// interest 0, rounding 0 and a dash as separator.
void TestDict::shouldCreateMissingConfigRowWithDefaults()
{
    ShopDb &shop = m_bed->shop();
    TDM1 &dm = m_bed->dm();
    shop.exec(QStringLiteral("DELETE FROM CONFIG"));
    // The row was deleted past the dataset, which would otherwise still hold it.
    dm.Config.refresh();
    QVERIFY(dm.Config.isEmpty());
    QString caption;
    whenModal<TFormConfig>([&](TFormConfig *dlg) {
        caption = dlg->windowTitle();
        QCOMPARE(FormPart<ctl::DBSpinEdit>(*dlg, "DBSpinEdit1")->text(), QStringLiteral("0"));
        QCOMPARE(FormPart<ctl::DBComboBox>(*dlg, "DBComboBox1")->currentText(),
                 QStringLiteral("-"));
        // One click turns the box on from its unchecked default, hence the 1 expected for
        // USEGOODCODE below.
        FormPart<ctl::DBCheckBox>(*dlg, "DBCheckBox2")->click();
        dlg->BitBtn1->click();
    });
    dm.Config.insert();
    QCOMPARE(caption, QStringLiteral("Конфигурация - Новая"));
    QCOMPARE(ShopDb::text(shop.query(QStringLiteral(
                 "SELECT INTEREST, AMOUNTREPTODAY, CODEDELIM, USEGOODCODE, ROUND FROM CONFIG"))),
             ShopDb::text(QList<QVariantList>{{0, "0", "-", "1", 0}}));
}

// Generates main() with an application object and runs the private slots. The moc output is
// included after it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestDict)
#include "tst_dict.moc"
