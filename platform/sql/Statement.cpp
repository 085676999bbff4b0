#include "platform/sql/Statement.h"
