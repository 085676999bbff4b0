#include "platform/sql/Database.h"
