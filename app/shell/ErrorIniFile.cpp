/*
 * Turns the bytes of a translation file into sections and entries kept in file order, with hash
 * indexes beside the lists for look-ups. load checks the size and hands the bytes to parse, which
 * decodes them, splits them into lines and fills lists and indexes together. Look-ups of a section
 * go through find, which folds the case of the name just as parse did when storing it. The indexes
 * hold positions, not pointers, so they stay valid while the lists grow.
 */
#include "app/shell/ErrorIniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Windows-1251, bytes 0x80..0xFF (0x98 has no character).
const char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Bytes below 0x80 are ASCII and map to themselves; the rest index the table from 0x80, so 0xC0
// reads element 64, which is U+0410.
QString fromCp1251(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // char may be signed: without the cast a byte such as 0xC0 would be negative, count as
        // below 0x80 and miss the table.
        const auto b = static_cast<unsigned char>(ch);
        out += b < 0x80 ? QChar(b) : QChar(kCp1251High[b - 0x80]);
    }
    return out;
}

QString unquoted(const QString &value)
{
    // The minimum of two characters keeps a lone quote as it is. A pair of quotes with nothing
    // between gives an empty value, and differing quotes at the two ends stay.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

QString ErrorIniFile::decodeText(const QByteArray &bytes)
{
    QByteArray body = bytes;
    // The mark goes before either decoding, so the Windows-1251 fallback does not turn it into
    // three characters of text.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the bytes an error too. The conversion
    // happens when the QString is built, so hasError means something only after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return fromCp1251(body);
}

bool ErrorIniFile::load(const QString &fileName)
{
    clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > MaxFileSize) {
        qWarning("The error translation file %s is larger than %lld bytes and is not read.",
                 qPrintable(fileName), MaxFileSize);
        return false;
    }
    // The limit is repeated here because the file may have grown since its size was checked.
    parse(file.read(MaxFileSize));
    return true;
}

void ErrorIniFile::clear()
{
    m_sections.clear();
    m_sectionIndex.clear();
}

void ErrorIniFile::parse(const QByteArray &bytes)
{
    clear();
    const QString text = decodeText(bytes);
    // Points into m_sections, whose storage an append may move. Each section line sets it again
    // after its append, so entries go through a current pointer.
    Section *current = nullptr;
    for (QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
        // Trimming also takes off the CR that splitting at LF leaves on lines ended by CR LF.
        const QString line = rawLine.trimmed().toString();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // The last bracket closes the name, so "[a[1]]" gives "a[1]", and text after it is
            // ignored. Without a closing bracket the rest of the line is the name.
            const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
            const QString name = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            qsizetype index = indexOf(name);
            if (index < 0) {
                m_sections.append(Section{name, {}, {}});
                index = m_sections.size() - 1;
                m_sectionIndex.insert(name.toCaseFolded(), index);
            }
            current = &m_sections[index];
            continue;
        }
        // Entries before the first section line belong nowhere and are dropped.
        if (!current)
            continue;
        // The first "=" divides the line, so "a=b=c" gives the name "a" and the value "b=c". A
        // line without one is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString key = name.toCaseFolded();
        // The size before the append is the position the new entry will get. A repeated name keeps
        // its first position here, while the later entry still joins the list.
        if (!current->firstEntry.contains(key))
            current->firstEntry.insert(key, current->entries.size());
        current->entries.append(Entry{name, unquoted(line.mid(eq + 1).trimmed())});
    }
}

qsizetype ErrorIniFile::indexOf(const QString &section) const
{
    return m_sectionIndex.value(section.toCaseFolded(), -1);
}

// The pointer leads into m_sections and holds only until the next parse or clear.
const ErrorIniFile::Section *ErrorIniFile::find(const QString &section) const
{
    const qsizetype i = indexOf(section);
    return i < 0 ? nullptr : &m_sections.at(i);
}

QStringList ErrorIniFile::sectionNames() const
{
    QStringList names;
    names.reserve(m_sections.size());
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

bool ErrorIniFile::hasSection(const QString &section) const
{
    return find(section) != nullptr;
}

QList<ErrorIniFile::Entry> ErrorIniFile::entries(const QString &section) const
{
    const Section *s = find(section);
    return s ? s->entries : QList<Entry>();
}

QStringList ErrorIniFile::entryNames(const QString &section) const
{
    QStringList names;
    for (const Entry &e : entries(section))
        names << e.name;
    return names;
}

std::optional<QString> ErrorIniFile::value(const QString &section, const QString &name) const
{
    if (const Section *s = find(section)) {
        const auto found = s->firstEntry.constFind(name.toCaseFolded());
        if (found != s->firstEntry.cend())
            return s->entries.at(found.value()).value;
    }
    return std::nullopt;
}
