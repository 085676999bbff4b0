#pragma once
// The error translation file as its administrator wrote it: sections and their name=value
// entries in file order (names may hold ";" and backslashes), read as UTF-8, or as
// Windows-1251 when the bytes are not valid UTF-8. Sections and names are found through an
// index, so that a file of many of them costs no more per look-up than a small one.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ErrorIniFile
{
public:
    struct Entry
    {
        QString name;
        QString value;
    };

    struct Section
    {
        QString name;
        QList<Entry> entries;
        QHash<QString, qsizetype> firstEntry; // case-folded name to its first entry
    };

    // The largest file read: a translation file is a few pages of text, and it is read anew
    // for every error.
    static constexpr qint64 MaxFileSize = qint64(1) << 20;

    // Reads the file anew; false (and no sections) when it cannot be read or is larger than
    // MaxFileSize.
    bool load(const QString &fileName);
    // "[name]" starts a section; "name=value" is an entry of the current one (both trimmed,
    // a value in matching quotes loses them); lines starting with ";" are comments. A section
    // named again (without regard to case) continues the first one.
    void parse(const QByteArray &bytes);
    void clear();

    QStringList sectionNames() const;
    bool hasSection(const QString &section) const;
    QList<Entry> entries(const QString &section) const;
    QStringList entryNames(const QString &section) const;
    // The first entry of that name (without regard to case); none when absent.
    std::optional<QString> value(const QString &section, const QString &name) const;

    // UTF-8 (a byte order mark is dropped) when valid, else Windows-1251.
    static QString decodeText(const QByteArray &bytes);

private:
    qsizetype indexOf(const QString &section) const;
    const Section *find(const QString &section) const;

    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // case-folded name to its section
};
