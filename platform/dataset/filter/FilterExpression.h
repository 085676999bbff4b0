#pragma once
// A filter text of the journal filter language, parsed once into an immutable tree that is
// cheap to copy. Bind it to a dataset's fields to translate it to SQL or evaluate it on rows.
//
//   auto f = FilterExpression::parse("((OPERATION=3)OR(OPERATION=8))AND(GOOD=17)");
//   BoundFilter b = f.bind(resolver);
//   FilterSql s = b.sqlPart();          // to the WHERE of the query
//   if (b.hasRowPart()) ... b.matchesRowPart(row)
//
// The language: comparisons FIELD op VALUE, VALUE op FIELD and FIELD op FIELD with the
// operators = <> != < > <= >=; AND, OR (AND binds tighter), NOT, in any letter case;
// parentheses; blanks anywhere between tokens. Values: integers and numbers with '.' or ','
// as decimal separator, an optional exponent and no-break spaces between thousands, as a
// locale writes them (1,5  -2.25  1,5E-5  1 234,5); texts in single
// quotes ('' is a quote inside); dates in quotes, dd.mm.yyyy or yyyy-mm-dd, read as dates when
// compared with a date field; TRUE and FALSE for logical fields. A comparison with an empty
// (null) field is false, and NOT of it is true. A leading AND (left by builders that join
// conditions with a prefixed "AND") adds no condition. Empty or blank text: no filter.

#include "platform/dataset/filter/BoundFilter.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace ds {

struct FilterNode;
class FilterFieldResolver;

class FilterExpression
{
public:
    FilterExpression(); // no filter
    // Throws FilterError when the text is not a filter.
    static FilterExpression parse(const QString &text);

    bool isEmpty() const { return !m_root; }
    QString text() const { return m_text; }
    // Distinct field names the text uses, in order of first use, as written.
    QStringList fieldNames() const;

    // Resolves the names and converts the values to the fields' types. Throws FilterError
    // naming the position for an unknown field, a value that does not fit its field (a date
    // that is no date, a word compared with a number field) or fields that cannot be compared.
    BoundFilter bind(const FilterFieldResolver &resolver) const;

    // The tree, for the layer's own use.
    const FilterNode *root() const { return m_root.get(); }

private:
    QString m_text;
    std::shared_ptr<const FilterNode> m_root;
};

} // namespace ds
