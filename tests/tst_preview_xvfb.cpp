// An author's session on a real X server: Xvfb, the preview on the xcb platform following a
// configuration file of its own while it is edited on disk in every way editors do it, and
// pointer clicks sent by xdotool at the buttons' places on screen.
#include "FolderLock.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray configWith(const QByteArray &alarmsCaption)
{
    return R"({
        "1": {"name": "Overview", "opt": 1, "icon": "i.png", "data": "displays/overview"},
        "2": {"name": ")" + alarmsCaption + R"(", "opt": 2, "icon": "i.png", "data": "alarms/2"},
        "3": {"name": "Logbook", "opt": 3, "icon": "i.png", "data": "logbook"}
    })";
}

} // namespace

class PreviewOnXTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void barFollowsTheFileAndClicksReachTheHost();
    void designSessionChangesTheFile();
    void unsavedWorkIsNeverLost();
    void ctrlCRemovesThePrivateTree();
    void saveWaitsForAnotherWriterAndCanBeCancelled();
    void aSecondWindowLeavesTheFirstOnesWork();
    void aNewBarFromNothingByKeyboard();
    void aSignalKeepsWhatWasJustTyped_data();
    void aSignalKeepsWhatWasJustTyped();
    void ctrlQQuitsUnderAThemeWithoutAQuitKey();
    void aConflictIsNamedAndChosenByKeys();
    void aChineseDesktopGetsAChineseWindow();
    void theWindowFitsTheBarAndTheScreen_data();
    void theWindowFitsTheBarAndTheScreen();

private:
    // Reads the preview's output until a line from the from'th on satisfies found, or 20
    // seconds pass; the line's index, or -1.
    int waitFor(const std::function<bool(const QString &)> &found, int from);
    bool waitForLine(const QString &line, int from) { return waitFor([&](const QString &l) { return l == line; }, from) >= 0; }
    // Waits for the bar made after the from'th line to be on screen, and says where its
    // buttons and the controls are.
    QMap<QString, QPoint> barShownAfter(int from);
    void click(const QPoint &at);
    void xdotool(const QStringList &arguments);
    // Clicks the button with key, and waits for what the host hears.
    void press(const QMap<QString, QPoint> &places, const QString &key, const QString &heard);
    // The preview on the author's file (or on config), on the X server, its output read
    // from the start.
    // environment: NAME=value words the preview's run is given besides.
    void startPreview(const QString &config = QString(), const QStringList &environment = {});
    // The X window whose title matches pattern, once it is there.
    QString windowNamed(const QString &pattern);
    // Answers the dialog whose title matches pattern with key once the dialog has the keyboard,
    // and waits until it is gone.
    void answerDialog(const QString &pattern, const QString &key);
    void waitUntilGone(const QString &pattern);
    QString fileContent(const QString &path = QString()) const;
    // The preview's latest output, for a failure's message.
    QString transcript() const { return m_lines.mid(qMax(0, int(m_lines.size()) - 40)).join(QLatin1Char('\n')); }

    QTemporaryDir m_author;
    QString m_dataHome; // the user's data folder, where recovery files go
    QString m_config;
    QString m_xdotool;
    QString m_display;
    QProcess m_server;
    QProcess m_preview;
    QStringList m_lines;
    QByteArray m_pending;
    int m_clicksHeard = 0;
};

void PreviewOnXTest::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || m_xdotool.isEmpty())
        QSKIP("Xvfb or xdotool is not installed (Debian: xvfb, xdotool); scripts/test installs them");

    // The author's own folder, nowhere near the preview's installation.
    QVERIFY(m_author.isValid());
    QVERIFY(QDir(m_author.path()).mkpath(QStringLiteral("model")));
    QVERIFY(QDir(m_author.path()).mkpath(QStringLiteral("back_pixmap")));
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::darkCyan);
    QVERIFY(icon.save(m_author.filePath(QStringLiteral("back_pixmap/i.png"))));
    m_config = m_author.filePath(QStringLiteral("model/ButtonGroupWidget.json"));
    m_dataHome = m_author.filePath(QStringLiteral("data-home"));
    TestDataTree().writeFile(m_config, configWith("Alarms"));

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

int PreviewOnXTest::waitFor(const std::function<bool(const QString &)> &found, int from)
{
    QElapsedTimer timer;
    timer.start();
    int checked = from;
    while (timer.elapsed() < 20000) {
        for (; checked < m_lines.size(); ++checked) {
            if (found(m_lines.at(checked)))
                return checked;
        }
        if (m_preview.state() == QProcess::NotRunning)
            return -1;
        m_preview.waitForReadyRead(200);
        m_pending += m_preview.readAllStandardOutput();
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            m_lines << QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
        }
    }
    return -1;
}

QMap<QString, QPoint> PreviewOnXTest::barShownAfter(int from)
{
    QMap<QString, QPoint> places;
    // The first announcement after from: the bar made at from.
    const int announced = waitFor([](const QString &line) { return line.startsWith(QLatin1String("announced: ")); }, from);
    if (announced < 0)
        return places;
    const QRegularExpression placed(QStringLiteral(R"re(^at "([^"]*)" (\d+),(\d+)$)re"));
    int start = announced;
    while (start > from && m_lines.at(start - 1).startsWith(QLatin1String("at ")))
        --start;
    for (int i = start; i < announced; ++i) {
        const QRegularExpressionMatch match = placed.match(m_lines.at(i));
        if (match.hasMatch())
            places.insert(match.captured(1), QPoint(match.captured(2).toInt(), match.captured(3).toInt()));
    }
    if (m_lines.at(announced) != QLatin1String("announced: bars=1"))
        places.clear();
    return places;
}

void PreviewOnXTest::click(const QPoint &at)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // --sync waits for the pointer to move: a step beside the target first, in case it is
    // there already.
    const ToolResult result = runTool(m_xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x() + 1),
                                                  QString::number(at.y()), QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                  QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                                                  QStringLiteral("1")},
                                      QString(), environment);
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
}

void PreviewOnXTest::xdotool(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    const ToolResult result = runTool(m_xdotool, arguments, QString(), environment);
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
}

void PreviewOnXTest::press(const QMap<QString, QPoint> &places, const QString &key, const QString &heard)
{
    QVERIFY2(places.contains(key), qPrintable(transcript()));
    const int mark = m_lines.size();
    click(places.value(key));
    QVERIFY2(waitForLine(heard, mark), qPrintable(transcript()));
    ++m_clicksHeard;
}

void PreviewOnXTest::startPreview(const QString &config, const QStringList &added)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &word : added)
        environment.insert(word.section(QLatin1Char('='), 0, 0), word.section(QLatin1Char('='), 1));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
    // The file dialogs keep the folders they visited in the user's settings: another run's
    // folders there changed what Browse… listed and what Ctrl+A chose in it.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_author.filePath(QStringLiteral("config-home")));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_lines.clear();
    m_pending.clear();
    m_preview.setProcessEnvironment(environment);
    m_preview.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_preview.start(QStringLiteral(BGW_STAGED_PREVIEW),
                    {QStringLiteral("--config"), config.isEmpty() ? m_config : config, QStringLiteral("--announce")});
    QVERIFY(m_preview.waitForStarted());
}

QString PreviewOnXTest::windowNamed(const QString &pattern)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        const ToolResult found = runTool(m_xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern},
                                         QString(), environment);
        if (found.exitCode == 0 && !found.out.isEmpty())
            return found.out.constFirst();
        QTest::qWait(100);
    }
    return QString();
}

void PreviewOnXTest::answerDialog(const QString &pattern, const QString &key)
{
    const QString dialog = windowNamed(pattern);
    QVERIFY2(!dialog.isEmpty(), qPrintable(QStringLiteral("no window named ") + pattern + QLatin1Char('\n') + transcript()));
    // A dialog that is mapped has not always taken the keyboard yet: on a loaded machine a key
    // sent then reached the window behind it, and the dialog stayed up.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog, QStringLiteral("key"), key});
    waitUntilGone(pattern);
}

void PreviewOnXTest::waitUntilGone(const QString &pattern)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    QElapsedTimer timer;
    timer.start();
    while (runTool(m_xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern}, QString(),
                   environment)
               .exitCode
           == 0) {
        QVERIFY2(timer.elapsed() < 60000, qPrintable(QStringLiteral("still shown: ") + pattern));
        QTest::qWait(100);
    }
}

QString PreviewOnXTest::fileContent(const QString &path) const
{
    QFile file(path.isEmpty() ? m_config : path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void PreviewOnXTest::barFollowsTheFileAndClicksReachTheHost()
{
    startPreview();

    QMap<QString, QPoint> places = barShownAfter(0);
    QVERIFY2(places.contains(QStringLiteral("query")), qPrintable(transcript()));
    QVERIFY(m_lines.contains(QStringLiteral("config: ") + m_config));
    press(places, QStringLiteral("2"), QStringLiteral(R"(onNavigationClicked objName="Alarms" naviNode="alarms/0")"));
    press(places, QStringLiteral("3"), QStringLiteral(R"(onExternClicked objName="Logbook" program="logbook")"));
    int mark = m_lines.size();
    click(places.value(QStringLiteral("query")));
    QVERIFY2(waitForLine(QStringLiteral("getCheckedButton() = 2; checked buttons: 2"), mark), qPrintable(transcript()));

    const TestDataTree files;
    const auto followed = [&](const QByteArray &caption) {
        const int reloaded = waitFor(
            [&](const QString &line) { return line.contains(QLatin1String("caption=\"") + QLatin1String(caption)); }, mark);
        QVERIFY2(reloaded >= 0, qPrintable(transcript()));
        places = barShownAfter(reloaded);
        press(places, QStringLiteral("2"),
              QStringLiteral(R"(onNavigationClicked objName="%1" naviNode="alarms/0")").arg(QLatin1String(caption)));
    };

    // Written in place.
    mark = m_lines.size();
    files.writeFile(m_config, configWith("Alarm list"));
    followed("Alarm list");

    // Saved by renaming a new file over it.
    mark = m_lines.size();
    files.writeFile(m_config + QStringLiteral(".new"), configWith("Alarm board"));
    QVERIFY(::rename(QFile::encodeName(m_config + QStringLiteral(".new")).constData(), QFile::encodeName(m_config).constData()) == 0);
    followed("Alarm board");

    // Deleted, then made again.
    mark = m_lines.size();
    QVERIFY(QFile::remove(m_config));
    const int gone = waitFor([](const QString &line) { return line.startsWith(QLatin1String("error bar: ")); }, mark);
    QVERIFY2(gone >= 0 && !barShownAfter(gone).isEmpty(), qPrintable(transcript()));
    mark = m_lines.size();
    files.writeFile(m_config, configWith("Alarm desk"));
    followed("Alarm desk");

    // Half written, then finished.
    mark = m_lines.size();
    const QByteArray whole = configWith("Alarm feed");
    files.writeFile(m_config, whole.left(whole.size() / 2));
    const int broken = waitFor([](const QString &line) { return line.startsWith(QLatin1String("error bar: ")); }, mark);
    QVERIFY2(broken >= 0 && !barShownAfter(broken).isEmpty(), qPrintable(transcript()));
    mark = m_lines.size();
    files.writeFile(m_config, whole);
    followed("Alarm feed");

    // Edit mode makes a new bar: clicks check its buttons and reach no host slot.
    mark = m_lines.size();
    click(places.value(QStringLiteral("editmode")));
    places = barShownAfter(mark);
    QVERIFY2(places.contains(QStringLiteral("1")), qPrintable(transcript()));
    click(places.value(QStringLiteral("1")));
    mark = m_lines.size();
    click(places.value(QStringLiteral("query")));
    QVERIFY2(waitForLine(QStringLiteral("getCheckedButton() = 0; checked buttons: 0"), mark), qPrintable(transcript()));

    // Each click was heard once, and nothing else was.
    QCOMPARE(m_lines.filter(QStringLiteral("Clicked objName=")).size(), m_clicksHeard);
}

void PreviewOnXTest::designSessionChangesTheFile()
{
    // Goes on in the window of the first test, on the same file.
    QVERIFY(m_preview.state() == QProcess::Running);
    int mark = m_lines.size();
    QMap<QString, QPoint> places = barShownAfter(0);
    // The edit mode of the first test off again, Design on.
    click(places.value(QStringLiteral("editmode")));
    places = barShownAfter(mark);
    mark = m_lines.size();
    click(places.value(QStringLiteral("design")));
    const int designing = waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark);
    QVERIFY2(designing >= 0, qPrintable(transcript()));
    places = barShownAfter(designing);
    QVERIFY2(places.contains(QStringLiteral("caption")) && places.contains(QStringLiteral("save")), qPrintable(transcript()));

    // Select the Alarms button, give it a new caption, move it to the front, save.
    press(places, QStringLiteral("2"), QStringLiteral(R"(onNavigationClicked objName="Alarm feed" naviNode="alarms/0")"));
    click(places.value(QStringLiteral("caption")));
    mark = m_lines.size();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("Alarm desk")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    int changed = waitFor([](const QString &line) { return line.contains(QLatin1String(R"(key="2" caption="Alarm desk")")); }, mark);
    QVERIFY2(changed >= 0, qPrintable(transcript()));
    places = barShownAfter(changed);
    mark = m_lines.size();
    click(places.value(QStringLiteral("moveleft")));
    changed = waitFor([](const QString &line) { return line.contains(QLatin1String(R"(button 0 id=0 key="1" caption="Alarm desk")")); }, mark);
    QVERIFY2(changed >= 0, qPrintable(transcript()));
    places = barShownAfter(changed);
    // Nothing is written before Save.
    QFile before(m_config);
    QVERIFY(before.open(QIODevice::ReadOnly));
    QCOMPARE(before.readAll(), configWith("Alarm feed"));

    mark = m_lines.size();
    click(places.value(QStringLiteral("save")));
    // The confirmation shows the diff; once it is up, Return saves.
    answerDialog(QStringLiteral("^Save ButtonGroupWidget.json"), QStringLiteral("Return"));
    const int saved = waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark);
    QVERIFY2(saved >= 0, qPrintable(transcript()));

    QFile file(m_config);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY2(written.contains(R"("1": {"name": "Alarm desk", "opt": 2, "icon": "i.png", "data": "alarms/2"})"), written.constData());
    QVERIFY2(written.contains(R"("2": {"name": "Overview", "opt": 1, "icon": "i.png", "data": "displays/overview"})"), written.constData());
    // The bar the module builds from the saved file, and a click on it.
    places = barShownAfter(saved);
    press(places, QStringLiteral("1"), QStringLiteral(R"(onNavigationClicked objName="Alarm desk" naviNode="alarms/0")"));
}

void PreviewOnXTest::unsavedWorkIsNeverLost()
{
    // Goes on in the Design session of the test before.
    QVERIFY(m_preview.state() == QProcess::Running);
    QMap<QString, QPoint> places = barShownAfter(int(m_lines.lastIndexOf(QRegularExpression(QStringLiteral("designed: .*")))));
    QVERIFY2(places.contains(QStringLiteral("3")), qPrintable(transcript()));
    const auto retitle = [&](const QString &from, const QString &caption) {
        press(places, QStringLiteral("3"), QStringLiteral(R"(onExternClicked objName="%1" program="logbook")").arg(from));
        click(places.value(QStringLiteral("caption")));
        const int mark = m_lines.size();
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), caption});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        const int changed = waitFor([&](const QString &line) { return line.contains(QStringLiteral(R"(key="3" caption="%1")").arg(caption)); }, mark);
        QVERIFY2(changed >= 0, qPrintable(transcript()));
        places = barShownAfter(changed);
    };
    retitle(QStringLiteral("Logbook"), QStringLiteral("Log"));

    // The title says the design is not saved; a close request asks, and Cancel keeps it all.
    const QString window = windowNamed(QStringLiteral("ButtonGroupWidget\\.json\\* - ButtonGroupWidget preview"));
    QVERIFY2(!window.isEmpty(), "the title carries no modified mark");
    const ToolResult asked = runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BGW_CLOSE_REQUEST), window}, QString(),
                                     [this] {
                                         QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
                                         e.insert(QStringLiteral("DISPLAY"), m_display);
                                         return e;
                                     }());
    QVERIFY2(asked.exitCode == 0, qPrintable(asked.err));
    QVERIFY2(!windowNamed(QStringLiteral("^Unsaved design$")).isEmpty(), "closing asked nothing");
    answerDialog(QStringLiteral("^Unsaved design$"), QStringLiteral("Escape"));
    QVERIFY(!m_preview.waitForFinished(1000));
    QVERIFY(!windowNamed(QStringLiteral("ButtonGroupWidget\\.json\\* - ")).isEmpty());
    QVERIFY(!fileContent().contains(QStringLiteral("\"Log\"")));

    // Ctrl+S saves, through the diff.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    int mark = m_lines.size();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    QVERIFY2(!windowNamed(QStringLiteral("^Save ButtonGroupWidget.json")).isEmpty(), "Ctrl+S showed no diff");
    answerDialog(QStringLiteral("^Save ButtonGroupWidget.json"), QStringLiteral("Return"));
    QVERIFY2(waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark) >= 0, qPrintable(transcript()));
    QVERIFY2(fileContent().contains(QStringLiteral(R"("name": "Log")")), qPrintable(fileContent()));

    // A design that a kill interrupts is offered again on the next start.
    places = barShownAfter(int(m_lines.lastIndexOf(QRegularExpression(QStringLiteral("designed: .*")))));
    retitle(QStringLiteral("Log"), QStringLiteral("Logs"));
    const QDir recovery(m_dataHome + QStringLiteral("/bgw-preview/recovery"));
    QElapsedTimer timer;
    timer.start();
    while (recovery.entryList({QStringLiteral("*.design")}, QDir::Files).isEmpty() && timer.elapsed() < 10000)
        QTest::qWait(100);
    QVERIFY2(!recovery.entryList({QStringLiteral("*.design")}, QDir::Files).isEmpty(), qPrintable(recovery.path()));
    QVERIFY(::kill(pid_t(m_preview.processId()), SIGKILL) == 0);
    QVERIFY(m_preview.waitForFinished(10000));
    QVERIFY(!fileContent().contains(QStringLiteral("\"Logs\"")));

    startPreview();
    QVERIFY2(!windowNamed(QStringLiteral("^Restore the unsaved design")).isEmpty(), "no recovery was offered");
    mark = m_lines.size();
    answerDialog(QStringLiteral("^Restore the unsaved design"), QStringLiteral("Return"));
    const int restored = waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed (not saved): ")); }, mark);
    QVERIFY2(restored >= 0, qPrintable(transcript()));
    QVERIFY2(waitFor([](const QString &line) { return line.contains(QLatin1String(R"(key="3" caption="Logs")")); }, restored) >= 0,
             qPrintable(transcript()));
}

// qt5ct gives Quit no key; the window binds Ctrl+Q itself.
void PreviewOnXTest::ctrlQQuitsUnderAThemeWithoutAQuitKey()
{
    if (!QFileInfo::exists(qtDirectory(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes/libqt5ct.so")))
        QSKIP("qt5ct is not installed for this Qt (Debian: qt5ct); scripts/deps test installs it for Qt 5");
    if (m_preview.state() != QProcess::NotRunning) {
        m_preview.terminate();
        QVERIFY(m_preview.waitForFinished(10000));
    }
    // A file of its own, so that its window is the one named so, whatever earlier tests left.
    const QString config = m_author.filePath(QStringLiteral("model/quit.json"));
    TestDataTree().writeFile(config, configWith("Alarms"));
    startPreview(config, {QStringLiteral("QT_QPA_PLATFORMTHEME=qt5ct"),
                          QStringLiteral("XDG_CONFIG_HOME=") + m_author.filePath(QStringLiteral("qt5ct-home"))});
    QVERIFY2(!barShownAfter(0).isEmpty(), qPrintable(transcript()));
    const QString window = windowNamed(QStringLiteral("^quit\\.json - ButtonGroupWidget preview$"));
    QVERIFY2(!window.isEmpty(), qPrintable(transcript()));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), QStringLiteral("ctrl+q")});
    QVERIFY2(m_preview.waitForFinished(20000), "Ctrl+Q did not close the window");
    QCOMPARE(m_preview.exitCode(), 0);
}

// Under LANG=zh_CN.UTF-8 the window and its questions are Chinese, and a question's answer is
// typed with its Alt letter as the Chinese names it: Discard is 放弃(&D).
void PreviewOnXTest::aChineseDesktopGetsAChineseWindow()
{
    if (m_preview.state() != QProcess::NotRunning) {
        m_preview.terminate();
        QVERIFY(m_preview.waitForFinished(10000));
    }
    // An empty file is a new bar: the window opens in Design.
    const QString config = m_author.filePath(QStringLiteral("model/zh.json"));
    TestDataTree().writeFile(config, QByteArray());
    startPreview(config, {QStringLiteral("LANG=zh_CN.UTF-8"), QStringLiteral("LC_ALL="), QStringLiteral("LC_MESSAGES="),
                          QStringLiteral("LANGUAGE=")});
    // xdotool's search matches a window's name only in ASCII: the names are read back whole.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    const auto titled = [&](const QString &title) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            const ToolResult shown = runTool(m_xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                         QStringLiteral(".")}, QString(), environment);
            for (const QString &id : shown.out) {
                const ToolResult name = runTool(m_xdotool, {QStringLiteral("getwindowname"), id}, QString(), environment);
                if (name.out.value(0) == title)
                    return id;
            }
            QTest::qWait(100);
        }
        return QString();
    };
    const QString window = titled(QStringLiteral("zh.json - ButtonGroupWidget 预览"));
    QVERIFY2(!window.isEmpty(), qPrintable(transcript()));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), QStringLiteral("ctrl+n")});
    QVERIFY2(!titled(QStringLiteral("zh.json* - ButtonGroupWidget 预览")).isEmpty(), "Ctrl+N added nothing");
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
    const QString question = titled(QStringLiteral("未保存的设计"));
    QVERIFY2(!question.isEmpty(), "closing asked nothing in Chinese");
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question, QStringLiteral("key"), QStringLiteral("alt+d")});
    QVERIFY2(m_preview.waitForFinished(20000), "Discard did not close the window");
    QCOMPARE(m_preview.exitCode(), 0);
    QCOMPARE(fileContent(config), QString());
}

void PreviewOnXTest::theWindowFitsTheBarAndTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("barFits"); // the whole bar fits on the screen
    QTest::newRow("1024x768") << QSize(1024, 768) << 1 << false;
    QTest::newRow("1280x1024") << QSize(1280, 1024) << 1 << true;
    QTest::newRow("1280x1024 at scale 2") << QSize(1280, 1024) << 2 << false;
}

// The window opens as wide as the bar, so that all of it shows without scrolling, and never
// wider or taller than the screen.
void PreviewOnXTest::theWindowFitsTheBarAndTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    QFETCH(bool, barFits);
    // Eight buttons: about 1,100 pixels, wider than the window's least width.
    QByteArray config = "{";
    for (int i = 1; i <= 8; ++i)
        config += (i > 1 ? ", \"" : "\"") + QByteArray::number(i) + R"(": {"name": "Caption )" + QByteArray::number(i) + R"( of the bar", "opt": 1, "icon": "i.png"})";
    const QString file = m_author.filePath(QStringLiteral("model/wide.json"));
    TestDataTree().writeFile(file, config + '}');

    QProcess server;
    server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(server.waitForStarted());
    const auto stopServer = qScopeGuard([&server] {
        server.terminate();
        server.waitForFinished(5000);
    });
    while (!server.canReadLine() && server.waitForReadyRead(20000)) {
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
    QVERIFY(display.size() > 1);

    QProcess preview;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    preview.setProcessEnvironment(environment);
    preview.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    preview.start(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("--config"), file, QStringLiteral("--announce")});
    QVERIFY(preview.waitForStarted());
    const auto stopPreview = qScopeGuard([&preview] {
        preview.terminate();
        preview.waitForFinished(10000);
    });
    QStringList lines;
    QByteArray pending;
    while (!lines.contains(QStringLiteral("announced: bars=1")) && preview.waitForReadyRead(20000)) {
        pending += preview.readAllStandardOutput();
        for (int end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            lines << QString::fromUtf8(pending.left(end));
    }
    const QRegularExpression windowLine(QStringLiteral(R"(^window (-?\d+),(-?\d+) (\d+)x(\d+)$)"));
    QRegularExpressionMatch match;
    for (const QString &line : qAsConst(lines)) {
        if (windowLine.match(line).hasMatch())
            match = windowLine.match(line);
    }
    QVERIFY2(match.hasMatch(), qPrintable(lines.join(QLatin1Char('\n'))));
    // In the screen's own pixels.
    const QRect frame(match.captured(1).toInt() * scale, match.captured(2).toInt() * scale, match.captured(3).toInt() * scale,
                      match.captured(4).toInt() * scale);
    QVERIFY2(QRect(QPoint(0, 0), screen).contains(frame), qPrintable(lines.join(QLatin1Char('\n'))));
    // Wider than the least width where the bar asks for it: all of its buttons in the window.
    const QRegularExpression placed(QStringLiteral(R"re(^at "(\d+)" (\d+),(\d+)$)re"));
    int buttons = 0;
    for (const QString &line : qAsConst(lines)) {
        const QRegularExpressionMatch at = placed.match(line);
        if (!at.hasMatch())
            continue;
        ++buttons;
        if (barFits)
            QVERIFY2(frame.contains(at.captured(2).toInt(), at.captured(3).toInt()), qPrintable(line));
    }
    QCOMPARE(buttons, 8);
    if (!barFits)
        QCOMPARE(frame.width(), screen.width());
}

void PreviewOnXTest::ctrlCRemovesThePrivateTree()
{
    QVERIFY(m_preview.state() == QProcess::Running);
    const QStringList modules = m_lines.filter(QRegularExpression(QStringLiteral("^module: ")));
    QVERIFY(!modules.isEmpty());
    const QString tree = QDir::cleanPath(QFileInfo(modules.constFirst().mid(8)).absolutePath() + QStringLiteral("/../.."));
    QVERIFY(QFileInfo::exists(tree));
    QVERIFY(::kill(pid_t(m_preview.processId()), SIGINT) == 0);
    QVERIFY(m_preview.waitForFinished(10000));
    QVERIFY2(!QFileInfo::exists(tree), qPrintable(tree + QStringLiteral(" is left behind")));
}

void PreviewOnXTest::saveWaitsForAnotherWriterAndCanBeCancelled()
{
    // The design the tests before left unsaved, restored. Another program holds the writers'
    // lock of the file's folder, as a save of its own does.
    startPreview();
    QVERIFY2(!windowNamed(QStringLiteral("^Restore the unsaved design")).isEmpty(), "no recovery was offered");
    const int restored = m_lines.size();
    answerDialog(QStringLiteral("^Restore the unsaved design"), QStringLiteral("Return"));
    QVERIFY2(waitFor([](const QString &line) { return line.contains(QLatin1String(R"(key="3" caption="Logs")")); }, restored) >= 0,
             qPrintable(transcript()));
    const int folder = ::open(QFile::encodeName(QFileInfo(m_config).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    FolderLock otherSave;
    QString error;
    QString note;
    QVERIFY2(otherSave.lock(folder, QFileInfo(m_config).absolutePath(), 0, &error, &note) && note.isEmpty(), qPrintable(error + note));
    const QString window = windowNamed(QStringLiteral("ButtonGroupWidget\\.json\\* - ButtonGroupWidget preview"));
    QVERIFY2(!window.isEmpty(), qPrintable(transcript()));
    const QString waiting = QStringLiteral("^Waiting for another save$");
    const auto saveUntilItWaits = [&] {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), QStringLiteral("ctrl+s")});
        answerDialog(QStringLiteral("^Save ButtonGroupWidget.json"), QStringLiteral("Return"));
        QVERIFY2(!windowNamed(waiting).isEmpty(), "Save did not say that it waits");
    };

    // Escape gives up: nothing is written, the design stays.
    saveUntilItWaits();
    if (QTest::currentTestFailed())
        return;
    answerDialog(waiting, QStringLiteral("Escape"));
    QVERIFY(!fileContent().contains(QStringLiteral("\"Logs\"")));
    QVERIFY(!windowNamed(QStringLiteral("ButtonGroupWidget\\.json\\* - ")).isEmpty());

    // Once the other program is done, the save goes on by itself.
    saveUntilItWaits();
    if (QTest::currentTestFailed())
        return;
    const int mark = m_lines.size();
    otherSave.unlock();
    waitUntilGone(waiting);
    QVERIFY2(waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark) >= 0, qPrintable(transcript()));
    QVERIFY2(fileContent().contains(QStringLiteral(R"("name": "Logs")")), qPrintable(fileContent()));
    QVERIFY(::kill(pid_t(m_preview.processId()), SIGINT) == 0);
    QVERIFY(m_preview.waitForFinished(10000));
}

void PreviewOnXTest::aNewBarFromNothingByKeyboard()
{
    // An author's empty folder, and twelve images of theirs elsewhere.
    const QString site = m_author.filePath(QStringLiteral("journey/site"));
    const QString pictures = m_author.filePath(QStringLiteral("journey/pictures"));
    QVERIFY(QDir().mkpath(site));
    QVERIFY(QDir().mkpath(pictures));
    struct Entry
    {
        const char *caption;
        char action; // the first letter of its name in the Action list: O(pen), G(o to), S(tart)
        const char *payload;
        const char *image;
        bool hidden;
    };
    const Entry entries[] = {
        {"Alarms", 'O', "displays/alarms", "alarms", false},    {"Boiler", 'G', "plant/boiler", "boiler", false},
        {"Chiller", 'G', "plant/chiller", "chiller", false},    {"Doors", 'O', "displays/doors", "doors", false},
        {"Energy", 'O', "displays/energy", "energy", false},    {"Fans", 'G', "plant/fans", "fans", true},
        {"Gas", 'O', "displays/gas", "gas", false},             {"Heating", 'G', "plant/heating", "heating", false},
        {"Intake", 'O', "displays/intake", "intake", false},    {"Journal", 'S', "journal --new", "journal", false},
        {"Kitchen", 'O', "displays/kitchen", "kitchen", false}, {"Lights", 'S', "lights --all", "lights", false},
    };
    int hue = 0;
    for (const Entry &entry : entries) {
        QImage picture(24, 24, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((hue += 29) % 360, 200, 200));
        QVERIFY(picture.save(pictures + QLatin1Char('/') + QLatin1String(entry.image) + QStringLiteral(".png")));
    }
    const QString config = site + QStringLiteral("/data/model/ButtonGroupWidget.json");

    int keys = 0;
    int typed = 0;
    int clicks = 0;
    const auto key = [&](const QString &combination) {
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), combination});
        ++keys;
    };
    // Slow enough that a letter typed into a list is a search of its own.
    const auto type = [&](const QString &text) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
        typed += int(text.size());
    };
    // A dialog takes the keyboard a moment after it is mapped: what is typed waits for that.
    const auto shows = [&](const QString &title) {
        const QString dialog = windowNamed(title);
        if (!dialog.isEmpty())
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
        return !dialog.isEmpty();
    };

    startPreview(config);
    const QString window = windowNamed(QStringLiteral("ButtonGroupWidget\\.json - ButtonGroupWidget preview"));
    QVERIFY2(!window.isEmpty(), qPrintable(transcript()));
    const int shown = waitFor([](const QString &line) { return line.startsWith(QLatin1String("announced: ")); }, 0);
    QVERIFY2(shown >= 0, qPrintable(transcript()));
    QMap<QString, QPoint> places = barShownAfter(0);
    QVERIFY2(places.contains(QStringLiteral("add")), qPrintable(transcript()));
    // The whole window on the 1024x768 screen.
    const QRegularExpression geometry(QStringLiteral(R"(^window (-?\d+),(-?\d+) (\d+)x(\d+)$)"));
    const QStringList windows = m_lines.filter(geometry);
    QVERIFY(!windows.isEmpty());
    const QRegularExpressionMatch frame = geometry.match(windows.last());
    QVERIFY2(frame.captured(1).toInt() >= 0 && frame.captured(2).toInt() >= 0
                 && frame.captured(1).toInt() + frame.captured(3).toInt() <= 1024
                 && frame.captured(2).toInt() + frame.captured(4).toInt() <= 768,
             qPrintable(windows.last()));

    // The twelve images first, through Browse… (Alt+B) and the names typed as the dialog takes
    // several: an entry for each, named after its file, with it as its icon.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    int listing = m_lines.size();
    key(QStringLiteral("alt+b"));
    QVERIFY2(shows(QStringLiteral("^Icons from a file$")), qPrintable(transcript()));
    // Relative to the author's folder where it opens. Going to their folder and choosing them in
    // its list raced, on a loaded machine, with the dialog's completion of the folder's name and
    // its listing of it; and a whole path has the dialog list every folder on the way.
    listing = waitFor([&](const QString &line) { return line == QStringLiteral("listed: ") + site; }, listing);
    QVERIFY2(listing >= 0, qPrintable(transcript()));
    QStringList names;
    for (const Entry &picked : entries)
        names << QStringLiteral("\"../pictures/%1.png\"").arg(QLatin1String(picked.image));
    const QString chosen = names.join(QLatin1Char(' '));
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), chosen});
    typed += int(chosen.size());
    int mark = m_lines.size();
    key(QStringLiteral("Return"));
    // The copy and the new bar take a while under load: what is typed next waits until the
    // question is gone, else it is lost on a dialog that is closing.
    answerDialog(QStringLiteral("^Copy into the image folder\\?$"), QStringLiteral("Return"));
    if (QTest::currentTestFailed())
        return;
    ++keys;
    // What a window manager does when a dialog closes: the window has the keyboard again.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    // The keys the module sorts in the order chosen.
    const QStringList made{"1", "2", "3", "4", "5", "6", "7", "8", "9", "90", "91", "92"};
    const int added = waitFor([](const QString &line) { return line.contains(QLatin1String(R"(key="92" caption="lights")")); }, mark);
    QVERIFY2(added >= 0, qPrintable(transcript()));

    // Each entry: its caption over the file's name, then the action and the payload; the first
    // has the caption's focus already, the next one is chosen in the bar, and Alt+C goes to its
    // caption.
    places = barShownAfter(added);
    for (int i = 0; i < int(std::size(entries)); ++i) {
        const Entry &entry = entries[i];
        // A letter typed into a list searches it, together with the letters typed into it
        // just before: each goes in once the window has caught up with what came before.
        const auto caughtUp = [&](const QString &line, int from) {
            return waitFor([&](const QString &printed) { return printed.contains(line); }, from) >= 0;
        };
        if (i > 0) {
            // The last buttons stand past the window's edge: the shown one before it is clicked,
            // and Right goes on to this one, bringing it into view, where Space presses it.
            const QString &before = made.at(entries[i - 1].hidden ? i - 2 : i - 1);
            QVERIFY2(places.contains(before), qPrintable(transcript()));
            click(places.value(before));
            ++clicks;
            key(QStringLiteral("Right"));
            mark = m_lines.size();
            key(QStringLiteral("space"));
            QVERIFY2(caughtUp(QStringLiteral("objName=\"%1\"").arg(QLatin1String(entry.image)), mark), qPrintable(transcript()));
            key(QStringLiteral("alt+c"));
        }
        mark = m_lines.size();
        type(QLatin1String(entry.caption));
        const QString caption = QStringLiteral("caption=\"%1\"").arg(QLatin1String(entry.caption));
        QVERIFY2(caughtUp(caption, mark), qPrintable(transcript()));
        key(QStringLiteral("Tab"));
        int settled = -1;
        if (entry.hidden) {
            mark = m_lines.size();
            key(QStringLiteral("space"));
            settled = waitFor([](const QString &printed) { return printed.contains(QLatin1String(", 1 hidden")); }, mark);
            QVERIFY2(settled >= 0, qPrintable(transcript()));
        }
        key(QStringLiteral("Tab"));
        if (entry.action != 'O')
            type(QString(QLatin1Char(entry.action)));
        key(QStringLiteral("Tab"));
        mark = m_lines.size();
        type(QLatin1String(entry.payload));
        if (!entry.hidden) {
            const QString sent = caption
                               + QStringLiteral(" action=%1 payload=\"%2\"")
                                     .arg(QLatin1String(entry.action == 'O'   ? "onGraphClicked"
                                                        : entry.action == 'G' ? "onNavigationClicked"
                                                                              : "onExternClicked"),
                                          QLatin1String(entry.payload));
            settled = waitFor([&](const QString &printed) { return printed.contains(sent); }, mark);
            QVERIFY2(settled >= 0, qPrintable(transcript()));
        }
        // Where the buttons stand once this entry's caption is in the bar; a hidden entry's
        // payload moves none of them.
        if (i + 1 < int(std::size(entries)))
            places = barShownAfter(settled);
    }
    // The separator, and the last entry moved one place left.
    key(QStringLiteral("alt+s"));
    type(QStringLiteral("j"));
    key(QStringLiteral("alt+Left"));
    mark = m_lines.size();
    key(QStringLiteral("ctrl+s"));
    QVERIFY2(shows(QStringLiteral("^Save ButtonGroupWidget.json")), qPrintable(transcript()));
    key(QStringLiteral("Return"));
    const int saved = waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark);
    QVERIFY2(saved >= 0 && QFileInfo::exists(config), qPrintable(transcript()));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    key(QStringLiteral("ctrl+q"));
    QVERIFY2(m_preview.waitForFinished(20000), "the window did not close");
    QCOMPARE(m_preview.exitCode(), 0);
    qInfo("journey: %d key presses (%d of them characters typed) and %d clicks", keys + typed, typed, clicks);

    // In the author's order, the last two traded; one entry a line.
    QStringList order;
    for (const Entry &entry : entries)
        order << QLatin1String(entry.caption);
    order.swapItemsAt(10, 11);
    QFile file(config);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression line(QStringLiteral(R"re(^\s*"([^"]+)": \{"name": "([^"]*)"[^\n]*\}[,]?$)re"));
    QStringList captions;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &written : lines) {
        const QRegularExpressionMatch match = line.match(written);
        if (match.hasMatch())
            captions << match.captured(2);
    }
    QVERIFY2(captions == order, qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"separator\": \"journal.png\"")), qPrintable(text));
    // Check-clean, the images copied in beside the file's folder.
    const ToolResult checked = runTool(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("check"), config});
    if (checked.exitCode != 0)
        qWarning("%s", qPrintable(text));
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.out.join(QLatin1Char('\n')) + QLatin1Char('\n') + text));
    QCOMPARE(QDir(site + QStringLiteral("/data/back_pixmap")).entryList(QDir::Files).size(), 12);
    // The bar the module builds from the file: eleven buttons, the hidden one left out.
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    headless.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    headless.remove(QStringLiteral("DISPLAY"));
    const ToolResult built = runTool(QStringLiteral(BGW_STAGED_PREVIEW),
                                     {QStringLiteral("--config"), config, QStringLiteral("--screenshot"),
                                      m_author.filePath(QStringLiteral("journey/bar.png"))},
                                     QString(), headless);
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    QStringList bar;
    const QRegularExpression button(QStringLiteral(R"re(^button \d+ id=\d+ key="[^"]*" caption="([^"]*)")re"));
    for (const QString &printed : built.out) {
        const QRegularExpressionMatch match = button.match(printed);
        if (match.hasMatch())
            bar << match.captured(1);
    }
    order.removeAll(QStringLiteral("Fans"));
    QCOMPARE(bar, order);
}

void PreviewOnXTest::aSecondWindowLeavesTheFirstOnesWork()
{
    // A first window, in which the author designs, runs beside the others from here on.
    QProcess first;
    first.setProcessEnvironment(m_preview.processEnvironment());
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Announced, as a tool that drives the window asks: the summary then names each button.
    first.start(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("--config"), m_config, QStringLiteral("--announce")});
    QVERIFY(first.waitForStarted());
    // A failure here leaves no window to the tests after it.
    const auto cleanUp = qScopeGuard([this, &first] {
        first.kill();
        first.waitForFinished(10000);
        if (m_preview.state() != QProcess::NotRunning) {
            m_preview.terminate();
            m_preview.waitForFinished(10000);
        }
    });
    QByteArray heard;
    const auto firstSays = [&](const QByteArray &what) {
        QElapsedTimer timer;
        timer.start();
        while (!heard.contains(what) && timer.elapsed() < 20000 && first.state() == QProcess::Running) {
            first.waitForReadyRead(200);
            heard += first.readAllStandardOutput();
        }
        return heard.contains(what);
    };
    // Where the first window's controls are, from its first announcement after marker.
    const auto firstPlaces = [&](const QByteArray &marker) {
        QMap<QString, QPoint> found;
        const int from = int(heard.lastIndexOf(marker));
        if (from < 0)
            return found;
        QElapsedTimer timer;
        timer.start();
        while (heard.indexOf("announced: ", from) < 0 && timer.elapsed() < 20000 && first.state() == QProcess::Running) {
            first.waitForReadyRead(200);
            heard += first.readAllStandardOutput();
        }
        const int announced = int(heard.indexOf("announced: ", from));
        // Not a raw string: moc reads this one as an unclosed macro argument.
        const QRegularExpression placed(QStringLiteral("^at \"([^\"]*)\" (\\d+),(\\d+)$"));
        const QStringList lines = QString::fromUtf8(heard.mid(from, qMax(0, announced - from))).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = placed.match(line);
            if (match.hasMatch())
                found.insert(match.captured(1), QPoint(match.captured(2).toInt(), match.captured(3).toInt()));
        }
        return found;
    };
    QVERIFY2(firstSays("announced: bars=1"), heard.constData());
    QMap<QString, QPoint> places = firstPlaces("window ");
    QVERIFY2(places.contains(QStringLiteral("design")), heard.constData());
    click(places.value(QStringLiteral("design")));
    QVERIFY2(firstSays("designed: "), heard.constData());
    places = firstPlaces("designed: ");
    QVERIFY2(places.contains(QStringLiteral("1")) && places.contains(QStringLiteral("caption")), heard.constData());
    click(places.value(QStringLiteral("1")));
    QVERIFY2(firstSays(R"(onNavigationClicked objName="Alarm desk" naviNode="alarms/0")"), heard.constData());
    click(places.value(QStringLiteral("caption")));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("First")});
    QVERIFY2(firstSays(R"(key="1" caption="First")"), heard.constData());
    const QDir recovery(m_dataHome + QStringLiteral("/bgw-preview/recovery"));
    const auto records = [&recovery] { return recovery.entryList({QStringLiteral("*.design")}, QDir::Files); };
    QElapsedTimer timer;
    timer.start();
    while (records().isEmpty() && timer.elapsed() < 20000)
        QTest::qWait(100);
    QCOMPARE(records().size(), 1);
    // Out of the way of the next window (there is no window manager to stack them): it lives on
    // unseen, its design unsaved.
    const QString firstWindow = windowNamed(QStringLiteral("ButtonGroupWidget\\.json\\* - ButtonGroupWidget preview"));
    QVERIFY2(!firstWindow.isEmpty(), "the first window's title carries no modified mark");
    xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"), firstWindow});

    // A second window on the same file while the first lives: it is offered nothing, and the
    // author types a design of its own there, with no Return.
    startPreview();
    int mark = m_lines.size();
    places = barShownAfter(0);
    QVERIFY2(places.contains(QStringLiteral("design")), qPrintable(transcript()));
    QProcessEnvironment display = QProcessEnvironment::systemEnvironment();
    display.insert(QStringLiteral("DISPLAY"), m_display);
    const ToolResult offered = runTool(m_xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                   QStringLiteral("^Restore the unsaved design")},
                                       QString(), display);
    QVERIFY2(offered.out.isEmpty(), "the second window was offered the living first one's design");
    click(places.value(QStringLiteral("design")));
    const int designing = waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark);
    QVERIFY2(designing >= 0, qPrintable(transcript()));
    places = barShownAfter(designing);
    press(places, QStringLiteral("2"), QStringLiteral(R"(onGraphClicked objName="Overview" graph="displays/overview")"));
    click(places.value(QStringLiteral("caption")));
    mark = m_lines.size();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("Second")});
    QVERIFY2(waitFor([](const QString &line) { return line.contains(QLatin1String(R"(key="2" caption="Second")")); }, mark) >= 0,
             qPrintable(transcript()));
    timer.restart();
    while (records().size() < 2 && timer.elapsed() < 20000)
        QTest::qWait(100);
    QCOMPARE(records().size(), 2);

    // The second is killed: a third window is offered its design only, the first one living.
    QVERIFY(::kill(pid_t(m_preview.processId()), SIGKILL) == 0);
    QVERIFY(m_preview.waitForFinished(10000));
    QVERIFY(!fileContent().contains(QStringLiteral("Second")));
    startPreview();
    QVERIFY2(!windowNamed(QStringLiteral("^Restore the unsaved design")).isEmpty(), "the killed window's design was not offered");
    mark = m_lines.size();
    answerDialog(QStringLiteral("^Restore the unsaved design"), QStringLiteral("Return"));
    QVERIFY2(waitFor([](const QString &line) { return line.contains(QLatin1String(R"(key="2" caption="Second")")); }, mark) >= 0,
             qPrintable(transcript()));
    QVERIFY2(!m_lines.mid(mark).join(QLatin1Char('\n')).contains(QLatin1String(R"(caption="First")")), qPrintable(transcript()));

    // Both killed: both designs wait on disk, and the next start offers them, newest first.
    for (QProcess *window : {&first, &m_preview}) {
        QVERIFY(::kill(pid_t(window->processId()), SIGKILL) == 0);
        QVERIFY(window->waitForFinished(10000));
    }
    QCOMPARE(records().size(), 2);
    QStringList designs;
    const QStringList names = records();
    for (const QString &name : names) {
        QFile record(recovery.filePath(name));
        QVERIFY(record.open(QIODevice::ReadOnly));
        designs << QString::fromUtf8(record.readAll());
    }
    QVERIFY2(designs.filter(QStringLiteral("First")).size() == 1 && designs.filter(QStringLiteral("Second")).size() == 1,
             qPrintable(designs.join(QLatin1Char('\n'))));
    startPreview();
    mark = m_lines.size();
    answerDialog(QStringLiteral("^Restore the unsaved design"), QStringLiteral("Return"));
    QVERIFY2(waitFor([](const QString &line) { return line.contains(QLatin1String(R"(key="2" caption="Second")")); }, mark) >= 0,
             qPrintable(transcript()));
    // The other one stays for a later start.
    QCOMPARE(records().size(), 2);
    QVERIFY(::kill(pid_t(m_preview.processId()), SIGINT) == 0);
    QVERIFY(m_preview.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(PreviewOnXTest)
void PreviewOnXTest::aSignalKeepsWhatWasJustTyped_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl+C in the terminal") << int(SIGINT);
    QTest::newRow("a kill") << int(SIGTERM);
    QTest::newRow("the terminal closed") << int(SIGHUP);
}

void PreviewOnXTest::aSignalKeepsWhatWasJustTyped()
{
    QFETCH(int, signal);
    // A file of the row's own: no other test's design is offered here, nor this one there.
    const QString folder = m_author.filePath(QStringLiteral("signal-%1/model").arg(signal));
    QVERIFY(QDir().mkpath(folder));
    const QString config = folder + QStringLiteral("/ButtonGroupWidget.json");
    TestDataTree().writeFile(config, configWith("Alarms"));
    startPreview(config);
    QMap<QString, QPoint> places = barShownAfter(0);
    QVERIFY2(places.contains(QStringLiteral("design")), qPrintable(transcript()));
    int mark = m_lines.size();
    click(places.value(QStringLiteral("design")));
    const int designing = waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark);
    QVERIFY2(designing >= 0, qPrintable(transcript()));
    places = barShownAfter(designing);
    press(places, QStringLiteral("2"), QStringLiteral(R"(onNavigationClicked objName="Alarms" naviNode="alarms/0")"));
    click(places.value(QStringLiteral("caption")));

    // Typed, not even committed, and the program told to end at once: long before the
    // recovery file's usual moment.
    const QString caption = QStringLiteral("Typed before signal %1 came").arg(signal);
    mark = m_lines.size();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), caption});
    QVERIFY2(waitFor([&](const QString &line) { return line.contains(QStringLiteral(R"(key="2" caption="%1")").arg(caption)); }, mark) >= 0,
             qPrintable(transcript()));
    QVERIFY(::kill(pid_t(m_preview.processId()), signal) == 0);
    QVERIFY(m_preview.waitForFinished(10000));
    QFile saved(config);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(!saved.readAll().contains(caption.toUtf8()));

    const QDir recovery(m_dataHome + QStringLiteral("/bgw-preview/recovery"));
    QStringList kept;
    const QStringList records = recovery.entryList({QStringLiteral("*.design")}, QDir::Files);
    for (const QString &name : records) {
        QFile record(recovery.filePath(name));
        if (record.open(QIODevice::ReadOnly) && record.readAll().contains(caption.toUtf8()))
            kept << name;
    }
    QVERIFY2(kept.size() == 1, qPrintable(QStringLiteral("records holding the caption: %1").arg(kept.join(QStringLiteral(", ")))));

    // Offered on the next start, as after any end the window did not ask about.
    startPreview(config);
    QVERIFY2(!windowNamed(QStringLiteral("^Restore the unsaved design")).isEmpty(), "the design was not offered");
    mark = m_lines.size();
    answerDialog(QStringLiteral("^Restore the unsaved design"), QStringLiteral("Return"));
    QVERIFY2(waitFor([&](const QString &line) { return line.contains(QStringLiteral(R"(key="2" caption="%1")").arg(caption)); }, mark) >= 0,
             qPrintable(transcript()));
    QVERIFY(::kill(pid_t(m_preview.processId()), SIGKILL) == 0);
    QVERIFY(m_preview.waitForFinished(10000));
}

void PreviewOnXTest::aConflictIsNamedAndChosenByKeys()
{
    // A file of its own: another window changes the caption this one changes, and a member
    // this one leaves alone.
    const QString folder = m_author.filePath(QStringLiteral("join"));
    QVERIFY(QDir(folder).mkpath(QStringLiteral("model")) && QDir(folder).mkpath(QStringLiteral("back_pixmap")));
    QVERIFY(QFile::copy(m_author.filePath(QStringLiteral("back_pixmap/i.png")), folder + QStringLiteral("/back_pixmap/i.png")));
    const QString config = folder + QStringLiteral("/model/ButtonGroupWidget.json");
    const TestDataTree files;
    files.writeFile(config, configWith("Alarms"));
    startPreview(config);
    QMap<QString, QPoint> places = barShownAfter(0);
    int mark = m_lines.size();
    click(places.value(QStringLiteral("design")));
    const int designing = waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark);
    QVERIFY2(designing >= 0, qPrintable(transcript()));
    places = barShownAfter(designing);
    press(places, QStringLiteral("1"), QStringLiteral(R"(onGraphClicked objName="Overview" graph="displays/overview")"));
    click(places.value(QStringLiteral("caption")));
    mark = m_lines.size();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("A name")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY2(waitFor([](const QString &line) { return line.contains(QLatin1String(R"(key="1" caption="A name")")); }, mark) >= 0,
             qPrintable(transcript()));

    // The other window's save.
    mark = m_lines.size();
    QByteArray theirs = configWith("Alarms");
    theirs.replace("\"Overview\"", "\"B name\"").replace("\"logbook\"", "\"logbook/2\"");
    files.writeFile(config, theirs);
    QVERIFY2(waitFor([](const QString &line) { return line.startsWith(QLatin1String("reloaded: ")); }, mark) >= 0, qPrintable(transcript()));

    const QString window = windowNamed(QStringLiteral("ButtonGroupWidget\\.json\\* - ButtonGroupWidget preview"));
    QVERIFY2(!window.isEmpty(), qPrintable(transcript()));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), QStringLiteral("ctrl+s")});
    // Apply my changes… is the default; the conflict is named, and chosen by keys: Space takes
    // yours, which has the keyboard, and Alt+J joins.
    answerDialog(QStringLiteral("^The file changed$"), QStringLiteral("Return"));
    const QString question = windowNamed(QStringLiteral("^Both changed the same members$"));
    QVERIFY2(!question.isEmpty(), qPrintable(transcript()));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question, QStringLiteral("key"), QStringLiteral("alt+j")});
    // Not chosen yet: Join does nothing, and nothing is written.
    QVERIFY(!windowNamed(QStringLiteral("^Both changed the same members$")).isEmpty());
    QCOMPARE(fileContent(config), QString::fromUtf8(theirs));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question, QStringLiteral("key"), QStringLiteral("space"),
             QStringLiteral("key"), QStringLiteral("alt+j")});
    waitUntilGone(QStringLiteral("^Both changed the same members$"));
    mark = m_lines.size();
    answerDialog(QStringLiteral("^Save ButtonGroupWidget.json"), QStringLiteral("Return"));
    QVERIFY2(waitFor([](const QString &line) { return line.startsWith(QLatin1String("designed: ")); }, mark) >= 0, qPrintable(transcript()));
    const QString written = fileContent(config);
    QVERIFY2(written.contains(QStringLiteral(R"("name": "A name")")) && written.contains(QStringLiteral("logbook/2"))
                 && !written.contains(QStringLiteral("B name")),
             qPrintable(written));
    QVERIFY(::kill(pid_t(m_preview.processId()), SIGINT) == 0);
    QVERIFY(m_preview.waitForFinished(10000));
}

#include "tst_preview_xvfb.moc"
