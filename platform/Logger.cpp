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

    log4cplus::Logger logger = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("ovra"));
    // A host that routes log4cplus itself keeps its appenders: a second appender here would
    // write every record twice. Levels are the host's in any case: one that set this logger
    // or the root logger to FATAL before its first bar wants no ERROR record.
    if (!logger.getAllAppenders().empty() || !log4cplus::Logger::getRoot().getAllAppenders().empty())
        return logger;

    log4cplus::SharedAppenderPtr console(new log4cplus::ConsoleAppender(true /* stderr */));
    console->setName(LOG4CPLUS_TEXT("stderr"));
    console->setLayout(std::make_unique<log4cplus::PatternLayout>(
        LOG4CPLUS_TEXT("%D{%Y-%m-%d %H:%M:%S.%q} %-5p %F:%L %M - %m%n")));

    logger.addAppender(console);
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
