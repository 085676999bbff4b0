#pragma once
// A prepared SQL statement: parameters by position (?) or by name (:Name, a name may occur
// several times), executed many times; a SELECT opens a cursor read row by row; INSERT ...
// RETURNING and EXECUTE PROCEDURE give their single output row the same way.
//
//   Statement st(db);
//   st.prepare("select NAME from CLIENT where ID = :Id");
//   st.setParam("Id", 5);
//   st.execute(db.readTransaction());
//   while (st.next()) qDebug() << st.value(0);

#include "platform/sql/ColumnInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace sql {

class Database;
class Transaction;

class Statement
{
public:
    explicit Statement(Database &db);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares the text; :Name parameters outside literals, quoted names and comments become
    // positional ones (not in CREATE / ALTER / RECREATE ... and EXECUTE BLOCK, where :name is
    // a variable of the server code). Preparing needs a transaction; the database's read
    // transaction serves when none is given.
    void prepare(const QString &sqlText, Transaction *tr = nullptr);
    bool isPrepared() const;
    QString sqlText() const;
    bool isSelect() const; // the statement opens a cursor (SELECT, selectable procedure)

    // Parameters. A null QVariant binds NULL; other values are converted to the parameter's
    // type (a QString "12" into an INTEGER parameter is a conversion error, not a guess).
    int paramCount() const;
    QStringList paramNames() const; // distinct :Names in order of first use
    ColumnInfo paramInfo(int index) const;
    void setParam(int index, const QVariant &value);
    void setParam(const QString &name, const QVariant &value); // every occurrence of :Name
    bool hasParam(const QString &name) const;
    void clearParams();

    // Executes in the given transaction. For a cursor statement the cursor is opened and
    // next() reads its rows; otherwise the statement runs and its output row (if any) is
    // current at once.
    void execute(Transaction &tr);
    // Fetches the next row of the open cursor; false at the end (the cursor is then closed).
    bool next();
    // Reads up to count further rows and appends them to rows (each a list of column values);
    // returns the number read, fewer than count at the end. Used to fetch a dataset in pages.
    int fetch(int count, QList<QList<QVariant>> &rows);
    bool isCursorOpen() const;
    void closeCursor();

    int columnCount() const;
    ColumnInfo columnInfo(int index) const;
    int columnIndex(const QString &name) const; // -1 when absent; case-insensitive
    QVariant value(int index) const;            // null QVariant of the column's type for NULL
    QVariant value(const QString &name) const;
    bool isNull(int index) const;
    QList<QVariant> row() const;

    // Rows inserted, updated or deleted by the last execute.
    qint64 rowsAffected() const;

    // Cancels the statement running on this statement's attachment.
    void cancel();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sql
