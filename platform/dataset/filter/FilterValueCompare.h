#pragma once
// Orders two values the way the database orders them: numbers by value, texts code point
// by code point with the shorter padded with blanks (trailing blanks do not count, letter
// case does), dates and times by time. A null or unreadable value has no order.

#include "platform/dataset/filter/BoundFilterNode.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace ds {

class FilterValueCompare
{
public:
    // <0, 0 or >0; nullopt when either value is null or cannot be read in the domain.
    static std::optional<int> compare(const QVariant &a, const QVariant &b,
                                      FilterCompareDomain domain);
    static int compareTexts(const QString &a, const QString &b);
};

} // namespace ds
