#include "platform/sql/Transaction.h"
