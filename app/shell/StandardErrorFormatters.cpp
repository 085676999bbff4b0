#include "app/shell/StandardErrorFormatters.h"

#include "app/shell/DecodeEscapes.h"
#include "app/shell/TErrorHandler.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/errors/EAnyError.h"
#include "platform/errors/ESystemError.h"
#include "platform/sql/SqlError.h"

namespace {

// The code of an entry that does not come from the server: the category of our client
// layer's error in the high byte, its code in the low byte.
int engineCode(const sql::SqlError &error)
{
    return (int(error.category()) & 0xFF) << 8 | (error.code() & 0xFF);
}

QString withoutLineEnd(const QString &text)
{
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        return text.left(text.size() - 1);
    return text;
}

} // namespace

void FormatAnyError(const std::exception &error, TErrorHandler &handler)
{
    const auto &e = dynamic_cast<const EAnyError &>(error);
    handler.setTitleMessage(DecodeEscapes(e.title()));
    handler.setMessage(DecodeEscapes(e.message()));
    handler.setDescriptionText(DecodeEscapes(e.details()));
    handler.setSaveLog(!e.details().isEmpty());
}

void FormatSystemError(const std::exception &error, TErrorHandler &handler)
{
    const auto &e = dynamic_cast<const ESystemError &>(error);
    handler.setTitleMessage(QStringLiteral("Системная ошибка:"));
    handler.setMessage(e.message());
    handler.setDescriptionText(QStringLiteral("Ошибка %1: %2").arg(e.code()).arg(e.systemText()));
    handler.setSaveLog(true);
}

void FormatDatabaseError(const std::exception &error, TErrorHandler &handler)
{
    // The dataset layer's errors may carry details (the server's own text behind a refused
    // post); they are shown on request but, as for every error of this kind, not logged.
    const auto &e = dynamic_cast<const ds::DatabaseError &>(error);
    handler.setTitleMessage(QStringLiteral("Ошибка при работе с данными:"));
    handler.setMessage(e.message());
    handler.setDescriptionText(e.details());
    handler.setSaveLog(false);
}

void FormatEngineError(const std::exception &error, TErrorHandler &handler)
{
    const auto &e = dynamic_cast<const sql::SqlError &>(error);
    handler.setTitleMessage(QStringLiteral("Ошибка при работе с базой данных:"));

    // The entries with a text; where the error arose (trigger, procedure, line and column)
    // is for the details only and never becomes the message.
    struct Line
    {
        const sql::SqlErrorEntry *entry;
        QString text;
    };
    QList<Line> lines;
    for (const sql::SqlErrorEntry &entry : e.entries()) {
        const QString text = withoutLineEnd(entry.message);
        if (!text.isEmpty())
            lines.append(Line{&entry, text});
    }
    qsizetype last = lines.size() - 1;
    while (last > 0 && lines.at(last).entry->isLocation())
        --last;

    // What the translation file reads for an entry: its message and those of the entries
    // after it, one a line, so that a text can name what they tell (the key value, which
    // way a reference was broken, the text of our own exception after its name).
    const auto translated = [&](qsizetype from) {
        QStringList texts{lines.at(from).entry->message};
        for (qsizetype i = from + 1; i < lines.size(); ++i) {
            if (!lines.at(i).entry->isLocation())
                texts << lines.at(i).text;
        }
        return handler.TranslateDBMessage(texts.join(QLatin1Char('\n')));
    };
    // An exception of our own says what is wrong in the text that follows its name.
    const auto ownText = [&](qsizetype i) {
        if (lines.at(i).entry->isUserException() && i + 2 < lines.size() &&
            !lines.at(i + 2).entry->isLocation())
            return lines.at(i + 2).text;
        return lines.at(i).text;
    };

    QString message;
    QStringList details;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const sql::SqlErrorEntry &entry = *lines.at(i).entry;
        const QString &text = lines.at(i).text;
        if (message.isEmpty() && handler.hasTranslation() && !entry.isLocation() &&
            (i == last || entry.errorNumber != 0)) {
            message = translated(i);
            if (message.isEmpty())
                message = ownText(i);
        }
        if (entry.errorNumber != 0) {
            details << QStringLiteral("Ошибка сервера %1: %2")
                           .arg(entry.errorNumber)
                           .arg(text.trimmed());
        } else {
            const int code = engineCode(e);
            details << QStringLiteral("Ошибка BDE %1 (категория: %2, код: %3): %4")
                           .arg(code)
                           .arg(code >> 8)
                           .arg(code & 0xFF)
                           .arg(text.trimmed());
        }
    }
    if (message.isEmpty() && last >= 0) {
        message = lines.at(last).text;
        handler.setSaveLog(true);
    }
    handler.setMessage(message);
    handler.setDescription(details);
}

QList<TrEH> StandardErrorFormatters()
{
    return {
        TrEH{QStringLiteral("EAnyError"), FormatAnyError},
        // The program's own kinds of EAnyError carry their titles as it does.
        TrEH{QStringLiteral("help::HelpError"), FormatAnyError},
        TrEH{QStringLiteral("registry::RegistryError"), FormatAnyError},
        TrEH{QStringLiteral("report::ReportError"), FormatAnyError},
        TrEH{QStringLiteral("ESystemError"), FormatSystemError},
        TrEH{QStringLiteral("ds::DatabaseError"), FormatDatabaseError},
        TrEH{QStringLiteral("sql::SqlError"), FormatEngineError},
    };
}
