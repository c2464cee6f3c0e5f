// A user's session on a real X server: Xvfb, the preview on the xcb platform, and pointer
// clicks sent by xdotool at the buttons' positions on screen.
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class PreviewOnXTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void clicksReachTheHostAndOnlyTheLastStaysChecked();

private:
    // Reads the preview's output until a line from the from'th on satisfies found, or 20
    // seconds pass.
    bool waitFor(const std::function<bool(const QString &)> &found, int from = 0);
    void click(const QPoint &at);
    // Where the preview said its buttons and controls are, in the lines from the from'th on.
    QMap<QString, QPoint> placesFrom(int from) const;

    TestDataTree m_tree;
    QString m_xdotool;
    QString m_display;
    QProcess m_server;
    QProcess m_preview;
    QStringList m_lines;
    QByteArray m_pending;
};

void PreviewOnXTest::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || m_xdotool.isEmpty())
        QSKIP("Xvfb or xdotool is not installed (Debian: xvfb, xdotool); scripts/test installs them");

    QVERIFY(copyBesideTest(QStringLiteral(BGW_HOST_FILES).split(QLatin1Char('|'))));
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("i.png"));
    m_tree.writeConfig(R"({
        "1": {"name": "Overview", "opt": 1, "icon": "i.png", "data": "displays/overview"},
        "2": {"name": "Alarms", "opt": 2, "icon": "i.png", "data": "alarms/2"},
        "3": {"name": "Logbook", "opt": 3, "icon": "i.png", "data": "logbook"}
    })");

    // Xvfb picks a free display itself and writes its number to the given descriptor.
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(m_server.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    while (!m_server.canReadLine() && timer.elapsed() < 20000)
        m_server.waitForReadyRead(500);
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    QVERIFY2(!number.isEmpty(), "Xvfb did not start");
    m_display = QLatin1Char(':') + number;
}

void PreviewOnXTest::cleanupTestCase()
{
    for (QProcess *process : {&m_preview, &m_server}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }
}

bool PreviewOnXTest::waitFor(const std::function<bool(const QString &)> &found, int from)
{
    QElapsedTimer timer;
    timer.start();
    int checked = from;
    while (timer.elapsed() < 20000) {
        for (; checked < m_lines.size(); ++checked) {
            if (found(m_lines.at(checked)))
                return true;
        }
        if (m_preview.state() == QProcess::NotRunning)
            return false;
        m_preview.waitForReadyRead(200);
        m_pending += m_preview.readAllStandardOutput();
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            m_lines << QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
        }
    }
    return false;
}

QMap<QString, QPoint> PreviewOnXTest::placesFrom(int from) const
{
    QMap<QString, QPoint> places;
    const QRegularExpression placed(QStringLiteral(R"(^(button \d+|control \w+) .*screen=(\d+),(\d+)$)"));
    const QStringList lines = m_lines.mid(from);
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = placed.match(line);
        if (match.hasMatch())
            places.insert(match.captured(1), QPoint(match.captured(2).toInt(), match.captured(3).toInt()));
    }
    return places;
}

void PreviewOnXTest::click(const QPoint &at)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    const ToolResult result = runTool(m_xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                                  QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")},
                                      QString(), environment);
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
}

void PreviewOnXTest::clicksReachTheHostAndOnlyTheLastStaysChecked()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_preview.setProcessEnvironment(environment);
    m_preview.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_preview.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bgw-preview"), QStringList());
    QVERIFY(m_preview.waitForStarted());
    QVERIFY2(waitFor([](const QString &line) { return line == QLatin1String("ready"); }),
             qPrintable(m_lines.join(QLatin1Char('\n'))));

    QMap<QString, QPoint> places = placesFrom(0);
    QVERIFY2(places.contains(QStringLiteral("button 2")) && places.contains(QStringLiteral("control query")),
             qPrintable(m_lines.join(QLatin1Char('\n'))));

    const auto heard = [this](const QString &expected) {
        return waitFor([&](const QString &line) { return line == expected; });
    };
    click(places.value(QStringLiteral("button 1")));
    QVERIFY2(heard(QStringLiteral(R"(onNavigationClicked objName="Alarms" naviNode="alarms/0")")), qPrintable(m_lines.join(QLatin1Char('\n'))));
    click(places.value(QStringLiteral("button 2")));
    QVERIFY2(heard(QStringLiteral(R"(onExternClicked objName="Logbook" program="logbook")")), qPrintable(m_lines.join(QLatin1Char('\n'))));
    click(places.value(QStringLiteral("control query")));
    QVERIFY2(heard(QStringLiteral("getCheckedButton() = 2; checked buttons: 2")), qPrintable(m_lines.join(QLatin1Char('\n'))));
    // Each click was heard once, and nothing else was.
    QCOMPARE(m_lines.filter(QStringLiteral("Clicked objName=")).size(), 2);

    // Edit mode makes a new bar: clicks check its buttons and reach no host slot.
    const int mark = m_lines.size();
    click(places.value(QStringLiteral("control editmode")));
    QVERIFY2(waitFor([](const QString &line) { return line == QLatin1String("ready"); }, mark),
             qPrintable(m_lines.join(QLatin1Char('\n'))));
    QVERIFY(m_lines.mid(mark).contains(QStringLiteral("edit mode on")));
    places = placesFrom(mark);
    click(places.value(QStringLiteral("button 0")));
    click(places.value(QStringLiteral("control query")));
    QVERIFY2(heard(QStringLiteral("getCheckedButton() = 0; checked buttons: 0")), qPrintable(m_lines.join(QLatin1Char('\n'))));
    QCOMPARE(m_lines.filter(QStringLiteral("Clicked objName=")).size(), 2);
}

QTEST_GUILESS_MAIN(PreviewOnXTest)
#include "tst_preview_xvfb.moc"
