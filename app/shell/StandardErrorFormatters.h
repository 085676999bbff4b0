#pragma once
// The formatters of the program's error kinds, registered first in the formatter registry:
// the program's own errors (EAnyError), operating-system errors (ESystemError), errors of the
// dataset layer (ds::DatabaseError) and of the database client (sql::SqlError).

#include "app/shell/ErrorFormatterRegistry.h"

#include <QList>

class TErrorHandler;

void FormatAnyError(const std::exception &error, TErrorHandler &handler);
void FormatSystemError(const std::exception &error, TErrorHandler &handler);
void FormatDatabaseError(const std::exception &error, TErrorHandler &handler);
void FormatEngineError(const std::exception &error, TErrorHandler &handler);

// The four entries, in this order, under the classes' exact names.
QList<TrEH> StandardErrorFormatters();
