// The resource module: pictures are found in the module asked for, then in the modules of the
// list in order; numeric names; the errors of a missing picture and of a resource library that
// cannot be loaded; every picture the program names is in its module and draws; glyphs of the
// toolbar strips; the version resource.

#include "platform/resources/PictureStrip.h"
#include "platform/resources/ResourceError.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceModule.h"
#include "platform/resources/ResourceModules.h"
#include "platform/resources/ResourcePictures.h"
#include "platform/resources/VersionInfo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace resources;

// Lets the kind be a column of test data. The macro must stand outside any namespace, hence the
// qualified name.
Q_DECLARE_METATYPE(resources::ResourceKind)

namespace {

// Roots of the two modules as paths in Qt's resource system. The tests compare them with root() to
// tell which module a picture came from.
const QString LibraryRoot = QStringLiteral(":/vxres");
const QString ProgramRoot = QStringLiteral(":/mercat");

// A small valid picture of one colour at ROOT/<relative>.
bool writeSquare(const QString &root, const QString &relative, const QString &colour = "#3a7bd5")
{
    const QString path = QDir(root).filePath(relative);
    // QFile creates no folders, so "bitmaps" or "icons/x" has to exist before the file is opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" "
                              "height=\"24\" viewBox=\"0 0 24 24\"><rect width=\"24\" "
                              "height=\"24\" fill=\"%1\"/></svg>")
                   .arg(colour)
                   .toUtf8());
    return true;
}

// The share of pixels that are not fully transparent.
double coverage(const QImage &image)
{
    // A null image counts as nothing painted; without this the division below would be by zero.
    if (image.isNull())
        return 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qint64 painted = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            painted += qAlpha(argb.pixel(x, y)) > 0;
    // The product is taken in 64 bits so that a large image cannot overflow an int. For a 24 by 24
    // picture with 144 painted pixels the result is 144 / 576 = 0.25.
    return double(painted) / (qint64(argb.width()) * argb.height());
}

// The largest difference of any channel of any pixel; -1 when the sizes differ.
int largestDifference(const QImage &a, const QImage &b)
{
    // A size mismatch needs a value of its own, because 0 means the images are equal. Callers
    // therefore check the lower bound as well as the upper one.
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // Keeps the worst single channel, not a sum or an average: the colours (255, 0, 0) and
            // (250, 0, 3) at equal alpha differ by 5. One wrong pixel is enough to raise the
            // result.
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                              qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Returns the message of a ResourceError, or an empty string when the call goes through. Other
// exceptions are passed on and fail the test.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ResourceError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldStoreNamesInUpperCaseAndNumbersAsHashNumber_data();
    void shouldStoreNamesInUpperCaseAndNumbersAsHashNumber();
    void shouldLookInGivenModuleBeforeTheListInOrder_data();
    void shouldLookInGivenModuleBeforeTheListInOrder();
    void shouldFindNumericNamesUnderHashNumber_data();
    void shouldFindNumericNamesUnderHashNumber();
    void shouldRaiseNotFoundWithTheNameAsGiven_data();
    void shouldRaiseNotFoundWithTheNameAsGiven();

    void shouldMapLibraryNameToItsFile_data();
    void shouldMapLibraryNameToItsFile();
    void shouldRefuseLibraryThatCannotBeLoaded_data();
    void shouldRefuseLibraryThatCannotBeLoaded();
    void shouldSearchProgramThenLibraryAfterLoading();
    void shouldForgetLibraryWhenFreed();

    void shouldFindAndDrawEveryPictureTheProgramNames_data();
    void shouldFindAndDrawEveryPictureTheProgramNames();
    void shouldTakeGlyphOfStripAsItsOwnPicture_data();
    void shouldTakeGlyphOfStripAsItsOwnPicture();
    void shouldCutPixelStripIntoSquares();
    void shouldGiveWindowIconsInSeveralSizes();

    void shouldCutVersionBeforeSecondPoint_data();
    void shouldCutVersionBeforeSecondPoint();
    void shouldReadStringsOfFirstTranslationOnly();
    void shouldCarryProgramVersionInformation();

private:
    // Loads the resource library and notes it in m_loaded for cleanup. The module given is the one
    // to be searched ahead of the library. If loading throws, nothing is noted.
    ResourceModule loadLibrary(const ResourceModule &module = ResourceModule::program());

    // What the current test has loaded. The same library may be in it twice, once for each load,
    // and is then freed twice.
    QList<ResourceModule> m_loaded;
};

// The module list is shared by the whole process and ResourceModules() gives access to the list
// itself, so each test and each data row starts by setting it to the program alone.
void TestResources::init()
{
    ResourceModules() = {ResourceModule::program()};
}

// Also runs after a failed test, so a library loaded by it does not stay in the list. The list is
// then set anew because some tests put modules of temporary folders into it, and those folders are
// gone by now.
void TestResources::cleanup()
{
    for (const ResourceModule &library : std::as_const(m_loaded))
        FreeResLibrary(library);
    m_loaded.clear();
    ResourceModules() = {ResourceModule::program()};
}

ResourceModule TestResources::loadLibrary(const ResourceModule &module)
{
    const ResourceModule library = LoadResLibrary(ResLibraryName(), module);
    m_loaded << library;
    return library;
}

// Only a whole number above zero becomes "#" and the number, with blanks and leading zeros
// dropped: "007" is stored as "#7". Everything else is a plain name and is only put in upper case,
// so "12a" gives "12A".
void TestResources::shouldStoreNamesInUpperCaseAndNumbersAsHashNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("name in upper case") << "RTB_DB"
                                        << "RTB_DB";
    QTest::newRow("name in lower case") << "rtb_db"
                                        << "RTB_DB";
    QTest::newRow("number") << "12"
                            << "#12";
    QTest::newRow("number with blanks") << " 12 "
                                        << "#12";
    QTest::newRow("number with leading zeros") << "007"
                                               << "#7";
    QTest::newRow("zero is no number") << "0"
                                       << "0";
    QTest::newRow("negative is no number") << "-3"
                                           << "-3";
    QTest::newRow("fraction is no number") << "1.5"
                                           << "1.5";
    QTest::newRow("digits and letters") << "12a"
                                        << "12A";
}

void TestResources::shouldStoreNamesInUpperCaseAndNumbersAsHashNumber()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QCOMPARE(ResourceName(name), stored);
}

// The three flags tell which modules hold the picture; the expected value is the key of the module
// that must win.
void TestResources::shouldLookInGivenModuleBeforeTheListInOrder_data()
{
    QTest::addColumn<bool>("inGiven");
    QTest::addColumn<bool>("inFirst");
    QTest::addColumn<bool>("inSecond");
    QTest::addColumn<QString>("expected");
    QTest::newRow("everywhere: the given one") << true << true << true << "given";
    QTest::newRow("given only") << true << false << false << "given";
    QTest::newRow("list only: its first module") << false << true << true << "first";
    QTest::newRow("last module only") << false << false << true << "second";
    QTest::newRow("given and last") << true << false << true << "given";
}

void TestResources::shouldLookInGivenModuleBeforeTheListInOrder()
{
    QFETCH(bool, inGiven);
    QFETCH(bool, inFirst);
    QFETCH(bool, inSecond);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The keys serve both as folder names and as the values of the expected column.
    const QHash<QString, bool> holds{{"given", inGiven}, {"first", inFirst}, {"second", inSecond}};
    QHash<QString, ResourceModule> modules;
    for (auto it = holds.cbegin(); it != holds.cend(); ++it) {
        const QString root = folder.filePath(it.key());
        // The folder is made even when it gets no picture, so an empty module is a real one that
        // is searched and passed over.
        QDir().mkpath(root);
        if (it.value())
            QVERIFY(writeSquare(root, "bitmaps/PICTURE.svg"));
        modules.insert(it.key(), ResourceModule(root));
    }
    // The given module is left out of the list, so it can be found only through the argument.
    ResourceModules() = {modules["first"], modules["second"]};

    // Asked for in lower case while the file is PICTURE.svg: the lookup goes by the stored name.
    const ResourceModule found =
        FindResourceModule(modules["given"], "picture", ResourceKind::Bitmap);
    QCOMPARE(found.root(), modules[expected].root());
    // The file lookup must choose the same module as the module lookup and add the folder of the
    // kind and the suffix.
    QCOMPARE(FindResourceFile(modules["given"], "picture", ResourceKind::Bitmap),
             QDir(modules[expected].root()).filePath("bitmaps/PICTURE.svg"));
}

// The picture is stored as "#7". "07" and "  7 " are brought to that form first, and "#7" is taken
// as it is. "7a" is no number, becomes "7A" and is not found.
void TestResources::shouldFindNumericNamesUnderHashNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("the number") << "7" << true;
    QTest::newRow("with blanks") << "  7 " << true;
    QTest::newRow("with a leading zero") << "07" << true;
    QTest::newRow("the stored name itself") << "#7" << true;
    QTest::newRow("another number") << "8" << false;
    QTest::newRow("number and letter") << "7a" << false;
}

void TestResources::shouldFindNumericNamesUnderHashNumber()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QTemporaryDir folder;
    QVERIFY(writeSquare(folder.path(), "bitmaps/#7.svg"));
    const ResourceModule module(folder.path());
    QCOMPARE(module.contains(name, ResourceKind::Bitmap), found);
    // The module is passed in because it is not in the list; a picture that contains() reports
    // must load as well.
    if (found)
        QVERIFY(!LoadResourceImage(name, ResourceKind::Bitmap, module).isNull());
}

void TestResources::shouldRaiseNotFoundWithTheNameAsGiven_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ResourceKind>("kind");
    QTest::newRow("no such picture") << "NO_SUCH" << ResourceKind::Bitmap;
    QTest::newRow("in lower case") << "no_such" << ResourceKind::Icon;
    // PICTURE exists as a bitmap and as an icon, but a lookup keeps to the kind asked for.
    QTest::newRow("there, but of another kind") << "PICTURE" << ResourceKind::Strip;
    // Joined to the icons folder this path would lead to the bitmap that does exist, so the row
    // shows that a name is not followed as a path.
    QTest::newRow("a path out of the module") << "../bitmaps/PICTURE" << ResourceKind::Icon;
    // Names an existing file when read from the module's root, and must be refused all the same.
    QTest::newRow("a path into the module") << "bitmaps/PICTURE" << ResourceKind::Bitmap;
    QTest::newRow("empty") << "" << ResourceKind::Bitmap;
}

void TestResources::shouldRaiseNotFoundWithTheNameAsGiven()
{
    QFETCH(QString, name);
    QFETCH(ResourceKind, kind);
    QTemporaryDir folder;
    QVERIFY(writeSquare(folder.path(), "bitmaps/PICTURE.svg"));
    QVERIFY(writeSquare(folder.path(), "icons/x/PICTURE.svg"));
    // The list holds the temporary module alone, so the program's own pictures cannot answer for
    // it.
    ResourceModules() = {ResourceModule(folder.path())};

    // The message repeats the name as the caller wrote it: "no_such" stays in lower case although
    // the search uses upper case.
    const QString expected = QStringLiteral("Ресурс %1 не найден").arg(name);
    // The null module leaves only the list to search.
    QCOMPARE(errorOf([&] { FindResourceModule(ResourceModule(), name, kind); }), expected);
    QCOMPARE(errorOf([&] { LoadResourceImage(name, kind); }), expected);
    // Only for the strip row: this loader always looks for a strip, so the other rows would not
    // test their own kind with it.
    if (kind == ResourceKind::Strip)
        QCOMPARE(errorOf([&] { PictureStrip::load(name); }), expected);
}

// Only the file's own name is put in lower case and given the suffix .rcc. The folder keeps its
// case, as "/opt/Mercat" shows, because it may lie on a file system where case matters.
// Backslashes become slashes, and a blank name gives no file at all.
void TestResources::shouldMapLibraryNameToItsFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("the program's name") << "VXRES.DLL"
                                        << "vxres.rcc";
    QTest::newRow("in lower case") << "vxres.dll"
                                   << "vxres.rcc";
    QTest::newRow("without suffix") << "VXRES"
                                    << "vxres.rcc";
    QTest::newRow("a resource file") << "Pictures.RCC"
                                     << "pictures.rcc";
    QTest::newRow("with a folder") << "/opt/Mercat/VXRES.DLL"
                                   << "/opt/Mercat/vxres.rcc";
    QTest::newRow("with backslashes") << "lib\\VXRES.DLL"
                                      << "lib/vxres.rcc";
    QTest::newRow("blank") << "  "
                           << "";
}

void TestResources::shouldMapLibraryNameToItsFile()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(ResLibraryFileName(name), file);
}

void TestResources::shouldRefuseLibraryThatCannotBeLoaded_data()
{
    QTest::addColumn<QString>("name");     // %1 stands for the temporary folder
    QTest::addColumn<QString>("contents"); // written to %1/vxres.rcc unless empty
    QTest::addColumn<QString>("message");
    QTest::newRow("no file beside the program") << "VXRES.DLL"
                                                << ""
                                                << "Не могу загрузить VXRES.DLL.";
    // The message shows the name in upper case whichever way it was given, unlike the message for
    // a missing picture.
    QTest::newRow("name in lower case") << "vxres.dll"
                                        << ""
                                        << "Не могу загрузить VXRES.DLL.";
    // Here the file is found but its contents are no Qt resource data, so registering it fails.
    // The message is the same as for a missing file.
    QTest::newRow("a file that is no resource file") << "VXRES.DLL"
                                                     << "MZ this is not a resource file"
                                                     << "Не могу загрузить VXRES.DLL.";
    QTest::newRow("an empty name") << ""
                                   << ""
                                   << "Не могу загрузить .";
}

void TestResources::shouldRefuseLibraryThatCannotBeLoaded()
{
    QFETCH(QString, name);
    QFETCH(QString, contents);
    QFETCH(QString, message);
    QTemporaryDir folder;
    // The file is made only when there is something to write. It is closed at the end of this
    // block, so its contents are on disk before the loader reads them.
    if (!contents.isEmpty()) {
        QFile file(folder.filePath("vxres.rcc"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents.toUtf8());
    }
    // The variable points the loader to the temporary folder. Without it the real library could be
    // found and the load would succeed.
    const QByteArray saved = qgetenv("MERCAT_RESOURCE_DIR");
    qputenv("MERCAT_RESOURCE_DIR", folder.path().toUtf8());
    // The error is caught here, and the variable is put back before the comparisons, which leave
    // the function when they fail. A library that loads against expectation is noted for cleanup.
    const QString error =
        errorOf([&] { m_loaded << LoadResLibrary(name, ResourceModule::program()); });
    qputenv("MERCAT_RESOURCE_DIR", saved);

    QCOMPARE(error, message);
    // A failed load must leave the list as it was.
    QCOMPARE(ResourceModules(), QList<ResourceModule>{ResourceModule::program()});
}

void TestResources::shouldSearchProgramThenLibraryAfterLoading()
{
    const ResourceModule library = loadLibrary();
    QCOMPARE(library.root(), LibraryRoot);
    QCOMPARE(ResourceModules(), (QList<ResourceModule>{ResourceModule::program(), library}));

    // Another module passed in goes first, then the program, then the library.
    QTemporaryDir folder;
    const ResourceModule plugin(folder.path());
    // Loading a second time gives an equal module and must not enter the library twice: the list
    // below has three modules, not four.
    QCOMPARE(loadLibrary(plugin), library);
    QCOMPARE(ResourceModules(),
             (QList<ResourceModule>{plugin, ResourceModule::program(), library}));

    // The program's strip is found in the program, the library's in the library.
    QCOMPARE(FindResourceModule(ResourceModule(), "RTB_DB", ResourceKind::Strip).root(),
             ProgramRoot);
    // The strip is in neither the plugin's empty folder nor the program, so the search has to go
    // on to the last module of the list.
    QCOMPARE(FindResourceModule(ResourceModule(), "RTB_FIND", ResourceKind::Strip).root(),
             LibraryRoot);
}

void TestResources::shouldForgetLibraryWhenFreed()
{
    const ResourceModule library = loadLibrary();
    // Shows that the picture can be loaded beforehand, so the error further down comes from
    // freeing the library and nothing else.
    QVERIFY(!LoadResourceImage("MAINLOGO", ResourceKind::Gif).isNull());
    FreeResLibrary(library);
    // Already freed above; cleanup must not free it again.
    m_loaded.clear();
    // Freeing also takes the library out of the search list, and the program stays in it.
    QCOMPARE(ResourceModules(), QList<ResourceModule>{ResourceModule::program()});
    QCOMPARE(errorOf([] { LoadResourceImage("MAINLOGO", ResourceKind::Gif); }),
             QStringLiteral("Ресурс MAINLOGO не найден"));
    // Loading it again works.
    loadLibrary();
    QVERIFY(!LoadResourceImage("MAINLOGO", ResourceKind::Gif).isNull());
}

// Each row gives the module a picture must come from as well as its size, so a picture that moves
// to the other module fails here even if it still draws.
void TestResources::shouldFindAndDrawEveryPictureTheProgramNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ResourceKind>("kind");
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("glyphs"); // strips only
    QTest::addColumn<QSize>("size");

    // A strip is a row of squares 24 pixels wide, so its width follows from the number of glyphs:
    // 12 glyphs make 288 by 24.
    const auto strip = [](const char *name, const QString &root, int glyphs) {
        QTest::newRow(name) << QString::fromLatin1(name) << ResourceKind::Strip << root << glyphs
                            << QSize(24 * glyphs, 24);
    };
    // The program's own pictures.
    strip("RTB_DB", ProgramRoot, 12);
    strip("RTB_MERCAT", ProgramRoot, 5);
    // The glyph count is 0 for anything that is not a strip, and the test does not read it there.
    QTest::newRow("MOVING") << "MOVING" << ResourceKind::Icon << ProgramRoot << 0 << QSize(24, 24);
    QTest::newRow("PRICE") << "PRICE" << ResourceKind::Icon << ProgramRoot << 0 << QSize(24, 24);
    // The resource library's.
    strip("RTB_FIND", LibraryRoot, 3);
    strip("RTB_EDIT", LibraryRoot, 3);
    strip("RTB_PRINT", LibraryRoot, 2);
    strip("RTB_SETUP", LibraryRoot, 10);
    strip("RTB_DICT", LibraryRoot, 3);
    strip("RTB_EXIT", LibraryRoot, 3);
    strip("RTB_MANS", LibraryRoot, 12);
    strip("TREE_DEFAULT", LibraryRoot, 2);
    strip("FONTS", LibraryRoot, 1);
    QTest::newRow("MANS") << "MANS" << ResourceKind::Icon << LibraryRoot << 0 << QSize(24, 24);
    QTest::newRow("R_DICT") << "R_DICT" << ResourceKind::Icon << LibraryRoot << 0 << QSize(24, 24);
    QTest::newRow("MAINLOGO") << "MAINLOGO" << ResourceKind::Gif << LibraryRoot << 0
                              << QSize(400, 255);
    QTest::newRow("MAINLOGO256") << "MAINLOGO256" << ResourceKind::Gif << LibraryRoot << 0
                                 << QSize(400, 255);
    for (const char *name : {"TARNLOGO", "COMPANY"})
        QTest::newRow(name) << name << ResourceKind::Bitmap << LibraryRoot << 0 << QSize(64, 64);
    QTest::newRow("CONNECT") << "CONNECT" << ResourceKind::Bitmap << LibraryRoot << 0
                             << QSize(48, 48);
    for (const char *name : {"RDBN_FIRST", "RDBN_PRIOR", "RDBN_NEXT", "RDBN_LAST", "RDBN_REFRESH",
                             "RDBN_INSERT", "RDBN_DELETE", "RDBN_EDIT", "RDBN_VIEW", "RDBN_POST",
                             "RDBN_CANCEL", "NULL_BTN", "BBOK", "EXIT_BTN", "PERIOD_BTN"})
        QTest::newRow(name) << name << ResourceKind::Bitmap << LibraryRoot << 0 << QSize(24, 24);
}

void TestResources::shouldFindAndDrawEveryPictureTheProgramNames()
{
    QFETCH(QString, name);
    QFETCH(ResourceKind, kind);
    QFETCH(QString, root);
    QFETCH(int, glyphs);
    QFETCH(QSize, size);
    loadLibrary();

    // The program looks in itself first (the null module), then in the list.
    QCOMPARE(FindResourceModule(ResourceModule(), name, kind).root(), root);
    if (kind == ResourceKind::Strip) {
        const PictureStrip strip = PictureStrip::load(name);
        QCOMPARE(strip.size(), size);
        QCOMPARE(strip.count(), glyphs);
        for (int i = 0; i < glyphs; ++i) {
            const double painted = coverage(strip.glyphImage(i, 24));
            // Rejects an empty glyph as well as a filled square. Of the 576 pixels of a glyph,
            // between 29 and 547 must be painted.
            QVERIFY2(painted > 0.05 && painted < 0.95, qPrintable(QString("glyph %1").arg(i)));
        }
        // The index just past the last glyph gives a null image, not a neighbour or an error.
        QVERIFY(strip.glyphImage(glyphs, 24).isNull());
        return;
    }
    const QImage image = LoadResourceImage(name, kind);
    QCOMPARE(image.size(), size);
    // No upper limit here, since a whole picture such as the splash background may fill its area.
    QVERIFY(coverage(image) > 0.05);
}

// Some buttons and windows use a picture of their own that repeats a glyph of a strip. The rows
// pair the two, so a change to one drawing without the other is noticed.
void TestResources::shouldTakeGlyphOfStripAsItsOwnPicture_data()
{
    QTest::addColumn<QString>("strip");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("bitmap");
    QTest::addColumn<int>("size");
    // The order matters: the position in this list is the index of the glyph in RTB_DB, so
    // RDBN_FIRST is glyph 0 and NULL_BTN is glyph 11.
    const QStringList data{"RDBN_FIRST",   "RDBN_PRIOR",  "RDBN_NEXT",   "RDBN_LAST",
                           "RDBN_REFRESH", "RDBN_INSERT", "RDBN_DELETE", "RDBN_EDIT",
                           "RDBN_VIEW",    "RDBN_POST",   "RDBN_CANCEL", "NULL_BTN"};
    // Three sizes for twelve glyphs make 36 rows.
    for (int size : {16, 24, 32})
        for (int i = 0; i < data.size(); ++i)
            QTest::addRow("RTB_DB %d at %d", i, size) << "RTB_DB" << i << data[i] << size;
    // Glyph 9 is also paired with RDBN_POST above, so all three drawings have to agree.
    QTest::newRow("save button") << "RTB_DB" << 9 << "BBOK" << 24;
    QTest::newRow("exit button") << "RTB_EXIT" << 0 << "EXIT_BTN" << 24;
    QTest::newRow("period button") << "RTB_DICT" << 2 << "PERIOD_BTN" << 20;
    QTest::newRow("consignors icon") << "RTB_MERCAT" << 0 << "MANS" << 32;
    QTest::newRow("movements icon") << "RTB_MERCAT" << 1 << "MOVING" << 32;
    QTest::newRow("prices icon") << "RTB_MERCAT" << 2 << "PRICE" << 16;
}

void TestResources::shouldTakeGlyphOfStripAsItsOwnPicture()
{
    QFETCH(QString, strip);
    QFETCH(int, index);
    QFETCH(QString, bitmap);
    QFETCH(int, size);
    loadLibrary();

    const QImage glyph = PictureStrip::load(strip).glyphImage(index, size);
    // These three are stored as icons and the rest as bitmaps; asked for under the wrong kind they
    // would not be found.
    const bool isIcon = bitmap == "MANS" || bitmap == "MOVING" || bitmap == "PRICE";
    // Drawn straight at the glyph's size, so that the two images can be compared pixel by pixel.
    const QImage own = LoadResourceImage(bitmap, isIcon ? ResourceKind::Icon : ResourceKind::Bitmap,
                                         {}, QSize(size, size));
    QCOMPARE(glyph.size(), QSize(size, size));
    // The same drawing: only the edges' smoothing may differ by a little.
    const int difference = largestDifference(glyph, own);
    // The lower bound catches images of different size, for which the helper returns -1.
    QVERIFY2(difference >= 0 && difference <= 16, qPrintable(QString::number(difference)));
    // Its neighbours are other drawings.
    const PictureStrip whole = PictureStrip::load(strip);
    // The last glyph has no neighbour on its right. The limit of 64 is well above the 16 allowed
    // for equal drawings, so a strip cut one glyph too far cannot pass.
    if (index + 1 < whole.count())
        QVERIFY(largestDifference(whole.glyphImage(index + 1, size), own) > 64);
}

void TestResources::shouldCutPixelStripIntoSquares()
{
    QTemporaryDir folder;
    // The image starts with undefined contents, but the three squares of 10 pixels painted below
    // cover all of it.
    QImage pixels(30, 10, QImage::Format_ARGB32);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is saved.
        QPainter painter(&pixels);
        for (int i = 0; i < 3; ++i)
            painter.fillRect(i * 10, 0, 10, 10, colours[i]);
    }
    QDir().mkpath(folder.filePath("strips"));
    QVERIFY(pixels.save(folder.filePath("strips/COLOURS.png")));

    const PictureStrip strip = PictureStrip::load("colours", ResourceModule(folder.path()));
    // The glyphs are as wide as the strip is high: 30 / 10 gives three.
    QCOMPARE(strip.count(), 3);
    QCOMPARE(strip.glyphSize(), QSize(10, 10));
    for (int i = 0; i < 3; ++i) {
        const QImage glyph = strip.glyphImage(i, 10);
        QCOMPARE(glyph.pixelColor(0, 0), colours[i]);
        QCOMPARE(glyph.pixelColor(9, 9), colours[i]);
        // Enlarged to twice the size, the glyph is checked in its middle, away from edges where
        // scaling may mix colours.
        QCOMPARE(strip.glyphImage(i, 20).pixelColor(10, 10), colours[i]);
    }
    // Indexes outside the strip, on either side, give a null image or icon.
    QVERIFY(strip.glyphImage(-1, 10).isNull());
    QVERIFY(strip.glyphImage(3, 10).isNull());
    QVERIFY(strip.icon(3).isNull());
    const QIcon icon = strip.icon(1);
    // The icon offers 16 pixels although the strip's own glyphs have only 10.
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QCOMPARE(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
    QCOMPARE(strip.icons().size(), 3);
}

void TestResources::shouldGiveWindowIconsInSeveralSizes()
{
    loadLibrary();
    for (const QString name : {"MANS", "R_DICT", "MOVING", "PRICE"}) {
        const QIcon icon = LoadResourceIcon(name);
        // Each size must be listed by the icon itself; asking for a pixmap alone would not show
        // whether that size is there.
        for (int side : {16, 32, 48})
            QVERIFY2(icon.availableSizes().contains(QSize(side, side)), qPrintable(name));
        QVERIFY(coverage(icon.pixmap(32, 32).toImage()) > 0.05);
    }
}

void TestResources::shouldCutVersionBeforeSecondPoint_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shown");
    QTest::newRow("four parts") << "1.2.1.58"
                                << "1.2";
    QTest::newRow("three parts") << "1.2.2"
                                 << "1.2";
    QTest::newRow("two parts") << "1.2"
                               << "1.2";
    QTest::newRow("one part") << "7"
                              << "7";
    // The cut goes by the points and not by a number of characters, so long parts stay whole.
    QTest::newRow("long parts") << "10.20.30.40"
                                << "10.20";
    QTest::newRow("trailing point") << "1.2."
                                    << "1.2";
    // The second point comes right after the first, so the first one stays at the end of the
    // result.
    QTest::newRow("empty second part") << "1..2"
                                       << "1.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestResources::shouldCutVersionBeforeSecondPoint()
{
    QFETCH(QString, version);
    QFETCH(QString, shown);
    QCOMPARE(ShortVersion(version), shown);
}

void TestResources::shouldReadStringsOfFirstTranslationOnly()
{
    // Without a translation there is no block to read from, so the string set below is not seen
    // even though its key is right.
    VersionInfo none;
    none.setString("041904B0", "FileVersion", "1.0");
    QCOMPARE(none.fileVersion(), QString());

    VersionInfo info({{0x0419, 0x04B0}, {0x0409, 0x04B0}});
    // A block name is the two numbers of the translation, each as four hexadecimal digits in upper
    // case: 0x0419 and 0x04B0 give "041904B0".
    QCOMPARE(VersionInfo::blockName(info.translations().first()), QStringLiteral("041904B0"));
    QCOMPARE(VersionInfo::blockName({0x0409, 0x04E4}), QStringLiteral("040904E4"));
    // The block is written in lower case here and in upper case on the next line, and both strings
    // must end up in the same block.
    info.setString("041904b0", "FileVersion", "1.2.1.58");
    info.setString("041904B0", "FileDescription", "Учет");
    info.setString("040904B0", "HomePage", "english only");
    QCOMPARE(info.fileVersion(), QStringLiteral("1.2.1.58"));
    QCOMPARE(info.fileDescription(), QStringLiteral("Учет"));
    // The home page is set only for the second translation, and the reading does not fall back to
    // it.
    QCOMPARE(info.homePage(), QString());
    QCOMPARE(info.value("NoSuchKey"), QString());
}

void TestResources::shouldCarryProgramVersionInformation()
{
    const VersionInfo &info = VersionInfo::program();
    const QString version = info.fileVersion();
    QVERIFY2(version.startsWith(QStringLiteral(MERCAT_PROJECT_VERSION) + '.'), qPrintable(version));
    QCOMPARE(version.split('.').size(), 4);
    // Both sides are cut to their first two parts, so the check holds for whatever version the
    // build defines.
    QCOMPARE(ShortVersion(version), QStringLiteral(MERCAT_PROJECT_VERSION).section('.', 0, 1));
    QCOMPARE(info.value("ProductVersion"), QStringLiteral(MERCAT_PROJECT_VERSION));
    QCOMPARE(info.productName(), QStringLiteral("Mercat"));
    // Only the stem of a word is looked for, so the rest of the description may be reworded.
    QVERIFY(info.fileDescription().contains(QStringLiteral("комисс")));
    QVERIFY(!info.homePage().isEmpty());
    QVERIFY(!info.legalCopyright().isEmpty());
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
