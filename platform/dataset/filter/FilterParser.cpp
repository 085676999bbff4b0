/*
 * Builds the filter tree with one token of lookahead. Each parse method starts with m_token on the
 * first token of its part and leaves it on the first token after that part. parseOr calls
 * parseAnd, which calls parseNot and then parsePrimary, and a parenthesis leads back to parseOr;
 * this chain is what sets the precedence. Errors leave as exceptions from any depth, so nothing is
 * repaired on the way out.
 */
#include "platform/dataset/filter/FilterParser.h"

#include "platform/dataset/filter/FilterError.h"

namespace ds {

namespace {

// Deeper nesting than any built filter has; it keeps the recursion of parsing, binding and
// evaluating far from the stack's end whatever the text.
constexpr int kMaxDepth = 200;

} // namespace

// The lexer is not rewound, so a parser object serves one call of parse().
FilterParser::FilterParser(const QString &text) : m_text(text), m_lexer(text) {}

void FilterParser::advance()
{
    m_token = m_lexer.next();
}

void FilterParser::fail(const QString &expected) const
{
    // The end token has no text to quote, so it gets a message of its own.
    if (m_token.kind == FilterToken::Kind::End) {
        throw FilterError(m_text, m_token.position,
                          QStringLiteral("выражение оборвано, ожидается %1").arg(expected));
    }
    throw FilterError(m_text, m_token.position,
                      QStringLiteral("ожидается %1, а стоит «%2»").arg(expected, m_token.text));
}

std::optional<FilterNode> FilterParser::parse()
{
    advance();
    // Builders that prefix every condition with AND and then find the first one empty leave
    // the AND in front: it joins nothing to what follows.
    if (m_token.kind == FilterToken::Kind::And)
        advance();
    // Blank text and a lone AND both end here.
    if (m_token.kind == FilterToken::Kind::End)
        return std::nullopt;
    FilterNode root = parseOr();
    // parseOr stops at the first token it cannot use, so a leftover such as the second comparison
    // in A=1 B=2 has to be rejected here.
    if (m_token.kind != FilterToken::Kind::End) {
        if (m_token.kind == FilterToken::Kind::RightParen)
            fail(QStringLiteral("конец выражения (лишняя «)»)"));
        fail(QStringLiteral("AND, OR или конец выражения"));
    }
    return root;
}

// A single operand is returned without a wrapper, so an Or node has at least two children. A chain
// stays flat: A=1 OR B=2 OR C=3 gives one node with three children.
FilterNode FilterParser::parseOr()
{
    FilterNode first = parseAnd();
    if (m_token.kind != FilterToken::Kind::Or)
        return first;
    FilterNode node;
    node.kind = FilterNode::Kind::Or;
    node.position = first.position;
    node.children.push_back(std::move(first));
    while (m_token.kind == FilterToken::Kind::Or) {
        advance();
        node.children.push_back(parseAnd());
    }
    return node;
}

// Works like parseOr one level down, so A=1 OR B=2 AND C=3 becomes an Or of A=1 and an And of the
// other two.
FilterNode FilterParser::parseAnd()
{
    FilterNode first = parseNot();
    if (m_token.kind != FilterToken::Kind::And)
        return first;
    FilterNode node;
    node.kind = FilterNode::Kind::And;
    node.position = first.position;
    node.children.push_back(std::move(first));
    while (m_token.kind == FilterToken::Kind::And) {
        advance();
        node.children.push_back(parseNot());
    }
    return node;
}

// NOT and open parentheses share one counter: level 200 passes, level 201 throws. Call it before
// advance(), so that the error points at the token that opens the level. The caller lowers the
// counter again on success.
void FilterParser::enter()
{
    if (++m_depth > kMaxDepth) {
        throw FilterError(
            m_text, m_token.position,
            QStringLiteral("слишком глубокая вложенность (больше %1 уровней)").arg(kMaxDepth));
    }
}

// NOT covers just the next comparison or parenthesis: NOT A=1 AND B=2 negates only A=1. The
// recursion accepts repeated NOTs.
FilterNode FilterParser::parseNot()
{
    if (m_token.kind != FilterToken::Kind::Not)
        return parsePrimary();
    enter();
    FilterNode node;
    node.kind = FilterNode::Kind::Not;
    node.position = m_token.position;
    advance();
    node.children.push_back(parseNot());
    --m_depth;
    return node;
}

FilterNode FilterParser::parsePrimary()
{
    if (m_token.kind == FilterToken::Kind::LeftParen) {
        enter();
        advance();
        FilterNode inner = parseOr();
        if (m_token.kind != FilterToken::Kind::RightParen)
            fail(QStringLiteral("«)»"));
        advance();
        --m_depth;
        // Parentheses leave no node behind; they show only in the shape of the tree.
        return inner;
    }
    FilterNode node;
    node.kind = FilterNode::Kind::Compare;
    node.position = m_token.position;
    node.left = parseOperand(QStringLiteral("условие"));
    if (m_token.kind != FilterToken::Kind::Compare)
        fail(QStringLiteral("знак сравнения (=, <>, <, >, <=, >=)"));
    // The operator must be copied before advance() replaces the token.
    node.op = m_token.op;
    advance();
    node.right = parseOperand(QStringLiteral("имя поля или значение"));
    return node;
}

FilterOperand FilterParser::parseOperand(const QString &expected)
{
    FilterOperand operand;
    // Taken before the sign is consumed, so a signed number is positioned at its sign.
    operand.position = m_token.position;
    QString sign;
    if (m_token.kind == FilterToken::Kind::Plus || m_token.kind == FilterToken::Kind::Minus) {
        // A plus is dropped and a minus is put in front: +5 gives 5, and - 5 gives -5 despite the
        // blank.
        sign = m_token.kind == FilterToken::Kind::Minus ? QStringLiteral("-") : QString();
        advance();
        if (m_token.kind != FilterToken::Kind::Number)
            fail(QStringLiteral("число после знака"));
    }
    switch (m_token.kind) {
    case FilterToken::Kind::Name:
        operand.kind = FilterOperand::Kind::Name;
        break;
    case FilterToken::Kind::Number:
        operand.kind = FilterOperand::Kind::Number;
        break;
    case FilterToken::Kind::String:
        operand.kind = FilterOperand::Kind::String;
        break;
    default:
        fail(expected);
    }
    operand.text = sign + m_token.text;
    advance();
    return operand;
}

} // namespace ds
