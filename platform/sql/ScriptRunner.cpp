#include "platform/sql/ScriptRunner.h"
