/*
 * Hangs an appender of its own on the platform logger while a LogCapture lives and copies the
 * events it receives into a vector.
 */
#include "LogCapture.h"

#include "Logger.h"

#include <log4cplus/spi/loggingevent.h>

namespace {

class CollectingAppender : public log4cplus::Appender
{
public:
    // log4cplus needs this call in the derived destructor, while the override of close() still
    // exists.
    ~CollectingAppender() override { destructorImpl(); }
    void close() override {}

    std::vector<LogRecord> records;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent &event) override
    {
        records.push_back({event.getLogLevel(), event.getMessage(), event.getFile(), event.getLine(),
                           event.getFunction()});
    }
};

log4cplus::Logger platformLogger()
{
    bool ok = false;
    return ovra_public::getLogger(ok);
}

} // namespace

LogCapture::LogCapture()
    : m_logger(platformLogger())
    , m_appender(new CollectingAppender)
{
    m_logger.addAppender(m_appender);
}

LogCapture::~LogCapture()
{
    m_logger.removeAppender(m_appender);
}

const std::vector<LogRecord> &LogCapture::records() const
{
    // The cast holds because the constructor put a CollectingAppender here.
    return static_cast<CollectingAppender *>(m_appender.get())->records;
}

void LogCapture::clear()
{
    static_cast<CollectingAppender *>(m_appender.get())->records.clear();
}
