#pragma once

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>

#include <functional>
#include <string>

// The module's own log records, taken from the platform logger that the preview sets up,
// as the host's log would show them.
class ModuleLog
{
public:
    using Sink = std::function<void(const std::string &level, const std::string &message)>;

    explicit ModuleLog(Sink sink);
    ~ModuleLog();
    ModuleLog(const ModuleLog &) = delete;
    ModuleLog &operator=(const ModuleLog &) = delete;

private:
    log4cplus::Logger m_logger;
    log4cplus::SharedAppenderPtr m_appender;
};
