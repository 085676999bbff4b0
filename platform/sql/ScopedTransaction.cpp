#include "platform/sql/ScopedTransaction.h"
