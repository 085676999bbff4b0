/*
 * Builds pieces of WHERE clauses as text with "?" marks plus their values in the same order. For a
 * row-value comparison, compareFrom() recurses over the columns and joins the results through
 * andExpr() and orExpr(), which fold constant outcomes away; tuple() turns what is left into text,
 * "always true" or "never". all() then joins finished conditions with AND, and whereClause() gives
 * the clause to put into a statement.
 */
#include "platform/dataset/SqlCondition.h"

namespace ds {

namespace {

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// An expression that folds the constants true and false away.
struct Expr
{
    enum Kind
    {
        Text,
        True,
        False
    } kind = Text;
    QString text;
    QList<QVariant> params;

    static Expr t() { return {True, {}, {}}; }
    static Expr f() { return {False, {}, {}}; }
    static Expr of(const QString &s, const QList<QVariant> &p = {}) { return {Text, s, p}; }
};

Expr andExpr(const Expr &a, const Expr &b)
{
    if (a.kind == Expr::False || b.kind == Expr::False)
        return Expr::f();
    if (a.kind == Expr::True)
        return b;
    if (b.kind == Expr::True)
        return a;
    // The values are joined in the same order as the texts, since a "?" is matched to its value by
    // position alone.
    return Expr::of(a.text + QStringLiteral(" AND ") + b.text, a.params + b.params);
}

Expr orExpr(const Expr &a, const Expr &b)
{
    if (a.kind == Expr::True || b.kind == Expr::True)
        return Expr::t();
    if (a.kind == Expr::False)
        return b;
    if (b.kind == Expr::False)
        return a;
    // The brackets are added here for good, so an OR can be put into andExpr() later without
    // changing its meaning.
    return Expr::of(QStringLiteral("(") + a.text + QStringLiteral(" OR ") + b.text +
                        QStringLiteral(")"),
                    a.params + b.params);
}

Expr paren(const Expr &e)
{
    if (e.kind != Expr::Text || !e.text.contains(QLatin1String(" AND ")))
        return e;
    return Expr::of(QStringLiteral("(") + e.text + QStringLiteral(")"), e.params);
}

// Rows whose columns from i on compare with values from i on as asked.
Expr compareFrom(const QList<SqlCondition::Column> &cols, const QList<QVariant> &values, int i,
                 SqlCondition::Compare cmp)
{
    using C = SqlCondition::Compare;
    const bool greater = cmp == C::Greater || cmp == C::GreaterOrEqual;
    // Past the last column or value the tuples are equal, which satisfies the inclusive
    // comparisons and fails the strict ones. So {5} with Greater shrinks to "A" > ?, while
    // GreaterOrEqual gives ("A" > ? OR "A" = ?).
    if (i >= cols.size() || i >= values.size())
        return (cmp == C::GreaterOrEqual || cmp == C::LessOrEqual) ? Expr::t() : Expr::f();
    const QString &c = cols[i].sql;
    const QVariant &v = values[i];
    const Expr rest = compareFrom(cols, values, i + 1, cmp);
    if (isNull(v)) {
        // Null sorts first: everything not null is greater, nothing is less.
        const Expr sameThenRest =
            cols[i].nullable ? paren(andExpr(Expr::of(c + QStringLiteral(" IS NULL")), rest))
                             : Expr::f();
        if (greater)
            return orExpr(cols[i].nullable ? Expr::of(c + QStringLiteral(" IS NOT NULL"))
                                           : Expr::t(),
                          sameThenRest);
        return sameThenRest;
    }
    Expr strict = Expr::of(c + (greater ? QStringLiteral(" > ?") : QStringLiteral(" < ?")), {v});
    // In SQL a null compared with "<" is never true, so the rows with null, which sort below any
    // value, have to be asked for separately.
    if (!greater && cols[i].nullable)
        strict = orExpr(strict, Expr::of(c + QStringLiteral(" IS NULL")));
    const Expr same = paren(andExpr(Expr::of(c + QStringLiteral(" = ?"), {v}), rest));
    return orExpr(strict, same);
}

} // namespace

SqlCondition SqlCondition::equals(const QString &column, const QVariant &value)
{
    SqlCondition out;
    // "= ?" with a null value would match no row at all, hence IS NULL, which takes no parameter.
    if (isNull(value)) {
        out.text = column + QStringLiteral(" IS NULL");
    } else {
        out.text = column + QStringLiteral(" = ?");
        out.params << value;
    }
    return out;
}

SqlCondition SqlCondition::tuple(const QList<Column> &columns, const QList<QVariant> &values,
                                 Compare compare)
{
    SqlCondition out;
    Expr e = compareFrom(columns, values, 0, compare);
    // A plain bound on the first column lets the server use an index for the range.
    if (e.kind == Expr::Text && !columns.isEmpty() && !values.isEmpty() && !isNull(values[0])) {
        // With {5, "x"} and Greater the result is "A" >= ? AND ("A" > ? OR ("A" = ? AND "B" > ?))
        // with the values 5, 5, 5, "x". A nullable column gets no upper bound, because "A" <= ?
        // would drop the null rows that belong below the value.
        const bool greater = compare == Compare::Greater || compare == Compare::GreaterOrEqual;
        if (greater)
            e = andExpr(Expr::of(columns[0].sql + QStringLiteral(" >= ?"), {values[0]}), e);
        else if (!columns[0].nullable)
            e = andExpr(Expr::of(columns[0].sql + QStringLiteral(" <= ?"), {values[0]}), e);
    }
    // A comparison that folded to true leaves the result empty, which stands for no restriction.
    if (e.kind == Expr::False)
        out.never = true;
    else if (e.kind == Expr::Text) {
        out.text = e.text;
        out.params = e.params;
    }
    return out;
}

SqlCondition SqlCondition::all(const QList<SqlCondition> &parts)
{
    SqlCondition out;
    for (const SqlCondition &p : parts) {
        // One part that can match nothing settles the whole: never stays set whatever the other
        // parts hold, and whereClause() tests it before the text.
        if (p.never)
            out.never = true;
        if (p.text.isEmpty())
            continue;
        if (!out.text.isEmpty())
            out.text += QStringLiteral(" AND ");
        const bool needParens = p.text.contains(QLatin1String(" OR ")) && !p.text.startsWith(u'(');
        out.text += needParens ? QStringLiteral("(") + p.text + QStringLiteral(")") : p.text;
        out.params += p.params;
    }
    return out;
}

QString SqlCondition::whereClause() const
{
    if (never)
        return QStringLiteral(" WHERE 1 = 0");
    if (text.isEmpty())
        return {};
    return QStringLiteral(" WHERE ") + text;
}

} // namespace ds
