/*
 * Keeps a filter text together with its parsed tree, lists the field names in it and binds it to a
 * dataset. Parsing fills the tree once, copies share it, and a null tree stands for no filter
 * throughout.
 */
#include "platform/dataset/filter/FilterExpression.h"

#include "platform/dataset/filter/FilterBinder.h"
#include "platform/dataset/filter/FilterParser.h"

namespace ds {

namespace {

// Visits children left to right, which gives the order of first use. A=1 AND a=2 yields just A,
// because duplicates are matched in any letter case.
void collectNames(const FilterNode &node, QStringList &names)
{
    if (node.kind != FilterNode::Kind::Compare) {
        for (const FilterNode &child : node.children)
            collectNames(child, names);
        return;
    }
    for (const FilterOperand *operand : {&node.left, &node.right}) {
        if (operand->kind != FilterOperand::Kind::Name)
            continue;
        // The lexer has no token for logical constants, so they arrive here as names.
        if (operand->text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            operand->text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            continue;
        if (!names.contains(operand->text, Qt::CaseInsensitive))
            names.append(operand->text);
    }
}

} // namespace

FilterExpression::FilterExpression() = default;

FilterExpression FilterExpression::parse(const QString &text)
{
    FilterExpression e;
    e.m_text = text;
    if (std::optional<FilterNode> root = FilterParser(text).parse())
        e.m_root = std::make_shared<const FilterNode>(std::move(*root));
    return e;
}

QStringList FilterExpression::fieldNames() const
{
    QStringList names;
    if (m_root)
        collectNames(*m_root, names);
    return names;
}

BoundFilter FilterExpression::bind(const FilterFieldResolver &resolver) const
{
    if (!m_root)
        return BoundFilter();
    // The binder gets the text that was parsed, because the positions in the nodes refer to it.
    return BoundFilter::fromTree(
        std::make_shared<const BoundFilterNode>(FilterBinder(m_text, resolver).bind(*m_root)));
}

} // namespace ds
