/*
 * Builds the condition by recursion, appending to the caller's string and parameter list from left
 * to right. write lays out a node and passes the operands of AND and OR to writeOperand, which
 * calls write again and adds the brackets that keep the tree's grouping.
 */
#include "platform/dataset/filter/FilterSqlWriter.h"

namespace ds {

void FilterSqlWriter::write(const BoundFilterNode &node, QString &sql, QList<QVariant> &params)
{
    switch (node.kind) {
    case BoundFilterNode::Kind::Compare:
        sql += node.left.sqlExpression;
        sql += u' ';
        sql += filterCompareOpSql(node.op);
        sql += u' ';
        if (node.right.isField) {
            sql += node.right.sqlExpression;
        } else {
            sql += node.right.placeholder;
            // Appended together with its placeholder, so the list order stays the order of the
            // placeholders in the text.
            params.append(node.right.param);
        }
        return;
    case BoundFilterNode::Kind::And:
    case BoundFilterNode::Kind::Or: {
        const QString join = node.kind == BoundFilterNode::Kind::And ? QStringLiteral(" AND ")
                                                                     : QStringLiteral(" OR ");
        bool first = true;
        for (const BoundFilterNode &child : node.children) {
            if (!first)
                sql += join;
            first = false;
            writeOperand(child, sql, params);
        }
        return;
    }
    case BoundFilterNode::Kind::Not:
        sql += u'(';
        // A Not node must have a child here: front() on an empty list is undefined.
        write(node.children.front(), sql, params);
        sql += QStringLiteral(") IS NOT TRUE");
        return;
    }
}

void FilterSqlWriter::writeOperand(const BoundFilterNode &node, QString &sql,
                                   QList<QVariant> &params)
{
    if (node.kind == BoundFilterNode::Kind::Compare) {
        write(node, sql, params);
        return;
    }
    // Without the brackets, a AND (b OR c) would read as (a AND b) OR c.
    sql += u'(';
    write(node, sql, params);
    sql += u')';
}

} // namespace ds
