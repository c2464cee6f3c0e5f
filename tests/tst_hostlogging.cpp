// A host that sets up log4cplus before the module logs: the platform stand-in adds no
// appender and changes no level, so each record reaches the host's appenders once.
#include "Logger.h"

#include <QTest>

#include <log4cplus/appender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/loggingmacros.h>
#include <log4cplus/spi/loggingevent.h>

namespace {

class CountingAppender : public log4cplus::Appender
{
public:
    // log4cplus wants this call in the destructor of the most derived class: it leads to the
    // virtual close(), which the base destructor could no longer reach here.
    ~CountingAppender() override { destructorImpl(); }
    void close() override {}

    int records = 0;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent &) override { ++records; }
};

} // namespace

class HostLoggingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostsOwnSetUpIsLeftAlone();
};

void HostLoggingTest::hostsOwnSetUpIsLeftAlone()
{
    // Comes before any other use of log4cplus and is destroyed last, after the logger and appender
    // handles below.
    log4cplus::Initializer initializer;
    auto *counting = new CountingAppender;
    // Takes over ownership; the raw pointer stays good for reading the count while this handle
    // lives.
    const log4cplus::SharedAppenderPtr appender(counting);
    log4cplus::Logger root = log4cplus::Logger::getRoot();
    root.addAppender(appender);
    root.setLogLevel(log4cplus::WARN_LOG_LEVEL);

    bool ok = false;
    log4cplus::Logger logger = ovra_public::getLogger(ok);
    QVERIFY(ok);
    QCOMPARE(logger.getName(), log4cplus::tstring(LOG4CPLUS_TEXT("ovra")));
    QVERIFY(logger.getAllAppenders().empty());
    // With no level of its own the logger inherits WARN from the root, so of the two records below
    // the ERROR counts and the INFO does not.
    QCOMPARE(logger.getLogLevel(), log4cplus::NOT_SET_LOG_LEVEL);
    LOG4CPLUS_ERROR(logger, LOG4CPLUS_TEXT("CJsonReader error: 5, string: unterminated object"));
    LOG4CPLUS_INFO(logger, LOG4CPLUS_TEXT("below the host's level"));
    QCOMPARE(counting->records, 1);
    root.removeAllAppenders();
}

QTEST_GUILESS_MAIN(HostLoggingTest)
#include "tst_hostlogging.moc"
