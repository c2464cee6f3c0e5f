/*
 * Declares a scoped capture of the platform logger, which keeps what is logged as LogRecord
 * values, in order of arrival, until clear() or the capture's end.
 */
#pragma once

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>

#include <string>
#include <vector>

struct LogRecord
{
    int level;
    std::string message;
    std::string file;
    int line;
    std::string function;
};

// Collects what the platform logger writes while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const std::vector<LogRecord> &records() const;
    void clear();

private:
    log4cplus::Logger m_logger;
    log4cplus::SharedAppenderPtr m_appender;
};
