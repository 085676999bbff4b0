/*
 * Turns the argument list into a ToolArguments value in one pass over the list, followed by checks
 * on what was collected. Options fill their fields at once, while other words wait in a list that
 * must end up as the command and the script path. Every rejection goes through one helper that
 * throws a Usage error with the usage text appended, so parse() returns only for a help request or
 * a complete command line.
 */
#include "tools/ziviredid/ToolArguments.h"

#include "tools/ziviredid/UpdateError.h"

namespace {

bool isOption(const QString &arg, const char *name)
{
    // The comparison ignores case, so -ALIAS and -alias are the same option.
    return arg.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

[[noreturn]] void refuse(const QString &message)
{
    throw UpdateError(UpdateFailure::Usage, message + QLatin1Char('\n') + ToolArguments::usage());
}

} // namespace

ToolArguments ToolArguments::parse(const QStringList &args)
{
    ToolArguments result;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Any user of the machine reads a process's command line: a password given there is
        // refused before anything else, so that nobody comes to rely on it.
        if (arg.startsWith(QStringLiteral("-pass"), Qt::CaseInsensitive) ||
            arg.startsWith(QStringLiteral("--pass"), Qt::CaseInsensitive))
            refuse(QStringLiteral(
                "Пароль в командной строке не принимается: командную строку видят все "
                "пользователи компьютера. Передайте пароль одной строкой на "
                "стандартный ввод."));
        if (isOption(arg, "-h") || isOption(arg, "-help") || isOption(arg, "--help") ||
            isOption(arg, "-?")) {
            result.help = true;
        } else if (isOption(arg, "-v")) {
            result.verbose = true;
        } else if (isOption(arg, "-alias") || isOption(arg, "-user")) {
            // The value is the next argument, taken by moving the index on, so the loop doesn't
            // see it again. An option that ends the list has no value and is refused.
            if (i + 1 >= args.size())
                refuse(QStringLiteral("После %1 нужно значение.").arg(arg));
            (isOption(arg, "-alias") ? result.alias : result.user) = args.at(++i);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            // A lone "-" is not an option here and counts as a positional word.
            refuse(QStringLiteral("Неизвестный параметр %1.").arg(arg));
        } else {
            positional << arg;
        }
    }
    // Help wins over a missing command, script or alias, but an unknown option anywhere in the
    // list has already been refused by the loop.
    if (result.help)
        return result;
    if (positional.isEmpty() ||
        positional.first().compare(QStringLiteral("r"), Qt::CaseInsensitive))
        refuse(QStringLiteral("Первым параметром должна быть команда r (применить скрипт)."));
    if (positional.size() != 2)
        refuse(positional.size() < 2 ? QStringLiteral("Не указан файл скрипта обновления.")
                                     : QStringLiteral("Лишние параметры: %1.")
                                           .arg(positional.mid(2).join(QLatin1Char(' '))));
    result.scriptPath = positional.at(1);
    if (result.alias.trimmed().isEmpty())
        refuse(QStringLiteral("Не указан псевдоним базы данных (-alias)."));
    return result;
}

QString ToolArguments::usage()
{
    return QStringLiteral(
        "Применение: ziviredid r <скрипт.rSql> -alias <псевдоним> [-user <пользователь>] [-v]\n"
        "Пароль читается из стандартного ввода (одна строка).\n"
        "  -alias  псевдоним базы данных из списка баз данных (aliases.ini)\n"
        "  -user   пользователь БД (по умолчанию USER NAME псевдонима)\n"
        "  -v      печатать каждую выполняемую команду");
}
