/*
 * Keeps the formatters in one ordered list, filled with the standard ones on first use, and turns
 * C++ type information into the readable class names that entries are matched by. Registering and
 * removing change that list in place. Readers get a copy, so a loop over it is undisturbed by
 * later changes.
 */
#include "app/shell/ErrorFormatterRegistry.h"

#include "app/shell/StandardErrorFormatters.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QList<TrEH> &registry()
{
    static QList<TrEH> list = StandardErrorFormatters();
    return list;
}

QString demangled(const std::type_info *type)
{
    if (!type)
        return QStringLiteral("unknown");
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it; when
    // demangling fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(type->name());
}

} // namespace

void RegisterErrorFormatter(const QString &className, ErrorFormatter formatter)
{
    registry().append(TrEH{className, std::move(formatter)});
}

void UnregisterErrorFormatter(const QString &className)
{
    registry().removeIf([&className](const TrEH &entry) {
        return entry.className.compare(className, Qt::CaseInsensitive) == 0;
    });
}

QList<TrEH> ErrorFormatters()
{
    return registry();
}

QString ErrorClassName(const std::exception &error)
{
    return demangled(&typeid(error));
}

QString CurrentExceptionClassName()
{
    return demangled(abi::__cxa_current_exception_type());
}
