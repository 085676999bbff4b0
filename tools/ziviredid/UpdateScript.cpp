/*
 * Turns script text into a checked header and a list of commands. read() loads the file and hands
 * its text to parse(), which splits it into statements, takes the first as the header and keeps
 * the rest in order. Everything about the header is checked here, before a database is involved,
 * because the runner relies on its values being fit for R_VERSION and on the two versions being
 * different. Failures are UpdateError with the Script kind, and read() adds the file name to those
 * raised by parse().
 */
#include "tools/ziviredid/UpdateScript.h"

#include "db/DBVersion.h"
#include "platform/sql/ScriptRunner.h"
#include "tools/ziviredid/UpdateError.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// R_VERSION keeps the type and the version in VARCHAR(20): a longer one would fail only when
// the last command has already been applied.
const int kMaxVersionRecordText = 20;

const QString kHeaderForm = QStringLiteral("UPGRADE <тип БД> FROM <версия> TO <версия>;");

// The three captures are the type, the starting version and the final version. They accept any run
// of non-space characters, so a header with a bad value still matches and requireRecordText() can
// name that value instead of reporting that there is no header.
const QRegularExpression &headerPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^UPGRADE\\s+(\\S+)\\s+FROM\\s+(\\S+)\\s+TO\\s+(\\S+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Looser than headerPattern(): the word UPGRADE at the start is enough, so a malformed second
// header is caught too. The word boundary lets a longer word such as UPGRADED pass.
bool startsLikeHeader(const QString &statement)
{
    static const QRegularExpression re(QStringLiteral("^UPGRADE\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

// message has %1 for the value and %2 for the longest length allowed.
void requireRecordText(const QString &value, const QRegularExpression &form, const QString &message)
{
    // A value of exactly 20 characters is accepted and one of 21 is refused.
    if (!form.match(value).hasMatch() || value.size() > kMaxVersionRecordText)
        throw UpdateError(UpdateFailure::Script, message.arg(value).arg(kMaxVersionRecordText));
}

} // namespace

UpdateScript UpdateScript::parse(const QString &text)
{
    QStringList statements = sql::ScriptRunner::splitStatements(text);
    // A text with no statements gives an empty match, so it gets the same missing-header error as
    // a wrong first statement.
    const QRegularExpressionMatch header = statements.isEmpty()
                                               ? QRegularExpressionMatch()
                                               : headerPattern().match(statements.first());
    if (!header.hasMatch())
        throw UpdateError(UpdateFailure::Script,
                          QStringLiteral("Это не скрипт обновления: первой командой должен быть "
                                         "заголовок «") +
                              kHeaderForm + QStringLiteral("»."));

    static const QRegularExpression codeForm(QStringLiteral("^[A-Za-z0-9_]+$"));
    // Dots may only stand between non-empty parts: 2.10.b passes, while 2., .2 and 2..1 don't.
    static const QRegularExpression versionForm(QStringLiteral("^[A-Za-z0-9]+(\\.[A-Za-z0-9]+)*$"));
    UpdateScript script;
    script.m_dbCode = header.captured(1);
    script.m_fromVersion = header.captured(2);
    script.m_toVersion = header.captured(3);
    const QString codeMessage =
        QStringLiteral("Тип БД «%1» в заголовке скрипта недопустим: ожидаются латинские буквы, "
                       "цифры и «_», не длиннее %2 знаков.");
    const QString versionMessage =
        QStringLiteral("Версия «%1» в заголовке скрипта недопустима: ожидаются части из "
                       "латинских букв и цифр через точку, не длиннее %2 знаков.");
    requireRecordText(script.m_dbCode, codeForm, codeMessage);
    requireRecordText(script.m_fromVersion, versionForm, versionMessage);
    requireRecordText(script.m_toVersion, versionForm, versionMessage);
    // The runner treats a database already at the final version, with nothing counted, as up to
    // date. With equal versions it would report success without running a single command.
    if (SameDBVersion(script.m_fromVersion, script.m_toVersion))
        throw UpdateError(UpdateFailure::Script, QStringLiteral("Скрипт обновляет версию ") +
                                                     script.m_fromVersion +
                                                     QStringLiteral(" до той же самой версии ") +
                                                     script.m_toVersion + QLatin1Char('.'));

    // With the header gone, index 0 is the first real command, which is the numbering that COUNTER
    // and the messages use.
    statements.removeFirst();
    for (qsizetype i = 0; i < statements.size(); ++i) {
        // Two scripts pasted into one file would otherwise run the second one's commands
        // against the first one's version.
        if (startsLikeHeader(statements.at(i)))
            throw UpdateError(UpdateFailure::Script,
                              QStringLiteral("Команда %1 скрипта — второй заголовок UPGRADE: в "
                                             "одном скрипте может быть только одно обновление.")
                                  .arg(i + 1));
    }
    // A header with no commands after it is accepted; the runner then only raises the version.
    script.m_commands = statements;
    return script;
}

UpdateScript UpdateScript::read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdateError(UpdateFailure::Script, QStringLiteral("Не могу прочитать скрипт ") +
                                                     fileName + QStringLiteral(": ") +
                                                     file.errorString() + QLatin1Char('.'));
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left in front would keep UPGRADE from standing at the start, where the
    // header pattern requires it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    try {
        return parse(text);
    } catch (const UpdateError &e) {
        // The kind is kept, so the exit code doesn't change; only the file name is put in front.
        throw UpdateError(e.kind(), QStringLiteral("Скрипт ") + fileName + QStringLiteral(": ") +
                                        e.message());
    }
}

QString UpdateScript::firstLine(const QString &command)
{
    const QString trimmed = command.trimmed();
    const qsizetype nl = trimmed.indexOf(QLatin1Char('\n'));
    // Trimming first means leading blank lines don't yield an empty result, and trimming again
    // drops the carriage return of a CRLF break. For "\n ALTER TABLE T\r\n ADD X INTEGER" the
    // result is "ALTER TABLE T".
    return (nl < 0 ? trimmed : trimmed.left(nl)).trimmed();
}
