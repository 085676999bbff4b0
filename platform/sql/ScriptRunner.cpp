#include "platform/sql/ScriptRunner.h"

#include "platform/sql/ConnectParams.h"
#include "platform/sql/Database.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlText.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <QFile>
#include <QRegularExpression>

namespace sql {

namespace {

const QRegularExpression &setTermPattern()
{
    static const QRegularExpression re(QStringLiteral("^set\\s+term\\s+(\\S+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Statements of isql itself, or ones that make no sense when every statement is committed on
// its own; the runner leaves them out.
bool isIsqlCommand(const QString &statement)
{
    static const QRegularExpression re(
        QStringLiteral(
            "^(?:(?:commit|rollback)(?:\\s+work)?(?:\\s+retain)?$"
            "|create\\s+(?:database|schema)\\b"
            "|connect\\b"
            "|set\\s+(?:sql\\s+dialect|names|autoddl|term|transaction|echo|list|bail|stats|"
            "count|heading|warnings|wng|plan|planonly|blobdisplay|blob|time|sqlda_display|"
            "rowcount|exec_pathdisplay|per_table_stats|maxrows|explain|keep_tran_params)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

// The longest terminator SET TERM may set (isql's own bound): looking for it at every
// character then costs no more than a constant.
constexpr qsizetype MaxTerminatorLength = 32;

QString firstLine(const QString &statement)
{
    const qsizetype nl = statement.indexOf(QLatin1Char('\n'));
    return (nl < 0 ? statement : statement.left(nl)).trimmed();
}

} // namespace

QStringList ScriptRunner::splitStatements(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    // Whether `current` holds more than blanks: kept as it grows, since asking the text
    // itself at every comment would read the statement again for each of them.
    bool started = false;
    const qsizetype n = script.size();

    const auto finish = [&] {
        const QString statement = current.trimmed();
        current.clear();
        started = false;
        if (statement.isEmpty())
            return;
        const QRegularExpressionMatch term = setTermPattern().match(statement);
        if (term.hasMatch()) {
            if (term.capturedLength(1) > MaxTerminatorLength) {
                throw SqlError(SqlErrorCategory::Usage, ScriptTerminatorTooLong,
                               QStringLiteral("SET TERM: a terminator of more than %1 characters")
                                   .arg(MaxTerminatorLength));
            }
            terminator = term.captured(1);
            return;
        }
        if (!isIsqlCommand(statement))
            statements << statement;
    };

    qsizetype i = 0;
    while (i < n) {
        if (QStringView(script).mid(i).startsWith(terminator, Qt::CaseInsensitive)) {
            i += terminator.size(); // before finish(), which may change the terminator
            finish();
            continue;
        }
        const text::Span span = text::spanAt(script, i);
        if (span.kind != text::SpanKind::None) {
            // Comments between statements are dropped; inside a statement they stay (a
            // procedure keeps its comments in its source).
            if (span.kind == text::SpanKind::Literal || started) {
                current += QStringView(script).mid(i, span.end - i);
                started = true;
            }
            i = span.end;
            continue;
        }
        const QChar c = script.at(i);
        if (text::isNamePart(c)) {
            // A whole word at once, so that a q inside a word never opens a q'...' literal.
            qsizetype j = i + 1;
            while (j < n && text::isNamePart(script.at(j)) &&
                   !QStringView(script).mid(j).startsWith(terminator, Qt::CaseInsensitive))
                ++j;
            current += QStringView(script).mid(i, j - i);
            started = true;
            i = j;
            continue;
        }
        current += c;
        started = started || !c.isSpace();
        ++i;
    }
    finish();
    return statements;
}

void ScriptRunner::run(Database &db, const QString &script)
{
    const QStringList statements = splitStatements(script);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const QString &statement = statements.at(i);
        try {
            Transaction tr(db, TransactionMode::ReadWrite);
            tr.start();
            Statement st(db);
            st.prepare(statement, &tr);
            st.execute(tr);
            st.closeCursor();
            tr.commit();
        } catch (const SqlError &e) {
            throw e.withEntry(QStringLiteral("Statement %1 of the script failed: %2")
                                  .arg(i + 1)
                                  .arg(firstLine(statement)));
        }
    }
}

void ScriptRunner::createDatabase(const ConnectParams &params, const QStringList &scripts)
{
    Database db;
    db.create(params); // a file that is already there is refused here and left alone
    try {
        for (qsizetype i = 0; i < scripts.size(); ++i) {
            try {
                run(db, scripts.at(i));
            } catch (const SqlError &e) {
                throw e.withEntry(
                    QStringLiteral("in script %1 of %2").arg(i + 1).arg(scripts.size()));
            }
        }
    } catch (...) {
        // Leave no half-made database behind.
        try {
            db.drop();
        } catch (const SqlError &) {
            // The error of the script is the one to report; the file goes by hand instead.
            db.detach();
            if (params.isEmbedded())
                QFile::remove(params.serverName.trimmed());
        }
        throw;
    }
    db.detach();
}

} // namespace sql
