// The placement keeper in real windows offscreen with the user's store: a child window of a
// frame reopened where and as large as it was, maximised or centred, with its position not
// kept; a splitter's sizes and a renamed neighbour; a frame's tool bars; a place off every
// screen brought back to the primary one; the background colour and picture stored and
// painted.

#include "platform/errors/EAnyError.h"
#include "platform/registry/Registry.h"
#include "ui/GridColor.h"
#include "ui/TrBackground.h"
#include "ui/TrBackgroundDlg.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// Each test passes a name of its own, so the places stored by one are not read by another, even
// where both use a window called FormChild or FormSplit.
QString keyOf(const char *test)
{
    return QStringLiteral("Software\\Tests\\Background\\") + QLatin1String(test);
}

// A key that cannot be opened gives a marker instead of an empty string, so a failed comparison
// shows whether the key or just the value was lacking.
QString stored(const QString &key, const QString &name)
{
    registry::Registry reg;
    if (!reg.openKey(key, false))
        return QStringLiteral("<no key>");
    const QString value = reg.readString(name);
    reg.closeKey();
    return value;
}

// QVERIFY returns from this helper alone. The calling test is marked as failed but runs on.
void store(const QString &key, const QString &name, const QString &value)
{
    registry::Registry reg;
    QVERIFY(reg.openKey(key, true));
    reg.writeString(name, value);
    reg.closeKey();
}

// A frame with its area of child windows.
struct Frame
{
    QMainWindow window;
    // Declared after window because its initialiser needs it. The window owns the area and deletes
    // it.
    QMdiArea *area = new QMdiArea(&window);
    Frame()
    {
        window.setObjectName(QStringLiteral("Frame"));
        window.setCentralWidget(area);
        window.resize(900, 700);
        // Shown before any child is added, so the area has its laid-out size when places are
        // restored or measured against it.
        window.show();
    }
    // A child window as the program's child windows keep their places.
    QMdiSubWindow *child(const QString &key)
    {
        // The object name becomes the name of the stored value, and the flags and the key are set
        // before show(). Callers check the geometry straight after this returns, so a place has to
        // be restored by then. The window deletes itself when closed and must not be deleted by
        // the caller.
        auto *w = new QMdiSubWindow;
        w->setObjectName(QStringLiteral("FormChild"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWidget(new QLabel(QStringLiteral("Комитенты")));
        auto *bkg = new TrBackground(w);
        bkg->AutoSave = true;
        bkg->SaveToolBar = false;
        bkg->RedrawBkg = false;
        bkg->setRegKey(key);
        area->addSubWindow(w);
        w->show();
        return w;
    }
};

// Deletion on close is deferred to the event loop, so the guarded pointer is polled until it turns
// null. Afterwards the caller's own pointer dangles and has to be assigned anew before use.
void closeChild(QMdiSubWindow *w)
{
    QPointer<QMdiSubWindow> gone(w);
    w->close();
    QTRY_VERIFY(!gone);
}

} // namespace

// The tests read the stored text as fields split by semicolons, counted from 0: field 1 is the
// colour, 3 to 6 are left, top, width and height, and 7 is the state, with 0 for normal, 1 for
// maximised and 2 for centred. Changing that order breaks both the tests that write such text and
// those that read it.
class TestBackground : public QObject
{
    Q_OBJECT

private slots:
    void shouldReopenAChildWindowWhereAndAsLargeAsItWas();
    void shouldReopenAMaximisedWindowMaximised();
    void shouldReopenACentredWindowCentredInAResizedFrame();
    void shouldRestoreOnlyTheSizeWithoutAPosition();
    void shouldRestoreSplitterSizes();
    void shouldSkipARenamedSplitterNeighbour();
    void shouldRestoreToolBarPlaces();
    void shouldBringAPlaceOffEveryScreenToThePrimaryScreen();
    void shouldFitAWindowLargerThanTheScreen_data();
    void shouldFitAWindowLargerThanTheScreen();
    void shouldRefuseAnOwnerThatIsNoWindow();
    void shouldStoreAndPaintTheColour();
    void shouldTileThePicture();
    void shouldApplyThePropertiesDialog();
};

void TestBackground::shouldReopenAChildWindowWhereAndAsLargeAsItWas()
{
    const QString key = keyOf("child");
    Frame frame;
    QMdiSubWindow *w = frame.child(key);
    w->setGeometry(30, 40, 300, 200);
    closeChild(w);
    // The colour is stored as a signed 32-bit decimal, hence the two casts: a constant with its
    // top bit set would appear as a negative number.
    QCOMPARE(stored(key, QStringLiteral("FormChild")),
             QStringLiteral(";%1;0;30;40;300;200;0").arg(qint32(quint32(gridcolor::clBtnFace))));
    w = frame.child(key);
    QCOMPARE(w->geometry(), QRect(30, 40, 300, 200));
    // Moved again and closed with the frame.
    w->setGeometry(60, 10, 320, 240);
    // The child is not closed by itself here. Its new place must be written as a result of closing
    // the frame around it.
    frame.window.close();
    QCOMPARE(stored(key, QStringLiteral("FormChild")).section(u';', 3, 6),
             QStringLiteral("60;10;320;240"));
}

void TestBackground::shouldReopenAMaximisedWindowMaximised()
{
    const QString key = keyOf("maximised");
    Frame frame;
    QMdiSubWindow *w = frame.child(key);
    w->setGeometry(20, 20, 300, 200);
    w->showMaximized();
    QVERIFY(w->isMaximized());
    closeChild(w);
    // Although the window was maximised when it closed, the four numbers are its normal geometry
    // and the final 1 alone says maximised. Storing the maximised size would leave nothing to go
    // back to on showNormal().
    QCOMPARE(stored(key, QStringLiteral("FormChild")).section(u';', 3, 7),
             QStringLiteral("20;20;300;200;1"));
    w = frame.child(key);
    // The maximised state may arrive only after show() has returned, so it is waited for.
    QTRY_VERIFY(w->isMaximized());
    // Restored, it has the size it had before it was maximised.
    w->showNormal();
    QTRY_COMPARE(w->geometry(), QRect(20, 20, 300, 200));
    closeChild(w);
}

void TestBackground::shouldReopenACentredWindowCentredInAResizedFrame()
{
    const QString key = keyOf("centred");
    Frame frame;
    QMdiSubWindow *w = frame.child(key);
    const QSize area = frame.area->viewport()->size();
    // In a viewport of 900 by 700 this gives 300,250. The window is put there by plain
    // coordinates, so the state 2 expected below has to be worked out from the geometry when it is
    // saved.
    w->setGeometry((area.width() - 300) / 2, (area.height() - 200) / 2, 300, 200);
    closeChild(w);
    QCOMPARE(stored(key, QStringLiteral("FormChild")).section(u';', 7, 7), QStringLiteral("2"));
    frame.window.resize(700, 500);
    QTRY_VERIFY(frame.area->viewport()->size() != area);
    const QSize smaller = frame.area->viewport()->size();
    w = frame.child(key);
    // The stored left and top are not reused. With a viewport of 700 by 500 the window belongs at
    // 200,150 rather than at its old place, while its size stays 300 by 200.
    QCOMPARE(w->geometry(),
             QRect((smaller.width() - 300) / 2, (smaller.height() - 200) / 2, 300, 200));
    closeChild(w);
}

void TestBackground::shouldRestoreOnlyTheSizeWithoutAPosition()
{
    const QString key = keyOf("size only");
    // Left and top are empty fields, which is not the same as 0. The size after them must still be
    // taken.
    store(key, QStringLiteral("FormChild"), QStringLiteral(";0;0;;;310;190;0"));
    Frame frame;
    QMdiSubWindow *w = frame.child(key);
    QCOMPARE(w->size(), QSize(310, 190));
    closeChild(w);
}

void TestBackground::shouldRestoreSplitterSizes()
{
    const QString key = keyOf("splitter");
    // Builds the same window each time. A list with one number sets the left width by hand, and an
    // empty list leaves the widths as they were restored, so that the second opening tests the
    // store alone.
    auto open = [&key](QList<int> sizes) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("FormSplit"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto *splitter = new QSplitter(Qt::Horizontal, w);
        splitter->setObjectName(QStringLiteral("Splitter1"));
        auto *left = new QLabel(QStringLiteral("Слева"));
        left->setObjectName(QStringLiteral("Panel1"));
        auto *right = new QLabel(QStringLiteral("Справа"));
        right->setObjectName(QStringLiteral("Panel2"));
        splitter->addWidget(left);
        splitter->addWidget(right);
        // The window has no layout, so the splitter gets its size by hand. The widths need that
        // size before they can be restored or set.
        splitter->setGeometry(0, 0, 400, 300);
        w->resize(400, 300);
        auto *bkg = new TrBackground(w);
        bkg->AutoSave = true;
        bkg->RedrawBkg = false;
        bkg->setRegKey(key);
        w->show();
        if (!sizes.isEmpty()) {
            // The widths share what the handle leaves.
            const QList<int> now = splitter->sizes();
            // The two numbers must add up to what the splitter has to share, or it would scale
            // both and the left one would not stay at 120. If the handle takes 5 of the 400
            // pixels, 395 remain and the right side gets 275.
            splitter->setSizes({sizes.constFirst(), now[0] + now[1] - sizes.constFirst()});
        }
        return w;
    };
    QWidget *w = open({120});
    QSplitter *splitter = w->findChild<QSplitter *>();
    QCOMPARE(splitter->sizes().constFirst(), 120);
    w->close();
    // The value begins with the number of entries, followed by the name of the widget beside the
    // splitter. That name is how the entry finds its widget again.
    QVERIFY(
        stored(key, QStringLiteral("FormSplit_Splitters")).startsWith(QStringLiteral("1;Panel1;")));
    w = open({});
    splitter = w->findChild<QSplitter *>();
    QCOMPARE(splitter->sizes().constFirst(), 120);
    w->close();
}

void TestBackground::shouldSkipARenamedSplitterNeighbour()
{
    const QString key = keyOf("renamed");
    store(key, QStringLiteral("FormSplit"), QStringLiteral(";0;0;10;10;400;300;0"));
    // Two entries of a name and two numbers each, the last being the width. No widget is called
    // Gone, so its 90 must not land on another one, and Panel1 exists but has the width -3.
    store(key, QStringLiteral("FormSplit_Splitters"), QStringLiteral("2;Gone;100;90;Panel1;50;-3"));
    QWidget w;
    w.setObjectName(QStringLiteral("FormSplit"));
    auto *splitter = new QSplitter(Qt::Horizontal, &w);
    auto *left = new QLabel(QStringLiteral("Слева"));
    left->setObjectName(QStringLiteral("Panel1"));
    splitter->addWidget(left);
    splitter->addWidget(new QLabel(QStringLiteral("Справа")));
    w.resize(400, 300);
    auto *bkg = new TrBackground(&w);
    bkg->setRegKey(key);
    const QList<int> before = splitter->sizes();
    // The stored place is applied when the window is shown, so the sizes are noted before and
    // compared after.
    w.show();
    // A width that is not positive is not taken.
    QCOMPARE(splitter->sizes().size(), before.size());
    QVERIFY(splitter->sizes().constFirst() != 90);
}

void TestBackground::shouldRestoreToolBarPlaces()
{
    const QString key = keyOf("tool bars");
    // Both openings create the bars in the top area under the same object names. A bar found on
    // the left after the second opening has therefore been moved there from the store.
    auto open = [&key] {
        auto *w = new QMainWindow;
        w->setObjectName(QStringLiteral("FormBars"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setCentralWidget(new QLabel(QStringLiteral("Окно")));
        for (const char *name : {"MainToolBar", "DataToolBar"}) {
            auto *bar = w->addToolBar(QLatin1String(name));
            bar->setObjectName(QLatin1String(name));
            bar->addAction(QStringLiteral("Кнопка"));
        }
        w->resize(600, 400);
        auto *bkg = new TrBackground(w);
        bkg->AutoSave = true;
        bkg->setRegKey(key);
        w->show();
        return w;
    };
    QMainWindow *w = open();
    auto *data = w->findChild<QToolBar *>(QStringLiteral("DataToolBar"));
    // Adding a bar the window already has moves it to the given area instead of making a second
    // one.
    w->addToolBar(Qt::LeftToolBarArea, data);
    w->close();
    // One value lists the docks in use, and each dock has a value of its own, named after the
    // window and the dock, that starts with its number of bars.
    QCOMPARE(stored(key, QStringLiteral("FormBars_ToolBars")), QStringLiteral("TopDock,LeftDock"));
    QVERIFY(stored(key, QStringLiteral("FormBarsLeftDock"))
                .startsWith(QStringLiteral("1;DataToolBar;")));
    w = open();
    QCOMPARE(w->toolBarArea(w->findChild<QToolBar *>(QStringLiteral("DataToolBar"))),
             Qt::LeftToolBarArea);
    QCOMPARE(w->toolBarArea(w->findChild<QToolBar *>(QStringLiteral("MainToolBar"))),
             Qt::TopToolBarArea);
    w->close();
}

void TestBackground::shouldBringAPlaceOffEveryScreenToThePrimaryScreen()
{
    const QString key = keyOf("off screen");
    // Left there on a monitor that this run does not have.
    store(key, QStringLiteral("FormAway"), QStringLiteral(";0;0;50000;40000;320;240;0"));
    QWidget w;
    w.setObjectName(QStringLiteral("FormAway"));
    auto *bkg = new TrBackground(&w);
    bkg->setRegKey(key);
    w.show();
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    // The check takes the whole window with its frame, so a title bar left outside the screen
    // would fail too.
    QVERIFY2(primary.contains(w.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(w.x()).arg(w.y())));
    QCOMPARE(w.size(), QSize(320, 240));
}

void TestBackground::shouldFitAWindowLargerThanTheScreen_data()
{
    QTest::addColumn<QString>("place");

    // Each place is left;top;width;height. The first two rows exceed the screen in size; the other
    // two have an ordinary size and a bad position. 900;600;700;500 reaches to 1600 and 1100, and
    // -400;10;700;500 shows just its right 300 pixels.
    QTest::newRow("taller and wider") << QStringLiteral("0;0;5000;4000");
    QTest::newRow("larger, starting above and left") << QStringLiteral("-300;-200;5000;4000");
    QTest::newRow("partly beyond the right and bottom") << QStringLiteral("900;600;700;500");
    QTest::newRow("partly beyond the left") << QStringLiteral("-400;10;700;500");
}

void TestBackground::shouldFitAWindowLargerThanTheScreen()
{
    QFETCH(QString, place);
    const QString key = keyOf("larger than the screen");
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    // Left by a run on a larger screen (a negative place is not taken).
    store(key, QStringLiteral("MainForm"), QStringLiteral(";0;0;") + place + QStringLiteral(";0"));
    QMainWindow w;
    w.setObjectName(QStringLiteral("MainForm"));
    w.setCentralWidget(new QMdiArea);
    auto *bkg = new TrBackground(&w);
    bkg->setRegKey(key);
    w.show();
    // The window system may add the frame only once the window is on the screen, and the sums
    // below depend on the frame's real size.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(primary.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                 .arg(w.frameGeometry().x())
                                                                 .arg(w.frameGeometry().y())
                                                                 .arg(w.frameGeometry().width())
                                                                 .arg(w.frameGeometry().height())
                                                                 .arg(primary.width())
                                                                 .arg(primary.height())));
    // As large as it was where the screen has room for it with its frame.
    const QStringList f = place.split(u';');
    // What the frame adds to the window's own size. On a screen 1920 wide with 10 pixels of frame,
    // a stored width of 5000 becomes 1910, while 700 stays 700.
    const QSize frame = w.frameGeometry().size() - w.size();
    QCOMPARE(w.width(), qMin(f.at(2).toInt(), primary.width() - frame.width()));
    QCOMPARE(w.height(), qMin(f.at(3).toInt(), primary.height() - frame.height()));
}

void TestBackground::shouldRefuseAnOwnerThatIsNoWindow()
{
    QWidget window;
    auto *inner = new QLabel(&window);
    // Braces are needed here. Written with parentheses as a statement of its own,
    // TrBackground(inner) would declare a new variable called inner instead of constructing an
    // object from the label.
    QVERIFY_THROWS_EXCEPTION(std::exception, TrBackground{inner});
}

void TestBackground::shouldStoreAndPaintTheColour()
{
    const QString key = keyOf("colour");
    Frame frame;
    frame.window.setObjectName(QStringLiteral("FramePainted"));
    TrBackground bkg(&frame.window);
    bkg.AutoSave = true;
    bkg.setRegKey(key);
    bkg.setColor(0x0000FF); // red, as 00BBGGRR
    bkg.Save();
    QCOMPARE(stored(key, QStringLiteral("FramePainted")).section(u';', 0, 2),
             QStringLiteral(";255;0"));
    // A second object on the same window and key starts without the colour set above, so the red
    // it paints has come through the store.
    TrBackground again(&frame.window);
    again.setRegKey(key);
    QVERIFY(again.Read());
    QCOMPARE(again.color(), qint64(0x0000FF));
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    again.paint(painter, image.rect());
    painter.end();
    QCOMPARE(image.pixelColor(25, 20), QColor(Qt::red));
    // The frame's area shows it behind the child windows.
    const QImage shown = frame.area->viewport()->grab().toImage();
    // No child window was opened, so the pixel near the corner belongs to the bare area.
    QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::red));
}

void TestBackground::shouldTileThePicture()
{
    QTemporaryDir dir;
    QImage tile(100, 100, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    tile.setPixelColor(0, 0, Qt::red);
    const QString file = dir.filePath(QStringLiteral("tile.png"));
    QVERIFY(tile.save(file));
    QWidget w;
    w.setObjectName(QStringLiteral("FormTile"));
    TrBackground bkg(&w);
    bkg.setFileName(file);
    bkg.setViewMode(TrBackground::ViewMode::rvmTile);
    QImage image(250, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    bkg.paint(painter, image.rect());
    painter.end();
    // 3 by 2 copies, each starting with its red corner.
    for (int x : {0, 100, 200})
        for (int y : {0, 100})
            QCOMPARE(image.pixelColor(x, y), QColor(Qt::red));
    // The last column and row of the image fall on pixel 49,19 of the copy that starts at 200,100.
    // It is blue, so the copies are neither stretched nor shifted.
    QCOMPARE(image.pixelColor(249, 119), QColor(Qt::blue));
    // A picture that is gone paints the colour.
    QVERIFY(QFile::remove(file));
    // The same object painted the picture a moment ago, so this also shows that it does not go on
    // painting from what it loaded then.
    bkg.setColor(0x00FF00); // green
    image.fill(Qt::white);
    painter.begin(&image);
    bkg.paint(painter, image.rect());
    painter.end();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::green));
}

void TestBackground::shouldApplyThePropertiesDialog()
{
    const QString key = keyOf("dialog");
    Frame frame;
    frame.window.setObjectName(QStringLiteral("FrameDialog"));
    TrBackground bkg(&frame.window);
    bkg.setRegKey(key);
    bool seen = false;
    // Execute() blocks until the dialog closes, so the work on the dialog is queued beforehand and
    // runs inside the dialog's own event loop. seen tells afterwards that the dialog was really
    // found.
    QTimer::singleShot(0, [&seen] {
        auto *dlg = qobject_cast<TrBackgroundDlg *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        seen = true;
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Свойства"));
        // The width beyond the area is refused and corrected.
        dlg->WidthEdit->setValue(dlg->WidthEdit->maximum());
        dlg->LeftEdit->setValue(10);
        try {
            // Left 10 plus the greatest width is 10 beyond the area. The call has to throw, naming
            // the refused value, and the edit must by then hold the greatest width less 10.
            dlg->checkValue(dlg->WidthEdit, dlg->LeftEdit, false);
            QFAIL("no error");
        } catch (const EAnyError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Недопустимое значение \"%1\"").arg(dlg->WidthEdit->maximum()));
        }
        QCOMPARE(dlg->WidthEdit->value(), dlg->WidthEdit->maximum() - 10);
        dlg->ColorBox->setCurrentIndex(dlg->ColorBox->findData(qint64(0x0000FF)));
        dlg->WidthEdit->setValue(500);
        dlg->HeightEdit->setValue(400);
        dlg->accept();
    });
    QVERIFY(bkg.Execute());
    QVERIFY(seen);
    QCOMPARE(bkg.color(), qint64(0x0000FF));
    QCOMPARE(frame.window.size(), QSize(500, 400));
    // The window is still open at this point, so accepting the dialog must itself have stored the
    // colour and the size.
    QCOMPARE(stored(key, QStringLiteral("FrameDialog")).section(u';', 1, 1), QStringLiteral("255"));
    QCOMPARE(stored(key, QStringLiteral("FrameDialog")).section(u';', 5, 6),
             QStringLiteral("500;400"));
}

// The tests create widgets, which need the QApplication this macro sets up.
QTEST_MAIN(TestBackground)
#include "tst_background.moc"
