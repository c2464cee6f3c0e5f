#include "CFileUtil.h"
#include "LogCapture.h"
#include "Logger.h"

#include <QCoreApplication>
#include <QTest>

#include <log4cplus/loggingmacros.h>

#include <thread>
#include <vector>

class PlatformTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First, so that the threads race for the one-time set-up.
    void loggerSetUpIsThreadSafe();
    void moduleDirIsTheRunningProgramsDirectory();
    void loggerIsUsableAndShared();
};

void PlatformTest::moduleDirIsTheRunningProgramsDirectory()
{
    const std::string dir = ovra_public::CFileUtil::getCurModuleDir();
    const QString decoded = QString::fromStdString(dir);
    QCOMPARE(decoded, QCoreApplication::applicationDirPath());
    // The tree of this program has a non-ASCII name: the bytes are UTF-8 and come back whole.
    QVERIFY2(decoded.contains(QStringLiteral("平台")), dir.c_str());
    // Converting back must give the same bytes, so nothing was replaced in decoding.
    QCOMPARE(decoded.toStdString(), dir);
    QVERIFY(dir.size() > 1);
    // Callers can append "/" and a name without doubling the slash.
    QVERIFY(dir.back() != '/');
}

void PlatformTest::loggerIsUsableAndShared()
{
    bool ok = false;
    log4cplus::Logger first = ovra_public::getLogger(ok);
    QVERIFY(ok);
    QVERIFY(first.isEnabledFor(log4cplus::ERROR_LOG_LEVEL));
    QVERIFY(first.getAppender(LOG4CPLUS_TEXT("stderr")));

    LogCapture capture;
    bool okAgain = false;
    log4cplus::Logger second = ovra_public::getLogger(okAgain);
    QVERIFY(okAgain);
    QCOMPARE(second.getName(), first.getName());
    LOG4CPLUS_ERROR_FMT(second, "probe %d", 7);
    QCOMPARE(capture.records().size(), size_t(1));
    QCOMPARE(capture.records().front().message, std::string("probe 7"));
    QCOMPARE(capture.records().front().level, log4cplus::ERROR_LOG_LEVEL);
}

void PlatformTest::loggerSetUpIsThreadSafe()
{
    std::vector<std::thread> threads;
    // Not a vector of bool, whose elements share bytes: threads writing neighbouring elements
    // would then race.
    std::vector<char> oks(8, 0);
    for (size_t i = 0; i < oks.size(); ++i) {
        threads.emplace_back([&oks, i] {
            bool ok = false;
            ovra_public::getLogger(ok);
            oks[i] = ok ? 1 : 0;
        });
    }
    // All threads are joined before the results are read, and the checks run in the test's own
    // thread, where QVERIFY can end the test function.
    for (std::thread &thread : threads)
        thread.join();
    for (char ok : oks)
        QVERIFY(ok);
    bool ok = false;
    // One appender after eight racing calls: a second one would write each record twice.
    QCOMPARE(ovra_public::getLogger(ok).getAllAppenders().size(), size_t(1));
}

QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
