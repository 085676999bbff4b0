// The splash window: its picture by screen depth, the version cut to two parts, the labels'
// texts from the version resource, the optional corner picture, one window at a time.

#include "app/shell/TLogo.h"

#include "platform/resources/ResourceError.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceModules.h"
#include "platform/resources/VersionInfo.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace resources;

namespace {

// Builds a version resource with one translation, so the block named from it is the one the
// getters read. An empty fileVersion is still stored as a key, which is a different case from a
// key that was never set.
VersionInfo versionWith(const QString &fileVersion, const QString &description = "Описание",
                        const QString &homePage = "Домашняя страница")
{
    const VersionInfo::Translation russian{0x0419, 0x04B0};
    VersionInfo info({russian});
    const QString block = VersionInfo::blockName(russian);
    info.setString(block, "FileVersion", fileVersion);
    info.setString(block, "FileDescription", description);
    info.setString(block, "HomePage", homePage);
    return info;
}

// Finds a label by its object name. When there is none, it returns a text that holds the name, so
// the comparison fails readably and no null pointer is used.
QString labelText(const QWidget *window, const char *name)
{
    const auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

// True when the label shows a picture with something drawn in it.
bool showsPicture(const QLabel *label)
{
    if (!label)
        return false;
    const QPixmap picture = label->pixmap();
    if (picture.isNull())
        return false;
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // One pixel in sixteen is enough to find a drawing of some size. A picture without an alpha
    // channel reads as opaque and so counts as drawn.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class TestLogo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void shouldChooseBackgroundByScreenDepth_data();
    void shouldChooseBackgroundByScreenDepth();
    void shouldShowVersionUpToSecondPoint_data();
    void shouldShowVersionUpToSecondPoint();
    void shouldShowDescriptionAndHomePageOfVersionResource();
    void shouldBeBorderlessOnTopAndCentred();
    void shouldShowCornerPictureOnlyWhenAskedFor_data();
    void shouldShowCornerPictureOnlyWhenAskedFor();
    void shouldKeepOneWindowUntilFreed();
    void shouldLeaveNoWindowWhenPictureIsMissing();

private:
    // Loaded once for all tests. The test that frees it in between must load it again, because the
    // later tests and cleanupTestCase rely on it.
    ResourceModule m_library;
};

// The splash pictures are in the resource library, so it has to be loaded before the first
// ShowLogo.
void TestLogo::initTestCase()
{
    m_library = LoadResLibrary(ResLibraryName(), ResourceModule::program());
}

void TestLogo::cleanupTestCase()
{
    FreeResLibrary(m_library);
}

// Runs after each test and each data row, failed ones included, so a window left open by one
// cannot be taken for a new one by the next.
void TestLogo::cleanup()
{
    FreeLogo();
}

void TestLogo::shouldChooseBackgroundByScreenDepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("picture");
    QTest::newRow("32 bits") << 32 << "MAINLOGO";
    QTest::newRow("24 bits") << 24 << "MAINLOGO";
    QTest::newRow("16 bits") << 16 << "MAINLOGO";
    // The limit lies between 9 and 8 bits: 8 bits can tell 256 colours apart, and from there down
    // the 256-colour picture is used.
    QTest::newRow("9 bits") << 9 << "MAINLOGO";
    QTest::newRow("8 bits") << 8 << "MAINLOGO256";
    QTest::newRow("4 bits") << 4 << "MAINLOGO256";
    QTest::newRow("1 bit") << 1 << "MAINLOGO256";
}

void TestLogo::shouldChooseBackgroundByScreenDepth()
{
    QFETCH(int, depth);
    QFETCH(QString, picture);
    QCOMPARE(TLogo::backgroundName(depth), picture);
}

void TestLogo::shouldShowVersionUpToSecondPoint_data()
{
    QTest::addColumn<QString>("fileVersion");
    QTest::addColumn<QString>("shown");
    QTest::newRow("four parts") << "1.2.1.58"
                                << "Версия 1.2";
    QTest::newRow("three parts") << "1.2.2"
                                 << "Версия 1.2";
    QTest::newRow("two parts") << "3.10"
                               << "Версия 3.10";
    QTest::newRow("one part") << "2"
                              << "Версия 2";
    // With no version the label keeps its word and the blank after it.
    QTest::newRow("no version") << ""
                                << "Версия ";
}

void TestLogo::shouldShowVersionUpToSecondPoint()
{
    QFETCH(QString, fileVersion);
    QFETCH(QString, shown);
    // Made directly and not through ShowLogo, so that the test can hand it a version of its own.
    TLogo logo(versionWith(fileVersion), false);
    QCOMPARE(labelText(&logo, "RxLabel2"), shown);
}

void TestLogo::shouldShowDescriptionAndHomePageOfVersionResource()
{
    ShowLogo();
    TLogo *logo = Logo();
    QVERIFY(logo);
    const VersionInfo &program = VersionInfo::program();
    QCOMPARE(labelText(logo, "RxLabel1"), program.fileDescription());
    QCOMPARE(labelText(logo, "rLabel2"), program.homePage());
    // The expected text is worked out from the program's own version, so a new release does not
    // break the test.
    QCOMPARE(labelText(logo, "RxLabel2"), "Версия " + ShortVersion(program.fileVersion()));
    // Needs no null check: the comparisons above have already ended the test if a label is
    // missing.
    const auto *description = logo->findChild<QLabel *>("RxLabel1");
    QVERIFY(description->wordWrap());
    QVERIFY(description->alignment() & Qt::AlignHCenter);
    // Home page at the bottom left, the version at the bottom right.
    const QRect home = logo->findChild<QLabel *>("rLabel2")->geometry();
    const QRect version = logo->findChild<QLabel *>("RxLabel2")->geometry();
    // QRect::right() is the last column inside the rectangle, so the labels may share one column
    // at most.
    QVERIFY(home.right() < version.left() + 1);
    QVERIFY(home.bottom() > logo->height() - 30 && version.bottom() > logo->height() - 30);
    QVERIFY(logo->findChild<QLabel *>("RxLabel2")->alignment() & Qt::AlignRight);

    // A missing key reads as empty.
    TLogo bare(VersionInfo({{0x0419, 0x04B0}}), false);
    QCOMPARE(labelText(&bare, "RxLabel1"), QString());
    QCOMPARE(labelText(&bare, "rLabel2"), QString());
    QCOMPARE(labelText(&bare, "RxLabel2"), QStringLiteral("Версия "));
}

void TestLogo::shouldBeBorderlessOnTopAndCentred()
{
    ShowLogo();
    TLogo *logo = Logo();
    QVERIFY(logo->isVisible());
    QCOMPARE(logo->size(), QSize(400, 255));
    QVERIFY(logo->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(logo->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() rounds down, so one pixel is allowed. On a screen 1921 wide the centre is
    // 960, while a window 400 wide placed at 760 has its centre at 959.
    QVERIFY(qAbs(logo->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(logo->geometry().center().y() - screen.center().y()) <= 1);
    const auto *image1 = logo->findChild<QLabel *>("Image1");
    QCOMPARE(image1->geometry(), QRect(0, 0, 400, 255));
    QVERIFY(showsPicture(image1));
    QCOMPARE(image1->pixmap().size(), QSize(400, 255));
}

void TestLogo::shouldShowCornerPictureOnlyWhenAskedFor_data()
{
    QTest::addColumn<bool>("showPicture");
    QTest::addColumn<QString>("pictureName");
    QTest::newRow("as the program calls it") << false << "";
    // A name alone must not bring up the picture; the flag decides.
    QTest::newRow("a name but no picture") << false << "COMPANY";
    QTest::newRow("the default picture") << true << "";
    QTest::newRow("a named picture") << true << "COMPANY";
    QTest::newRow("a larger picture, scaled") << true << "CONNECT";
}

void TestLogo::shouldShowCornerPictureOnlyWhenAskedFor()
{
    QFETCH(bool, showPicture);
    QFETCH(QString, pictureName);
    ShowLogo(showPicture, pictureName);
    const auto *image2 = Logo()->findChild<QLabel *>("Image2");
    // isVisible() is true only when the window around the label is shown too, so this also relies
    // on ShowLogo having shown it.
    QCOMPARE(image2->isVisible(), showPicture);
    QCOMPARE(showsPicture(image2), showPicture);
    if (showPicture) {
        // Top right of the window.
        QVERIFY(image2->geometry().right() >= Logo()->width() - 10);
        QVERIFY(image2->geometry().top() < Logo()->height() / 2);
        QVERIFY(image2->pixmap().width() <= 64);
    }
}

void TestLogo::shouldKeepOneWindowUntilFreed()
{
    QVERIFY(!Logo());
    ShowLogo();
    // The QPointer turns null when the window is destroyed, which lets the test see the deletion
    // after FreeLogo.
    QPointer<TLogo> first = Logo();
    QVERIFY(first);
    first->hide();
    // A second call shows the same window again, as it was made.
    ShowLogo(true, "COMPANY");
    QCOMPARE(Logo(), first.data());
    QVERIFY(first->isVisible());
    // The window already exists, so the arguments of the second call have no effect: the corner
    // picture stays hidden although it was asked for.
    QVERIFY(!first->findChild<QLabel *>("Image2")->isVisible());
    // Counting the top-level widgets also catches a second window that is made while Logo() still
    // returns the first.
    const int windows = QApplication::topLevelWidgets().size();
    ShowLogo();
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);

    FreeLogo();
    // No events are processed since FreeLogo, so the window must be deleted within the call and
    // not later by the event loop.
    QVERIFY(!first);
    QVERIFY(!Logo());
    FreeLogo(); // nothing to free
    QVERIFY(!Logo());
}

void TestLogo::shouldLeaveNoWindowWhenPictureIsMissing()
{
    // Stays empty when nothing is thrown, and then the comparison below fails.
    QString message;
    try {
        ShowLogo(true, "NO_SUCH_PICTURE");
    } catch (const ResourceError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Ресурс NO_SUCH_PICTURE не найден"));
    // An error on the way must not leave a half-made window behind that the next ShowLogo would
    // show.
    QVERIFY(!Logo());

    // Without the resource library there is no splash picture.
    FreeResLibrary(m_library);
    message.clear();
    try {
        ShowLogo();
    } catch (const ResourceError &error) {
        message = error.message();
    }
    // Loaded again before the checks: a failing QCOMPARE leaves the function at once, and the
    // tests after it would then have no library.
    m_library = LoadResLibrary(ResLibraryName(), ResourceModule::program());
    QCOMPARE(message, QStringLiteral("Ресурс MAINLOGO не найден"));
    QVERIFY(!Logo());
}

QTEST_MAIN(TestLogo)
#include "tst_logo.moc"
