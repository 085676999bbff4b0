#pragma once
// The program's version resource: string blocks of named texts (FileDescription, FileVersion,
// HomePage, ProductName, LegalCopyright, ...) selected by a list of language and code-page
// pairs. Texts are read from the block of the first pair; a missing key reads as empty.

#include <QHash>
#include <QList>
#include <QString>

namespace resources {

class VersionInfo
{
public:
    struct Translation
    {
        quint16 language; // 0x0419 Russian
        quint16 codePage; // 0x04B0 Unicode
    };

    VersionInfo() = default;
    explicit VersionInfo(const QList<Translation> &translations);

    // The version resource of this program, made by the build from the project's version.
    static const VersionInfo &program();

    QList<Translation> translations() const { return m_translations; }
    // The name of a pair's string block: language and code page as four hexadecimal digits
    // each, "041904B0".
    static QString blockName(const Translation &translation);

    void setString(const QString &block, const QString &key, const QString &text);
    // The text of the key in the block of the first pair; empty when there is no pair, no
    // such block or no such key.
    QString value(const QString &key) const;

    QString fileDescription() const { return value(QStringLiteral("FileDescription")); }
    QString fileVersion() const { return value(QStringLiteral("FileVersion")); }
    QString homePage() const { return value(QStringLiteral("HomePage")); }
    QString productName() const { return value(QStringLiteral("ProductName")); }
    QString legalCopyright() const { return value(QStringLiteral("LegalCopyright")); }
    QString email() const { return value(QStringLiteral("E-mail")); }

private:
    QList<Translation> m_translations;
    QHash<QString, QHash<QString, QString>> m_blocks; // block name (upper case) -> key -> text
};

// The version text cut before its second ".": "1.2.1.58" gives "1.2"; a text with fewer
// points is whole.
QString ShortVersion(const QString &fileVersion);

} // namespace resources
