#include "platform/sql/SqlError.h"
