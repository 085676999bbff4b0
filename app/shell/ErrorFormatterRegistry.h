#pragma once
// The program's one list of error formatters: for an error class, by its exact name, the
// routine that fills the handler's title, message, details and log decision.

#include <QList>
#include <QString>
#include <exception>
#include <functional>

class TErrorHandler;

using ErrorFormatter = std::function<void(const std::exception &error, TErrorHandler &handler)>;

// One entry of the registry.
struct TrEH
{
    QString className;
    ErrorFormatter formatter;
};

// Adds an entry at the end. The list starts with the program's standard formatters
// (StandardErrorFormatters.h); a later entry of the same name is never reached.
void RegisterErrorFormatter(const QString &className, ErrorFormatter formatter);
// Removes every entry of that name (compared without regard to case).
void UnregisterErrorFormatter(const QString &className);
// The entries in order.
QList<TrEH> ErrorFormatters();

// The exact class name of an error as written in C++ ("sql::SqlError",
// "std::invalid_argument"), the same for every error of that class and for no other.
QString ErrorClassName(const std::exception &error);
// The class name of the exception being handled (inside a catch block), of any type.
QString CurrentExceptionClassName();
