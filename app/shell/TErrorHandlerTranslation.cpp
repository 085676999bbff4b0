// The translation of database messages by the administrator's file: section matching,
// search words, "<DEFAULT>", "<LOGGING>", "<MESSAGE>" patterns and constants.

#include "app/shell/DecodeEscapes.h"
#include "app/shell/TErrorHandler.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kConstants = QStringLiteral("<CONSTANTS>");
const QString kDefault = QStringLiteral("<DEFAULT>");
const QString kLogging = QStringLiteral("<LOGGING>");
const QString kMessage = QStringLiteral("<MESSAGE>");

// Token replacements allowed in one expansion: a safety net against constants that build
// ever new tokens out of one another.
const int kExpansionBudget = 10000;
// The longest text an expansion gives: far more than an error window shows, and it bounds the
// work of every replacement, as constants may grow into texts of any length.
const qsizetype kMaxExpandedLength = 16384;
// Characters the replacements of one expansion may build in all (each builds its new text):
// what a few hundred replacements at the longest cost, a few milliseconds.
const qsizetype kExpansionWork = 256 * kMaxExpandedLength;
// Constants inside constants deeper than this give nothing, as a loop does: each level is a
// call of its own.
const qsizetype kMaxNesting = 100;

bool isReservedName(const QString &name)
{
    return name.compare(kDefault, Qt::CaseInsensitive) == 0 ||
           name.compare(kLogging, Qt::CaseInsensitive) == 0;
}

bool containsAnyWord(const QString &entryName, const QString &message)
{
    const QStringList words = entryName.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const QString decoded = DecodeEscapes(word);
        if (!decoded.isEmpty() && message.contains(decoded, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

void TErrorHandler::reloadTranslation()
{
    m_messageSections.clear();
    m_constantNames.clear();
    m_constantIndex.clear();
    m_maxConstantNameLength = 0;
    m_translationPath.clear();
    m_translationOpen = !m_iniPath.isEmpty() && m_ini.load(m_iniPath);
    if (m_translationOpen) {
        m_translationPath = m_iniPath;
    } else if (!m_iniPath.isEmpty() && !m_defaultIniFile.isEmpty() && !QFile::exists(m_iniPath) &&
               QFileInfo(m_iniFile.trimmed()).fileName() == m_iniFile.trimmed()) {
        m_translationOpen = m_ini.load(m_defaultIniFile);
        if (m_translationOpen)
            m_translationPath = m_defaultIniFile;
    }
    if (!m_translationOpen)
        return;
    m_messageSections = m_ini.sectionNames();
    for (qsizetype i = 0; i < m_messageSections.size(); ++i) {
        if (m_messageSections.at(i).compare(kConstants, Qt::CaseInsensitive) == 0) {
            m_messageSections.removeAt(i);
            m_constantNames = m_ini.entryNames(kConstants);
            for (const QString &name : std::as_const(m_constantNames)) {
                const QString key = name.toCaseFolded();
                if (!m_constantIndex.contains(key))
                    m_constantIndex.insert(key, name);
                m_maxConstantNameLength = qMax(m_maxConstantNameLength, name.size());
            }
            break;
        }
    }
}

QString TErrorHandler::TranslateDBMessage(const QString &message)
{
    QString result;
    if (!m_translationOpen)
        return result;
    for (const QString &section : std::as_const(m_messageSections)) {
        const QString start = DecodeEscapes(section);
        if (start.compare(message.left(start.size()), Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<QString> logging = m_ini.value(section, kLogging);
        const auto applyLogging = [this, &logging] {
            if (!logging)
                return;
            bool ok = false;
            const int on = logging->trimmed().toInt(&ok);
            if (ok)
                m_saveLog = on != 0;
        };
        const QList<ErrorIniFile::Entry> entries = m_ini.entries(section);
        for (const ErrorIniFile::Entry &entry : entries) {
            if (isReservedName(entry.name) || !containsAnyWord(entry.name, message))
                continue;
            result = ExpandErrorText(entry.value, message);
            applyLogging();
            break;
        }
        if (result.isEmpty()) {
            result = ExpandErrorText(m_ini.value(section, kDefault).value_or(message), message);
            applyLogging();
        }
    }
    return result;
}

QString TErrorHandler::ExpandErrorText(const QString &text, const QString &message) const
{
    QStringList expanding;
    ExpansionBudget budget{kExpansionBudget, kExpansionWork};
    return expand(text, message, expanding, budget);
}

QString TErrorHandler::expand(const QString &text, const QString &message, QStringList &expanding,
                              ExpansionBudget &budget) const
{
    QString result = DecodeEscapes(text);

    // The text around "<MESSAGE>" is a pattern that cuts the wanted piece out of the message.
    const qsizetype marker = result.indexOf(kMessage, 0, Qt::CaseInsensitive);
    if (marker >= 0) {
        const QString prefix = result.left(marker);
        const QString suffix = result.mid(marker + kMessage.size());
        const qsizetype at = prefix.isEmpty() ? 0 : message.indexOf(prefix);
        qsizetype end = -1;
        if (at >= 0) {
            const qsizetype from = at + prefix.size();
            end = suffix.isEmpty() ? message.size() : message.indexOf(suffix, from);
            if (end >= 0)
                result = message.mid(from, end - from);
        }
        if (at < 0 || end < 0)
            result = message;
    }
    result.truncate(kMaxExpandedLength);

    // Constant tokens; the scan starts again at the beginning after each replacement. A
    // constant met again inside its own expansion (directly or through others) gives nothing.
    qsizetype pos = 0;
    qsizetype close = -1; // the first ">" after the last "<" looked at
    while (budget.replacements > 0 && budget.characters > 0) {
        // The ">" is looked for after the "<", so that a stray ">" in front of a token does
        // not hide the token. Every "<" before it has that same ">" as its first.
        const qsizetype open = result.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        if (close < open)
            close = result.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        const qsizetype nameLength = close - open - 1;
        const auto constant =
            nameLength > m_maxConstantNameLength
                ? m_constantIndex.cend()
                : m_constantIndex.constFind(
                      QStringView(result).mid(open + 1, nameLength).toString().toCaseFolded());
        if (constant == m_constantIndex.cend()) {
            pos = open + 1;
            continue;
        }
        --budget.replacements;
        const QString constantName = constant.value();
        QString replacement;
        if (expanding.size() < kMaxNesting &&
            !expanding.contains(constantName, Qt::CaseInsensitive)) {
            expanding.append(constantName);
            replacement = expand(m_ini.value(kConstants, constantName).value_or(QString()), message,
                                 expanding, budget);
            expanding.removeLast();
        }
        // The text past the bound is cut off and left unexpanded.
        replacement.truncate(kMaxExpandedLength - open);
        const qsizetype room = kMaxExpandedLength - open - replacement.size();
        result = result.left(open) + replacement + result.mid(close + 1, room);
        budget.characters -= result.size() + 1;
        pos = 0;
        close = -1;
    }
    return result;
}
