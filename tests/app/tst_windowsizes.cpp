// The assembled program's windows at the size of the screen it runs on (ctest runs this test
// on a 1024×720 and on a 1600×1000 screen): the child windows open showing their grids'
// columns and a screenful of rows, "Каскадом" keeps them so, the help window opens on the
// screen, message boxes show their captions whole, the configuration shows the shop's name
// whole, the consignor window shows sums up to 999 999 999,99 ₽ whole, and the movement
// dialog keeps its width as its figures change.

#include "app/ProgramSession.h"
#include "app/TMainForm.h"
#include "app/dict/TFormConfig.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/TFormMDI.h"
#include "data/TDM1.h"
#include "goods/TFormClientList.h"
#include "moving/TFormMoving.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/FigureWidth.h"
#include "platform/controls/WholeTitles.h"
#include "platform/help/Help.h"
#include "platform/help/HelpViewer.h"
#include "platform/resources/ApplicationTitle.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/app/AppTestBed.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// How many whole rows and whether all columns of the grid are in view.
QString gridShortfall(const QAbstractItemView *grid, int rowsWanted)
{
    // A view that is not a QTableView, or a null pointer, gives an empty string, which the callers
    // read as no fault.
    const auto *table = qobject_cast<const QTableView *>(grid);
    if (!table)
        return QString();
    // The header's length is the sum of its visible sections; when it exceeds the viewport's
    // width, some column can be reached only by scrolling.
    const int columns = table->horizontalHeader()->length();
    const int width = table->viewport()->width();
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int rowHeight = qMax(1, table->verticalHeader()->defaultSectionSize());
    // Integer division drops a row that is cut at the bottom: a viewport 255 px high with rows of
    // 24 px counts as 10 rows.
    const int rows = table->viewport()->height() / rowHeight;
    // Both faults can be reported together, as in "columns 900 px in 850 px, 8 rows in view". The
    // callers search the text for "columns" and "rows", so these words are part of what the
    // function promises.
    QStringList faults;
    if (columns > width)
        faults << QStringLiteral("columns %1 px in %2 px").arg(columns).arg(width);
    if (rows < rowsWanted)
        faults << QStringLiteral("%1 rows in view").arg(rows);
    return faults.join(QStringLiteral(", "));
}

// Measures in the widget's own font and leaves out frame and margins, so callers compare the
// result with the contents area and not with the outer width.
int textWidth(const QWidget *w, const QString &text)
{
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

} // namespace

// The database is prepared once for the run, while each test gets its own session with a maximised
// main form. Sizes are read from live windows, so the tests wait until a window is shown or
// measure inside a handler while the modal dialog is open.
class TestWindowSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldOpenChildWindowsShowingTheirGrids_data();
    void shouldOpenChildWindowsShowingTheirGrids();
    void shouldCascadeKeepingWindowsUsable();
    void shouldOpenTheHelpWindowOnTheScreen();
    void shouldShowMessageBoxCaptionsWhole();
    void shouldShowTheShopsNameWhole();
    void shouldShowLargeSumsWhole();
    void shouldKeepTheMovementDialogsWidthAsFiguresChange();

private:
    // Declared before the session, so that it is destroyed after it if both are still there at the
    // end.
    std::unique_ptr<AppTestBed> m_bed;
    std::unique_ptr<ProgramSession> m_session;
    // Error windows and message boxes that would stop a test are closed and noted.
    std::unique_ptr<ModalWatcher> m_watcher;
    // Borrowed from m_session: set in init and not to be used once cleanup has destroyed the
    // session.
    TMainForm *m_form = nullptr;
};

void TestWindowSizes::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    m_bed = std::make_unique<AppTestBed>(QStringLiteral("windowsizes"));
    // The long shop name is what shouldShowTheShopsNameWhole expects to read in the configuration
    // dialog, so it has to outlast the reset() in init.
    m_bed->db().exec(QStringLiteral(
        "insert into CLIENT (ID, NAME, TYPE) values (1, 'Иванов', '1');"
        "update CONFIG set OWNER = 'Общество с ограниченной ответственностью «Комиссионный "
        "магазин „Вторая жизнь“»';"));
    // Written to the test log because the same test can pass on one screen size and fail on
    // another.
    qInfo("screen %dx%d", QGuiApplication::primaryScreen()->geometry().width(),
          QGuiApplication::primaryScreen()->geometry().height());
}

void TestWindowSizes::init()
{
    m_bed->reset();
    m_session = std::make_unique<ProgramSession>();
    // Has to come before start(), which waits for the login.
    AppTestBed::answerLogin();
    QVERIFY(m_session->start(false));
    m_form = m_session->mainForm();
    // The frame as the program shows it at its first start: maximised on the screen.
    m_form->showMaximized();
    // The tests compare windows with the size of the MDI area, which is settled after the main
    // window has really been shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_watcher = std::make_unique<ModalWatcher>();
    // The configuration and movement tests handle their dialogs through whenModal, so the watcher
    // must leave those dialogs open.
    m_watcher->closeDialogs = false;
}

void TestWindowSizes::cleanup()
{
    // Copied before the watcher is destroyed. The pointer is null when a test has given the
    // watcher up or init stopped before making it; both count as nothing seen.
    const QStringList seen = m_watcher ? m_watcher->seen : QStringList();
    m_watcher.reset();
    // Done before the check, because QVERIFY2 leaves the function when it fails and the session
    // has to be gone in that case too.
    m_session.reset();
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QStringLiteral("; "))));
    m_form = nullptr;
}

// Pairs the object name of a command with the name under which FindChild finds the window it
// opens.
void TestWindowSizes::shouldOpenChildWindowsShowingTheirGrids_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");

    QTest::newRow("consignors") << "AClient"
                                << "FormClientList";
    QTest::newRow("dictionaries") << "ADict"
                                  << "FormDict";
    QTest::newRow("movements") << "AMoving"
                               << "FormMoveList";
    QTest::newRow("prices") << "APrice"
                            << "FormPriceList";
}

void TestWindowSizes::shouldOpenChildWindowsShowingTheirGrids()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    m_form->actionByName(command)->trigger();
    QMdiSubWindow *w = m_form->FindChild(window);
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    // MDI windows are children of the viewport, so this rectangle and a window's geometry() share
    // one coordinate system and can be compared directly.
    const QRect area = m_form->MdiArea->viewport()->rect();
    QVERIFY2(area.contains(w->geometry()), qPrintable(QStringLiteral("%1x%2 at %3,%4 in %5x%6")
                                                          .arg(w->width())
                                                          .arg(w->height())
                                                          .arg(w->x())
                                                          .arg(w->y())
                                                          .arg(area.width())
                                                          .arg(area.height())));
    // Its grid shows all its columns where the area has room for them, and a screenful of
    // rows.
    auto *mdi = qobject_cast<TFormMDI *>(w);
    QVERIFY(mdi);
    // Ten rows are asked of a freshly opened window; the cascade test is content with five.
    QString fault = gridShortfall(mdi->DBGrid1, 10);
    if (fault.contains(QLatin1String("columns")) && w->width() >= area.width())
        fault.clear(); // as wide as the frame allows
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1: %2x%3, %4")
                                             .arg(window)
                                             .arg(w->width())
                                             .arg(w->height())
                                             .arg(fault)));
}

void TestWindowSizes::shouldCascadeKeepingWindowsUsable()
{
    for (const char *command : {"AClient", "ADict", "AMoving", "APrice"})
        m_form->actionByName(QLatin1String(command))->trigger();
    // Waits until the four windows are there, so that cascading arranges the full set. children()
    // gives the main form's MDI windows here, as the loop below shows.
    QTRY_COMPARE(m_form->children().size(), 4);
    m_form->ACascade->trigger();
    const QRect area = m_form->MdiArea->viewport()->rect();
    for (QMdiSubWindow *w : m_form->children()) {
        QVERIFY2(area.contains(w->geometry()), qPrintable(w->objectName()));
        // A window needs two thirds of the area, or the whole room to its right if that is less.
        // In an area 1000 px wide, a window at x = 30 must be at least 666 px wide and one at x =
        // 400 at least 600 px.
        QVERIFY2(w->width() >= qMin(area.width() * 2 / 3, area.width() - w->x()),
                 qPrintable(QStringLiteral("%1 %2 px wide").arg(w->objectName()).arg(w->width())));
        if (auto *mdi = qobject_cast<TFormMDI *>(w)) {
            // Columns may be cut off in a cascade, so just the part about rows is judged.
            const QString fault = gridShortfall(mdi->DBGrid1, 5);
            QVERIFY2(!fault.contains(QLatin1String("rows")),
                     qPrintable(w->objectName() + QStringLiteral(": ") + fault));
        }
    }
}

void TestWindowSizes::shouldOpenTheHelpWindowOnTheScreen()
{
    m_form->Contents1->trigger();
    help::HelpViewer *viewer = help::Viewer();
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->isVisible());
    // The available geometry leaves out desktop panels and frameGeometry() takes in the title bar,
    // so the check covers the window with its frame.
    const QRect screen = viewer->screen()->availableGeometry();
    QVERIFY2(screen.contains(viewer->frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 at %3,%4")
                            .arg(viewer->frameGeometry().width())
                            .arg(viewer->frameGeometry().height())
                            .arg(viewer->frameGeometry().x())
                            .arg(viewer->frameGeometry().y())));
    // The viewer is not owned by this test and would otherwise stay open.
    viewer->close();
}

void TestWindowSizes::shouldShowMessageBoxCaptionsWhole()
{
    m_watcher.reset(); // the box is the test's
    // The caption is much longer than the question "Да?", so a box sized by its text alone would
    // cut it.
    SetApplicationTitle(QStringLiteral("Комиссионный магазин - Общество «Вторая жизнь»"));
    int width = 0;
    int wanted = 0;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        // Both widths are taken while the box is open; it must not be touched after the call below
        // has returned.
        width = box->width();
        wanted = ctl::TitleWidth(box);
        box->reject();
    });
    AppMessageBox(QStringLiteral("Да?"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    // If no box appeared, both widths would still be 0 and the next comparison would pass, so this
    // check comes first.
    QVERIFY(wanted > 0);
    QVERIFY2(width >= wanted, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(wanted)));
}

void TestWindowSizes::shouldShowTheShopsNameWhole()
{
    QString owner;
    int shown = 0;
    int needed = 0;
    whenModal<TFormConfig>([&](TFormConfig *dialog) {
        owner = dialog->findChild<ctl::DBEdit *>(QStringLiteral("DBEdit1"))->text();
        // The room inside the frame is compared with the bare text width; the outer width would
        // count the border as space for text.
        shown = dialog->findChild<ctl::DBEdit *>(QStringLiteral("DBEdit1"))->contentsRect().width();
        needed = textWidth(dialog->findChild<ctl::DBEdit *>(QStringLiteral("DBEdit1")), owner);
        QVERIFY(dialog->frameGeometry().width() <= dialog->screen()->availableGeometry().width());
        dialog->reject();
    });
    m_form->actionByName(QStringLiteral("Config1"))->trigger();
    // Shows that the dialog really opened and displayed the stored name. With an empty name both
    // widths could be 0 and the comparison below would prove nothing.
    QVERIFY(owner.contains(QStringLiteral("Вторая жизнь")));
    QVERIFY2(shown >= needed, qPrintable(QStringLiteral("%1 < %2").arg(shown).arg(needed)));
}

void TestWindowSizes::shouldShowLargeSumsWhole()
{
    m_form->actionByName(QStringLiteral("AClient"))->trigger();
    auto *window = qobject_cast<TFormClientList *>(m_form->FindChild("FormClientList"));
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    // The added space stands for the one the figures end with, as in the "0,00 ₽ " used for the
    // movement dialog.
    const QString widest = ctl::WidestMoneyText() + QLatin1Char(' ');
    QStringList cut;
    int sums = 0;
    for (ctl::DBText *figure : window->findChildren<ctl::DBText *>()) {
        // Fields are picked by object name, so a sum whose name lacks "Sum" is not measured.
        if (!figure->objectName().contains(QLatin1String("Sum")))
            continue;
        ++sums;
        if (figure->contentsRect().width() < textWidth(figure, widest))
            cut << QStringLiteral("%1 %2 px").arg(figure->objectName()).arg(figure->width());
    }
    // Guards against an empty loop: if the fields were renamed, nothing would be measured and the
    // list of cut ones would be empty too.
    QVERIFY(sums >= 5);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

void TestWindowSizes::shouldKeepTheMovementDialogsWidthAsFiguresChange()
{
    QList<int> widths;
    QStringList cut;
    whenModal<TFormMoving>([&](TFormMoving *dialog) {
        dialog->ConfirmCancel = false;
        // The width the dialog's layout asks for with the figures it shows.
        const auto width = [dialog] {
            // Lets pending layout work finish, so that the size hint belongs to the text just set.
            QApplication::processEvents();
            return dialog->sizeHint().width();
        };
        // One width before the changes, then two for each of the two labels, one with the widest
        // sum and one with zero: 1 + 2 × 2 = 5, the number checked at the end.
        widths << width();
        for (QLabel *figure : {dialog->findChild<QLabel *>(QStringLiteral("Sum")),
                               dialog->findChild<QLabel *>(QStringLiteral("AllAmount"))}) {
            figure->setText(ctl::WidestMoneyText() + QLatin1Char(' '));
            widths << width();
            // The label has to reserve the room of the widest sum in its minimum width; otherwise
            // the layout would grow with the figure.
            if (figure->minimumWidth() < figure->sizeHint().width())
                cut << QStringLiteral("%1 %2 < %3")
                           .arg(figure->objectName())
                           .arg(figure->minimumWidth())
                           .arg(figure->sizeHint().width());
            figure->setText(QStringLiteral("0,00 ₽ "));
            widths << width();
        }
        dialog->reject();
    });
    m_form->services().showMovingDialog(MovementKind::General, false);
    // Also keeps the next check valid: if the dialog had not opened, the list would be empty and
    // first() must not be called on it.
    QCOMPARE(widths.size(), 5);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    // Equal widths mean that the first value occurs five times. With 500, 500, 512, 500, 500 it
    // would occur four times and the check would fail.
    QVERIFY2(
        widths.count(widths.first()) == widths.size(),
        qPrintable(QStringLiteral("%1").arg(QVariant(QVariantList(widths.begin(), widths.end()))
                                                .toStringList()
                                                .join(QStringLiteral(", ")))));
}

// The screen of the run: MERCAT_TEST_SCREEN ("1024x720") on the offscreen platform.
int main(int argc, char *argv[])
{
    // A value such as "1024x720" is split at the x into the width and height of one described
    // screen. With the variable unset, or a value that does not split into two parts, the platform
    // stays as the environment gives it.
    const QByteArray screen = qgetenv("MERCAT_TEST_SCREEN");
    // Lives until main returns, so the configuration file is still there when the QApplication
    // below reads it.
    QTemporaryDir configDir;
    if (!screen.isEmpty() && configDir.isValid()) {
        const QList<QByteArray> wh = screen.split('x');
        QFile config(configDir.filePath(QStringLiteral("screen.json")));
        if (wh.size() == 2 && config.open(QIODevice::WriteOnly)) {
            config.write(
                QByteArrayLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, "
                                  "\"width\": ") +
                wh.at(0) + ", \"height\": " + wh.at(1) +
                ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
            // Flushes the text to disk before the platform plugin opens the file.
            config.close();
            // Must happen before the QApplication is constructed, since that is when Qt chooses
            // and loads its platform plugin.
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    // This main takes the place of QTEST_MAIN, so the fixed 96 dpi and the source path below are
    // set by hand.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWindowSizes tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_windowsizes.moc"
