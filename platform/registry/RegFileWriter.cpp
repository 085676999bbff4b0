#include "platform/registry/RegFileWriter.h"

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

void writeKey(QString &out, const RegistryKeyNode &key, const QString &keyPath,
              const QString &lineEnd, bool omitWhenEmpty)
{
    if (!omitWhenEmpty || !key.values().isEmpty()) {
        out += QLatin1Char('[') + keyPath + QLatin1Char(']') + lineEnd;
        for (const auto &[name, value] : key.values())
            out += valueLine(name, value, lineEnd) + lineEnd;
        out += lineEnd;
    }
    for (const auto &child : key.children())
        writeKey(out, *child, keyPath + QLatin1Char('\\') + child->name(), lineEnd, false);
}

} // namespace

QString RegFileWriter::write(const RegistryKeyNode &key, const QString &keyPath,
                             const QString &lineEnd, bool omitEmptyTop)
{
    QString out = QStringLiteral("Windows Registry Editor Version 5.00") + lineEnd + lineEnd;
    writeKey(out, key, keyPath, lineEnd, omitEmptyTop);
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
