/*
 * Turns INI text into an ordered list of aliases and back, with passwords dropped in both
 * directions. read hands a whole file to parse, which walks the lines while remembering the
 * section it is in; append adds one section made by format at the end of a file without rewriting
 * what precedes it. Nothing is kept between calls.
 */
#include "db/AliasesFile.h"

#include "platform/errors/EAnyError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kDriverKey = QStringLiteral("DRIVER");
const QString kPasswordKey = QStringLiteral("PASSWORD");

int indexOfAlias(const QList<DatabaseAlias> &aliases, const QString &name)
{
    for (int i = 0; i < aliases.size(); ++i) {
        if (aliases.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QList<DatabaseAlias> AliasesFile::parse(const QString &text)
{
    QList<DatabaseAlias> aliases;
    // Index of the section that takes the entries, -1 while there is none. An index stays valid
    // when the list reallocates; a reference held across sections would not.
    int current = -1;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.lastIndexOf(QLatin1Char(']'));
            // The last "]" closes the name, so "[a]b]" gives "a]b"; without one the rest of the
            // line is taken, so "[Main" gives "Main".
            const QString name = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            if (name.isEmpty()) {
                // A section without a name ends the previous one, so its entries are dropped
                // instead of landing in the alias above.
                current = -1;
                continue;
            }
            current = indexOfAlias(aliases, name);
            if (current < 0) {
                aliases.append(DatabaseAlias{name, {}, {}});
                current = aliases.size() - 1;
            }
            continue;
        }
        if (current < 0)
            continue;
        // Only the first "=" splits: "A=b=c" gives A the value "b=c". At position 0 the name would
        // be empty, so "=x" is skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        DatabaseAlias &alias = aliases[current];
        if (key.compare(kDriverKey, Qt::CaseInsensitive) == 0)
            alias.driver = value;
        else if (key.compare(kPasswordKey, Qt::CaseInsensitive) != 0)
            alias.setParam(key, value);
    }
    return aliases;
}

QString AliasesFile::format(const DatabaseAlias &alias)
{
    QString text = QLatin1Char('[') + alias.name + QStringLiteral("]\n");
    text += kDriverKey + QLatin1Char('=') + alias.driver + QLatin1Char('\n');
    for (const auto &p : alias.params) {
        if (p.first.compare(kPasswordKey, Qt::CaseInsensitive) == 0)
            continue;
        text += p.first + QLatin1Char('=') + p.second + QLatin1Char('\n');
    }
    return text;
}

QList<DatabaseAlias> AliasesFile::read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

void AliasesFile::append(const QString &fileName, const DatabaseAlias &alias)
{
    const QString title = QStringLiteral("Ошибка записи списка баз данных:");
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    QByteArray before;
    if (file.open(QIODevice::ReadOnly)) {
        before = file.readAll();
        file.close();
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EAnyError(title, fileName + QStringLiteral(": ") + file.errorString(),
                        QStringLiteral("Не могу записать файл ") + fileName + QLatin1Char('.'));
    QByteArray text;
    // An unfinished last line is ended first, or the section header would become part of that
    // entry. The second break sets sections apart: "A=1" without a line break gets two, with one
    // it gets one more, and an empty file gets none.
    if (!before.isEmpty() && !before.endsWith('\n'))
        text += '\n';
    if (!before.trimmed().isEmpty())
        text += '\n';
    text += format(alias).toUtf8();
    // QFile buffers what is written, so a full disk may show only at the flush.
    if (file.write(text) != text.size() || !file.flush())
        throw EAnyError(title, fileName + QStringLiteral(": ") + file.errorString(),
                        QStringLiteral("Не могу записать файл ") + fileName + QLatin1Char('.'));
}
