#pragma once

#include "OvraPublicExport.h"

#include <log4cplus/logger.h>

namespace ovra_public {

// The platform's shared logger, "ovra". The first call sets up log4cplus (thread-safe) and,
// unless the host has given this logger or the root logger an appender already, one
// appender to stderr at INFO; ok is set to true once the logger may be used.
OVRA_PUBLIC_EXPORT log4cplus::Logger getLogger(bool &ok);

} // namespace ovra_public
