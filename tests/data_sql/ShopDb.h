#pragma once
// A new shop database for the schema tests: statements run each in a committed transaction of
// their own, refusals caught as their message, and short builders of consignors, receipts,
// goods, movements and prices.

#include "tests/fixtures/TempDatabase.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class ShopDb
{
public:
    explicit ShopDb(const QString &name = QStringLiteral("shop"));

    TempDatabase &temp() { return m_temp; }
    sql::Database &db() { return m_temp.db(); }

    // Runs one statement with positional (?) parameters and commits; every row it gives.
    QList<QVariantList> query(const QString &text, const QVariantList &params = {});
    // The first column of the first row, null when no row.
    QVariant value(const QString &text, const QVariantList &params = {});
    void exec(const QString &text, const QVariantList &params = {});
    // Runs a statement the server is expected to refuse and rolls it back: the error's text,
    // empty when the statement went through (it is then committed).
    QString refusal(const QString &text, const QVariantList &params = {});

    // Rows as text for comparisons that ignore the integer width and the type of a null:
    // numbers to 12 digits, dates in ISO form, "null", one row in brackets.
    static QString text(const QVariantList &row);
    static QString text(const QList<QVariantList> &rows);

    // The rows of the initial data.
    int receiptOp() const { return m_receiptOp; }
    int saleOp() const { return m_saleOp; }
    int returnOp() const { return m_returnOp; }
    int writeOffOp() const { return m_writeOffOp; }
    int mainDepart() const { return m_mainDepart; }
    int unit() const { return m_unit; }

    int addDepart(const QString &name);
    void addClient(int id, const QString &name, const QString &type = QStringLiteral("1"));
    int addInvoice(int client, int number, const QDate &date);
    int addGood(int client, int invoice, int number, const QString &name, int interest);
    int addMove(int good, int operation, const QDate &date, int depart, double amount,
                double price);
    int addPrice(int good, const QDate &date, double price);

private:
    TempDatabase m_temp;
    int m_receiptOp = 0;
    int m_saleOp = 0;
    int m_returnOp = 0;
    int m_writeOffOp = 0;
    int m_mainDepart = 0;
    int m_unit = 0;
};
