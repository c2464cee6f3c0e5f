#include "Logger.h"

#include <log4cplus/consoleappender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/layout.h>

#include <memory>

namespace ovra_public {

namespace {

log4cplus::Logger setUp()
{
    // Kept for the life of the process: log4cplus shuts down when the initializer goes.
    static log4cplus::Initializer initializer;

    log4cplus::SharedAppenderPtr console(new log4cplus::ConsoleAppender(true /* stderr */));
    console->setName(LOG4CPLUS_TEXT("stderr"));
    console->setLayout(std::make_unique<log4cplus::PatternLayout>(
        LOG4CPLUS_TEXT("%D{%Y-%m-%d %H:%M:%S.%q} %-5p %F:%L %M - %m%n")));

    log4cplus::Logger logger = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("ovra"));
    logger.addAppender(console);
    logger.setLogLevel(log4cplus::INFO_LOG_LEVEL);
    return logger;
}

} // namespace

log4cplus::Logger getLogger(bool &ok)
{
    static const log4cplus::Logger logger = setUp();
    ok = true;
    return logger;
}

} // namespace ovra_public
