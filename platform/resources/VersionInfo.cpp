/*
 * Keeps texts under upper-case block names and reads them back through the first translation pair.
 * Both setString and blockName fold to upper case, so a block set as "041904b0" is found by value.
 */
#include "platform/resources/VersionInfo.h"

namespace resources {

VersionInfo::VersionInfo(const QList<Translation> &translations) : m_translations(translations) {}

QString VersionInfo::blockName(const Translation &translation)
{
    return QStringLiteral("%1%2")
        .arg(translation.language, 4, 16, QLatin1Char('0'))
        .arg(translation.codePage, 4, 16, QLatin1Char('0'))
        .toUpper();
}

void VersionInfo::setString(const QString &block, const QString &key, const QString &text)
{
    m_blocks[block.toUpper()].insert(key, text);
}

QString VersionInfo::value(const QString &key) const
{
    if (m_translations.isEmpty())
        return QString();
    const auto block = m_blocks.constFind(blockName(m_translations.first()));
    if (block == m_blocks.cend())
        return QString();
    return block->value(key);
}

QString ShortVersion(const QString &fileVersion)
{
    const int first = fileVersion.indexOf(QLatin1Char('.'));
    if (first < 0)
        return fileVersion;
    const int second = fileVersion.indexOf(QLatin1Char('.'), first + 1);
    return second < 0 ? fileVersion : fileVersion.left(second);
}

} // namespace resources
