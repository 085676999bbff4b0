#pragma once
// A dataset over SQL text: ":Name" parameters bound by name, "%Name" macros replaced by text
// the program chooses (identifiers or fixed fragments, never user input: values always go in
// parameters), opened as a cursor read in pages through the read transaction, or executed
// with execSQL in a scoped transaction. The result is read-only. Parameters not set take the
// value of the field of the same name in the data source's current record, and the query is
// opened anew whenever that record changes.
//   SqlQuery q; q.setDatabase(&db);
//   q.setSql("select * from Good where %Client GoodID = :Good");
//   q.setMacro("Client", "Client = 5 and");  q.setParam("Good", 17);  q.open();

#include "platform/dataset/Dataset.h"

#include <QHash>
#include <memory>

namespace sql {
class Database;
class Statement;
} // namespace sql

namespace ds {

class DataSource;
class QueryParamLink;

class SqlQuery : public Dataset
{
    Q_OBJECT
public:
    explicit SqlQuery(QObject *parent = nullptr);
    ~SqlQuery() override;

    sql::Database *database() const { return m_db; }
    void setDatabase(sql::Database *db);
    QString sql() const { return m_sql; }
    // Changing the text of an open query closes it.
    void setSql(const QString &text);

    void setMacro(const QString &name, const QString &text);
    QString macro(const QString &name) const;
    // The text with the macros replaced; an unset macro is an error.
    QString expandedSql() const;

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();
    // The :Names of the prepared text, in order of first use.
    QStringList paramNames();

    // Where parameters without a value of their own take one from.
    void setDataSource(DataSource *source);
    DataSource *dataSource() const;

    void prepare();
    bool isPrepared() const;
    // Runs a statement that returns no rows; rows it changed in rowsAffected.
    void execSQL();
    qint64 rowsAffected() const { return m_rowsAffected; }

    bool canModify() const override { return false; }

protected:
    void openSource() override;
    void closeSource() override;
    void startReading(Anchor anchor, const QVariantList &key) override;
    bool readRows(bool forward, int count, QList<RowPtr> &out) override;
    void writeRow(const RowPtr &row, const Row *old, bool inserting) override;
    void eraseRow(const RowPtr &row) override;
    void checkOrderFields(const QList<Field *> &fields) const override;

private:
    friend class QueryParamLink;
    void bindParams();
    QVariantList paramSourceValues();
    void paramSourceChanged();

    sql::Database *m_db = nullptr;
    QString m_sql;
    QHash<QString, QString> m_macros;  // upper-case name -> text
    QHash<QString, QVariant> m_params; // upper-case name -> value
    std::unique_ptr<sql::Statement> m_statement;
    QString m_preparedText;
    QList<Field *> m_columnFields; // field of each result column (null when none)
    qint64 m_rowsAffected = 0;
    std::unique_ptr<QueryParamLink> m_paramLink;
    QVariantList m_sourceValues;
    bool m_executed = false;
};

} // namespace ds
