#pragma once
// The rules a generated shop keeps, each as a query that counts the rows breaking it: the
// generator can run them on what it wrote (--check) and the tests run them on a small shop.

#include <QDate>
#include <QString>

#include <vector>

namespace sql {
class Database;
}

namespace demodata {

struct ConsistencyCheck
{
    QString name;
    QString query; // counts offending rows; may use :FirstDay, :LastDay, :PaidUpTo
};

class ConsistencyChecks
{
public:
    static const std::vector<ConsistencyCheck> &all();

    // The number of rows that break the rule in a shop of those ten years (sales after
    // paidUpTo are not paid out).
    static qint64 violations(sql::Database &db, const ConsistencyCheck &check,
                             const QDate &firstDay, const QDate &lastDay, const QDate &paidUpTo);
};

} // namespace demodata
