#include "platform/sql/ConnectParams.h"
