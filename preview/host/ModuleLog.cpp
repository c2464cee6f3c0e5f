/*
 * Hooks an appender onto the platform logger for the lifetime of a ModuleLog, so that the records
 * it receives reach the sink as level name and message.
 */
#include "ModuleLog.h"

#include "Logger.h"

#include <log4cplus/loglevel.h>
#include <log4cplus/spi/loggingevent.h>

namespace {

class SinkAppender : public log4cplus::Appender
{
public:
    explicit SinkAppender(ModuleLog::Sink sink)
        : m_sink(std::move(sink))
    {
    }
    // destructorImpl() calls the virtual close(), so it has to run here, while this class's part
    // of the object still exists.
    ~SinkAppender() override { destructorImpl(); }
    void close() override {}

protected:
    void append(const log4cplus::spi::InternalLoggingEvent &event) override
    {
        m_sink(log4cplus::getLogLevelManager().toString(event.getLogLevel()), event.getMessage());
    }

private:
    ModuleLog::Sink m_sink;
};

log4cplus::Logger platformLogger()
{
    bool ok = false;
    return ovra_public::getLogger(ok);
}

} // namespace

ModuleLog::ModuleLog(Sink sink)
    : m_logger(platformLogger())
    , m_appender(new SinkAppender(std::move(sink)))
{
    m_logger.addAppender(m_appender);
}

ModuleLog::~ModuleLog()
{
    m_logger.removeAppender(m_appender);
}
