#pragma once
// A call of an executable server procedure: its input and output parameters are read from
// the database's system tables, the call is prepared once and executed many times with the
// inputs set by name; the outputs are read by name after each call. A call runs inside the
// database's explicit transaction when one is open, otherwise in a transaction of its own
// committed at once; a procedure that only reads may run in the read transaction instead.
// Selectable procedures are read with an SqlQuery: "select * from PROC(:A, :B)".

#include "platform/dataset/DatasetTypes.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace sql {
class Database;
class Statement;
class Transaction;
} // namespace sql

namespace ds {

class StoredProc : public QObject
{
    Q_OBJECT
public:
    struct Param
    {
        QString name;
        FieldType type = FieldType::Unknown;
        bool output = false;
        QVariant value;
    };

    explicit StoredProc(QObject *parent = nullptr);
    ~StoredProc() override;

    sql::Database *database() const { return m_db; }
    void setDatabase(sql::Database *db);
    QString procedureName() const { return m_name; }
    void setProcedureName(const QString &name);
    // Run in the database's read transaction (for procedures that change nothing).
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Reads the parameters and prepares the call; values set before are kept.
    void prepare();
    bool isPrepared() const;
    void unprepare();

    QStringList inputNames() const;
    QStringList outputNames() const;
    const QList<Param> &params() const { return m_paramList; }

    // An input's value (null clears it). Before prepare any name is kept and checked then.
    void setParam(const QString &name, const QVariant &value);
    void clearParam(const QString &name) { setParam(name, QVariant()); }
    // An input's value, or an output's value after the last call.
    QVariant param(const QString &name) const;

    void execProc();
    void execProc(sql::Transaction &tr);

private:
    void checkPrepared();
    void runIn(sql::Transaction &tr);
    int find(const QString &name, bool output) const;

    sql::Database *m_db = nullptr;
    QString m_name;
    bool m_readOnly = false;
    QList<Param> m_paramList;
    QList<QPair<QString, QVariant>> m_pending; // set before prepare
    std::unique_ptr<sql::Statement> m_statement;
};

} // namespace ds
