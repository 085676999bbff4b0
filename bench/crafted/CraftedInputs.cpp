/*
 * Generates extreme inputs whose size and shape are set by the arguments: registry files that are
 * deep, wide or large, texts with nested or chained constants, and SQL scripts with many comments
 * or near matches of the terminator. The functions share nothing but the registry file header, and
 * the same arguments give the same output.
 */
#include "bench/crafted/CraftedInputs.h"

#include <QStringList>

namespace crafted {

namespace {

const QByteArray Header = "Windows Registry Editor Version 5.00\r\n\r\n";

} // namespace

// One key nested depth levels down, holding one value: depth 3 and nameLength 2 give
// [HKEY_CURRENT_USER\kk\kk\kk].
QByteArray deepKeys(int depth, int nameLength)
{
    const QByteArray name(nameLength, 'k');
    QByteArray out = Header + "[HKEY_CURRENT_USER";
    // Widened before multiplying, since the product of two large int arguments could overflow.
    out.reserve(out.size() + qsizetype(depth) * (nameLength + 1) + 64);
    for (int i = 0; i < depth; ++i)
        out += '\\' + name;
    return out + "]\r\n\"x\"=\"1\"\r\n";
}

QByteArray wideValues(int count)
{
    QByteArray out = Header + "[HKEY_CURRENT_USER\\Software\\Wide]\r\n";
    for (int i = 0; i < count; ++i)
        out += "\"v" + QByteArray::number(i) + "\"=\"" + QByteArray::number(i) + "\"\r\n";
    return out;
}

QByteArray wideKeys(int count)
{
    QByteArray out = Header;
    for (int i = 0; i < count; ++i)
        out += "[HKEY_CURRENT_USER\\Software\\Wide\\k" + QByteArray::number(i) + "]\r\n";
    return out;
}

QByteArray longPaths(int branches, int depth, int nameLength)
{
    QByteArray out = Header;
    for (int b = 0; b < branches; ++b) {
        // The branch number leads the name, so the paths part at their first level and share only
        // the root. Branch 3 with nameLength 4 is named "3nnn"; from branch 10 on the names are a
        // character longer.
        const QByteArray name = QByteArray::number(b) + QByteArray(nameLength - 1, 'n');
        out += "[HKEY_CURRENT_USER";
        for (int i = 0; i < depth; ++i)
            out += '\\' + name;
        out += "]\r\n\"x\"=\"1\"\r\n\r\n";
    }
    return out;
}

QByteArray hugeFile(qint64 bytes)
{
    QByteArray out = Header + "[HKEY_CURRENT_USER\\Software\\Huge]\r\n";
    out.reserve(bytes + 2048);
    const QByteArray text(1000, 'h');
    // The size is tested before each line, so the result passes the wanted size by less than one
    // line, at most 1011 bytes, which the extra 2048 reserved cover. Value names repeat after
    // 10,000 lines.
    for (int i = 0; out.size() < bytes; ++i)
        out += "\"v" + QByteArray::number(i % 10000) + "\"=\"" + text + "\"\r\n";
    return out;
}

// Each level names the next one fanOut times, so the text grows with the levels but its expansion
// by powers: 2 levels, fanOut 3 and wordLength 4 expand to 9 words, 36 characters.
QString explodingConstants(int levels, int fanOut, int wordLength)
{
    QStringList lines{QStringLiteral("[<CONSTANTS>]")};
    for (int level = 0; level < levels; ++level) {
        const QString next = QStringLiteral("<C%1>").arg(level + 1);
        lines << QStringLiteral("C%1=%2").arg(level).arg(next.repeated(fanOut));
    }
    lines << QStringLiteral("C%1=%2").arg(levels).arg(QString(wordLength, QLatin1Char('w')));
    lines << QStringLiteral("[Crafted]") << QStringLiteral("<DEFAULT>=<C0>");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Each constant adds one "x" and names the next, so resolving C0 goes count levels deep. With
// count 3, C2 ends the chain by naming C3, which has no definition.
QString chainedConstants(int count)
{
    QString out = QStringLiteral("[<CONSTANTS>]\r\n");
    for (int i = 0; i < count; ++i)
        out += QStringLiteral("C%1=x<C%2>\r\n").arg(i).arg(i + 1);
    return out + QStringLiteral("[Crafted]\r\n<DEFAULT>=<C0>\r\n");
}

QString openBrackets(int count)
{
    return QStringLiteral("[<CONSTANTS>]\r\nC=x\r\n[Crafted]\r\n<DEFAULT>=") +
           QString(count, QLatin1Char('<')) + QStringLiteral(">\r\n");
}

QString commentedStatement(int comments)
{
    QString out = QStringLiteral("select 1\nfrom rdb$database\n");
    // 16 is the length of one comment with its trailing space.
    out.reserve(out.size() + qsizetype(comments) * 16 + 8);
    for (int i = 0; i < comments; ++i)
        out += QStringLiteral("/* a comment */ ");
    return out + QStringLiteral(";\n");
}

QString nearTerminators(int length)
{
    // Each position in the run of "a" matches 31 characters and fails on the 32nd, so a search
    // starting afresh at each one makes 32,000 comparisons for length 1000 before it reaches the
    // real terminator at the end.
    const QString terminator = QString(31, QLatin1Char('a')) + QLatin1Char('b');
    return QStringLiteral("SET TERM %1 ;\nselect 1 from ").arg(terminator) +
           QString(length, QLatin1Char('a')) + terminator;
}

} // namespace crafted
