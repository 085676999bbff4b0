#include "platform/registry/RegFileWriter.h"

#include "platform/registry/RegistryError.h"

#include <vector>

namespace registry {

namespace {

// Lines of continued hex data end with "\" no later than this column, as the editor's do.
constexpr qsizetype LineWidth = 80;

// Strings with line breaks or NULs cannot stand between quotes on one line: they are written
// as hex(1), the registry editor's other form of REG_SZ. Other control characters (the
// column layouts separate their parts with code 4) stay between the quotes, as the editor
// writes them.
bool needsHex(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return true;
    }
    return false;
}

QString hexLine(const QString &prefix, const QByteArray &bytes, const QString &lineEnd)
{
    QString out;
    QString current = prefix;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QString item = QString::number(quint8(bytes.at(i)), 16).rightJustified(2, QLatin1Char('0'));
        if (i + 1 < bytes.size())
            item += QLatin1Char(',');
        if (current.size() + item.size() + 1 > LineWidth) {
            out += current + QLatin1Char('\\') + lineEnd;
            current = QStringLiteral("  ");
        }
        current += item;
    }
    return out + current;
}

QString valueLine(const QString &name, const RegistryValue &value, const QString &lineEnd)
{
    const QString prefix =
        (name.isEmpty() ? QStringLiteral("@") : RegFileWriter::quoted(name)) + QLatin1Char('=');
    switch (value.type()) {
    case RegistryValue::String:
        if (!needsHex(value.text()))
            return prefix + RegFileWriter::quoted(value.text());
        return hexLine(prefix + QStringLiteral("hex(1):"), value.rawData(), lineEnd);
    case RegistryValue::Integer:
        return prefix + QStringLiteral("dword:") +
               QString::number(value.number(), 16).rightJustified(8, QLatin1Char('0'));
    case RegistryValue::Binary:
        return hexLine(prefix + QStringLiteral("hex:"), value.rawData(), lineEnd);
    default:
        return hexLine(prefix + QStringLiteral("hex(%1):").arg(value.type(), 0, 16),
                       value.rawData(), lineEnd);
    }
}

} // namespace

QString RegFileWriter::write(const RegistryKeyNode &key, const QString &keyPath,
                             const QString &lineEnd, bool omitEmptyTop, qsizetype maxLength)
{
    QString out = QStringLiteral("Windows Registry Editor Version 5.00") + lineEnd + lineEnd;
    // Keys in the order of a walk from the top (each before its sub-keys), kept on a stack of
    // our own rather than the program's: a tree of any depth is written in a bounded stack.
    struct Level
    {
        const RegistryKeyNode *node;
        RegistryKeyNode::Children::const_iterator next;
        qsizetype pathLength; // of the key's path in `path`
    };
    QString path = keyPath;
    std::vector<Level> levels;
    const auto enter = [&](const RegistryKeyNode &node, bool omitWhenEmpty) {
        if (!omitWhenEmpty || !node.values().empty()) {
            out += QLatin1Char('[') + path + QLatin1Char(']') + lineEnd;
            for (const auto &[name, value] : node.values())
                out += valueLine(name, value, lineEnd) + lineEnd;
            out += lineEnd;
            if (maxLength >= 0 && out.size() > maxLength) {
                throw RegistryError(
                    RegistryError::TooLarge,
                    QStringLiteral("Настройки заняли бы больше %1 МБ.").arg(maxLength >> 20));
            }
        }
        levels.push_back(Level{&node, node.children().begin(), path.size()});
    };
    enter(key, omitEmptyTop);
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next == level.node->children().end()) {
            levels.pop_back();
            continue;
        }
        const RegistryKeyNode &child = **level.next++;
        path.truncate(level.pathLength);
        path += QLatin1Char('\\') + child.name();
        enter(child, false);
    }
    return out;
}

QString RegFileWriter::quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace registry
