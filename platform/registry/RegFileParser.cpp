/*
 * Turns the bytes of a registry file into a list of sections with their values and applies nothing
 * itself. parse checks the size, decode finds the text encoding, and Parser walks the text once
 * with a cursor and a line counter. Each reader starts with the cursor on its first character and
 * leaves it just past what it read. The header sets how strings in hex data are converted later.
 * Faults throw RegistryError, and sections are handed over only at the end, so a bad file yields
 * no partial result.
 */
#include "platform/registry/RegFileParser.h"

#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryKeyNode.h"
#include "platform/registry/RegistryLimits.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace registry {

namespace {

const QString Header5 = QStringLiteral("Windows Registry Editor Version 5.00");
const QString Header4 = QStringLiteral("REGEDIT4");

bool isUserHive(const QString &root)
{
    return root.compare(QLatin1String("HKEY_CURRENT_USER"), Qt::CaseInsensitive) == 0 ||
           root.compare(QLatin1String("HKCU"), Qt::CaseInsensitive) == 0;
}

// Gives 0 to 15, or -1 for another character. The readers use -1 as the end of a number, and the
// null character that peek returns at the end of the text gives -1 too.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A recursive-descent reader over the whole text, so that a quoted string may run over a
// line break (as the registry editor writes strings that contain one).
class Parser
{
public:
    Parser(const QString &text, const QString &fileName) : m_text(text), m_fileName(fileName) {}

    QList<RegFileSection> run()
    {
        // A byte order mark left in the text would become part of the first line and make the
        // header comparison fail.
        if (m_text.startsWith(QChar(0xFEFF)))
            m_pos = 1;
        readHeader();
        // A reader stops at the end of its line and this loop steps over the line break. What
        // follows a value on the same line is checked in readValue, not here.
        while (!atEnd()) {
            skipBlanks();
            if (atLineEnd()) {
                skipLineEnd();
                continue;
            }
            const QChar c = peek();
            if (c == QLatin1Char(';'))
                restOfLine();
            else if (c == QLatin1Char('['))
                readSection();
            else if (c == QLatin1Char('"') || c == QLatin1Char('@'))
                readValue();
            else
                fail(QStringLiteral("непонятная строка"));
        }
        return m_sections;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this gives a null character, which equals none of the characters tested for, so
    // callers can look ahead without checking the end first.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool atLineEnd() const
    {
        return atEnd() || peek() == QLatin1Char('\r') || peek() == QLatin1Char('\n');
    }
    void skipBlanks()
    {
        while (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t'))
            ++m_pos;
    }
    // Takes "\r\n", "\r" or "\n" as one break and counts one line. Call it only at a line end:
    // elsewhere it would count a line without moving.
    void skipLineEnd()
    {
        if (atEnd())
            return;
        if (peek() == QLatin1Char('\r'))
            ++m_pos;
        if (peek() == QLatin1Char('\n'))
            ++m_pos;
        ++m_line;
    }
    // Leaves the line break unread, so that skipLineEnd can count it.
    QString restOfLine()
    {
        const qsizetype start = m_pos;
        while (!atLineEnd())
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }
    // Moves the cursor only on success, so a failed try can be followed by another word. Near the
    // end of the text the compared piece is shorter and doesn't match.
    bool match(QLatin1String word)
    {
        if (QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        m_pos += word.size();
        return true;
    }

    [[noreturn]] void tooLarge(const QString &what, int line = 0) const
    {
        throw RegistryError(RegistryError::TooLarge,
                            QStringLiteral("Файл реестра \"%1\" не загружен, строка %2: %3.")
                                .arg(m_fileName)
                                .arg(line ? line : m_line)
                                .arg(what));
    }

    [[noreturn]] void fail(const QString &what, int line = 0) const
    {
        throw RegistryError(RegistryError::SyntaxError,
                            QStringLiteral("Ошибка в файле реестра \"%1\", строка %2: %3.")
                                .arg(m_fileName)
                                .arg(line ? line : m_line)
                                .arg(what));
    }

    // Blank lines may come before the header, but a comment may not: the first line with text has
    // to be one of the two headers, in either case of letters.
    void readHeader()
    {
        while (!atEnd()) {
            skipBlanks();
            if (!atLineEnd())
                break;
            skipLineEnd();
        }
        const QString first = restOfLine().trimmed();
        if (first.compare(Header5, Qt::CaseInsensitive) == 0) {
            m_regedit4 = false;
        } else if (first.compare(Header4, Qt::CaseInsensitive) == 0) {
            m_regedit4 = true;
        } else {
            throw RegistryError(
                RegistryError::NotRegFile,
                QStringLiteral("Файл \"%1\" не является файлом реестра.").arg(m_fileName),
                QStringLiteral("Файл реестра начинается со строки \"%1\" или \"%2\".")
                    .arg(Header5, Header4));
        }
    }

    void readSection()
    {
        // "[-HKCU\A\B]" loses its brackets and then its minus, which sets deleteKey; the path
        // splits into HKCU, A and B, and the stored key is A, B.
        const QString text = restOfLine().trimmed();
        // The bracket has to be the last character of the line apart from blanks, so a comment
        // after it is an error. A "]" inside the name is allowed.
        if (!text.endsWith(QLatin1Char(']')))
            fail(QStringLiteral("имя раздела не закрыто скобкой \"]\""));
        QString inner = text.mid(1, text.size() - 2);
        RegFileSection section;
        section.line = m_line;
        section.deleteKey = inner.startsWith(QLatin1Char('-'));
        if (section.deleteKey)
            inner.remove(0, 1);
        QStringList segments = splitKeyPath(inner);
        if (segments.isEmpty())
            fail(QStringLiteral("пустое имя раздела"));
        // One section of another hive rejects the whole file, not just that section.
        if (!isUserHive(segments.first())) {
            throw RegistryError(
                RegistryError::OutsideUserHive,
                QStringLiteral("Файл \"%1\" содержит раздел вне HKEY_CURRENT_USER "
                               "(строка %2): \"%3\". Загружаются только личные настройки "
                               "пользователя.")
                    .arg(m_fileName)
                    .arg(m_line)
                    .arg(inner));
        }
        // The hive has been checked and is dropped: the limits below and the stored key count from
        // the level under it.
        segments.removeFirst();
        if (segments.size() > RegistryLimits::MaxDepth) {
            tooLarge(QStringLiteral("вложенность разделов больше %1 уровней")
                         .arg(RegistryLimits::MaxDepth));
        }
        for (const QString &segment : std::as_const(segments)) {
            if (segment.size() > RegistryLimits::MaxKeyNameLength) {
                tooLarge(QStringLiteral("имя раздела длиннее %1 символов")
                             .arg(RegistryLimits::MaxKeyNameLength));
            }
        }
        // "[HKCU]" alone is valid and gives an empty key, so values can be set at the root;
        // "[-HKCU]" would remove all of the user's settings and is refused.
        if (section.deleteKey && segments.isEmpty())
            fail(QStringLiteral("раздел HKEY_CURRENT_USER нельзя удалить целиком"));
        section.key = segments;
        m_sections.append(section);
    }

    // Adds one value to the last section read. "@" gives an empty name, the key's default value. A
    // "-" after the "=" leaves the optional empty, which marks the value for deletion, as opposed
    // to a value with empty data.
    void readValue()
    {
        if (m_sections.isEmpty())
            fail(QStringLiteral("значение до первого раздела"));
        if (m_sections.last().deleteKey)
            fail(QStringLiteral("значение в удаляемом разделе"));
        // A quoted name or string may run over several lines, so the first line is kept for
        // messages about the value as a whole.
        const int line = m_line;
        QString name;
        if (peek() == QLatin1Char('@'))
            ++m_pos;
        else
            name = readQuoted();
        if (name.size() > RegistryLimits::MaxValueNameLength) {
            tooLarge(QStringLiteral("имя значения длиннее %1 символов")
                         .arg(RegistryLimits::MaxValueNameLength),
                     line);
        }
        skipBlanks();
        if (peek() != QLatin1Char('='))
            fail(QStringLiteral("после имени значения ожидается \"=\""));
        ++m_pos;
        skipBlanks();
        std::optional<RegistryValue> value;
        if (peek() == QLatin1Char('-'))
            ++m_pos;
        else
            value = readData(line);
        // Hex lists are limited while they are read, but quoted strings are not, and 8-bit text
        // from hex data grows when it becomes UTF-16. The final size is therefore checked here.
        if (value && value->rawData().size() > RegistryLimits::MaxValueSize)
            tooLargeValue(line);
        skipBlanks();
        if (!atLineEnd())
            fail(QStringLiteral("лишние символы после значения"));
        m_sections.last().values.append({name, value});
    }

    [[noreturn]] void tooLargeValue(int line = 0) const
    {
        // The shift by 10 turns bytes into kilobytes for the message.
        tooLarge(QStringLiteral("значение больше %1 КБ").arg(RegistryLimits::MaxValueSize >> 10),
                 line);
    }

    // A backslash escapes only a backslash or a quote; before another character it stays as text.
    // Thus "C:\\Tmp" is read as C:\Tmp, and "a\b" keeps its backslash. Line breaks inside the
    // quotes become part of the string.
    QString readQuoted()
    {
        const int startLine = m_line;
        ++m_pos; // the opening quote
        QString out;
        while (true) {
            // Reports the line of the opening quote; by now the line counter has run on to the end
            // of the file.
            if (atEnd())
                fail(QStringLiteral("не закрыта кавычка"), startLine);
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"'))
                return out;
            if (c == QLatin1Char('\\') &&
                (peek() == QLatin1Char('\\') || peek() == QLatin1Char('"'))) {
                out += m_text.at(m_pos++);
                continue;
            }
            // In "\r\n" only the "\n" counts, so the pair adds one line; a lone "\r" counts by
            // itself.
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && peek() != QLatin1Char('\n')))
                ++m_line;
            out += c;
        }
    }

    // Reads digits until the first other character: "1f" gives 1 * 16 + 15 = 31. No digits, or
    // more than maxDigits, is an error. Callers pass 8, which is exactly 32 bits, so the number
    // can't overflow.
    quint32 readHexNumber(int maxDigits, const QString &what)
    {
        quint32 number = 0;
        int digits = 0;
        while (hexDigit(peek()) >= 0) {
            if (++digits > maxDigits)
                fail(what);
            number = number * 16 + quint32(hexDigit(peek()));
            ++m_pos;
        }
        if (digits == 0)
            fail(what);
        return number;
    }

    // The form is chosen by how the data begins: a quote, "dword:" or "hex". Plain "hex:" means
    // binary, while "hex(2):" carries the type number, itself in hexadecimal.
    RegistryValue readData(int line)
    {
        if (peek() == QLatin1Char('"'))
            return RegistryValue::fromString(readQuoted());
        if (match(QLatin1String("dword:")))
            return RegistryValue::fromInteger(
                readHexNumber(8, QStringLiteral("неверное число dword")));
        if (match(QLatin1String("hex"))) {
            quint32 type = RegistryValue::Binary;
            if (peek() == QLatin1Char('(')) {
                ++m_pos;
                type = readHexNumber(8, QStringLiteral("неверный тип в hex(...)"));
                if (peek() != QLatin1Char(')'))
                    fail(QStringLiteral("неверный тип в hex(...)"));
                ++m_pos;
            }
            if (peek() != QLatin1Char(':'))
                fail(QStringLiteral("после hex ожидается \":\""));
            ++m_pos;
            return hexValue(type, readHexList());
        }
        fail(QStringLiteral("неизвестный вид данных"), line);
    }

    // Reads bytes up to a line end; a backslash at the end of a line continues the list on the
    // next. "0a,b,\" followed by "ff" gives the bytes 0A, 0B and FF. An empty list is valid, and
    // so is a comma after the last byte.
    QByteArray readHexList()
    {
        QByteArray bytes;
        while (true) {
            skipBlanks();
            if (peek() == QLatin1Char('\\')) {
                ++m_pos;
                skipBlanks();
                if (!atLineEnd())
                    fail(QStringLiteral("после \"\\\" ожидается конец строки"));
                // Goes through skipLineEnd so that continued lines are counted and later messages
                // name the right line.
                skipLineEnd();
                skipBlanks();
                if (peek() == QLatin1Char(';'))
                    restOfLine(); // a comment inside continued data
                continue;
            }
            if (atLineEnd())
                return bytes;
            const int high = hexDigit(peek());
            if (high < 0)
                fail(QStringLiteral("неверный байт в шестнадцатеричных данных"));
            ++m_pos;
            int byte = high;
            // One digit is enough for a byte. With two, the first is the high half: "1f" is 1 * 16
            // + 15 = 31.
            if (hexDigit(peek()) >= 0)
                byte = byte * 16 + hexDigit(m_text.at(m_pos++));
            bytes.append(char(byte));
            // Tested after each byte, so an oversized list stops at the limit and isn't first
            // gathered whole.
            if (bytes.size() > RegistryLimits::MaxValueSize)
                tooLargeValue();
            skipBlanks();
            // A missing comma is accepted only before a line end or a continuation; "0a 0b" is an
            // error.
            if (peek() == QLatin1Char(','))
                ++m_pos;
            else if (!atLineEnd() && peek() != QLatin1Char('\\'))
                fail(QStringLiteral("между байтами ожидается \",\""));
        }
    }

    // REGEDIT4 files hold strings in hex(1), hex(2) and hex(7) as 8-bit text, version 5 as
    // UTF-16LE; both become the registry's UTF-16LE.
    RegistryValue hexValue(quint32 type, QByteArray bytes) const
    {
        if (!m_regedit4)
            return RegistryValue::fromRaw(type, bytes);
        if (type == RegistryValue::String || type == RegistryValue::ExpandString) {
            // The closing zero is a terminator and not text: 41 42 00 becomes "AB". Only one is
            // removed.
            if (bytes.endsWith('\0'))
                bytes.chop(1);
            return RegistryValue::fromString(RegFileParser::decode(bytes),
                                             RegistryValue::Type(type));
        }
        if (type == RegistryValue::MultiString) {
            QStringEncoder utf16(QStringConverter::Utf16LE);
            return RegistryValue::fromRaw(type, utf16.encode(RegFileParser::decode(bytes)));
        }
        return RegistryValue::fromRaw(type, bytes);
    }

    const QString m_text;
    const QString m_fileName;
    QList<RegFileSection> m_sections;
    // Index of the next unread character.
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_regedit4 = false;
};

} // namespace

QList<RegFileSection> RegFileParser::parse(const QByteArray &data, const QString &fileName)
{
    // Tested on the raw bytes, before decoding makes a second and often larger copy.
    if (data.size() > RegistryLimits::MaxFileSize)
        throw fileTooLarge(fileName);
    return Parser(decode(data), fileName).run();
}

// Builds the error without throwing it; the shift by 20 turns bytes into megabytes.
RegistryError RegFileParser::fileTooLarge(const QString &fileName)
{
    return RegistryError(RegistryError::TooLarge,
                         QStringLiteral("Файл реестра \"%1\" больше %2 МБ и не загружен.")
                             .arg(fileName)
                             .arg(RegistryLimits::MaxFileSize >> 20));
}

// Tries the surest signs first: byte order marks, then the zero-byte pattern, then strict UTF-8,
// and the 8-bit code pages last. The order matters because a code page accepts nearly any bytes
// and would hide the other encodings. The bytes CF F0 are not valid UTF-8, since F0 can't follow
// CF, so they are read as windows-1251 "Пр".
QString RegFileParser::decode(const QByteArray &data)
{
    if (data.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(data.mid(2));
    if (data.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(data.mid(2));
    if (data.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8).decode(data.mid(3));
    // UTF-16LE without a BOM: ASCII text with every second byte zero.
    if (data.size() >= 2 && data.at(0) != '\0' && data.at(1) == '\0')
        return QStringDecoder(QStringConverter::Utf16LE).decode(data);
    QStringDecoder utf8(QStringConverter::Utf8);
    // The result must be a QString and not auto: decode returns a proxy that does its work on
    // conversion, and hasError below is meaningful only after that. Plain ASCII passes here.
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Whether this code page exists depends on how Qt was built, hence the check. Latin-1 is the
    // last resort because it maps each byte to a character and can't fail, though Cyrillic text
    // then comes out as other letters.
    QStringDecoder cp1251("windows-1251");
    if (cp1251.isValid())
        return cp1251.decode(data);
    return QString::fromLatin1(data);
}

} // namespace registry
