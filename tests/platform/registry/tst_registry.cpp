// The per-user store: order and case of names, typed values, deleting keys, saving and
// reloading its file, and the ".reg" files of the registry editor in both directions.

#include "platform/registry/AppRegKey.h"
#include "platform/registry/RegFileParser.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryLimits.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace registry;

// Drives the per-user store through its public interface and checks both the tree in memory and
// the bytes on disk. Each test opens a RegistryStore on a file in a fresh temporary folder, works
// on it through one or more Registry handles, and then often opens a second store on the same file
// to see what was really saved. Handles save when a key is closed, when another key is opened or
// when they go out of scope, so the inner blocks mark the point where the file is up to date. The
// import tests write a ".reg" file first, feed it to the store, and compare the store's file with
// its bytes from before when the import must fail. Expected failures are checked by the kind of
// the thrown RegistryError, through errorKindOf.
Q_DECLARE_METATYPE(registry::RegistryValue)

namespace registry {
// QCOMPARE finds this by argument-dependent lookup, which is why it lies in the namespace of
// RegistryValue and not in the unnamed one below. Without it a failed comparison of two values
// would not print what they hold.
char *toString(const RegistryValue &value)
{
    // Shows the raw bytes rather than the text, so that a lost terminator or a wrong byte order is
    // visible. The binary value of the bytes 00, ff and 10 ends in "00 ff 10".
    const QString text = QStringLiteral("type %1: %2")
                             .arg(value.type())
                             .arg(QString::fromLatin1(value.rawData().toHex(' ')));
    // Qt Test frees the result with delete[], so it must be a copy made by qstrdup. The temporary
    // UTF-8 array is gone at the end of this statement.
    return qstrdup(text.toUtf8().constData());
}
} // namespace registry

namespace {

// Gives the form in which the registry editor saves its files: the bytes ff fe, then two bytes per
// UTF-16 unit, low byte first.
QByteArray utf16WithBom(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// A file that cannot be opened gives the same empty array as an empty file. Tests for which the
// difference matters ask QFile::exists instead.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces a file that is already there, and counts a short write as a failure. The file is closed
// on return, so a store may read it right after.
bool writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The kind of the RegistryError that the call throws, or -1 when it throws none.
template<typename F> int errorKindOf(F &&call, QString *message = nullptr)
{
    // Catches RegistryError and nothing else. An exception of another type leaves the helper and
    // fails the test, instead of passing for a refusal.
    try {
        call();
    } catch (const RegistryError &error) {
        // The message is set just when the error is thrown, so a caller that checks it must check
        // the kind first.
        if (message)
            *message = error.message();
        return error.kind();
    }
    // Makes a call that wrongly succeeds fail the caller's QCOMPARE with the expected kind.
    return -1;
}

const QByteArray RegHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// A file of one key `depth` keys below HKEY_CURRENT_USER, its names of `nameLength` letters.
QByteArray nestedKeys(qsizetype depth, qsizetype nameLength = 1)
{
    // With depth 2 and nameLength 3 the section line becomes [HKEY_CURRENT_USER\kkk\kkk]. The name
    // is the same on each level, which is fine because the keys have different parents.
    const QByteArray name(nameLength, 'k');
    QByteArray out = RegHeader + "[HKEY_CURRENT_USER";
    for (qsizetype i = 0; i < depth; ++i)
        out += '\\' + name;
    // The single value lands in the deepest key. The test at the bounds counts on finding exactly
    // one value there.
    return out + "]\r\n\"x\"=\"1\"\r\n";
}

QByteArray manyValues(qsizetype count)
{
    QByteArray out = RegHeader + "[HKEY_CURRENT_USER\\Software\\Wide]\r\n";
    // The number makes each name different. Equal names would overwrite one another, and the key
    // would never reach the wanted count.
    for (qsizetype i = 0; i < count; ++i)
        out += "\"v" + QByteArray::number(i) + "\"=dword:00000001\r\n";
    return out;
}

QByteArray manySubKeys(qsizetype count)
{
    QByteArray out = RegHeader;
    // Each section names a different child of Wide, and Wide itself comes into being as their
    // parent. With count 2 it has the sub-keys k0 and k1 and no values.
    for (qsizetype i = 0; i < count; ++i)
        out += "[HKEY_CURRENT_USER\\Software\\Wide\\k" + QByteArray::number(i) + "]\r\n";
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row. The column names given
// there must match those that QFETCH asks for.
class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and again before each row of a table, so no row sees the file that an
    // earlier row left behind.
    void init();
    void cleanup();

    void shouldKeepWriteOrderOfValuesAndKeysAcrossSaveAndLoad();
    void shouldFindNamesWithoutRegardToCase_data();
    void shouldFindNamesWithoutRegardToCase();
    void shouldKeepNameAndPlaceWhenValueIsRewrittenInOtherCase();
    void shouldOpenRelativeAndAbsolutePaths();
    void shouldLeaveCurrentKeyWhenOpeningMissingKeyWithoutCreate();
    void shouldDeleteKeyWithEverythingUnderIt();
    void shouldCloseCurrentKeyDeletedWithItsParent();
    void shouldReadEachTypeBack_data();
    void shouldReadEachTypeBack();
    void shouldRefuseReadingValueOfAnotherType_data();
    void shouldRefuseReadingValueOfAnotherType();
    void shouldTellMissingValueByKindOfRead();
    void shouldStoreBooleansAsIntegers();
    void shouldRefuseKeyNameWithLineBreak();

    void shouldRoundTripTrickyValuesThroughExportAndImport_data();
    void shouldRoundTripTrickyValuesThroughExportAndImport();
    void shouldExportInRegistryEditorFormat();
    void shouldWrapLongHexDataAtEightyColumns();
    void shouldExportOnlyTheKeyAndWhatIsUnderIt();
    void shouldRefuseExportOfMissingKey();
    void shouldImportHandWrittenRegistryEditorFile_data();
    void shouldImportHandWrittenRegistryEditorFile();
    void shouldImportRegedit4FileInEightBitCodePage();
    void shouldReadQuotedStringRunningOverLineBreak();
    void shouldMergeImportIntoExistingSettings();
    void shouldRefuseImportOutsideUserHive_data();
    void shouldRefuseImportOutsideUserHive();
    void shouldRefuseFileThatIsNotRegistryFile_data();
    void shouldRefuseFileThatIsNotRegistryFile();
    void shouldRefuseMalformedFileWithItsLine_data();
    void shouldRefuseMalformedFileWithItsLine();

    void shouldRefuseCraftedFileAndKeepStore_data();
    void shouldRefuseCraftedFileAndKeepStore();
    void shouldRefuseFileLargerThanBoundBeforeReadingIt();
    void shouldTakeFileAtItsBoundsAndReadItsStoreAgain_data();
    void shouldTakeFileAtItsBoundsAndReadItsStoreAgain();
    void shouldRefuseKeysAndValuesPastBoundsWhenWritten();
    void shouldNotReplaceStoreFileByOneTooLargeToRead();
    void shouldFindEachOfManyNamesAfterDeletingSome();

    void shouldSaveByReplacingFileWhole();
    void shouldKeepChangesInMemoryUntilKeyIsClosed();
    void shouldReportFailedSaveAndKeepOldFile();
    void shouldRollBackImportThatCannotBeSaved();
    void shouldSeeChangesOfAnotherWriter();
    void shouldSetDamagedStoreFileAsideAndStartEmpty();
    void shouldOpenProgramStoreFromEnvironment();

private:
    // Valid between init and cleanup, while m_dir points to a folder. The file does not exist
    // until a test or a store writes it.
    QString storeFile() const { return m_dir->filePath(QStringLiteral("registry.reg")); }
    QString filePath(const QString &name) const { return m_dir->filePath(name); }

    // Owns the folder of the running test. Destroying the QTemporaryDir removes the folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// If the folder cannot be made, the failed check here makes Qt Test skip the test itself, which
// would otherwise work on paths that lead nowhere.
void TestRegistry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Runs after a failed test too. The stores and handles are locals of the test, so they have done
// their last save before the folder goes.
void TestRegistry::cleanup()
{
    m_dir.reset();
}

// Checks that the file keeps the order of writing, since the order of names carries meaning for
// those who list them.
void TestRegistry::shouldKeepWriteOrderOfValuesAndKeysAcrossSaveAndLoad()
{
    // The order is neither that of the alphabet nor its reverse, so a sorted container anywhere on
    // the way would show. The empty name is the default value, which has to keep its place among
    // the named ones.
    const QStringList values = {"Zeta", "alpha", "FixedCols", "Мясо", "Beta", ""};
    const QStringList keys = {"Zulu", "Background", "Грид", "Alpha"};
    {
        RegistryStore store(storeFile());
        Registry reg(store);
        QVERIFY(reg.openKey(QStringLiteral("\\Software\\Mercat\\Mercat"), true));
        for (const QString &name : values)
            reg.writeString(name, name + QStringLiteral("!"));
        for (const QString &key : keys)
            reg.createKey(key);
        // Saves what was written since the key was opened. Only after this can a second store read
        // it from the file.
        reg.closeKey();
    }
    // A separate store has nothing in memory from the first one, so what it lists comes from the
    // file.
    RegistryStore reloaded(storeFile());
    Registry reg(reloaded);
    QVERIFY(reg.openKey(QStringLiteral("\\Software\\Mercat\\Mercat"), false));
    QCOMPARE(reg.valueNames(), values);
    QCOMPARE(reg.keyNames(), keys);
    QCOMPARE(reg.readString(QStringLiteral("FixedCols")), QStringLiteral("FixedCols!"));

    // Deleting all values and writing them again in another order gives the new order.
    reg.deleteAllValues();
    reg.writeString(QStringLiteral("B"), QString());
    reg.writeString(QStringLiteral("A"), QString());
    reg.closeKey();
    RegistryStore again(storeFile());
    Registry third(again);
    QVERIFY(third.openKey(QStringLiteral("\\Software\\Mercat\\Mercat"), false));
    QCOMPARE(third.valueNames(), QStringList({"B", "A"}));
}

// Each row writes a key and a value in one case and looks them up in another.
void TestRegistry::shouldFindNamesWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("writtenKey");
    QTest::addColumn<QString>("writtenValue");
    QTest::addColumn<QString>("lookedUpKey");
    QTest::addColumn<QString>("lookedUpValue");

    QTest::newRow("latin") << "\\Software\\Mercat\\Grids"
                           << "Database"
                           << "\\SOFTWARE\\mercat\\gRiDs"
                           << "DATABASE";
    // Comparing without case must work for Cyrillic as well. Folding just the letters A to Z would
    // miss "ШИРИНА" for "Ширина".
    QTest::newRow("cyrillic") << "\\Настройки\\Окна"
                              << "Ширина"
                              << "\\НАСТРОЙКИ\\окна"
                              << "ШИРИНА";
    // The semicolon begins a comment at the start of a line in a ".reg" file, but inside a key
    // name it is an ordinary character and must survive the file.
    QTest::newRow("grid key with semicolon") << "\\Grids\\DBGrid1;Client"
                                             << "NAME"
                                             << "\\grids\\dbgrid1;CLIENT"
                                             << "name";
}

void TestRegistry::shouldFindNamesWithoutRegardToCase()
{
    QFETCH(QString, writtenKey);
    QFETCH(QString, writtenValue);
    QFETCH(QString, lookedUpKey);
    QFETCH(QString, lookedUpValue);

    {
        // No closeKey here: reg is declared after store, so it is destroyed first and saves the
        // value while the store still exists.
        RegistryStore store(storeFile());
        Registry reg(store);
        QVERIFY(reg.openKey(writtenKey, true));
        reg.writeString(writtenValue, QStringLiteral("x"));
    }
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.keyExists(lookedUpKey));
    QVERIFY(reg.openKey(lookedUpKey, false));
    QCOMPARE(reg.currentPath(), writtenKey); // names keep the case they were written with
    QVERIFY(reg.valueExists(lookedUpValue));
    QCOMPARE(reg.readString(lookedUpValue), QStringLiteral("x"));
    QCOMPARE(reg.valueNames(), QStringList{writtenValue});

    // Opening in another case with create does not make a second key.
    QVERIFY(reg.openKey(lookedUpKey, true));
    // From the root, keyNames lists the top-level keys. A second key made by the differing case
    // would raise their number to 2.
    QVERIFY(reg.openKey(QStringLiteral("\\"), false));
    QCOMPARE(reg.keyNames().size(), 1);
}

// A write under a name that differs just in case replaces the data of the existing value.
// "DATABASE" therefore changes the first value, which stays in front of "User" and stays
// "Database".
void TestRegistry::shouldKeepNameAndPlaceWhenValueIsRewrittenInOtherCase()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\Software\\Mercat\\Mercat"), true));
    reg.writeString(QStringLiteral("Database"), QStringLiteral("Old"));
    reg.writeString(QStringLiteral("User"), QStringLiteral("SYSDBA"));
    reg.writeString(QStringLiteral("DATABASE"), QStringLiteral("New"));
    QCOMPARE(reg.valueNames(), QStringList({"Database", "User"}));
    QCOMPARE(reg.readString(QStringLiteral("database")), QStringLiteral("New"));
}

// A leading backslash makes a path absolute. Without it the path starts at the current key, or at
// the root when no key is open.
void TestRegistry::shouldOpenRelativeAndAbsolutePaths()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\Software\\Mercat"), true));
    // Relative to \Software\Mercat, and the backslash at the end adds no empty name: the result is
    // \Software\Mercat\Mercat\Grids.
    QVERIFY(reg.openKey(QStringLiteral("Mercat\\Grids\\"), true));
    QCOMPARE(reg.currentPath(), QStringLiteral("\\Software\\Mercat\\Mercat\\Grids"));
    QVERIFY(reg.keyExists(QStringLiteral("\\Software\\Mercat\\Mercat")));
    QVERIFY(!reg.keyExists(QStringLiteral("Software"))); // relative to the current key
    QVERIFY(reg.openKey(QStringLiteral("\\Software"), false));
    QCOMPARE(reg.currentPath(), QStringLiteral("\\Software"));
    reg.closeKey();
    QVERIFY(reg.keyExists(QStringLiteral("Software\\Mercat"))); // from the root when closed
    QCOMPARE(reg.currentPath(), QString());
}

// A missing key is an ordinary answer here, told by false and not by an exception. The handle then
// still stands at \A, so a caller that ignores the result goes on working in the old key.
void TestRegistry::shouldLeaveCurrentKeyWhenOpeningMissingKeyWithoutCreate()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\A"), true));
    QVERIFY(!reg.openKey(QStringLiteral("\\Missing"), false));
    QVERIFY(!reg.keyExists(QStringLiteral("\\Missing")));
    QCOMPARE(reg.currentPath(), QStringLiteral("\\A"));
}

// Builds a settings key with two branches under it and a sibling beside it, deletes the settings
// key, and checks both the tree in memory and the saved file.
void TestRegistry::shouldDeleteKeyWithEverythingUnderIt()
{
    // An absolute path, which is why it can be opened below while some other key is current.
    const QString settings = AppSettingsKey();
    {
        RegistryStore store(storeFile());
        Registry reg(store);
        QVERIFY(reg.openKey(settings, true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("Mercat"));
        QVERIFY(reg.openKey(settings + QStringLiteral("\\Grids\\DBGrid1;Client"), true));
        reg.writeString(QStringLiteral("NAME"), QStringLiteral("Имя"));
        QVERIFY(reg.openKey(settings + QStringLiteral("\\Background"), true));
        reg.writeString(QStringLiteral("MainForm"), QStringLiteral(";0;0"));
        // Lies beside the settings key under the same parent, to show that the deletion does not
        // reach upwards or sideways.
        QVERIFY(reg.openKey(AppRegKey() + QStringLiteral("\\Other"), true));
        reg.writeInteger(QStringLiteral("Kept"), 5);
        reg.closeKey();

        QVERIFY(reg.deleteKey(settings));
        // The second call finds nothing to delete and says so with false, without throwing.
        QVERIFY(!reg.deleteKey(settings));
        QVERIFY(!reg.keyExists(settings + QStringLiteral("\\Grids\\DBGrid1;Client")));
        QVERIFY(!reg.keyExists(settings));
        QVERIFY(reg.keyExists(AppRegKey()));
    }
    // Reads the file anew: the deletion must have been saved as well, or the key would come back
    // at the next start.
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(!reg.keyExists(settings));
    QVERIFY(!reg.keyExists(settings + QStringLiteral("\\Background")));
    QVERIFY(reg.openKey(AppRegKey(), false));
    QCOMPARE(reg.keyNames(), QStringList{"Other"});
    QVERIFY(reg.openKey(QStringLiteral("Other"), false));
    QCOMPARE(reg.readInteger(QStringLiteral("Kept")), 5);
}

// A handle must not go on using a key that is no longer in the tree, whether the key was deleted
// through this handle or through another one.
void TestRegistry::shouldCloseCurrentKeyDeletedWithItsParent()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    // Both handles work on the same store and so on the same tree, while each has a current key of
    // its own.
    Registry other(store);
    QVERIFY(reg.openKey(QStringLiteral("\\A\\B\\C"), true));
    // Deletes B by a path in another case. The current key C lies under B and goes with it, so the
    // handle is left without a current key.
    QVERIFY(reg.deleteKey(QStringLiteral("\\a\\b")));
    QVERIFY(!reg.hasCurrentKey());

    // A key deleted through another handle: writing there fails instead of writing nowhere.
    QVERIFY(reg.openKey(QStringLiteral("\\A\\B\\C"), true));
    QVERIFY(other.deleteKey(QStringLiteral("\\A")));
    QCOMPARE(errorKindOf([&] { reg.writeString(QStringLiteral("x"), QStringLiteral("y")); }),
             int(RegistryError::KeyNotOpen));
    // Reading and writing differ here: asking for a value in the lost key gives false, while the
    // write above throws.
    QVERIFY(!reg.valueExists(QStringLiteral("x")));
    // The refused write must not have brought \A back as a side effect.
    QVERIFY(!other.keyExists(QStringLiteral("\\A")));
}

// Has the empty string and the empty binary value next to full ones, because a value without
// content must still come back as present and with its type.
void TestRegistry::shouldReadEachTypeBack_data()
{
    QTest::addColumn<RegistryValue>("value");

    QTest::newRow("string") << RegistryValue::fromString(QStringLiteral("Mercat"));
    QTest::newRow("empty string") << RegistryValue::fromString(QString());
    QTest::newRow("integer") << RegistryValue::fromInteger(42);
    // A negative number is kept as its 32-bit pattern: -16777201 becomes 0xFF00000F, and the cast
    // to int in the test turns that back into -16777201.
    QTest::newRow("negative integer") << RegistryValue::fromInteger(quint32(-16777201));
    // The length must be given, because the data starts with a zero byte and would otherwise be
    // taken for an empty string.
    QTest::newRow("binary") << RegistryValue::fromBinary(QByteArray("\x00\xff\x10", 3));
    QTest::newRow("empty binary") << RegistryValue::fromBinary(QByteArray());
}

// Writes with the writer of the value's own type, reloads the store, and reads with the matching
// reader. The generic value call is compared too, so that reader and writer cannot agree on a
// wrong form unnoticed.
void TestRegistry::shouldReadEachTypeBack()
{
    QFETCH(RegistryValue, value);
    {
        RegistryStore store(storeFile());
        Registry reg(store);
        QVERIFY(reg.openKey(QStringLiteral("\\Typed"), true));
        switch (value.type()) {
        case RegistryValue::String:
            reg.writeString(QStringLiteral("v"), value.text());
            break;
        case RegistryValue::Integer:
            reg.writeInteger(QStringLiteral("v"), int(value.number()));
            break;
        // Takes the binary rows. A new row of yet another type would land here as well and needs a
        // case of its own.
        default:
            reg.writeBinary(QStringLiteral("v"), value.rawData());
        }
    }
    // A new store, so that the types too must come from the file and not from memory.
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\Typed"), false));
    QCOMPARE(reg.valueType(QStringLiteral("v")), value.type());
    QCOMPARE(*reg.value(QStringLiteral("v")), value);
    switch (value.type()) {
    case RegistryValue::String:
        QCOMPARE(reg.readString(QStringLiteral("v")), value.text());
        break;
    case RegistryValue::Integer:
        QCOMPARE(reg.readInteger(QStringLiteral("v")), int(value.number()));
        break;
    default:
        QCOMPARE(reg.readBinary(QStringLiteral("v")), value.rawData());
    }
}

// Pairs a stored type with a reader of another type. The data is chosen so that a conversion would
// be easy, and still none may happen.
void TestRegistry::shouldRefuseReadingValueOfAnotherType_data()
{
    QTest::addColumn<RegistryValue>("stored");
    QTest::addColumn<QString>("readAs");

    // Text that would parse as the number 17.
    const auto text = RegistryValue::fromString(QStringLiteral("17"));
    const auto number = RegistryValue::fromInteger(17);
    // The bytes of the number 17 as a 32-bit integer with the low byte first. Just the type tells
    // this value from the integer above.
    const auto bytes = RegistryValue::fromBinary(QByteArray("\x11\x00\x00\x00", 4));
    // Eight bytes do not fit the 32-bit integer that readInteger returns, so the read has to be
    // refused and not cut short.
    const auto qword = RegistryValue::fromRaw(RegistryValue::Qword, QByteArray(8, '\x01'));
    QTest::newRow("string as integer") << text << "integer";
    QTest::newRow("string as bool") << text << "bool";
    QTest::newRow("string as binary") << text << "binary";
    QTest::newRow("integer as string") << number << "string";
    QTest::newRow("integer as binary") << number << "binary";
    QTest::newRow("binary as string") << bytes << "string";
    QTest::newRow("binary as integer") << bytes << "integer";
    QTest::newRow("qword as integer") << qword << "integer";
}

// writeValue puts a value of any type in place, which lets one test body serve all rows. The
// reader is picked by its name in the table.
void TestRegistry::shouldRefuseReadingValueOfAnotherType()
{
    QFETCH(RegistryValue, stored);
    QFETCH(QString, readAs);

    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\Typed"), true));
    reg.writeValue(QStringLiteral("Width"), stored);
    QString message;
    const int kind = errorKindOf(
        [&] {
            // Asks for "width" although "Width" is stored. The error must then be about the type,
            // which shows that the value was found.
            if (readAs == QLatin1String("integer"))
                reg.readInteger(QStringLiteral("width"));
            else if (readAs == QLatin1String("bool"))
                reg.readBool(QStringLiteral("width"));
            else if (readAs == QLatin1String("binary"))
                reg.readBinary(QStringLiteral("width"));
            else
                reg.readString(QStringLiteral("width"));
        },
        &message);
    QCOMPARE(kind, int(RegistryError::WrongType));
    // contains minds the case, so the message has to quote the name as the caller gave it and not
    // as it is stored.
    QVERIFY2(message.contains(QStringLiteral("width")), qPrintable(message));
}

// A missing string reads as empty, while a missing integer or binary value throws. Callers that
// must tell a missing string from an empty one have to use value, valueExists or valueType.
void TestRegistry::shouldTellMissingValueByKindOfRead()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\Empty"), true));
    QCOMPARE(reg.readString(QStringLiteral("Database")), QString());
    QVERIFY(!reg.value(QStringLiteral("Database")));
    // None stands for a value that is not there, so callers can ask for the type without catching
    // anything.
    QCOMPARE(reg.valueType(QStringLiteral("Database")), quint32(RegistryValue::None));
    QCOMPARE(errorKindOf([&] { reg.readInteger(QStringLiteral("Width")); }),
             int(RegistryError::ValueNotFound));
    QCOMPARE(errorKindOf([&] { reg.readBinary(QStringLiteral("Data")); }),
             int(RegistryError::ValueNotFound));
    QVERIFY(!reg.deleteValue(QStringLiteral("Database")));
}

// A boolean has no type of its own: true is stored as the integer 1 and false as 0. When read, a
// number other than 0 counts as true, shown here with 7.
void TestRegistry::shouldStoreBooleansAsIntegers()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\Flags"), true));
    reg.writeBool(QStringLiteral("On"), true);
    reg.writeBool(QStringLiteral("Off"), false);
    reg.writeInteger(QStringLiteral("Seven"), 7);
    QCOMPARE(reg.valueType(QStringLiteral("On")), quint32(RegistryValue::Integer));
    QCOMPARE(reg.readInteger(QStringLiteral("On")), 1);
    QCOMPARE(reg.readInteger(QStringLiteral("Off")), 0);
    QVERIFY(reg.readBool(QStringLiteral("On")));
    QVERIFY(!reg.readBool(QStringLiteral("Off")));
    QVERIFY(reg.readBool(QStringLiteral("Seven")));
}

// A key name is written into a single section line of the store's file. A line break in it would
// split that line, and the file could not be read again.
void TestRegistry::shouldRefuseKeyNameWithLineBreak()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QCOMPARE(errorKindOf([&] { reg.openKey(QStringLiteral("\\A\\Two\nLines"), true); }),
             int(RegistryError::InvalidName));
    // The bad name is the second part of the path. A is not there either, so the whole path is
    // checked before its first key is made.
    QVERIFY(!reg.keyExists(QStringLiteral("\\A")));
}

// Collects names and values that the quoting, the escaping or the choice of hex data could damage
// on the way out or back in.
void TestRegistry::shouldRoundTripTrickyValuesThroughExportAndImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegistryValue>("value");

    auto text = [](const QString &s) { return RegistryValue::fromString(s); };
    QTest::newRow("quotes") << "Title" << text(QStringLiteral("Say \"hi\" and \"\""));
    // The backslash at the end is the hard part: written without doubling it would escape the
    // closing quote, and the string would run on into the next line.
    QTest::newRow("backslashes") << "Path" << text(QStringLiteral("C:\\Program Files\\\\x\\"));
    QTest::newRow("backslash before quote") << "Tricky" << text(QStringLiteral("a\\\"b\\"));
    QTest::newRow("cyrillic") << "Имя" << text(QStringLiteral("Комиссионный магазин «Ёлка»"));
    QTest::newRow("empty string") << "Empty" << text(QString());
    // Strings with line breaks leave the quoted form and are exported as hex(1) data, as the test
    // of the export format shows.
    QTest::newRow("crlf") << "Lines" << text(QStringLiteral("first\r\nsecond\r\n"));
    QTest::newRow("lone lf and cr") << "Mixed" << text(QStringLiteral("a\nb\rc"));
    // Joined by the control character 4. The literal is cut after each \x04 because a hex escape
    // takes in all hex digits that follow: "\x04120" would be read as one character code.
    QTest::newRow("column parts") << "NAME"
                                  << text(QStringLiteral("Имя\x04"
                                                         "0\x04"
                                                         "120\x04"
                                                         "clWindow\x04"
                                                         "0\x04"
                                                         "8\x04"
                                                         "clWindowText\x04"
                                                         "MS Sans Serif"));
    QTest::newRow("tab") << "Tab" << text(QStringLiteral("a\tb"));
    // Built with an explicit length, since the text has a zero character in the middle and reading
    // up to the first zero would leave just "a".
    QTest::newRow("nul inside") << "Nul" << text(QString::fromUtf16(u"a\0b", 3));
    QTest::newRow("semicolon and brackets") << "[x];y" << text(QStringLiteral("[HKEY_x]"));
    // The empty name is the default value, written as @ without quotes. The row "name @" below has
    // a value really named @, which must be quoted to stay apart from it.
    QTest::newRow("default value") << "" << text(QStringLiteral("default"));
    QTest::newRow("name with quote and backslash") << "a\"b\\c" << text(QStringLiteral("v"));
    QTest::newRow("name @") << "@" << text(QStringLiteral("not the default"));
    QTest::newRow("zero dword") << "Zero" << RegistryValue::fromInteger(0);
    QTest::newRow("big dword") << "Big" << RegistryValue::fromInteger(0xFFFFFFFFu);
    // The top bit is set, so this number is negative as an int. It must pass through the eight hex
    // digits without being clipped or widened.
    QTest::newRow("top bit dword") << "Color" << RegistryValue::fromInteger(0x80000005u);
    QTest::newRow("binary") << "Bin"
                            << RegistryValue::fromBinary(QByteArray("\x00\x7f\x80\xff", 4));
    // Long enough to be wrapped over several lines. Since 7 and 256 have no common factor, the
    // first 256 bytes take each possible byte value once.
    QByteArray longBytes;
    for (int i = 0; i < 300; ++i)
        longBytes.append(char(i * 7));
    QTest::newRow("long binary") << "Long" << RegistryValue::fromBinary(longBytes);
    QTest::newRow("empty binary") << "None" << RegistryValue::fromBinary(QByteArray());
    QTest::newRow("expand string")
        << "Expand"
        << RegistryValue::fromString(QStringLiteral("%HOME%\\x"), RegistryValue::ExpandString);
    // None of the eight bytes is zero, so the length can be taken from the literal here.
    QTest::newRow("qword") << "Q"
                           << RegistryValue::fromRaw(
                                  RegistryValue::Qword,
                                  QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08"));
    // A type number with no name of its own must still be kept together with its bytes, or
    // importing a file would lose data from other programs.
    QTest::newRow("unknown type") << "Odd" << RegistryValue::fromRaw(0x1234, QByteArray("ab"));
}

// Checks two ways out at once: the store's own file and an exported file imported into an empty
// store.
void TestRegistry::shouldRoundTripTrickyValuesThroughExportAndImport()
{
    QFETCH(QString, name);
    QFETCH(RegistryValue, value);

    const QString key = AppSettingsKey() + QStringLiteral("\\Grids\\DBGrid1;Client");
    const QString exported = filePath(QStringLiteral("export.reg"));
    {
        RegistryStore source(storeFile());
        Registry reg(source);
        QVERIFY(reg.openKey(key, true));
        // The neighbours "Before" and "After" show whether a badly escaped value swallows the
        // following line, and whether the order holds.
        reg.writeString(QStringLiteral("Before"), QStringLiteral("1"));
        reg.writeValue(name, value);
        reg.writeString(QStringLiteral("After"), QStringLiteral("2"));
        reg.closeKey();
        source.exportKey(AppSettingsKey(), exported);
    }
    // The store's own file reads back the same, too.
    for (const QString &fileName : {storeFile(), filePath(QStringLiteral("target.reg"))}) {
        RegistryStore target(fileName);
        if (fileName != storeFile())
            target.importFile(exported);
        Registry reg(target);
        QVERIFY(reg.openKey(key, false));
        QCOMPARE(reg.valueNames(), QStringList({"Before", name, "After"}));
        QCOMPARE(*reg.value(name), value);
        QCOMPARE(reg.readString(QStringLiteral("After")), QStringLiteral("2"));
    }
}

// Compares the whole exported text, since other programs have to read it: byte order mark, line
// ends, escaping, number format and blank lines.
void TestRegistry::shouldExportInRegistryEditorFormat()
{
    const QString exported = filePath(QStringLiteral("settings.reg"));
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(QStringLiteral("\\Software\\Mercat\\Mercat"), true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("C:\\Base \"Тарн\""));
        reg.writeInteger(QStringLiteral("Count"), 10);
        reg.writeBinary(QStringLiteral("Bin"), QByteArray("\xde\xad\xbe\xef"));
        reg.writeString(QString(), QStringLiteral("default"));
        reg.writeString(QStringLiteral("Note"), QStringLiteral("a\r\nb"));
        QVERIFY(reg.openKey(QStringLiteral("Grids"), true));
    }
    // The path is given in another case, while the expected section lines below use the case the
    // keys were created with.
    store.exportKey(QStringLiteral("\\software\\MERCAT\\Mercat"), exported);

    const QByteArray bytes = readAll(exported);
    QVERIFY(bytes.startsWith("\xff\xfe"));
    // The two bytes of the byte order mark are cut off before decoding, so that the text starts
    // right at the header.
    const QString text = QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    // Values stand in the order of writing, with the default value in fourth place. 10 becomes
    // dword:0000000a. The note holds a line break and is written as UTF-16 bytes: 61,00 for "a",
    // 0d,00 and 0a,00 for the break, 62,00 for "b", then 00,00 as the end of the string. A key
    // without values still has its section, and a blank line closes each section.
    const QString expected =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Mercat\\Mercat]\r\n"
                       "\"Database\"=\"C:\\\\Base \\\"Тарн\\\"\"\r\n"
                       "\"Count\"=dword:0000000a\r\n"
                       "\"Bin\"=hex:de,ad,be,ef\r\n"
                       "@=\"default\"\r\n"
                       "\"Note\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
                       "\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Mercat\\Mercat\\Grids]\r\n"
                       "\r\n");
    QCOMPARE(text, expected);
}

// The 100 bytes need 200 digits and 99 commas, 299 characters in all, so the data cannot fit into
// one line of 80.
void TestRegistry::shouldWrapLongHexDataAtEightyColumns()
{
    const QString exported = filePath(QStringLiteral("long.reg"));
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(QStringLiteral("\\Long"), true));
        reg.writeBinary(QStringLiteral("Data"), QByteArray(100, '\x5a'));
    }
    store.exportKey(QStringLiteral("\\Long"), exported);
    const QString text = QStringDecoder(QStringConverter::Utf16LE).decode(readAll(exported).mid(2));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral("^\"Data\"=hex:.*")));
    QVERIFY(first > 0);
    int dataLines = 0;
    int bytesSeen = 0;
    // The value goes on until the blank line that ends its section. It is the section's only
    // value, so each line up to there belongs to it.
    for (qsizetype i = first; i < lines.size() && !lines.at(i).isEmpty(); ++i, ++dataLines) {
        const QString &line = lines.at(i);
        QVERIFY2(line.size() <= 80, qPrintable(line));
        if (i > first)
            QVERIFY2(line.startsWith(QStringLiteral("  5a")), qPrintable(line));
        // The byte 5a appears neither in the name nor in the word hex, so counting it gives the
        // number of data bytes in the line.
        bytesSeen += int(line.count(QStringLiteral("5a")));
        // Each line but the last must end with a comma and a backslash. Without them the reader
        // would take the next line for a new entry.
        if (i + 1 < lines.size() && !lines.at(i + 1).isEmpty())
            QVERIFY2(line.endsWith(QStringLiteral(",\\")), qPrintable(line));
    }
    QVERIFY(dataLines > 1);
    // No byte may be lost or doubled where a line is broken.
    QCOMPARE(bytesSeen, 100);
}

// Puts one value inside the exported key, one above it and one in a sibling, and reads the result
// back with the parser alone, without a store.
void TestRegistry::shouldExportOnlyTheKeyAndWhatIsUnderIt()
{
    const QString exported = filePath(QStringLiteral("part.reg"));
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(QStringLiteral("\\Software\\Mercat\\Mercat\\Grids"), true));
        reg.writeString(QStringLiteral("In"), QStringLiteral("1"));
        QVERIFY(reg.openKey(QStringLiteral("\\Software\\Mercat"), true));
        reg.writeString(QStringLiteral("Out"), QStringLiteral("1"));
        // The name of this sibling starts with that of the exported key. A comparison of paths as
        // plain text prefixes would wrongly take it in.
        QVERIFY(reg.openKey(QStringLiteral("\\Software\\Mercat\\MercatOther"), true));
        reg.writeString(QStringLiteral("Out"), QStringLiteral("2"));
    }
    store.exportKey(QStringLiteral("\\Software\\Mercat\\Mercat"), exported);
    const auto sections = RegFileParser::parse(readAll(exported), exported);
    // Two sections: the key itself, although it has no values, and Grids. The parser gives the
    // path as a list of names without the hive in front.
    QCOMPARE(sections.size(), 2);
    QCOMPARE(sections.at(0).key, QStringList({"Software", "Mercat", "Mercat"}));
    QVERIFY(sections.at(0).values.isEmpty());
    QCOMPARE(sections.at(1).key, QStringList({"Software", "Mercat", "Mercat", "Grids"}));
    QCOMPARE(sections.at(1).values.size(), 1);
}

// The key is looked up before the file is created, so a mistyped path leaves no empty file behind
// and does not touch an existing one.
void TestRegistry::shouldRefuseExportOfMissingKey()
{
    const QString exported = filePath(QStringLiteral("missing.reg"));
    RegistryStore store(storeFile());
    QCOMPARE(errorKindOf([&] { store.exportKey(QStringLiteral("\\Nothing"), exported); }),
             int(RegistryError::KeyNotFound));
    QVERIFY(!QFile::exists(exported));
}

// One text in three encodings, to show that the result depends neither on the encoding nor on the
// line ends.
void TestRegistry::shouldImportHandWrittenRegistryEditorFile_data()
{
    QTest::addColumn<QByteArray>("data");

    // Holds what people and the registry editor may write: a comment, spaces around the equals
    // sign, hex data wrapped with different indents, a value and a key to delete, and a section in
    // another case. In the hex(2) data the pair d0,04 is the letter U+04D0, low byte first, and
    // 00,00 on the next line ends the string.
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "; personal settings of the shop's program\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Mercat\\Mercat]\r\n"
                       "\"Database\"=\"Mercat\"\r\n"
                       "\"User\" = \"SYSDBA\"\r\n"
                       "\"Path\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,5c,00,d0,04,\\\r\n"
                       "  00,00\r\n"
                       "\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n"
                       "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                       "\"Flags\"=dword:0000FFFF\r\n"
                       "\"Blob\"=hex:00,01,\\\r\n"
                       "    02,03\r\n"
                       "\"Gone\"=-\r\n"
                       "@=\"Корень\"\r\n"
                       "\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Mercat\\Mercat\\Grids\\DBGrid1;Client]\r\n"
                       "\"FixedCols\"=\"1\"\r\n"
                       "\"NAME\"=\"Имя\x04"
                       "0\x04"
                       "120\"\r\n"
                       "\r\n"
                       "[-HKEY_CURRENT_USER\\Software\\Mercat\\Mercat\\Old]\r\n"
                       "\r\n"
                       "[hkey_current_user\\SOFTWARE\\mercat\\mercat\\background]\r\n"
                       "\"MainForm\"=\";-16777201;0;10;10;600;400;0\"\r\n");
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTest::newRow("utf-16 with bom, crlf") << utf16WithBom(text);
    QTest::newRow("utf-8 with bom") << QByteArray(utf8.encode(text));
    // The one row without a byte order mark, so the parser has to recognise this encoding without
    // its help.
    QTest::newRow("utf-8, lf") << lf.toUtf8();
}

// Prepares something for each kind of change: a key with a sub-key to delete, a value to delete,
// and a key that already has a value to merge with.
void TestRegistry::shouldImportHandWrittenRegistryEditorFile()
{
    QFETCH(QByteArray, data);
    const QString key = QStringLiteral("\\Software\\Mercat\\Mercat");
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(key + QStringLiteral("\\Old\\Deep"), true));
        reg.writeString(QStringLiteral("x"), QStringLiteral("y"));
        QVERIFY(reg.openKey(key + QStringLiteral("\\Background"), true));
        reg.writeString(QStringLiteral("Kept"), QStringLiteral("k"));
        QVERIFY(reg.openKey(key, true));
        reg.writeString(QStringLiteral("Gone"), QStringLiteral("g"));
    }
    const QString fileName = filePath(QStringLiteral("hand.reg"));
    QVERIFY(writeAll(fileName, data));
    store.importFile(fileName);

    RegistryStore reloaded(storeFile()); // the import is saved
    Registry reg(reloaded);
    QVERIFY(reg.openKey(key, false));
    // The order of the file, with the default value last. "Gone" was there before the import and
    // is missing now, because "Gone"=- deletes it.
    QCOMPARE(reg.valueNames(),
             QStringList({"Database", "User", "Path", "Big", "List", "Flags", "Blob", ""}));
    QCOMPARE(reg.readString(QStringLiteral("Database")), QStringLiteral("Mercat"));
    QCOMPARE(reg.readString(QStringLiteral("User")), QStringLiteral("SYSDBA"));
    QCOMPARE(reg.valueType(QStringLiteral("Path")), quint32(RegistryValue::ExpandString));
    QCOMPARE(reg.readString(QStringLiteral("Path")), QStringLiteral("%HOME%\\Ӑ"));
    QCOMPARE(reg.valueType(QStringLiteral("Big")), quint32(RegistryValue::Qword));
    // The type is kept and the ten bytes are stored untouched, with the zero that ends each string
    // and the one that ends the list.
    QCOMPARE(reg.value(QStringLiteral("List"))->rawData(), QByteArray("a\0\0\0b\0\0\0\0\0", 10));
    QCOMPARE(reg.readInteger(QStringLiteral("Flags")), 0xFFFF);
    QCOMPARE(reg.readBinary(QStringLiteral("Blob")), QByteArray("\x00\x01\x02\x03", 4));
    QCOMPARE(reg.readString(QString()), QStringLiteral("Корень"));
    QVERIFY(!reg.valueExists(QStringLiteral("Gone")));
    // Relative to the settings key. The section with the minus sign removed Old although it still
    // had the sub-key Deep.
    QVERIFY(!reg.keyExists(QStringLiteral("Old")));
    QVERIFY(reg.openKey(QStringLiteral("Grids\\DBGrid1;Client"), false));
    QCOMPARE(reg.readString(QStringLiteral("NAME")), QStringLiteral("Имя\x04"
                                                                    "0\x04"
                                                                    "120"));
    QVERIFY(reg.openKey(key + QStringLiteral("\\Background"), false));
    QCOMPARE(reg.currentPath(), key + QStringLiteral("\\Background")); // existing names kept
    // The section in small letters was merged into the existing key: the old value stays in front
    // and the imported one is added after it.
    QCOMPARE(reg.valueNames(), QStringList({"Kept", "MainForm"}));
}

void TestRegistry::shouldImportRegedit4FileInEightBitCodePage()
{
    const QString text = QStringLiteral("REGEDIT4\r\n"
                                        "\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\Mercat\\Mercat]\r\n"
                                        "\"User\"=\"Кассир\"\r\n"
                                        "\"Path\"=hex(2):25,54,4d,50,25,5c,cf,e0,ef,EA,e0,00\r\n");
    QStringEncoder cp1251("windows-1251");
    // Whether Qt knows a code page by its name depends on how it was built. Without this check a
    // missing codec would look like an error of the import.
    QVERIFY(cp1251.isValid());
    const QString fileName = filePath(QStringLiteral("old.reg"));
    QVERIFY(writeAll(fileName, cp1251.encode(text)));

    RegistryStore store(storeFile());
    store.importFile(fileName);
    Registry reg(store);
    QVERIFY(reg.openKey(AppSettingsKey(), false));
    QCOMPARE(reg.readString(QStringLiteral("User")), QStringLiteral("Кассир"));
    QCOMPARE(reg.valueType(QStringLiteral("Path")), quint32(RegistryValue::ExpandString));
    QCOMPARE(reg.readString(QStringLiteral("Path")), QStringLiteral("%TMP%\\Папка"));
}

void TestRegistry::shouldReadQuotedStringRunningOverLineBreak()
{
    // The registry editor writes a string with a line break as it is, across two lines.
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Notes]\r\n"
                                        "\"Note\"=\"first\r\nsecond\"\r\n"
                                        "\"Next\"=dword:00000001\r\n"
                                        "\"Bad\"=dword:zz\r\n");
    const QString fileName = filePath(QStringLiteral("notes.reg"));
    QVERIFY(writeAll(fileName, utf16WithBom(text)));
    RegistryStore store(storeFile());
    QString message;
    QCOMPARE(errorKindOf([&] { store.importFile(fileName); }, &message),
             int(RegistryError::SyntaxError));
    QVERIFY2(message.contains(QStringLiteral("строка 7")), qPrintable(message)); // lines counted

    // Cuts the text off before the faulty line, so the same file can now be imported and the
    // string itself checked.
    QVERIFY(
        writeAll(fileName, utf16WithBom(text.left(text.lastIndexOf(QStringLiteral("\"Bad\""))))));
    store.importFile(fileName);
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\Notes"), false));
    QCOMPARE(reg.readString(QStringLiteral("Note")), QStringLiteral("first\r\nsecond"));
    QCOMPARE(reg.readInteger(QStringLiteral("Next")), 1);
}

// An import adds and overwrites but does not clear. "DATABASE" replaces the data of the existing
// first value, "New" is added at the end although it comes first in the file, and the two values
// that are not in the file stay.
void TestRegistry::shouldMergeImportIntoExistingSettings()
{
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(AppSettingsKey(), true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("Old"));
        reg.writeString(QStringLiteral("User"), QStringLiteral("ANNA"));
        reg.writeInteger(QStringLiteral("Mine"), 3);
    }
    const QString fileName = filePath(QStringLiteral("merge.reg"));
    QVERIFY(writeAll(fileName,
                     utf16WithBom(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                 "[HKEY_CURRENT_USER\\Software\\Mercat\\Mercat]\r\n"
                                                 "\"New\"=\"n\"\r\n"
                                                 "\"DATABASE\"=\"Imported\"\r\n"))));
    store.importFile(fileName);
    Registry reg(store);
    QVERIFY(reg.openKey(AppSettingsKey(), false));
    QCOMPARE(reg.valueNames(), QStringList({"Database", "User", "Mine", "New"}));
    QCOMPARE(reg.readString(QStringLiteral("Database")), QStringLiteral("Imported"));
    QCOMPARE(reg.readInteger(QStringLiteral("Mine")), 3);
}

// The short form of a root, a deletion and a path without a root are refused in the same way as a
// full foreign root.
void TestRegistry::shouldRefuseImportOutsideUserHive_data()
{
    QTest::addColumn<QString>("section");

    QTest::newRow("local machine") << "[HKEY_LOCAL_MACHINE\\Software\\Mercat]";
    QTest::newRow("local machine short") << "[HKLM\\Software\\Mercat]";
    QTest::newRow("classes root") << "[HKEY_CLASSES_ROOT\\.reg]";
    QTest::newRow("all users") << "[HKEY_USERS\\.DEFAULT\\Software]";
    QTest::newRow("delete in local machine") << "[-HKEY_LOCAL_MACHINE\\Software\\Mercat]";
    QTest::newRow("no root") << "[Software\\Mercat]";
}

// The valid section comes first and changes an existing value. It must have no effect, neither in
// memory nor in the file, when a later section is refused.
void TestRegistry::shouldRefuseImportOutsideUserHive()
{
    QFETCH(QString, section);
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(AppSettingsKey(), true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("Mine"));
    }
    // The handle above has gone out of scope by now, so these are the bytes with "Mine" already
    // saved.
    const QByteArray before = readAll(storeFile());
    const QString fileName = filePath(QStringLiteral("outside.reg"));
    QVERIFY(writeAll(fileName,
                     utf16WithBom(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                 "[HKEY_CURRENT_USER\\Software\\Mercat\\Mercat]\r\n"
                                                 "\"Database\"=\"Theirs\"\r\n\r\n"
                                                 "%1\r\n"
                                                 "\"Evil\"=\"1\"\r\n")
                                      .arg(section))));
    QString message;
    QCOMPARE(errorKindOf([&] { store.importFile(fileName); }, &message),
             int(RegistryError::OutsideUserHive));
    // The message names the one hive that is accepted, so the user can see what the file would
    // have to hold.
    QVERIFY2(message.contains(QStringLiteral("HKEY_CURRENT_USER")), qPrintable(message));
    Registry reg(store);
    QVERIFY(reg.openKey(AppSettingsKey(), false));
    QCOMPARE(reg.readString(QStringLiteral("Database")), QStringLiteral("Mine"));
    QCOMPARE(readAll(storeFile()), before);
}

// Everything here lacks the proper first line and is therefore reported as not being a registry
// file, not as a syntax error in some line.
void TestRegistry::shouldRefuseFileThatIsNotRegistryFile_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank lines") << QByteArray("\r\n\r\n");
    QTest::newRow("ini file") << QByteArray("[Mercat]\nDatabase=Mercat\n");
    // The length is given because the data holds zero bytes, at which the literal would otherwise
    // end.
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("random bytes") << QByteArray::fromHex("00ff13a7c4e2990011223344deadbeef");
    // The header is present but on the second line, which does not count.
    QTest::newRow("regedit header not first")
        << utf16WithBom(QStringLiteral("[HKEY_CURRENT_USER\\A]\r\nWindows Registry Editor "
                                       "Version 5.00\r\n"));
    QTest::newRow("other version") << QByteArray("Windows Registry Editor Version 6.00\r\n");
}

void TestRegistry::shouldRefuseFileThatIsNotRegistryFile()
{
    QFETCH(QByteArray, data);
    const QString fileName = filePath(QStringLiteral("garbage.reg"));
    QVERIFY(writeAll(fileName, data));
    RegistryStore store(storeFile());
    QString message;
    QCOMPARE(errorKindOf([&] { store.importFile(fileName); }, &message),
             int(RegistryError::NotRegFile));
    QCOMPARE(message, QStringLiteral("Файл \"%1\" не является файлом реестра.").arg(fileName));
    // A refused import must not create the store's file either.
    QVERIFY(!QFile::exists(storeFile()));
}

void TestRegistry::shouldRefuseMalformedFileWithItsLine_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("line");

    QTest::newRow("value before section") << "\"A\"=\"1\"\r\n" << 3;
    QTest::newRow("unclosed bracket") << "[HKEY_CURRENT_USER\\A\r\n" << 3;
    // A string may run over line breaks, so the missing quote is noticed just at the end of the
    // file. The line reported is still 4, where the string begins.
    QTest::newRow("unclosed quote") << "[HKEY_CURRENT_USER\\A]\r\n\"A\"=\"1\r\n\r\n" << 4;
    QTest::newRow("no equals") << "[HKEY_CURRENT_USER\\A]\r\n\"A\" \"1\"\r\n" << 4;
    QTest::newRow("dword too long") << "[HKEY_CURRENT_USER\\A]\r\n\"A\"=dword:123456789\r\n" << 4;
    QTest::newRow("dword empty") << "[HKEY_CURRENT_USER\\A]\r\n\"A\"=dword:\r\n" << 4;
    QTest::newRow("bad hex byte") << "[HKEY_CURRENT_USER\\A]\r\n\"A\"=hex:01,zz\r\n" << 4;
    // The first line of the hex data is good and the fault is in its continuation, so the line of
    // the fault is wanted and not that of the value.
    QTest::newRow("bad hex continuation")
        << "[HKEY_CURRENT_USER\\A]\r\n\"A\"=hex:01,\\\r\n  02,x3\r\n"
        << 5;
    QTest::newRow("unknown data") << "[HKEY_CURRENT_USER\\A]\r\n\"A\"=word:1\r\n" << 4;
    QTest::newRow("trailing text") << "[HKEY_CURRENT_USER\\A]\r\n\"A\"=\"1\" x\r\n" << 4;
    QTest::newRow("stray line") << "[HKEY_CURRENT_USER\\A]\r\nA=1\r\n" << 4;
    QTest::newRow("value in deleted key") << "[-HKEY_CURRENT_USER\\A]\r\n\"A\"=\"1\"\r\n" << 4;
    // A deletion needs a key below the hive. Without this rule one short line would empty the
    // whole store.
    QTest::newRow("delete whole hive") << "[-HKEY_CURRENT_USER]\r\n" << 3;
}

// Each body is imported twice: alone, to check the reported line, and after valid sections, to
// check that nothing of the file is applied.
void TestRegistry::shouldRefuseMalformedFileWithItsLine()
{
    QFETCH(QString, body);
    QFETCH(int, line);
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(QStringLiteral("\\Before"), true));
        reg.writeString(QStringLiteral("x"), QStringLiteral("1"));
    }
    const QByteArray before = readAll(storeFile());
    // A good section first: it must not be applied either.
    const QString fileName = filePath(QStringLiteral("bad.reg"));
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + body;
    QVERIFY(writeAll(fileName, utf16WithBom(text)));
    QString message;
    QCOMPARE(errorKindOf([&] { store.importFile(fileName); }, &message),
             int(RegistryError::SyntaxError));
    QVERIFY2(message.contains(QStringLiteral("строка %1:").arg(line)), qPrintable(message));

    // The same after a good section (and a deleted key, so that a value line stays out of
    // place): the good section is not applied either.
    const QString withGoodSection = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                   "[HKEY_CURRENT_USER\\Good]\r\n"
                                                   "\"g\"=\"1\"\r\n\r\n"
                                                   "[-HKEY_CURRENT_USER\\Before]\r\n") +
                                    body;
    QVERIFY(writeAll(fileName, utf16WithBom(withGoodSection)));
    QCOMPARE(errorKindOf([&] { store.importFile(fileName); }), int(RegistryError::SyntaxError));
    Registry reg(store);
    QVERIFY(!reg.keyExists(QStringLiteral("\\Good")));
    QVERIFY(!reg.keyExists(QStringLiteral("\\A")));
    // "Before" is still there although the file deletes it ahead of the faulty line, so deletions
    // too wait until the whole file has been read.
    QCOMPARE(reg.keyNames(), QStringList{"Before"});
    QCOMPARE(readAll(storeFile()), before);
}

// Each row goes past one bound, mostly by a single step, so that a comparison wrong by one would
// show.
void TestRegistry::shouldRefuseCraftedFileAndKeepStore_data()
{
    QTest::addColumn<QByteArray>("content");

    const QByteArray longName(RegistryLimits::MaxKeyNameLength + 1, 'n');
    QTest::newRow("100 000 nested keys") << nestedKeys(100000);
    QTest::newRow("one level too deep") << nestedKeys(RegistryLimits::MaxDepth + 1);
    // Deleting makes no keys, but its path is held to the same depth.
    QTest::newRow("a delete one level too deep")
        << RegHeader + "[-HKEY_CURRENT_USER" + QByteArray("\\d").repeated(513) + "]\r\n";
    QTest::newRow("a key name too long")
        << RegHeader + "[HKEY_CURRENT_USER\\Software\\" + longName + "]\r\n";
    QTest::newRow("a value name too long")
        << RegHeader + "[HKEY_CURRENT_USER\\A]\r\n\"" +
               QByteArray(RegistryLimits::MaxValueNameLength + 1, 'v') + "\"=\"1\"\r\n";
    // A character takes two bytes and the zero at the end counts too: half of MaxValueSize in
    // letters already fills the bound, and the two bytes of the terminator go past it.
    QTest::newRow("a string value too large")
        << RegHeader + "[HKEY_CURRENT_USER\\A]\r\n\"s\"=\"" +
               QByteArray(RegistryLimits::MaxValueSize / 2, 's') + "\"\r\n";
    QByteArray hex = RegHeader + "[HKEY_CURRENT_USER\\A]\r\n\"b\"=hex:";
    // One "00," for each allowed byte and a last "00" make MaxValueSize + 1 bytes.
    hex += QByteArray("00,").repeated(RegistryLimits::MaxValueSize) + "00\r\n";
    QTest::newRow("binary data too large") << hex;
    QTest::newRow("50 000 values in one key") << manyValues(50000);
    QTest::newRow("one value too many") << manyValues(RegistryLimits::MaxValues + 1);
    QTest::newRow("one sub-key too many") << manySubKeys(RegistryLimits::MaxSubKeys + 1);
    // Small itself: two chains of keys as deep and long-named as allowed would make a store
    // of some 64 MB, which could not be read again.
    QByteArray chains = RegHeader;
    // Each key has a section line with its full path, so the size of a store grows with the square
    // of the depth. The two first letters keep the chains apart from the top level on, since equal
    // names would merge them into one.
    for (const char branch : {'a', 'b'}) {
        const QByteArray name = branch + QByteArray(RegistryLimits::MaxKeyNameLength - 1, 'n');
        chains +=
            "[HKEY_CURRENT_USER" + ('\\' + name).repeated(RegistryLimits::MaxDepth) + "]\r\n\r\n";
    }
    QTest::newRow("a store too large to read again") << chains;
}

void TestRegistry::shouldRefuseCraftedFileAndKeepStore()
{
    QFETCH(QByteArray, content);
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(AppSettingsKey(), true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("Mine"));
    }
    const QByteArray before = readAll(storeFile());
    const QString fileName = filePath(QStringLiteral("crafted.reg"));
    QVERIFY(writeAll(fileName, content));

    QString message;
    QCOMPARE(errorKindOf([&] { store.importFile(fileName); }, &message),
             int(RegistryError::TooLarge));
    // A bound broken inside the file is reported with the file's name, while the bound on the
    // store's size may be reported in megabytes.
    QVERIFY2(message.contains(QStringLiteral("crafted.reg")) ||
                 message.contains(QStringLiteral("МБ")),
             qPrintable(message));
    QCOMPARE(readAll(storeFile()), before);
    // The flag has to be restored with the tree. If it stayed set, a later save would rewrite the
    // file for nothing.
    QVERIFY(!store.isModified());
    RegistryStore reloaded(storeFile());
    QVERIFY(reloaded.loadWarning().isEmpty());
    // Looks at the store that refused the import and at a fresh one, since memory and file could
    // differ. The top level must have no key besides Software.
    for (RegistryStore *s : {&store, &reloaded}) {
        Registry reg(*s);
        QVERIFY(reg.openKey(AppSettingsKey(), false));
        QCOMPARE(reg.readString(QStringLiteral("Database")), QStringLiteral("Mine"));
        QCOMPARE(reg.store().root().childNames(), QStringList{QStringLiteral("Software")});
    }
}

// The size is checked ahead of the content, so that a huge file does not first fill the memory.
void TestRegistry::shouldRefuseFileLargerThanBoundBeforeReadingIt()
{
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(AppSettingsKey(), true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("Mine"));
    }
    const QByteArray before = readAll(storeFile());
    // A file of the right beginning that goes on past the bound (sparse: no time to write).
    const QString fileName = filePath(QStringLiteral("huge.reg"));
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A valid beginning leaves the size as the reason for the refusal.
        file.write(RegHeader + "[HKEY_CURRENT_USER\\A]\r\n");
        QVERIFY(file.resize(RegistryLimits::MaxFileSize + 1));
    }
    QString message;
    QCOMPARE(errorKindOf([&] { store.importFile(fileName); }, &message),
             int(RegistryError::TooLarge));
    QVERIFY2(message.contains(QStringLiteral("huge.reg")), qPrintable(message));
    QCOMPARE(readAll(storeFile()), before);
    // Data handed over directly has the same bound. Blanks hold no header, so getting TooLarge and
    // not NotRegFile shows that the size is looked at first.
    QCOMPARE(errorKindOf([&] {
                 store.importData(QByteArray(RegistryLimits::MaxFileSize + 1, ' '),
                                  QStringLiteral("data.reg"));
             }),
             int(RegistryError::TooLarge));
    QCOMPARE(readAll(storeFile()), before);
}

// The counterpart of the refused files: values exactly at a bound must be accepted, and the saved
// store must load again.
void TestRegistry::shouldTakeFileAtItsBoundsAndReadItsStoreAgain_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("subKeys");

    // (Names as long as allowed on every level would make too large a store, see above.)
    QTest::newRow("as deep as allowed")
        << nestedKeys(RegistryLimits::MaxDepth, 100)
        << QString(QStringLiteral("\\") + QString(100, u'k')).repeated(RegistryLimits::MaxDepth)
        << 1 << 0;
    QTest::newRow("as many values as allowed")
        << manyValues(RegistryLimits::MaxValues) << "\\Software\\Wide"
        << int(RegistryLimits::MaxValues) << 0;
    QTest::newRow("as many sub-keys as allowed")
        << manySubKeys(RegistryLimits::MaxSubKeys) << "\\Software\\Wide" << 0
        << int(RegistryLimits::MaxSubKeys);
}

// No handle takes part in the import. importData saves by itself, so the file is complete when the
// block ends.
void TestRegistry::shouldTakeFileAtItsBoundsAndReadItsStoreAgain()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(int, values);
    QFETCH(int, subKeys);
    {
        RegistryStore store(storeFile());
        store.importData(content, QStringLiteral("bounds.reg"));
    }
    RegistryStore reloaded(storeFile());
    // A store that cannot read its file starts empty with a warning, so an empty warning shows
    // that the file was taken.
    QVERIFY2(reloaded.loadWarning().isEmpty(), qPrintable(reloaded.loadWarning()));
    Registry reg(reloaded);
    QVERIFY(reg.openKey(key, false));
    QCOMPARE(reg.valueNames().size(), values);
    QCOMPARE(reg.keyNames().size(), subKeys);
    // The tree is copied and taken apart again without trouble at its bounds.
    RegistryKeyNode copy = reloaded.root();
    QCOMPARE(copy.find(splitKeyPath(key))->valueNames(), reg.valueNames());
    // Deletes the top key of the path and with it the full depth of the tree at once.
    QVERIFY(reg.deleteKey(QStringLiteral("\\") + splitKeyPath(key).first()));
}

// The bounds hold for writes through a handle too, not just for imported files. Otherwise a
// program could save a store that it cannot load again.
void TestRegistry::shouldRefuseKeysAndValuesPastBoundsWhenWritten()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    const QString tooDeep = QStringLiteral("\\k").repeated(RegistryLimits::MaxDepth + 1);
    QCOMPARE(errorKindOf([&] { reg.openKey(tooDeep, true); }), int(RegistryError::TooLarge));
    QCOMPARE(errorKindOf([&] { reg.createKey(tooDeep); }), int(RegistryError::TooLarge));
    // The first k would have been within the bound. It is missing, so the depth is checked before
    // any key of the path is made.
    QVERIFY(!reg.keyExists(QStringLiteral("\\k")));
    // Relative to a current key, the depth counts from the hive.
    QVERIFY(reg.openKey(QStringLiteral("\\k").repeated(RegistryLimits::MaxDepth - 1), true));
    QVERIFY(reg.openKey(QStringLiteral("k"), true));
    QCOMPARE(errorKindOf([&] { reg.openKey(QStringLiteral("k"), true); }),
             int(RegistryError::TooLarge));
    QCOMPARE(errorKindOf([&] {
                 reg.createKey(QStringLiteral("\\") +
                               QString(RegistryLimits::MaxKeyNameLength + 1, u'n'));
             }),
             int(RegistryError::TooLarge));
    QCOMPARE(errorKindOf([&] {
                 reg.writeString(QString(RegistryLimits::MaxValueNameLength + 1, u'v'),
                                 QStringLiteral("1"));
             }),
             int(RegistryError::TooLarge));
    QCOMPARE(errorKindOf([&] {
                 reg.writeBinary(QStringLiteral("b"),
                                 QByteArray(RegistryLimits::MaxValueSize + 1, '\0'));
             }),
             int(RegistryError::TooLarge));
    // None of the refused values was stored in part, and the failed open has left the handle in
    // the deepest key.
    QVERIFY(reg.valueNames().isEmpty());
}

// Bounds on single values cannot limit their sum, so the size of the whole store is checked once
// more when it is saved.
void TestRegistry::shouldNotReplaceStoreFileByOneTooLargeToRead()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(AppSettingsKey(), true));
    reg.writeString(QStringLiteral("Database"), QStringLiteral("Mine"));
    reg.closeKey();
    const QByteArray before = readAll(storeFile());
    // Values each within the bound whose sum is not: 70 strings of half a megabyte.
    QVERIFY(reg.openKey(QStringLiteral("\\Big"), true));
    // One letter below half of MaxValueSize leaves room for the two bytes of the terminator, so
    // each value just fits.
    const QString text(RegistryLimits::MaxValueSize / 2 - 1, u'x');
    for (int i = 0; i < 70; ++i)
        reg.writeString(QStringLiteral("v%1").arg(i), text);
    // The 70 writes succeed in memory and the error appears at the save. The changes stay there as
    // unsaved, and the old file keeps its content.
    QCOMPARE(errorKindOf([&] { reg.closeKey(); }), int(RegistryError::TooLarge));
    QCOMPARE(readAll(storeFile()), before);
    QVERIFY(store.isModified());
}

// Deleting moves the later entries to new positions. Looking up a name must follow that, so half
// of the entries are taken out and each remaining one is looked up.
void TestRegistry::shouldFindEachOfManyNamesAfterDeletingSome()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\Many"), true));
    for (int i = 0; i < 1000; ++i) {
        reg.writeInteger(QStringLiteral("Value%1").arg(i), i);
        reg.createKey(QStringLiteral("Key%1").arg(i));
    }
    for (int i = 0; i < 1000; i += 2) {
        // Deletes the even numbers from 0 to 998 under names in another case, which leaves 500
        // values and 500 keys.
        QVERIFY(reg.deleteValue(QStringLiteral("VALUE%1").arg(i)));
        QVERIFY(reg.deleteKey(QStringLiteral("key%1").arg(i)));
    }
    // A name that was deleted is new again and goes to the end, not to its former place. That
    // makes 501 values, with Value1 first.
    reg.writeInteger(QStringLiteral("Value0"), -1); // back at the end
    QCOMPARE(reg.valueNames().size(), 501);
    QCOMPARE(reg.valueNames().first(), QStringLiteral("Value1"));
    QCOMPARE(reg.valueNames().last(), QStringLiteral("Value0"));
    QCOMPARE(reg.keyNames().size(), 500);
    for (int i = 1; i < 1000; i += 2) {
        QCOMPARE(reg.readInteger(QStringLiteral("value%1").arg(i)), i);
        QVERIFY(reg.keyExists(QStringLiteral("KEY%1").arg(i)));
        // Asks for i + 1, because Value0 was written again and i - 1 would meet it at the first
        // step. The last question, for Value1000, is about a name that never existed. The keys can
        // use i - 1, as Key0 stays deleted.
        QVERIFY(!reg.valueExists(QStringLiteral("Value%1").arg(i + 1)));
        QVERIFY(!reg.keyExists(QStringLiteral("Key%1").arg(i - 1)));
    }
}

void TestRegistry::shouldSaveByReplacingFileWhole()
{
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(AppSettingsKey(), true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("First"));
    }
    const QByteArray first = readAll(storeFile());
    QVERIFY(first.contains("First"));

    // A reader that holds the old file sees it whole while the new one is written: the new
    // content goes to a file of its own that then takes the old one's place.
    QFile held(storeFile());
    QVERIFY(held.open(QIODevice::ReadOnly));
    {
        Registry reg(store);
        QVERIFY(reg.openKey(AppSettingsKey(), true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("Second"));
        // Makes the new content much longer than the old. The last number, 199, is c7 in hex and
        // shows below that the file was written to its end.
        for (int i = 0; i < 200; ++i)
            reg.writeInteger(QStringLiteral("Value%1").arg(i), i);
    }
    QCOMPARE(held.readAll(), first);
    const QByteArray second = readAll(storeFile());
    QVERIFY(second.contains("Second"));
    QVERIFY(second.contains("\"Value199\"=dword:000000c7"));
    // The separate file used for writing must be gone after the save.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"registry.reg"});
}

// A write changes the tree and sets the modified flag. The file is written when the key is closed
// or another one is opened, so a series of writes costs one save.
void TestRegistry::shouldKeepChangesInMemoryUntilKeyIsClosed()
{
    RegistryStore store(storeFile());
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\A"), true));
    reg.writeString(QStringLiteral("x"), QStringLiteral("1"));
    QVERIFY(store.isModified());
    // Not even creating the key has written the file.
    QVERIFY(!QFile::exists(storeFile()));
    QVERIFY(reg.openKey(QStringLiteral("\\B"), true)); // opening another key saves
    // Can be searched as plain bytes because the store's own file is 8-bit text, unlike the UTF-16
    // of an export.
    QVERIFY(readAll(storeFile()).contains("\"x\"=\"1\""));
    reg.writeString(QStringLiteral("y"), QStringLiteral("2"));
    reg.closeKey();
    QVERIFY(!store.isModified());
    QVERIFY(readAll(storeFile()).contains("\"y\"=\"2\""));
}

void TestRegistry::shouldReportFailedSaveAndKeepOldFile()
{
    // The store's file lies in a folder that cannot be made, because a file has its name.
    const QString blocker = filePath(QStringLiteral("blocker"));
    QVERIFY(writeAll(blocker, "not a folder"));
    RegistryStore store(blocker + QStringLiteral("/registry.reg"));
    Registry reg(store);
    // Opening works although nothing can be saved at this place: a missing file just means an
    // empty store.
    QVERIFY(reg.openKey(QStringLiteral("\\A"), true));
    reg.writeString(QStringLiteral("x"), QStringLiteral("1"));
    // The error leaves closeKey, so the caller learns that the settings were not saved.
    QCOMPARE(errorKindOf([&] { reg.closeKey(); }), int(RegistryError::FileError));
    QVERIFY(store.isModified()); // nothing is lost yet: the next save tries again
    QCOMPARE(readAll(blocker), QByteArray("not a folder"));
}

void TestRegistry::shouldRollBackImportThatCannotBeSaved()
{
    RegistryStore store(storeFile());
    {
        Registry reg(store);
        QVERIFY(reg.openKey(QStringLiteral("\\A"), true));
        reg.writeString(QStringLiteral("x"), QStringLiteral("old"));
    }
    const QByteArray before = readAll(storeFile());
    const QString fileName = filePath(QStringLiteral("in.reg"));
    QVERIFY(writeAll(fileName,
                     utf16WithBom(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                 "[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"new\"\r\n"))));
    // The store's file is replaced by a folder of that name: the save cannot take its place.
    const QString saved = filePath(QStringLiteral("saved.reg"));
    // Moves the file away first, as its name must be free for the folder. The copy also gives the
    // bytes for the last check.
    QVERIFY(QFile::rename(storeFile(), saved));
    QVERIFY(QDir().mkdir(storeFile()));
    // An empty folder might simply be removed to make room. With a file in it the save has to
    // fail.
    QVERIFY(writeAll(storeFile() + QStringLiteral("/keep"), "x"));
    QCOMPARE(errorKindOf([&] { store.importFile(fileName); }), int(RegistryError::FileError));
    Registry reg(store);
    QVERIFY(reg.openKey(QStringLiteral("\\A"), false));
    // The import had already changed the tree when the save failed, so the tree must be put back.
    // Otherwise the program would show settings that are not in the file.
    QCOMPARE(reg.readString(QStringLiteral("x")), QStringLiteral("old"));
    QVERIFY(!store.isModified());
    QCOMPARE(readAll(saved), before);
}

// Two stores on one file stand for two running programs. Each must notice what the other has
// saved, without being opened again.
void TestRegistry::shouldSeeChangesOfAnotherWriter()
{
    RegistryStore mine(storeFile());
    RegistryStore theirs(storeFile());
    {
        Registry reg(mine);
        // Makes the first store look at the file while it is still missing, so that it holds an
        // empty tree that later becomes outdated.
        QVERIFY(!reg.keyExists(AppSettingsKey()));
    }
    {
        Registry reg(theirs);
        QVERIFY(reg.openKey(AppSettingsKey(), true));
        reg.writeString(QStringLiteral("Database"), QStringLiteral("Theirs"));
    }
    {
        Registry reg(mine);
        QVERIFY(reg.openKey(AppSettingsKey(), false));
        QCOMPARE(reg.readString(QStringLiteral("Database")), QStringLiteral("Theirs"));
    }
    {
        Registry reg(theirs);
        QVERIFY(reg.deleteKey(QStringLiteral("\\Software")));
    }
    Registry reg(mine);
    // Here it is keyExists alone, without opening a key, that has to notice the deletion.
    QVERIFY(!reg.keyExists(AppSettingsKey()));
}

// A file that cannot be read must not stop the program, nor may the next save destroy what is left
// of it. The store keeps the bytes under another name, starts empty and gives a warning.
void TestRegistry::shouldSetDamagedStoreFileAsideAndStartEmpty()
{
    // The string in the last line has no closing quote, as after a write that was cut short.
    const QByteArray damaged(
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1");
    QVERIFY(writeAll(storeFile(), damaged));
    RegistryStore store(storeFile());
    QVERIFY(!store.loadWarning().isEmpty());
    QCOMPARE(readAll(storeFile() + QStringLiteral(".damaged")), damaged);
    Registry reg(store);
    QVERIFY(!reg.keyExists(QStringLiteral("\\A")));
    QVERIFY(reg.openKey(QStringLiteral("\\B"), true));
    reg.writeString(QStringLiteral("y"), QStringLiteral("2"));
    reg.closeKey();
    RegistryStore reloaded(storeFile());
    QVERIFY(reloaded.loadWarning().isEmpty());
    // Saving the new content has left the damaged file as it was, so its settings can still be
    // recovered by hand.
    QCOMPARE(readAll(storeFile() + QStringLiteral(".damaged")), damaged);
}

void TestRegistry::shouldOpenProgramStoreFromEnvironment()
{
    // The program's store is opened once, at the file the environment names; tests and
    // other users of the program's store point it at a file of their own this way.
    const QString fileName = filePath(QStringLiteral("user.reg"));
    // Must be set before the first call of user(), because that call opens the file and later ones
    // give the same store.
    qputenv("MERCAT_REGISTRY_FILE", fileName.toLocal8Bit());
    QCOMPARE(RegistryStore::defaultFileName(), fileName);
    QCOMPARE(RegistryStore::user().fileName(), fileName);
    {
        Registry reg; // the program's store
        QVERIFY(reg.openKey(AppSettingsKey(), true));
        reg.writeString(QStringLiteral("User"), QStringLiteral("SYSDBA"));
    }
    // The store's own file has bare line feeds, unlike an export with its carriage returns.
    QVERIFY(readAll(fileName).contains(
        "[HKEY_CURRENT_USER\\Software\\Mercat\\Mercat]\n\"User\"=\"SYSDBA\""));
    RegistryStore::user().open(filePath(QStringLiteral("other.reg")));
    qunsetenv("MERCAT_REGISTRY_FILE");
    // Just the end of the path is compared, since the beginning depends on the user and the
    // system. The name is asked for but not opened, so the test does not touch the real settings.
    QVERIFY(RegistryStore::defaultFileName().endsWith(QStringLiteral("/Mercat/registry.reg")));
}

// Runs the tests with a QCoreApplication, so no display is needed. The class is defined in this
// source file, which is why the generated moc code has to be included below it.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
