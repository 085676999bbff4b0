/*
 * Defines the services interface's destructor out of line, with nothing to release.
 */
#include "data/ProgramServices.h"

ProgramServices::~ProgramServices() = default;
