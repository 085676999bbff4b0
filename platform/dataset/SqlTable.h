#pragma once
// A database table as a dataset. Rows are read in pages through the database's read
// transaction as they are needed, never the whole table: from the start, or around a key
// (first page after it, earlier rows backward) for last, locate and refresh; the order is the
// index fields plus the key, so every page is one indexed query. Master values, range and the
// translatable part of the filter narrow the SQL itself (bound parameters only; only the
// table's own column names go into SQL text). Posts and deletes run in a scoped transaction:
// inserts send the key as given (null for keys the server assigns) and take the stored row
// back through RETURNING; updates and deletes find their row by the key plus the values the
// changed columns had when read (or by all columns) and fail with a clear message when
// another user changed or deleted it.

#include "platform/dataset/Dataset.h"
#include "platform/dataset/SqlCondition.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace sql {
class Database;
class Statement;
} // namespace sql

namespace ds {

class SqlTable : public Dataset
{
    Q_OBJECT
public:
    explicit SqlTable(QObject *parent = nullptr);
    ~SqlTable() override;

    sql::Database *database() const { return m_db; }
    void setDatabase(sql::Database *db); // only while closed
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name); // only while closed
    UpdateMode updateMode() const { return m_updateMode; }
    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    // The key columns ("A;B"); the table's primary key when not given.
    QString keyFieldNames() const;
    void setKeyFieldNames(const QString &names);
    bool canModify() const override;

    // Moves to the first record whose leading index fields equal the values (the classic
    // find-by-key); false when there is none.
    bool findKey(const QVariantList &values);

    // Rows read per page (default 50).
    using Dataset::pageSize;
    using Dataset::setPageSize;

protected:
    void openSource() override;
    void closeSource() override;
    void startReading(Anchor anchor, const QVariantList &key) override;
    bool readRows(bool forward, int count, QList<RowPtr> &out) override;
    bool canSeek() const override;
    QList<Field *> seekFields() const override;
    QList<Field *> identityFields() const override;
    QList<Field *> orderFields() const override;
    void writeRow(const RowPtr &row, const Row *old, bool inserting) override;
    void eraseRow(const RowPtr &row) override;
    RowPtr findRowFrom(const QList<Field *> &fields, const QVariantList &values,
                       LocateOptions options, const RowPtr &start, bool afterStart) override;
    RowPtr findRow(const QList<Field *> &fields, const QVariantList &values, LocateOptions options,
                   bool ignoreFilter) override;
    void scanAllRows(const std::function<void(const Row &)> &visit) override;
    int sourceRecordCount() override;
    void sourceConditionsChanged() override;
    void sourceRowsChanged() override;
    void checkOrderFields(const QList<Field *> &fields) const override;
    QString filterColumn(const Field &field) const override;

    // Conditions of a clone that stay as they were when it opened: column = value.
    void setFixedConditions(const QList<QPair<QString, QVariant>> &equalities, bool noRows);

private:
    friend class CloneTable;
    // The conditions that make the rows this table shows now: master values and fixed ones.
    QList<QPair<QString, QVariant>> cloneConditions(bool &noRows) const;

    struct ColumnMeta
    {
        QString name;
        bool computed = false;
        bool nullable = true;
        FieldType type = FieldType::Unknown;
        int size = 0;
    };

    void readMetadata();
    // The server's side of a locate: one condition for each field, false when no row can
    // match; the caller's fields are data columns.
    bool matchConditions(const QList<Field *> &fields, const QVariantList &values,
                         LocateOptions options, QList<SqlCondition> &parts) const;
    QString quoted(const QString &column) const;
    QString selectList() const;
    QString orderBy(bool descending) const;
    QList<SqlCondition::Column> seekColumns() const;
    SqlCondition baseCondition(bool withFilter) const;
    bool clientFiltering() const;
    std::shared_ptr<sql::Statement> statement(const QString &purpose, const QString &text);
    void openCursor(std::shared_ptr<sql::Statement> &cursor, const QString &purpose,
                    const SqlCondition &where, bool descending);
    RowPtr rowFromValues(const QList<QVariant> &values) const;
    void takeReturned(sql::Statement &st, Row &row) const;
    QList<Field *> writableFields() const;
    bool isComputed(const Field *field) const;
    SqlCondition identifyRow(const Row &old, const QList<Field *> &changed) const;
    [[noreturn]] void changedByAnotherUser() const;

    sql::Database *m_db = nullptr;
    QString m_tableName;
    QString m_tableSql; // the quoted name as the server spells it
    UpdateMode m_updateMode = UpdateMode::WhereKeyAndChanged;
    QString m_keyFieldNames;
    QList<ColumnMeta> m_columns;
    QStringList m_primaryKey;
    QList<QStringList> m_uniqueIndexes; // columns of each active unique index
    QString m_metaFor;                  // table name the metadata was read for

    QList<Field *> computeSeekFields() const;

    QList<Field *> m_selectFields; // data fields in select-list order
    QList<Field *> m_seekFields;
    QList<Field *> m_keyFields;

    SqlCondition m_baseWithFilter;
    SqlCondition m_baseWithoutFilter;
    QList<QPair<QString, QVariant>> m_fixed;
    bool m_fixedNoRows = false;

    // One direction of reading: the queries whose rows follow one another in that direction,
    // each opened when the one before it has given its last row. Reading from a key takes one
    // query per key column (the leading columns equal, the next one beyond), so that each is
    // a plain range of an index of the order and the server starts right at the key instead
    // of walking every row before it.
    struct Reading
    {
        std::shared_ptr<sql::Statement> cursor;
        QString purpose;
        QList<SqlCondition> stages;
        int next = 0; // the stage opened next
        bool descending = false;
    };
    void startStages(Reading &reading, const QString &purpose, const QList<SqlCondition> &stages,
                     bool descending, bool openNow);
    bool openNextStage(Reading &reading);
    void stopReading(Reading &reading);
    // The rows beyond the key in order (Greater / GreaterOrEqual) or before it (Less), within
    // the base condition, as the stages of a reading.
    QList<SqlCondition> seekStages(const QVariantList &key, SqlCondition::Compare compare) const;

    Reading m_forward;
    Reading m_backward;
    bool m_noRows = false;
    QHash<QString, std::shared_ptr<sql::Statement>> m_statements;
};

} // namespace ds
