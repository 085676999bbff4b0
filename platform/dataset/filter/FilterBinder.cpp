/*
 * Turns a parsed filter tree into one bound to fields, checking types on the way. bind() walks
 * AND, OR and NOT recursively; bindCompare() resolves both sides, puts a field on the left and
 * picks the domain the values are compared in. A constant goes through bindConstant(), which
 * parses it for the field's type and sets the value for row evaluation next to the parameter and
 * placeholder for SQL. fail() throws with a position in the filter text, so the code after a
 * failed check counts on not being reached.
 */
#include "platform/dataset/filter/FilterBinder.h"

#include "platform/dataset/filter/FilterError.h"
#include "platform/dataset/filter/FilterFieldResolver.h"
#include "platform/dataset/filter/FilterValueParser.h"

#include <limits>

namespace ds {

namespace {

// The longest text a VARCHAR parameter of a UTF8 database takes, in characters.
constexpr qsizetype kMaxTextLength = 8191;

const QString kDoublePlaceholder = QStringLiteral("CAST(? AS DOUBLE PRECISION)");

bool isNumeric(FilterFieldType t)
{
    return t == FilterFieldType::Integer || t == FilterFieldType::Float;
}

bool isDateLike(FilterFieldType t)
{
    return t == FilterFieldType::Date || t == FilterFieldType::DateTime;
}

// Compares field with field: the common domain, or nullopt when the types do not meet.
std::optional<FilterCompareDomain> commonDomain(FilterFieldType a, FilterFieldType b)
{
    // Mixed numbers meet as Float, and a date beside a date-time as DateTime: an Integer field
    // against a Float one gives Float. Outside these two groups the types must be equal, so text
    // against a number gives nullopt.
    if (isNumeric(a) && isNumeric(b)) {
        return a == FilterFieldType::Integer && b == FilterFieldType::Integer
                   ? FilterCompareDomain::Integer
                   : FilterCompareDomain::Float;
    }
    if (isDateLike(a) && isDateLike(b)) {
        return a == FilterFieldType::Date && b == FilterFieldType::Date
                   ? FilterCompareDomain::Date
                   : FilterCompareDomain::DateTime;
    }
    if (a != b)
        return std::nullopt;
    switch (a) {
    case FilterFieldType::String:
        return FilterCompareDomain::String;
    case FilterFieldType::Time:
        return FilterCompareDomain::Time;
    case FilterFieldType::Boolean:
        return FilterCompareDomain::Boolean;
    // Numbers and dates have returned above, so only a type without a comparison of its own gets
    // here.
    default:
        return std::nullopt;
    }
}

bool isBooleanWord(const QString &name)
{
    return name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
}

} // namespace

// One side of a comparison after name lookup. The operand points into the tree given to bind(),
// which has to live through the call. A literal has neither field nor booleanWord set.
struct FilterBinder::Side
{
    const FilterOperand *operand = nullptr;
    std::optional<FilterField> field; // set for a field
    bool booleanWord = false;         // TRUE or FALSE that names no field
};

FilterBinder::FilterBinder(const QString &filterText, const FilterFieldResolver &resolver)
    : m_text(filterText), m_resolver(resolver)
{}

void FilterBinder::fail(int position, const QString &detail) const
{
    throw FilterError(m_text, position, detail);
}

BoundFilterNode FilterBinder::bind(const FilterNode &node) const
{
    if (node.kind == FilterNode::Kind::Compare)
        return bindCompare(node);
    BoundFilterNode bound;
    switch (node.kind) {
    case FilterNode::Kind::And:
        bound.kind = BoundFilterNode::Kind::And;
        break;
    case FilterNode::Kind::Or:
        bound.kind = BoundFilterNode::Kind::Or;
        break;
    // Compare has returned above, so what is left here is Not.
    default:
        bound.kind = BoundFilterNode::Kind::Not;
        break;
    }
    // A group is translatable only if all its children are, so one field below an OR that is no
    // column keeps the whole OR out of SQL. The flag starts as true and can only be cleared.
    for (const FilterNode &child : node.children) {
        bound.children.push_back(bind(child));
        bound.translatable = bound.translatable && bound.children.back().translatable;
    }
    return bound;
}

FilterBinder::Side FilterBinder::resolve(const FilterOperand &operand) const
{
    Side side;
    side.operand = &operand;
    if (operand.kind != FilterOperand::Kind::Name)
        return side;
    // Fields come first: a field named TRUE hides the boolean word. Only a name that is neither is
    // an error.
    side.field = m_resolver.resolveField(operand.text);
    if (!side.field) {
        if (!isBooleanWord(operand.text))
            fail(operand.position, QStringLiteral("неизвестное поле «%1»").arg(operand.text));
        side.booleanWord = true;
    }
    return side;
}

BoundFilterNode FilterBinder::bindCompare(const FilterNode &node) const
{
    BoundFilterNode bound;
    bound.kind = BoundFilterNode::Kind::Compare;
    bound.op = node.op;
    Side left = resolve(node.left);
    Side right = resolve(node.right);
    if (!left.field && !right.field)
        fail(node.position, QStringLiteral("в условии нет ни одного поля"));
    // The bound tree needs a field on the left, so 5 < A becomes A > 5. The operator is mirrored,
    // not negated. With fields on both sides nothing moves.
    if (!left.field) {
        std::swap(left, right);
        bound.op = mirroredFilterCompareOp(bound.op);
    }

    const FilterField &field = *left.field;
    bound.left.isField = true;
    bound.left.fieldIndex = field.index;
    // An empty sqlExpression is what marks a field as no column; the translatable flag below rests
    // on it.
    if (field.isColumn)
        bound.left.sqlExpression = field.sqlExpression;

    if (right.field) {
        const FilterField &other = *right.field;
        const auto domain = commonDomain(field.type, other.type);
        if (!domain) {
            fail(node.position, QStringLiteral("поля «%1» и «%2» разных типов, их нельзя сравнить")
                                    .arg(left.operand->text, right.operand->text));
        }
        bound.domain = *domain;
        bound.right.isField = true;
        bound.right.fieldIndex = other.index;
        if (other.isColumn)
            bound.right.sqlExpression = other.sqlExpression;
    } else {
        bindConstant(bound, left, right);
    }

    // Checked after both branches, since either one can set the Boolean domain.
    if (bound.domain == FilterCompareDomain::Boolean && bound.op != FilterCompareOp::Equal &&
        bound.op != FilterCompareOp::NotEqual) {
        fail(node.position,
             QStringLiteral("логические значения сравниваются только знаками = и <>"));
    }
    // A constant on the right never stands in the way of SQL; only a field that is no column does.
    bound.translatable = !bound.left.sqlExpression.isEmpty() &&
                         (!bound.right.isField || !bound.right.sqlExpression.isEmpty());
    return bound;
}

// Fills the right operand and the domain. The field's type, not the way the constant is written,
// chooses the parser. Rows are compared with value and SQL binds param; both come from the same
// parse, so the two ways work on the same constant.
void FilterBinder::bindConstant(BoundFilterNode &node, const Side &fieldSide,
                                const Side &constant) const
{
    const FilterField &field = *fieldSide.field;
    const FilterOperand &operand = *constant.operand;
    const QString &name = fieldSide.operand->text;
    BoundFilterOperand &out = node.right;
    // The bare mark stays for small whole numbers, dates, times and booleans; the other cases
    // replace it below.
    out.placeholder = QStringLiteral("?");

    switch (field.type) {
    case FilterFieldType::Integer:
    case FilterFieldType::Float: {
        if (constant.booleanWord) {
            fail(operand.position, QStringLiteral("поле «%1» числовое, с «%2» его сравнить нельзя")
                                       .arg(name, operand.text));
        }
        // The placeholder's type must not be the column's: a NUMERIC, FLOAT or SMALLINT column
        // would round the value or refuse it as out of range. A whole number that even a
        // SMALLINT holds goes as it is; a larger one as BIGINT; anything else (a fraction, an
        // exponent, any number for a floating field) as DOUBLE PRECISION. Casts of a
        // parameter leave the column's index usable.
        const std::optional<qint64> whole = FilterValueParser::parseInteger(operand.text);
        // For an Integer field, 32767 goes as int with the bare mark, 32768 as a 64-bit value with
        // the cast, and 1.5 falls through to the Float domain. For a Float field, 5 falls through
        // too and becomes 5.0.
        if (whole && field.type == FilterFieldType::Integer) {
            node.domain = FilterCompareDomain::Integer;
            out.value = *whole;
            if (*whole >= std::numeric_limits<qint16>::min() &&
                *whole <= std::numeric_limits<qint16>::max()) {
                out.param = int(*whole);
            } else {
                out.param = *whole;
                out.placeholder = QStringLiteral("CAST(? AS BIGINT)");
            }
            break;
        }
        const std::optional<double> number = FilterValueParser::parseNumber(operand.text);
        if (!number) {
            fail(operand.position,
                 QStringLiteral("поле «%1» числовое, а «%2» — не число").arg(name, operand.text));
        }
        node.domain = FilterCompareDomain::Float;
        out.value = *number;
        out.param = *number;
        out.placeholder = kDoublePlaceholder;
        break;
    }
    case FilterFieldType::String: {
        if (constant.booleanWord) {
            fail(operand.position,
                 QStringLiteral("текст сравнивается с «%1» без кавычек; напишите '%1'")
                     .arg(operand.text));
        }
        // A number compared with a text field is the text it is written as.
        if (operand.text.size() > kMaxTextLength) {
            // A longer text could not be given a VARCHAR cast, so it is refused here, where its
            // position in the filter is known.
            fail(operand.position, QStringLiteral("текст длиннее %1 знаков").arg(kMaxTextLength));
        }
        // The cast's length follows the text: 'abc' gives VARCHAR(3), and an empty text
        // VARCHAR(1), since a length of 0 is not allowed. The size counts UTF-16 units, never
        // fewer than the characters, so the text fits.
        node.domain = FilterCompareDomain::String;
        out.value = operand.text;
        out.param = operand.text;
        // The column's own type would refuse (or cut) a longer text; the cast keeps the
        // comparison on the whole value.
        out.placeholder = QStringLiteral("CAST(? AS VARCHAR(%1))")
                              .arg(std::max<qsizetype>(1, operand.text.size()));
        break;
    }
    case FilterFieldType::Date: {
        // Only quoted text is parsed; a bare number or a word such as TRUE gives nullopt and so
        // the error below. Date-time and time fields follow the same rule.
        const auto d = operand.kind == FilterOperand::Kind::String
                           ? FilterValueParser::parseDate(operand.text)
                           : std::nullopt;
        if (!d) {
            fail(operand.position,
                 QStringLiteral("поле «%1» — дата, а «%2» — не дата вида 'дд.мм.гггг'")
                     .arg(name, operand.text));
        }
        node.domain = FilterCompareDomain::Date;
        out.value = *d;
        out.param = *d;
        break;
    }
    case FilterFieldType::DateTime: {
        const auto dt = operand.kind == FilterOperand::Kind::String
                            ? FilterValueParser::parseDateTime(operand.text)
                            : std::nullopt;
        if (!dt) {
            fail(operand.position, QStringLiteral("поле «%1» — дата и время, а «%2» — не дата вида "
                                                  "'дд.мм.гггг' или 'дд.мм.гггг чч:мм:сс'")
                                       .arg(name, operand.text));
        }
        node.domain = FilterCompareDomain::DateTime;
        out.value = *dt;
        out.param = *dt;
        break;
    }
    case FilterFieldType::Time: {
        const auto t = operand.kind == FilterOperand::Kind::String
                           ? FilterValueParser::parseTime(operand.text)
                           : std::nullopt;
        if (!t) {
            fail(operand.position,
                 QStringLiteral("поле «%1» — время, а «%2» — не время вида 'чч:мм:сс'")
                     .arg(name, operand.text));
        }
        node.domain = FilterCompareDomain::Time;
        out.value = *t;
        out.param = *t;
        break;
    }
    case FilterFieldType::Boolean: {
        // The text is parsed whatever the operand's kind, so the parser alone decides what counts
        // as a boolean.
        const auto b = FilterValueParser::parseBoolean(operand.text);
        if (!b) {
            fail(operand.position,
                 QStringLiteral("поле «%1» логическое, а «%2» — не TRUE и не FALSE")
                     .arg(name, operand.text));
        }
        node.domain = FilterCompareDomain::Boolean;
        out.value = *b;
        out.param = *b;
        break;
    }
    }
}

} // namespace ds
