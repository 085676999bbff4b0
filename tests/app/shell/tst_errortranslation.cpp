// The administrator's translation file: the escapes, how the file is read (order, names with
// ";" and backslashes, comments, quotes, encodings), which section applies to a database
// message, search words, "<DEFAULT>", "<LOGGING>", "<MESSAGE>" patterns and constants.

#include "app/shell/DecodeEscapes.h"
#include "app/shell/ErrorIniFile.h"
#include "app/shell/TErrorHandler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A handler whose translation file holds the given text (UTF-8), read as for an error.
class TranslatingHandler
{
public:
    // Writes the text to a file in a folder of its own, then has the handler read it, so two
    // instances in one test do not share a file.
    explicit TranslatingHandler(const QString &iniText)
    {
        const QString path = m_dir.filePath(QStringLiteral("MercErr.ini"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(iniText.toUtf8());
        // Closing flushes the buffered bytes to disk. The reload below opens the file by its path
        // and could otherwise find it empty or cut short.
        file.close();
        handler.setIniFile(path);
        handler.reloadTranslation();
    }

    TErrorHandler handler;

private:
    // QTemporaryDir deletes its folder when destroyed, so the file exists as long as this object
    // does. The member is built before the constructor body runs, which is why the path can be
    // taken there.
    QTemporaryDir m_dir;
};

// The line break that the \n escape turns into, used to build expected texts.
const QString kNl = QStringLiteral("\r\n");

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row.
class TestErrorTranslation : public QObject
{
    Q_OBJECT

private slots:
    void shouldDecodeEscapes_data();
    void shouldDecodeEscapes();

    void shouldReadSectionsAndEntriesInFileOrder();
    void shouldReadWindows1251WhenNotUtf8_data();
    void shouldReadWindows1251WhenNotUtf8();
    void shouldTakeConstantsSectionOutOfMessageSections();

    void shouldTranslateDatabaseMessage_data();
    void shouldTranslateDatabaseMessage();
    void shouldExpandErrorText_data();
    void shouldExpandErrorText();
    void shouldTranslateNothingWithoutReadableFile_data();
    void shouldTranslateNothingWithoutReadableFile();
    void shouldBoundExpandedText_data();
    void shouldBoundExpandedText();
    void shouldNotReadTranslationFileLargerThanBound();
};

void TestErrorTranslation::shouldDecodeEscapes_data()
{
    // Column names and types have to match the QFETCH calls in the test, and the values of a row
    // are streamed in the order of the columns.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    // The C++ literal doubles its backslashes: "a\\nb" is the four characters a, \, n, b, as an
    // administrator would type them.
    QTest::newRow("line feed is CR LF") << "a\\nb"
                                        << "a\r\nb";
    QTest::newRow("carriage return") << "a\\rb"
                                     << "a\rb";
    QTest::newRow("tab") << "a\\tb"
                         << "a\tb";
    QTest::newRow("double backslash") << "C:\\\\temp"
                                      << "C:\\temp";
    // The input is \\n, three characters. The pair of backslashes has to be consumed first, giving
    // \n as two plain characters; replacing \n on its own beforehand would leave a backslash and a
    // line break.
    QTest::newRow("double backslash before n is no line break") << "\\\\n"
                                                                << "\\n";
    QTest::newRow("decimal code") << "\\65\\66"
                                  << "AB";
    // Code 1040 is the Cyrillic capital А. Stopping after three digits would give character 104,
    // "h", followed by "0x".
    QTest::newRow("decimal code takes every digit") << "\\1040x" << QStringLiteral("Аx");
    QTest::newRow("semicolon by code") << "a\\59b"
                                       << "a;b";
    // The expected text is joined from parts because a plain C string would end at the zero
    // character.
    QTest::newRow("code zero") << "a\\0b" << QString(QStringLiteral("a")) + QChar(0) + "b";
    // The highest Unicode code point is 1114111, so 9999999 names no character and the escape is
    // kept as typed, backslash included.
    QTest::newRow("code beyond unicode stays") << "\\9999999"
                                               << "\\9999999";
    // \N stays although \n is an escape: the escape letters are case sensitive.
    QTest::newRow("other character stays with backslash") << "a\\qb\\N"
                                                          << "a\\qb\\N";
    QTest::newRow("backslash at the end stays") << "ab\\"
                                                << "ab\\";
    QTest::newRow("no escapes") << QStringLiteral("Текст") << QStringLiteral("Текст");
    QTest::newRow("empty") << ""
                           << "";
}

void TestErrorTranslation::shouldDecodeEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeEscapes(text), decoded);
}

void TestErrorTranslation::shouldReadSectionsAndEntriesInFileOrder()
{
    ErrorIniFile ini;
    // The input mixes LF and CR LF line ends, indents a comment, and repeats a section name in
    // other letters, so one parse covers all these cases.
    ini.parse(QStringLiteral("; a comment\n"
                             "[zeta section]\n"
                             "unique;primary key = Такая запись уже есть\n"
                             "  ; another comment\n"
                             "foreign\\59key=\"  quoted value  \"\r\n"
                             "<LOGGING>=1\n"
                             "no equals sign here\n"
                             "[Alpha]\n"
                             "b=2\n"
                             "a=1\n"
                             "[ZETA SECTION]\n"
                             "later=continues the first\n"
                             "[with ] bracket]\n"
                             "x=y=z\n")
                  .toUtf8());

    // [ZETA SECTION] adds no third name: it continues the first section, whose first spelling is
    // kept. "with ] bracket" shows that the name runs to the last bracket of the line, not the
    // first.
    QCOMPARE(ini.sectionNames(), QStringList({"zeta section", "Alpha", "with ] bracket"}));
    // Names come back with their escapes undecoded, so \59 is still distinct from a semicolon that
    // separates search words. The line without an equals sign yields no entry.
    QCOMPARE(ini.entryNames(QStringLiteral("Zeta Section")),
             QStringList({"unique;primary key", "foreign\\59key", "<LOGGING>", "later"}));
    QCOMPARE(ini.value(QStringLiteral("zeta section"), QStringLiteral("UNIQUE;PRIMARY KEY")),
             QStringLiteral("Такая запись уже есть"));
    // Quotes keep the blanks at both ends, while the unquoted value above loses the blank after
    // its equals sign. The carriage return of this line must be gone before the closing quote is
    // looked for.
    QCOMPARE(ini.value(QStringLiteral("zeta section"), QStringLiteral("foreign\\59key")),
             QStringLiteral("  quoted value  "));
    // b stays before a: entries are not sorted, because the first matching entry decides the
    // translation.
    QCOMPARE(ini.entryNames(QStringLiteral("alpha")), QStringList({"b", "a"}));
    // Only the first equals sign separates name and value, so x=y=z gives the name x and the value
    // y=z.
    QCOMPARE(ini.value(QStringLiteral("with ] bracket"), QStringLiteral("x")),
             QStringLiteral("y=z"));
    QVERIFY(!ini.value(QStringLiteral("alpha"), QStringLiteral("c")).has_value());
    QVERIFY(!ini.hasSection(QStringLiteral("beta")));
}

void TestErrorTranslation::shouldReadWindows1251WhenNotUtf8_data()
{
    // The column holds raw bytes because the encoding itself is under test. In the first row 0xCE
    // would start a two-byte UTF-8 character, but 0xF8 cannot continue it, so the input is not
    // valid UTF-8 and Windows-1251 applies.
    QTest::addColumn<QByteArray>("bytes");

    // "[Ошибка]\nключ=Значение\n"
    QTest::newRow("windows-1251") << QByteArray("[\xCE\xF8\xE8\xE1\xEA\xE0]\n\xEA\xEB\xFE\xF7="
                                                "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\n");
    QTest::newRow("utf-8") << QStringLiteral("[Ошибка]\nключ=Значение\n").toUtf8();
    // The mark has to be dropped before parsing; left in, it would stand before the bracket and
    // the first line would not start a section.
    QTest::newRow("utf-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("[Ошибка]\nключ=Значение\n").toUtf8();
}

void TestErrorTranslation::shouldReadWindows1251WhenNotUtf8()
{
    QFETCH(QByteArray, bytes);
    ErrorIniFile ini;
    ini.parse(bytes);
    QCOMPARE(ini.sectionNames(), QStringList({QStringLiteral("Ошибка")}));
    // Section and entry are asked for in other letter cases than the file has, so the comparison
    // must fold Cyrillic letters too, not just ASCII.
    QCOMPARE(ini.value(QStringLiteral("ОШИБКА"), QStringLiteral("Ключ")),
             QStringLiteral("Значение"));
}

void TestErrorTranslation::shouldTakeConstantsSectionOutOfMessageSections()
{
    // The constants section sits between two message sections and is spelled in lower case, so it
    // must be recognised in any letter case and must not end the reading of the sections after it.
    TranslatingHandler t(QStringLiteral("[violation]\nx=1\n[<constants>]\nShop=Магазин\n"
                                        "Phone=123\n[lock]\ny=2\n"));
    QVERIFY(t.handler.hasTranslation());
    QCOMPARE(t.handler.messageSections(), QStringList({"violation", "lock"}));
    QCOMPARE(t.handler.constantNames(), QStringList({"Shop", "Phone"}));

    TranslatingHandler none(QStringLiteral("[violation]\nx=1\n"));
    QCOMPARE(none.handler.constantNames(), QStringList());
}

void TestErrorTranslation::shouldTranslateDatabaseMessage_data()
{
    // An empty "translated" means that no section applied. The two flags hold the handler's
    // save-log setting before and after the call, since translating may change it.
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("saveLogBefore");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<bool>("saveLogAfter");

    const QString unique = QStringLiteral(
        "violation of PRIMARY or UNIQUE KEY constraint \"PK_CLIENT\" on table \"CLIENT\"");
    const QString fk =
        QStringLiteral("violation of FOREIGN KEY constraint \"FK_GOOD_CLIENT\" on table \"GOOD\"");
    const QString twoWords = QStringLiteral("[Violation of]\nPK_CLIENT;FK_GOOD=Запись занята\n");

    QTest::newRow("first words in other case, first search word")
        << twoWords << unique << false << QStringLiteral("Запись занята") << false;
    QTest::newRow("second search word, in other case")
        << QStringLiteral("[VIOLATION OF]\nPK_CLIENT;fk_good_client=Запись занята\n") << fk << false
        << QStringLiteral("Запись занята") << false;
    QTest::newRow("logged when the section says so")
        << QStringLiteral("[violation of]\n<LOGGING>=1\npk_client;x=Запись занята\n") << unique
        << false << QStringLiteral("Запись занята") << true;
    QTest::newRow("not logged when the section says 0")
        << QStringLiteral("[violation of]\n<LOGGING>=0\npk_client=Запись занята\n") << unique
        << true << QStringLiteral("Запись занята") << false;
    QTest::newRow("logging left alone without the entry")
        << twoWords << unique << true << QStringLiteral("Запись занята") << true;
    // The words occur in the middle of the message, not at its start, so neither the entry nor
    // <LOGGING>=1 of this section has an effect.
    QTest::newRow("section applies only to the start of the message")
        << QStringLiteral("[PRIMARY or UNIQUE]\nPK_CLIENT=Запись занята\n<LOGGING>=1\n") << unique
        << false << QString() << false;
    // The message is a prefix of the section name, not the reverse. Comparing only the characters
    // the message has would wrongly match here.
    QTest::newRow("section longer than the message")
        << QStringLiteral("[violation of PRIMARY or UNIQUE KEY constraint and more]\nx=y\n")
        << QStringLiteral("violation of") << false << QString() << false;
    QTest::newRow("default when no search word occurs")
        << QStringLiteral("[violation of]\nNOSUCH=Нет\n<DEFAULT>=Нарушено ограничение\n") << unique
        << false << QStringLiteral("Нарушено ограничение") << false;
    // The section applies but offers no text, so the message is returned unchanged, and
    // <LOGGING>=1 still takes effect. This differs from the empty result when no section applies.
    QTest::newRow("message itself without default")
        << QStringLiteral("[violation of]\nNOSUCH=Нет\n<LOGGING>=1\n") << unique << false << unique
        << true;
    // Both CLIENT and PK_CLIENT occur in the message; the entry that stands first in the file
    // gives B, not the longer or closer word.
    QTest::newRow("first entry with a word found wins")
        << QStringLiteral("[violation]\nnosuch=A\nCLIENT=B\nPK_CLIENT=C\n") << unique << false
        << QStringLiteral("B") << false;
    // An empty string is found in any text, so without skipping it "nosuch;;" would match and give
    // A.
    QTest::newRow("empty words skipped")
        << QStringLiteral("[violation]\nnosuch;;=A\nx;;PK_CLIENT;=B\n") << unique << false
        << QStringLiteral("B") << false;
    QTest::newRow("line starting with a semicolon is a comment")
        << QStringLiteral("[violation]\n;PK_CLIENT=A\nCLIENT=B\n") << unique << false
        << QStringLiteral("B") << false;
    // Code 32 is a blank, so the word looked for is "on table".
    QTest::newRow("search word with escapes")
        << QStringLiteral("[violation]\non\\32table=Таблица\n") << unique << false
        << QStringLiteral("Таблица") << false;
    QTest::newRow("search word holding a semicolon by its code")
        << QStringLiteral("[lock]\na\\59b=Найдено\n") << QStringLiteral("lock a;b") << false
        << QStringLiteral("Найдено") << false;
    QTest::newRow("section name with escapes")
        << QStringLiteral("[violation\\32of\\32PRIMARY]\nx;PK=Ключ\n") << unique << false
        << QStringLiteral("Ключ") << false;
    QTest::newRow("reserved names are not search words")
        << QStringLiteral("[lock]\n<DEFAULT>=По умолчанию\n") << QStringLiteral("lock <DEFAULT>")
        << false << QStringLiteral("По умолчанию") << false;
    // Both names match the start of the message. The later section has a found word, so its text
    // and its <LOGGING> both replace what the first one gave.
    QTest::newRow("later section overrides when its word is found")
        << QStringLiteral("[violation]\nPK_CLIENT=Первая\n[violation of primary]\n"
                          "<LOGGING>=1\nCLIENT=Вторая\n")
        << unique << false << QStringLiteral("Вторая") << true;
    // The first section already gave a text, so the later one, without a found word, contributes
    // neither its <DEFAULT> nor its <LOGGING>.
    QTest::newRow("later section without a found word is ignored")
        << QStringLiteral("[violation]\nPK_CLIENT=Первая\n[violation of primary]\n"
                          "<LOGGING>=1\nnosuch=Вторая\n<DEFAULT>=Иначе\n")
        << unique << false << QStringLiteral("Первая") << false;
    // An empty entry and an empty default count as nothing, which leaves room for the later
    // section's default. Falling back to the message itself therefore has to wait until the
    // sections have been gone through.
    QTest::newRow("later section gives its default when the first gave nothing")
        << QStringLiteral("[violation]\nPK_CLIENT=\n<DEFAULT>=\n[violation of]\n<DEFAULT>=Иначе\n")
        << unique << false << QStringLiteral("Иначе") << false;
    QTest::newRow("found entry with empty text falls to the message itself")
        << QStringLiteral("[violation]\nPK_CLIENT=\n") << unique << false << unique << false;
    // PK_ is found in PK_CLIENT. <Hint> expands through <Who>, \n becomes CR LF, and <Table> cuts
    // CLIENT out of the message between table " and the next quote.
    QTest::newRow("translated text with escapes and constants")
        << QStringLiteral("[<CONSTANTS>]\nHint=Обратитесь к <Who>.\nWho=администратору\n"
                          "Table=table \"<MESSAGE>\"\n[violation]\nPK_=<Hint>\\n<Table>\n")
        << unique << false << QStringLiteral("Обратитесь к администратору.") + kNl + "CLIENT"
        << false;
    QTest::newRow("no section applies") << QStringLiteral("[lock conflict]\n<DEFAULT>=Занято\n")
                                        << unique << false << QString() << false;
}

void TestErrorTranslation::shouldTranslateDatabaseMessage()
{
    QFETCH(QString, ini);
    QFETCH(QString, message);
    QFETCH(bool, saveLogBefore);
    QFETCH(QString, translated);
    QFETCH(bool, saveLogAfter);

    TranslatingHandler t(ini);
    // The flag is set before translating because TranslateDBMessage may change it; the last check
    // reads what the call left behind.
    t.handler.setSaveLog(saveLogBefore);
    QCOMPARE(t.handler.TranslateDBMessage(message), translated);
    QCOMPARE(t.handler.saveLog(), saveLogAfter);
}

void TestErrorTranslation::shouldExpandErrorText_data()
{
    QTest::addColumn<QString>("constants");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expanded");

    const QString msg = QStringLiteral("lock conflict on table \"GOOD\" by user SELLER");

    // Text around <MESSAGE> is a pattern to search for, not text to show: "table " is found in the
    // message and left out of the result.
    QTest::newRow("word and blank before MESSAGE cut what follows")
        << QString() << "table <MESSAGE>" << msg << "\"GOOD\" by user SELLER";
    QTest::newRow("word missing from the message gives the whole message")
        << QString() << "column <MESSAGE>" << msg << msg;
    QTest::newRow("MESSAGE alone") << QString() << "<MESSAGE>" << msg << msg;
    QTest::newRow("MESSAGE in any letter case") << QString() << "user <message>" << msg << "SELLER";
    QTest::newRow("prefix and suffix cut the piece between")
        << QString() << "table \"<MESSAGE>\"" << msg << "GOOD";
    // The pattern is matched exactly, unlike section names, search words and constant names, where
    // letter case does not matter.
    QTest::newRow("prefix is case sensitive") << QString() << "TABLE <MESSAGE>" << msg << msg;
    // "user " is found, but only SELLER follows and the quotes stand earlier. A half-matched
    // pattern yields the whole message rather than a partial cut.
    QTest::newRow("suffix missing after the prefix gives the whole message")
        << QString() << "user <MESSAGE>\"" << msg << msg;
    QTest::newRow("suffix searched only after the prefix")
        << QString() << "\"G<MESSAGE>lock" << msg << msg;
    // The first "o" is the one in "lock", and the next blank ends the piece, leaving "ck".
    QTest::newRow("first occurrence of the prefix") << QString() << "o<MESSAGE> " << msg << "ck";
    QTest::newRow("empty suffix goes to the end")
        << QString() << "by <MESSAGE>" << msg << "user SELLER";
    QTest::newRow("escapes decoded first")
        << QString() << "Строка 1\\nСтрока 2\\t\\\\" << msg
        << QStringLiteral("Строка 1") + kNl + QStringLiteral("Строка 2\t\\");
    QTest::newRow("two names that are not constants stay")
        << QStringLiteral("Shop=Магазин") << "Поля <A> и <B> пусты" << msg
        << QStringLiteral("Поля <A> и <B> пусты");
    QTest::newRow("constant in any letter case")
        << QStringLiteral("Shop=Магазин") << "<SHOP>: <shop>" << msg
        << QStringLiteral("Магазин: Магазин");
    QTest::newRow("constant holding constants and escapes")
        << QStringLiteral("Call=Позвоните <Who>\\tтел. <Phone>\nWho=Ивану\nPhone=123")
        << "Ошибка. <Call>" << msg << QStringLiteral("Ошибка. Позвоните Ивану\tтел. 123");
    // The pattern reaches only as far as the constant's own value. The words around <Table> are
    // kept, whereas beside a <MESSAGE> written directly in the text they would be part of the
    // pattern.
    QTest::newRow("constant with its own MESSAGE pattern")
        << QStringLiteral("Table=table \"<MESSAGE>\"") << "Таблица <Table> занята" << msg
        << QStringLiteral("Таблица GOOD занята");
    // <Open> becomes "<", which joins the "Shop>" after it to form <Shop>. Scanning has to resume
    // early enough to see the inserted text together with what follows.
    QTest::newRow("token built by a constant is expanded at the restart")
        << QStringLiteral("Open=<\nShop=Магазин") << "<Open>Shop>" << msg
        << QStringLiteral("Магазин");
    // The bracket after "a" closes nothing; pairing it with the later "<" would lose the token.
    QTest::newRow("stray closing bracket before a token")
        << QStringLiteral("Shop=Магазин") << "a > b <Shop>" << msg
        << QStringLiteral("a > b Магазин");
    // While Loop is being expanded, the <Loop> inside it becomes empty, leaving x and y.
    QTest::newRow("constant referring to itself ends")
        << QStringLiteral("Loop=x<Loop>y") << "[<Loop>]" << msg << QStringLiteral("[xy]");
    // <A> gives a, then b from B, then nothing for the nested <A>. <B> gives ba in the same way,
    // so a name is blocked only inside its own expansion and not for the rest of the text.
    QTest::newRow("constants referring to each other end")
        << QStringLiteral("A=a<B>\nB=b<A>") << "<A>|<B>" << msg << QStringLiteral("ab|ba");
    QTest::newRow("unclosed bracket")
        << QStringLiteral("Shop=Магазин") << "<Shop" << msg << "<Shop";
}

void TestErrorTranslation::shouldExpandErrorText()
{
    QFETCH(QString, constants);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, expanded);

    // The row's constants become the body of the constants section; an empty string leaves the
    // section without entries.
    TranslatingHandler t(QStringLiteral("[<CONSTANTS>]\n") + constants + QLatin1Char('\n'));
    QCOMPARE(t.handler.ExpandErrorText(text, message), expanded);
}

void TestErrorTranslation::shouldTranslateNothingWithoutReadableFile_data()
{
    QTest::addColumn<QString>("iniFile");

    QTest::newRow("no file name") << QString();
    QTest::newRow("blank file name") << QStringLiteral("   ");
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/folder/MercErr.ini");
}

void TestErrorTranslation::shouldTranslateNothingWithoutReadableFile()
{
    QFETCH(QString, iniFile);
    TErrorHandler handler;
    handler.setIniFile(iniFile);
    handler.reloadTranslation();
    QVERIFY(!handler.hasTranslation());
    // Without a translation the result is empty, the same answer as when no section applies, and
    // not the message itself.
    QCOMPARE(handler.TranslateDBMessage(QStringLiteral("violation of anything")), QString());
}

void TestErrorTranslation::shouldBoundExpandedText_data()
{
    QTest::addColumn<QString>("constants");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expanded");

    const qsizetype bound = 16384;
    // Ten to the power eight words of four letters, the first 16 384 characters of them.
    QString tenfold;
    // C0 holds <C1> ten times, C1 holds <C2> ten times, and so on to C7, which holds <C8> ten
    // times. Full expansion would be 400 million characters, so the bound has to act while
    // expanding, not on the finished text.
    for (int level = 0; level < 8; ++level)
        tenfold += QStringLiteral("C%1=%2\n")
                       .arg(level)
                       .arg(QStringLiteral("<C%1>").arg(level + 1).repeated(10));
    tenfold += QStringLiteral("C8=word\n");
    QTest::newRow("constants growing to 10^8 words")
        << tenfold << "<C0>" << QString() << QStringLiteral("word").repeated(bound / 4);
    // "ab" and the 16382 letters of Long fill the bound exactly, so "cd" and the second <Long> add
    // nothing.
    QTest::newRow("text after the bound is cut off")
        << QStringLiteral("Long=%1").arg(QString(bound - 2, u'l')) << "ab<Long>cd<Long>"
        << QString() << QStringLiteral("ab") + QString(bound - 2, u'l');
    // The message has 81920 characters; the bound holds for text taken from the message as well as
    // for constants.
    QTest::newRow("a long message cut out by MESSAGE")
        << QString() << "<MESSAGE>" << QString(5 * bound, u'm') << QString(bound, u'm');
    // No name repeats in this chain, so the guard against self-reference does not stop it. The
    // depth limit does: C0 to C99 give one x each, and the token beyond them leaves no text.
    QString chain;
    for (int i = 0; i < 1000; ++i)
        chain += QStringLiteral("C%1=x<C%2>\n").arg(i).arg(i + 1);
    QTest::newRow("constants nested a hundred deep end there")
        << chain << "<C0>" << QString() << QString(100, u'x');
}

void TestErrorTranslation::shouldBoundExpandedText()
{
    QFETCH(QString, constants);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, expanded);

    TranslatingHandler t(QStringLiteral("[<CONSTANTS>]\n") + constants);
    const QString result = t.handler.ExpandErrorText(text, message);
    // Comparing the sizes first makes a wrong length fail with two numbers instead of a dump of
    // two very long strings.
    QCOMPARE(result.size(), expanded.size());
    QCOMPARE(result, expanded);
}

void TestErrorTranslation::shouldNotReadTranslationFileLargerThanBound()
{
    const QString section = QStringLiteral("[violation]\n<DEFAULT>=Нарушение\n");
    // Shows that the section is readable by itself, so the refusal of the larger file below can
    // only come from its size.
    TranslatingHandler small(section);
    QVERIFY(small.handler.hasTranslation());
    // The padding is a comment line, which adds no entries. Its dashes alone reach MaxFileSize, so
    // the section, the "; " and the line end push the file over the bound.
    QString padding = QStringLiteral("; ") + QString(ErrorIniFile::MaxFileSize, u'-') + kNl;
    TranslatingHandler large(section + padding);
    // The section lies at the very start, well within the bound, yet nothing is loaded: a file
    // that is too large is refused whole, not read up to the limit.
    QVERIFY(!large.handler.hasTranslation());
    QCOMPARE(large.handler.TranslateDBMessage(QStringLiteral("violation of PRIMARY KEY")),
             QString());
}

// Generates main(). Because the Q_OBJECT class is defined in a source file, the moc output has to
// be included after it; otherwise the meta-object that lists the test slots would not be linked
// in.
QTEST_MAIN(TestErrorTranslation)

#include "tst_errortranslation.moc"
