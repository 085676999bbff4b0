#pragma once
// The dataset's side of binding a filter: finds a field by the name the filter text uses.

#include "platform/dataset/filter/FilterField.h"

#include <QString>
#include <optional>

namespace ds {

class FilterFieldResolver
{
public:
    virtual ~FilterFieldResolver() = default;
    // The field of that name, compared case-insensitively; nullopt when there is none.
    virtual std::optional<FilterField> resolveField(const QString &name) const = 0;
};

} // namespace ds
