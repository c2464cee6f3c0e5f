/*
 * Runs the bgw-preview program as a child process and judges it from outside, by its output, its
 * exit status, the PNG it writes and the temporary trees and processes it leaves. init() lays out
 * the same configuration and images before each test, and a test may then overwrite them. Runs
 * that end by themselves go mostly through preview(), without a display. The tests of signals and
 * clean-up use startWindowed() or startWindowedCopy() instead, which leave the window open so that
 * there is a live process to stop or kill. Pictures are checked by counting columns of pure green
 * (icons) and magenta (separators) in the middle row.
 */
#include "SmallDisk.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QCoreApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// The program is looked for beside the test, where initTestCase() has put the files it needs.
QString hostProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bgw-preview");
}

// Starts from the caller's environment and takes the display variables out, so the preview takes
// its path without a display even when the tests run on a desktop.
QProcessEnvironment headless()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform set for the test run would otherwise decide for the preview, which has to choose
    // one by itself here.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // As for root or under cron: Qt would warn of it on every run.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return environment;
}

// What the preview printed, less the lines that name paths on this machine.
QStringList behaviour(const ToolResult &result)
{
    // The order is kept, so index 0 is the line about the bar and the button lines follow. Other
    // notes, such as "fonts: ", stay in and can be filtered for.
    QStringList lines;
    for (const QString &line : result.out) {
        if (!line.startsWith(QLatin1String("module: ")) && !line.startsWith(QLatin1String("config: "))
            && !line.startsWith(QLatin1String("screenshot: ")))
            lines << line;
    }
    return lines;
}

// How many columns of a screenshot's middle row are the given colour.
int columnsOf(const QString &shot, QRgb colour)
{
    // A file that cannot be read gives a null image of width 0 and so a count of 0. An expected
    // count above 0 therefore also proves that the picture was written.
    const QImage image(shot);
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += (image.pixel(x, image.height() / 2) & 0xffffff) == colour;
    return count;
}

} // namespace

// Qt Test calls init() before each test function and each data row. A row therefore starts from
// the standard configuration whatever the row before it wrote.
class PreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void headlessRunRendersTheBarAndSummarises();
    void scaleTwoDoublesThePixels();
    void qtsOptionsMirrorTheBar();
    void withoutDisplayItRendersByDefault();
    void pressesPrintTheSignals_data();
    void pressesPrintTheSignals();
    void errorBarSpeaksEnglishWithLangEn();
    void moduleThatCannotBeUsedIsAnError_data();
    void moduleThatCannotBeUsedIsAnError();
    void installedTreeRuns();
    void previewsAnyFileThroughAPrivateTree();
    void namesThatAreNotUtf8ArePreviewed_data();
    void namesThatAreNotUtf8ArePreviewed();
    void thePrivateTreeRunIsTheInnerRun();
    void sigtermRemovesTheTreeAndEndsTheCopy();
    void aStoppedCopyEndsWithThePreview_data();
    void aStoppedCopyEndsWithThePreview();
    void optionErrorsNameTheirOption_data();
    void optionErrorsNameTheirOption();
    void screenshotThatCannotBeWrittenSaysWhy_data();
    void screenshotThatCannotBeWrittenSaysWhy();
    void summarySpeaksOfOneButton();
    void charactersNoFontDrawsAreNamed();
    void specialFilesReturnAtOnce_data();
    void specialFilesReturnAtOnce();
    void aVeryWideBarIsCappedAndSaidSo();
    void aKilledPreviewLeavesNoTreeAfterTheNextRun();

private:
    ToolResult preview(const QStringList &arguments, const QString &workingDirectory = QString());
    // The preview on the test's file with its window open (offscreen), its private tree in
    // temp, so that other tests' trees do not count.
    void startWindowed(const QTemporaryDir &temp, QProcess &process);
    // startWindowed, then waits until the one private tree in temp runs its copy; copy is
    // the tree's bin/ folder, which the copy's command line names.
    void startWindowedCopy(const QTemporaryDir &temp, QProcess &process, QString *copy);

    TestDataTree m_tree;
    // Holds the screenshots and FIFOs and serves as the default working directory, so stray output
    // stays out of the source and build folders. It lasts for the whole run: a test that reuses a
    // name has to allow for the file being there.
    QTemporaryDir m_scratch;
};

// Runs once. It sets up what init() does not rewrite: the host's files beside the test and the
// English catalogue.
void PreviewTest::initTestCase()
{
    // The macro is one string with the file names joined by '|'.
    QVERIFY(copyBesideTest(QStringLiteral(BGW_HOST_FILES).split(QLatin1Char('|'))));
    const QString catalogs = m_tree.root() + QStringLiteral("/translations");
    QVERIFY(QDir().mkpath(catalogs));
    // QFile::copy() refuses to overwrite, so a catalogue from an earlier run has to go first.
    QFile::remove(catalogs + QStringLiteral("/ButtonGroupWidget_en.qm"));
    QVERIFY(QFile::copy(QStringLiteral(BGW_CATALOG_DIR "/ButtonGroupWidget_en.qm"),
                        catalogs + QStringLiteral("/ButtonGroupWidget_en.qm")));
    QVERIFY(m_scratch.isValid());
}

void PreviewTest::init()
{
    m_tree.reset();
    // The exact colours and widths are part of the tests: each visible icon adds 16 pure green
    // columns to a screenshot's middle row, and each separator 3 magenta ones.
    m_tree.writeImage(QStringLiteral("green.png"), QColor(0, 255, 0), QSize(16, 16));
    m_tree.writeImage(QStringLiteral("sep.png"), QColor(255, 0, 255), QSize(3, 30));
    // Each entry covers a case: "2" is hidden by "used": 2, so four of the five are shown; the 2s
    // in "alarms/12_22" come out as 0s; the quotes in "4" have to be escaped when printed; opt 0
    // in "5" gives a button without an action.
    m_tree.writeConfig(R"({
        "separator": "sep.png",
        "1": {"name": "Trends", "used": 1, "opt": 1, "icon": "green.png", "data": "displays/trends"},
        "2": {"name": "Hidden", "used": 2, "opt": 1, "icon": "green.png", "data": "x"},
        "3": {"name": "Alarms", "used": 1, "opt": 2, "icon": "green.png", "data": "alarms/12_22"},
        "4": {"name": "Say \"hi\"", "used": 1, "opt": 3, "icon": "green.png", "data": "echo hi"},
        "5": {"name": "Idle", "used": 1, "opt": 0, "icon": "green.png", "data": "none"}
    })");
}

// The checks in this helper return from the helper alone. A caller that goes on to use the process
// asks QTest::currentTestFailed() first.
void PreviewTest::startWindowed(const QTemporaryDir &temp, QProcess &process)
{
    QProcessEnvironment environment = headless();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    // With a display named, the window opens and stays; the offscreen platform draws it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":none"));
    process.setProcessEnvironment(environment);
    // Naming the file with --config makes the preview build a private tree and run a copy of
    // itself there, which is what its callers are after.
    process.start(hostProgram(), {QStringLiteral("--config"), m_tree.configPath()});
    QVERIFY(process.waitForStarted());
}

// The preview's private trees in temp, the folder its TMPDIR names.
static QStringList treesIn(const QTemporaryDir &temp)
{
    return QDir(temp.path()).entryList({QStringLiteral("bgw-preview-*")}, QDir::Dirs);
}

// Returns with the copy known to be running, so a signal sent next meets both processes. On
// failure *copy may still be empty, and the caller has to stop.
void PreviewTest::startWindowedCopy(const QTemporaryDir &temp, QProcess &process, QString *copy)
{
    startWindowed(temp, process);
    QTRY_COMPARE_WITH_TIMEOUT(treesIn(temp).size(), 1, 20000);
    *copy = temp.filePath(treesIn(temp).constFirst()) + QStringLiteral("/bin/");
    // pgrep -f searches whole command lines. The outer preview was started with its own path and
    // the test's file, neither of them in temp, so a match is the copy.
    QTRY_VERIFY_WITH_TIMEOUT(!runTool(QStringLiteral("pgrep"), {QStringLiteral("-f"), *copy}).out.isEmpty(), 20000);
}

// Runs the program to its end without a display. An empty working directory means the scratch
// folder.
ToolResult PreviewTest::preview(const QStringList &arguments, const QString &workingDirectory)
{
    return runTool(hostProgram(), arguments, workingDirectory.isEmpty() ? m_scratch.path() : workingDirectory, headless());
}

void PreviewTest::headlessRunRendersTheBarAndSummarises()
{
    const QString shot = m_scratch.filePath(QStringLiteral("bar.png"));
    const ToolResult result = preview({QStringLiteral("--screenshot"), shot});
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    // A clean run prints its own lines and nothing else.
    QCOMPARE(result.err, QString());
    // Positions and ids count the visible buttons: key "2" is hidden, so key "3" becomes button 1.
    // Its payload "alarms/12_22" is printed as "alarms/10_00", each 2 replaced by 0.
    QCOMPARE(behaviour(result), (QStringList{
        R"(bar: 4 buttons, 1 hidden, separator "sep.png")",
        R"(button 0 id=0 key="1" caption="Trends" action=onGraphClicked payload="displays/trends")",
        R"(button 1 id=1 key="3" caption="Alarms" action=onNavigationClicked payload="alarms/10_00")",
        R"(button 2 id=2 key="4" caption="Say \"hi\"" action=onExternClicked payload="echo hi")",
        R"(button 3 id=3 key="5" caption="Idle" action=none payload="none")",
        R"(getCheckedButton() = 0; checked buttons: none)"}));
    QVERIFY(result.out.contains(QStringLiteral("module: ") + QCoreApplication::applicationDirPath() + QStringLiteral("/libButtonGroupWidget.so")));
    QVERIFY(result.out.contains(QStringLiteral("config: ") + m_tree.configPath()));

    // The picture shows the bar: many colours, the icons' green four times and the separators between.
    const QImage image(shot);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 640);
    // One pass over the middle row, which crosses the icons and the separators, gathers all three
    // measures.
    QSet<QRgb> colours;
    int greenColumns = 0;
    int separatorColumns = 0;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        // pixel() returns the alpha in the top byte; the mask leaves the plain RGB value to
        // compare.
        const QRgb pixel = image.pixel(x, y) & 0xffffff;
        colours.insert(pixel);
        greenColumns += pixel == 0x00ff00;
        separatorColumns += pixel == 0xff00ff;
    }
    // A plain background has one colour or a few. Text, icons and shading bring more than eight.
    QVERIFY2(colours.size() > 8, "the screenshot is blank");
    // Four visible buttons with icons 16 wide make 64 columns. The hidden button must not add to
    // them.
    QCOMPARE(greenColumns, 4 * 16);
    // Separators stand between buttons: four buttons have three gaps, each 3 wide, which makes 9
    // columns.
    QCOMPARE(separatorColumns, 3 * 3);
}

void PreviewTest::scaleTwoDoublesThePixels()
{
    const QString one = m_scratch.filePath(QStringLiteral("one.png"));
    const QString two = m_scratch.filePath(QStringLiteral("two.png"));
    QCOMPARE(preview({QStringLiteral("--screenshot"), one}).exitCode, 0);
    QCOMPARE(preview({QStringLiteral("--screenshot"), two, QStringLiteral("--scale"), QStringLiteral("2")}).exitCode, 0);
    // Both sides have to double, so a picture merely made wider fails.
    QCOMPARE(QImage(two).size(), QImage(one).size() * 2);
    // 0 lies below the accepted range of 1 to 4 and is refused as a usage error.
    QCOMPARE(preview({QStringLiteral("--scale"), QStringLiteral("0")}).exitCode, 2);
}

namespace {

// The columns of a screenshot's middle row that are the given colour.
QVector<int> columnsIn(const QImage &image, QRgb colour)
{
    // Keeps the positions, in ascending order, where columnsOf() only counts them. The mirror test
    // needs to know where the colour stands.
    QVector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, image.height() / 2) & 0xffffff) == colour)
            columns << x;
    }
    return columns;
}

} // namespace

// Qt's own options reach Qt: -reverse lays the bar out right to left, as a host in a
// right-to-left language shows it, with the style asked for.
void PreviewTest::qtsOptionsMirrorTheBar()
{
    const QString ahead = m_scratch.filePath(QStringLiteral("ahead.png"));
    const QString mirrored = m_scratch.filePath(QStringLiteral("mirrored.png"));
    // Both runs name the same style, so the direction is the one thing that differs between the
    // pictures.
    ToolResult result = preview({QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--screenshot"), ahead});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    result = preview({QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-reverse"), QStringLiteral("--screenshot"), mirrored});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QImage left(ahead);
    const QImage right(mirrored);
    QCOMPARE(right.size(), left.size());
    const QVector<int> separators = columnsIn(left, 0xff00ff);
    // Without this, two pictures that show no separators would count as mirrored.
    QCOMPARE(separators.size(), 3 * 3);
    // Column x moves to width - 1 - x. In a picture 640 wide, columns 100, 101 and 102 go to 539,
    // 538 and 537. Walking the list from its end gives 537, 538, 539, the ascending order
    // columnsIn() returns.
    QVector<int> expected;
    for (auto x = separators.crbegin(); x != separators.crend(); ++x)
        expected << left.width() - 1 - *x;
    QCOMPARE(columnsIn(right, 0xff00ff), expected);
    // The first button's icon is on the right now.
    QVERIFY(columnsIn(left, 0x00ff00).constFirst() < left.width() / 4);
    QVERIFY(columnsIn(right, 0x00ff00).constLast() > left.width() * 3 / 4);
}

void PreviewTest::withoutDisplayItRendersByDefault()
{
    // A fresh folder, so a bgw-preview.png found in it can come from this run alone.
    QTemporaryDir work;
    const ToolResult result = preview({}, work.path());
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!QImage(work.filePath(QStringLiteral("bgw-preview.png"))).isNull());
}

void PreviewTest::pressesPrintTheSignals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("graph") << QStringList{"--press", "0"}
                           << QStringList{"onButtonClicked(0)", R"(onGraphClicked objName="Trends" graph="displays/trends")",
                                          "getCheckedButton() = 0; checked buttons: 0"};
    QTest::newRow("navigation replaces 2 by 0")
        << QStringList{"--press", "1"}
        << QStringList{"onButtonClicked(1)", R"(onNavigationClicked objName="Alarms" naviNode="alarms/10_00")",
                       "getCheckedButton() = 1; checked buttons: 1"};
    // Button 3 has no action, so its press prints no signal. There is no button 9, and that press
    // falls back to button 0: its signal is printed and it ends up checked.
    QTest::newRow("sequence")
        << QStringList{"--press", "2", "--press", "3", "--press", "9"}
        << QStringList{"onButtonClicked(2)", R"(onExternClicked objName="Say \"hi\"" program="echo hi")",
                       "onButtonClicked(3)", "onButtonClicked(9)",
                       R"(onGraphClicked objName="Trends" graph="displays/trends")",
                       "getCheckedButton() = 0; checked buttons: 0"};
    // The press moves the check mark to button 1, but no signal line comes between the two lines.
    QTest::newRow("edit mode") << QStringList{"--edit-mode", "--press", "1"}
                               << QStringList{"onButtonClicked(1)", "getCheckedButton() = 1; checked buttons: 1"};
}

void PreviewTest::pressesPrintTheSignals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const ToolResult result = preview(arguments << QStringLiteral("--screenshot") << m_scratch.filePath(QStringLiteral("p.png")));
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(behaviour(result).mid(5), expected); // after the bar line and the four buttons
}

void PreviewTest::errorBarSpeaksEnglishWithLangEn()
{
    // Cut off inside the first object, so the parser fails and the module shows its error bar.
    m_tree.writeConfig("{ broken");
    const QString shot = m_scratch.filePath(QStringLiteral("e.png"));
    ToolResult result = preview({QStringLiteral("--screenshot"), shot});
    // A configuration that cannot be read is still a successful preview: what a host would show
    // has been drawn.
    QCOMPARE(result.exitCode, 0);
    // Without --lang the bar shows the Chinese text.
    QCOMPARE(behaviour(result).value(0), QStringLiteral(R"(error bar: "配置错误!" (the configuration could not be read; try: bgw-preview check))"));
    QVERIFY2(result.err.contains(QStringLiteral("CJsonReader error: ")), qPrintable(result.err));

    // Uses the catalogue that initTestCase() copied into the tree.
    result = preview({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--screenshot"), shot});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(behaviour(result).value(0), QStringLiteral(R"(error bar: "Configuration error!" (the configuration could not be read; try: bgw-preview check))"));

    // An unknown language ends the run with 2 and does not fall back to the Chinese text.
    result = preview({QStringLiteral("--lang"), QStringLiteral("xx"), QStringLiteral("--screenshot"), shot});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("no translation xx")), qPrintable(result.err));
}

void PreviewTest::moduleThatCannotBeUsedIsAnError_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("message");
    const QString dir = QCoreApplication::applicationDirPath();
    QTest::newRow("missing") << dir + QStringLiteral("/libNoSuchModule.so") << QStringLiteral("was not found");
    // A real Qt plugin with valid metadata, so it gets past the first check and fails on the
    // interface id.
    QTest::newRow("other interface")
        << qtDirectory(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so")
        << QStringLiteral("does not implement ovra.PluginWidgetInterface/1.0");
    // A shared library that is no plugin, so Qt finds no metadata in it.
    QTest::newRow("not a plugin") << dir + QStringLiteral("/libovrapublic.so") << QStringLiteral("Failed to extract plugin meta data");
    // scripts/test names the other Qt lane's module; it exists once that lane is built.
    const QString other = qEnvironmentVariable("BGW_OTHER_QT_MODULE");
    // The message has to name the major version the module was built for, which is the one this
    // test was not built with.
    const QString otherQt = QT_VERSION_MAJOR == 5 ? QStringLiteral("6.") : QStringLiteral("5.");
    QTest::newRow("built for the other Qt")
        << other << QStringLiteral(". The module was built for Qt ") + otherQt;
}

void PreviewTest::moduleThatCannotBeUsedIsAnError()
{
    QFETCH(QString, module);
    QFETCH(QString, message);
    // Only this row may skip. The "missing" row also names a file that is not there, and for it
    // the error is the point. An unset variable gives an empty path, which does not exist either.
    if (qstrcmp(QTest::currentDataTag(), "built for the other Qt") == 0 && !QFile::exists(module))
        QSKIP("the other Qt's lane has not been built (BGW_OTHER_QT_MODULE)");
    const ToolResult result = preview({QStringLiteral("--module"), module});
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 2);
    // The error has to name the module before the reason, so that someone with several builds can
    // tell which one was refused.
    QVERIFY2(result.err.contains(QStringLiteral("bgw-preview: cannot use the module ") + module + QStringLiteral(": ")),
             qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

void PreviewTest::installedTreeRuns()
{
    // Installed below a folder whose name no 8-bit code page holds.
    QTemporaryDir scratch;
    const QDir prefix(scratch.filePath(QStringLiteral("安装 Prüfung/hmi")));
    // Installs from the finished build into the prefix, as a user would, so the checks below cover
    // the install rules as well as the program.
    const ToolResult install = runTool(QStringLiteral(BGW_CMAKE), {QStringLiteral("--install"), QStringLiteral(BGW_BUILD_DIR),
                                                                  QStringLiteral("--prefix"), prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
    // The folder below bin/ has the same name as the one this test runs from.
    const QString bin = prefix.filePath(QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationDirPath()).fileName());
    for (const char *file : {"/bgw-preview", "/libButtonGroupWidget.so", "/libovrapublic.so"})
        QVERIFY2(QFile::exists(bin + QLatin1String(file)), file);
    QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("data/model/ButtonGroupWidget.json"))));
    QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("include/ButtonGroupWidget/CPluginWidgetInterface.h"))));
    QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("share/ButtonGroupWidget.schema.json"))));

    // Runs the installed program and not the one beside the test. No --config is given, so it has
    // to find the configuration by its place in the installed tree.
    ToolResult result = runTool(bin + QStringLiteral("/bgw-preview"),
                                {QStringLiteral("--screenshot"), m_scratch.filePath(QStringLiteral("i.png"))},
                                m_scratch.path(), headless());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(QStringLiteral("config: ") + prefix.filePath(QStringLiteral("data/model/ButtonGroupWidget.json"))));
    // These are the counts of the configuration that is installed, not of the one init() writes.
    QVERIFY(result.out.contains(QStringLiteral(R"(bar: 5 buttons, 1 hidden, separator "separator.png")")));

    // Its images are read from there too: two green icons on the screenshot.
    QVERIFY(QFile::copy(m_tree.imageDir() + QStringLiteral("/green.png"), prefix.filePath(QStringLiteral("data/back_pixmap/green.png"))));
    // Replaces the installed configuration by two buttons with the green icon, which makes 2 * 16
    // = 32 green columns. The name "Ä" adds a caption beyond ASCII.
    m_tree.writeFile(prefix.filePath(QStringLiteral("data/model/ButtonGroupWidget.json")),
                     R"({"1": {"name": "Ä", "opt": 1, "icon": "green.png"}, "2": {"name": "B", "opt": 1, "icon": "green.png"}})");
    const QString shot = m_scratch.filePath(QStringLiteral("installed.png"));
    result = runTool(bin + QStringLiteral("/bgw-preview"), {QStringLiteral("--screenshot"), shot}, m_scratch.path(), headless());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(columnsOf(shot, 0x00ff00), 2 * 16);
}

void PreviewTest::previewsAnyFileThroughAPrivateTree()
{
    // The images are expected in back_pixmap/ beside the folder that holds the file. Both image
    // folders get a g.png, green in one and magenta in the other, so the colours in the picture
    // tell which folder was read.
    QTemporaryDir author;
    QVERIFY(QDir(author.path()).mkpath(QStringLiteral("conf")));
    QVERIFY(QDir(author.path()).mkpath(QStringLiteral("back_pixmap")));
    QVERIFY(QDir(author.path()).mkpath(QStringLiteral("other")));
    QVERIFY(QFile::copy(m_tree.imageDir() + QStringLiteral("/green.png"), author.filePath(QStringLiteral("back_pixmap/g.png"))));
    QVERIFY(QFile::copy(m_tree.imageDir() + QStringLiteral("/sep.png"), author.filePath(QStringLiteral("other/g.png"))));
    const QString file = author.filePath(QStringLiteral("conf/mine.json"));
    m_tree.writeFile(file, R"({"1": {"name": "Mine", "opt": 1, "icon": "g.png", "data": "d"}, "2": {"name": "Too", "opt": 1, "icon": "g.png"}})");
    const QString shot = m_scratch.filePath(QStringLiteral("mine.png"));
    // Opens the file anew on each call, since every run below writes the same name.
    const auto columns = [&shot](QRgb colour) { return columnsOf(shot, colour); };

    ToolResult result = preview({QStringLiteral("--config"), file, QStringLiteral("--press"), QStringLiteral("0"),
                                 QStringLiteral("--screenshot"), shot});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The user's own path is printed, not the one inside the private tree.
    QVERIFY(result.out.contains(QStringLiteral("config: ") + file));
    QVERIFY(result.out.contains(QStringLiteral(R"(onGraphClicked objName="Mine" graph="d")")));
    // The module found the file through its own lookup, in a tree laid out as a host's.
    const QStringList modules = result.out.filter(QRegularExpression(QStringLiteral("^module: .*/bin/[^/]+/libButtonGroupWidget.so$")));
    QCOMPARE(modules.size(), 1);
    // "module: " is 8 characters long, and the rest is the library's path. From
    // /tmp/T/bin/B/libButtonGroupWidget.so the folder is /tmp/T/bin/B, and two levels up is
    // /tmp/T. cleanPath() works on the text alone, so it does not matter that the folder is gone.
    const QString tree = QDir::cleanPath(QFileInfo(modules.constFirst().mid(8)).absolutePath() + QStringLiteral("/../.."));
    QVERIFY(!tree.startsWith(m_tree.root()));
    // The run is over, so its tree has to be gone by now.
    QVERIFY2(!QFileInfo::exists(tree), qPrintable(tree + QStringLiteral(" is left behind")));
    QCOMPARE(columns(0x00ff00), 2 * 16);

    // --images names another folder; one that does not exist shows no icons.
    result = preview({QStringLiteral("--config"), file, QStringLiteral("--images"), author.filePath(QStringLiteral("other")),
                      QStringLiteral("--screenshot"), shot});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(columns(0x00ff00), 0);
    // Magenta can only come from the folder named by --images, as this configuration sets no
    // separator.
    QVERIFY(columns(0xff00ff) > 0);
    result = preview({QStringLiteral("--config"), file, QStringLiteral("--images"), author.filePath(QStringLiteral("none")),
                      QStringLiteral("--screenshot"), shot});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // A sum of zero rules out both folders at once, so there is no silent return to back_pixmap/.
    QCOMPARE(columns(0x00ff00) + columns(0xff00ff), 0);
}

void PreviewTest::namesThatAreNotUtf8ArePreviewed_data()
{
    // How the shell gives the names, in the file's folder: $f the file, $i an image folder, in
    // Latin-1. The image folder beside the file's folder holds no images, $i the green one.
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("green"); // columns of the screenshot in the icon's colour
    QTest::newRow("--config FILE") << QStringLiteral("--config \"$f\"") << 0;
    QTest::newRow("--config=FILE") << QStringLiteral("--config=\"$f\"") << 0;
    QTest::newRow("--config FILE in the current folder") << QStringLiteral("--config \"${f##*/}\"") << 0;
    // One button with the 16 wide icon. The rows without --images look in the empty back_pixmap/
    // and expect 0.
    QTest::newRow("--images DIR") << QStringLiteral("--config \"$f\" --images \"$i\"") << 16;
    QTest::newRow("--images=DIR") << QStringLiteral("--config \"$f\" --images=\"$i\"") << 16;
}

void PreviewTest::namesThatAreNotUtf8ArePreviewed()
{
    QFETCH(QString, given);
    QFETCH(int, green);
    QTemporaryDir author;
    QVERIFY(author.isValid());
    // From here on paths are joined as bytes. The byte E9 alone is not valid UTF-8, so a QString
    // could not carry it there and back.
    const QByteArray folder = QFile::encodeName(author.path());
    // Qt cannot name these to remove them: they go by their bytes.
    const auto removeByBytes = qScopeGuard([&folder] {
        // Files go before their folders, since rmdir() removes empty ones only. A name that was
        // never made just fails, so the guard can run at any point.
        for (const char *name : {"/imag\xe9s/g.png", "/conf\xe9/caf\xe9.json", "/sh\xe9.png"})
            ::unlink((folder + name).constData());
        for (const char *name : {"/conf\xe9", "/back_pixmap", "/imag\xe9s"})
            ::rmdir((folder + name).constData());
    });
    for (const QByteArray &made : {QByteArray("/conf\xe9"), QByteArray("/back_pixmap"), QByteArray("/imag\xe9s")})
        QCOMPARE(::mkdir((folder + made).constData(), 0700), 0);
    // This source has a plain name, so Qt can read it. The copy is written through ::open() below,
    // which takes the raw bytes.
    QFile image(m_tree.imageDir() + QStringLiteral("/green.png"));
    QVERIFY(image.open(QIODevice::ReadOnly));
    const QByteArray png = image.readAll();
    const QByteArray text = R"({"1": {"name": "Mine", "opt": 1, "icon": "g.png", "data": "d"}})";
    for (const auto &[name, bytes] : {std::pair{QByteArray("/imag\xe9s/g.png"), png}, std::pair{QByteArray("/conf\xe9/caf\xe9.json"), text}}) {
        // O_EXCL makes the call fail if the name is already there, so the bytes written are the
        // whole file.
        const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    // The screenshot's name is not UTF-8 either; the shell's printf makes the bytes.
    const QString names = QStringLiteral("f=$(printf '%s/conf\\351/caf\\351.json' \"$1\"); i=$(printf '%s/imag\\351s' \"$1\"); "
                                         "s=$(printf '%s/sh\\351.png' \"$1\"); cd \"${f%/*}\" && ");
    // Of the words after the script, sh takes the first as $0, here the program, and the next as
    // $1, the folder. The arguments Qt passes stay free of the odd bytes, which the script's
    // printf makes from octal 351, that is E9. exec puts the preview in the shell's place, so the
    // exit status is the preview's.
    const ToolResult result = runTool(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), names + QStringLiteral("exec \"$0\" ") + given + QStringLiteral(" --press 0 --screenshot \"$s\""),
                                       hostProgram(), author.path()},
                                      m_scratch.path(), headless());
    const QString all = result.out.join(QLatin1Char('\n')) + result.err;
    QVERIFY2(result.exitCode == 0, qPrintable(all));
    // A byte that is not text is shown as \xE9, so the printed line stays valid and still tells
    // the names apart.
    QVERIFY2(result.out.contains(QStringLiteral("config: ") + author.path() + QStringLiteral("/conf\\xE9/caf\\xE9.json")), qPrintable(all));
    QVERIFY2(result.out.contains(QStringLiteral(R"(onGraphClicked objName="Mine" graph="d")")), qPrintable(all));
    const QString shown = QStringLiteral("screenshot: ") + author.path() + QStringLiteral("/sh\\xE9.png (");
    QVERIFY2(std::any_of(result.out.cbegin(), result.out.cend(), [&shown](const QString &line) { return line.startsWith(shown); }),
             qPrintable(all));
    QFile shot;
    // Opened by its bytes and then handed to QFile, which closes the descriptor.
    const int fd = ::open((folder + "/sh\xe9.png").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY2(fd >= 0, qPrintable(all));
    QVERIFY(shot.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    const QImage drawn = QImage::fromData(shot.readAll(), "png");
    QVERIFY(!drawn.isNull());
    int columns = 0;
    for (int x = 0; x < drawn.width(); ++x)
        columns += (drawn.pixel(x, drawn.height() / 2) & 0xffffff) == 0x00ff00;
    // The icon's width if the right image folder was read, otherwise 0.
    QCOMPARE(columns, green);
}

void PreviewTest::thePrivateTreeRunIsTheInnerRun()
{
    // Here the author's folder has a conf/ and no back_pixmap/; the bar is made without an icon.
    QTemporaryDir author;
    QVERIFY(QDir(author.path()).mkpath(QStringLiteral("conf")));
    const QString file = author.filePath(QStringLiteral("conf/mine.json"));
    m_tree.writeFile(file, R"({"1": {"name": "Mine", "opt": 1, "data": "d"}})");
    // The runs below all go through a private tree, where a copy of the program does the work.
    // Options, output and exit status have to pass through it unchanged.
    const QString shot = m_scratch.filePath(QStringLiteral("inner.png"));

    // A relative --config is the author's file in the folder the preview started in.
    ToolResult result = preview({QStringLiteral("--config"), QStringLiteral("conf/mine.json"), QStringLiteral("--press"),
                                 QStringLiteral("0"), QStringLiteral("--screenshot"), shot},
                                author.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(QStringLiteral("config: ") + file));
    QVERIFY(result.out.contains(QStringLiteral(R"(onGraphClicked objName="Mine" graph="d")")));

    // --edit-mode reaches the bar the copy makes: the press is made, and nothing is emitted.
    result = preview({QStringLiteral("--config"), file, QStringLiteral("--edit-mode"), QStringLiteral("--press"), QStringLiteral("0"),
                      QStringLiteral("--screenshot"), shot});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(QStringLiteral("onButtonClicked(0)")));
    QVERIFY(result.out.filter(QStringLiteral("onGraphClicked objName=")).isEmpty());

    // What the copy says and its exit status are the preview's.
    result = preview({QStringLiteral("--config"), file, QStringLiteral("--screenshot"), m_scratch.filePath(QStringLiteral("no/such/x.png"))});
    // The folder no/such does not exist. The copy fails to write there, and its 2 comes back
    // through the outer process.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("bgw-preview: cannot write ")), qPrintable(result.err));
}

void PreviewTest::sigtermRemovesTheTreeAndEndsTheCopy()
{
    QTemporaryDir temp;
    QProcess preview;
    QString copy;
    startWindowedCopy(temp, preview, &copy);
    // A failed check inside the helper has returned from the helper only. Going on would search
    // with an empty path.
    if (QTest::currentTestFailed())
        return;
    const auto copies = [&copy] { return runTool(QStringLiteral("pgrep"), {QStringLiteral("-f"), copy}).out; };
    // QProcess::terminate() sends SIGTERM on Unix, to the outer preview alone; ending the copy is
    // that process's task.
    preview.terminate();
    QVERIFY(preview.waitForFinished(20000));
    // Checked once and without waiting: tree and copy have to be gone by the time the preview
    // itself has ended.
    QCOMPARE(treesIn(temp), QStringList());
    QCOMPARE(copies(), QStringList());
}

void PreviewTest::aStoppedCopyEndsWithThePreview_data()
{
    QTest::addColumn<bool>("traced"); // held by this test as a tracer: no SIGCONT moves it on
    QTest::newRow("stopped") << false;
    QTest::newRow("held by a tracer") << true;
}

void PreviewTest::aStoppedCopyEndsWithThePreview()
{
    // A stopped process does not act on SIGTERM until it is continued. The untraced row checks
    // that the preview gets such a copy to end by the signal. In the traced row continuing it does
    // not help, and the preview has to kill it.
    QFETCH(bool, traced);
    if (traced && ::geteuid() != 0)
        QSKIP("tracing the copy needs root (CI runs as root)");
    QTemporaryDir temp;
    QProcess preview;
    QString copy;
    startWindowedCopy(temp, preview, &copy);
    if (QTest::currentTestFailed())
        return;
    const auto copies = [&copy] { return runTool(QStringLiteral("pgrep"), {QStringLiteral("-f"), copy}).out; };
    // The helper has seen a match, so the list has a first entry unless the copy has ended since.
    const pid_t pid = pid_t(copies().constFirst().toInt());
    QVERIFY(pid > 0);
    // A tracer holds each thread of the copy: any of them could take the signal.
    QList<pid_t> threads;
    // /proc lists each thread of a process as a folder named by its id. The list is kept and
    // compared again once all of them are stopped.
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks)
        threads << pid_t(task.toInt());
    // Threads whose end has been collected. They must not be waited for again.
    QSet<pid_t> ended;
    // A tracer learns of each stop and of the end first and lets none of them go on; the
    // preview learns of the end only once the tracer has.
    const auto reap = [&](int flags) {
        for (const pid_t thread : qAsConst(threads)) {
            int status = 0;
            // Takes every state change that is pending for the thread. With WNOHANG the call
            // returns 0 when there is none, which ends the loop. __WALL makes it accept threads as
            // well as ordinary children.
            while (!ended.contains(thread) && ::waitpid(thread, &status, flags | __WALL) == thread) {
                if (WIFEXITED(status) || WIFSIGNALED(status))
                    ended.insert(thread);
            }
        }
    };
    // Should the test fail below, the copy does not outlive it (checked to be the copy still).
    const auto cleanup = qScopeGuard([&] {
        // The id could have passed to another process by now, so the kill is sent only if the
        // command line still begins with the copy's folder.
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly) && command.readAll().startsWith(QFile::encodeName(copy)))
            ::kill(pid, SIGKILL);
        // Without blocking: the first thread's end is told only once the others' are.
        for (int i = 0; traced && i < 1000 && ended.size() < threads.size(); ++i) {
            // At most 1000 rounds of 10 ms, about 10 s, so a thread that does not end cannot hang
            // the test run.
            reap(WNOHANG);
            QTest::qSleep(10);
        }
    });
    // True once every thread is stopped. A thread whose file cannot be opened counts as not
    // stopped, and the caller polls again.
    const auto stopped = [&] {
        for (const pid_t thread : qAsConst(threads)) {
            QFile stat(QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(thread));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray line = stat.readAll();
            // The line reads like "4242 (bgw-preview) T 4200". The name may hold spaces and
            // brackets itself, so the search is for the last ')'; the state letter is two
            // characters on.
            const char state = line.at(line.lastIndexOf(')') + 2);
            // 'T' is stopped by a signal, 't' stopped by a tracer.
            if (state != 'T' && state != 't')
                return false;
        }
        return true;
    };
    if (traced) {
        for (const pid_t thread : qAsConst(threads)) {
            // PTRACE_SEIZE attaches without stopping the thread; the interrupt below does that.
            if (::ptrace(PTRACE_SEIZE, thread, nullptr, nullptr) != 0) {
                // A refusal at the first thread means the machine forbids tracing, and the test is
                // skipped. A refusal later on, with some threads already held, is a failure.
                if (errno == EPERM && thread == threads.constFirst())
                    QSKIP("this machine does not allow tracing another process");
                QFAIL(::strerror(errno));
            }
            QVERIFY(::ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) == 0);
        }
    } else {
        // One signal to the process stops all of its threads.
        QCOMPARE(::kill(pid, SIGSTOP), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(stopped(), 20000);
    // A thread started since the list was made would be neither traced nor checked, and could take
    // the signal.
    QCOMPARE(QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot), tasks);
    preview.terminate();
    // Polled while the preview shuts down. In the traced row each round also collects the copy's
    // state changes, because the preview is not told of the end before the tracer has taken it.
    const auto finished = [&] {
        if (traced)
            reap(WNOHANG);
        return preview.state() == QProcess::NotRunning;
    };
    // Longer than the 5 s the preview gives the copy before it kills it.
    QTRY_VERIFY_WITH_TIMEOUT(finished(), 30000);
    const QString err = QString::fromLocal8Bit(preview.readAllStandardError());
    // Signal 15 is SIGTERM: the merely stopped copy took the signal handed on to it. The traced
    // one could not, and the message has to say that it was killed.
    QVERIFY2(err.contains(traced ? QStringLiteral("bgw-preview: the preview did not end within 5 s of the signal handed on to it, so it was killed")
                                 : QStringLiteral("bgw-preview: the preview ended by signal 15")),
             qPrintable(err));
    QCOMPARE(treesIn(temp), QStringList());
    QCOMPARE(copies(), QStringList());
}

// The messages are matched as parts of the output, so a row may stop before text that depends on
// the machine, as "lang" does before the folder's path.
void PreviewTest::optionErrorsNameTheirOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("press") << QStringList{"--press", "abc"} << "bgw-preview: --press takes a whole number, not abc";
    QTest::newRow("scale") << QStringList{"--scale", "9"} << "bgw-preview: --scale takes a number from 1 to 4, not 9";
    QTest::newRow("lang") << QStringList{"--lang", "xx"} << "bgw-preview: --lang: no translation xx in ";
    QTest::newRow("config") << QStringList{"--config", "/no/such.json"} << "bgw-preview: --config: no such file /no/such.json";
    // The wording of this row and the next comes from Qt's QCommandLineParser; the program adds
    // its name in front.
    QTest::newRow("unknown") << QStringList{"--colour"} << "bgw-preview: Unknown option 'colour'.";
    QTest::newRow("value missing") << QStringList{"--press"} << "bgw-preview: Missing value after '--press'.";
    QTest::newRow("argument") << QStringList{"extra"} << "bgw-preview: unexpected argument extra";
}

void PreviewTest::optionErrorsNameTheirOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ToolResult result = preview(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // A run refused for its options says nothing on standard output, so a script reading it does
    // not take half a summary for a result.
    QVERIFY(result.out.isEmpty());
}

void PreviewTest::screenshotThatCannotBeWrittenSaysWhy_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder that is not there") << "folder" << "No such file or directory";
    // Written as a file is, the screenshot never blocks on a FIFO nor passes a short file.
    QTest::newRow("a FIFO") << "fifo" << "not a regular file";
    QTest::newRow("a full disk") << "full" << "No space left on device";
}

void PreviewTest::screenshotThatCannotBeWrittenSaysWhy()
{
    QFETCH(QString, place);
    QFETCH(QString, why);
    // Made for every row, though only the "full" row writes to it. It has to outlive the run and
    // the checks below.
    const SmallDisk disk(64);
    QString shot = QStringLiteral("/no-such-folder/bar.png");
    if (place == QLatin1String("fifo")) {
        shot = m_scratch.filePath(QStringLiteral("fifo.png"));
        QFile::remove(shot);
        // Nothing reads from this FIFO, so a plain open for writing would block the preview for
        // good.
        QVERIFY(::mkfifo(QFile::encodeName(shot).constData(), 0600) == 0);
    } else if (place == QLatin1String("full")) {
        // Such a disk cannot be had on every machine, and unavailable() gives the reason.
        if (!disk.unavailable().isEmpty())
            QSKIP(qPrintable(disk.unavailable()));
        // Filled before the run, so that creating or writing the picture meets the full disk.
        QVERIFY(disk.fill());
        shot = disk.path() + QStringLiteral("/bar.png");
    }
    const ToolResult result = preview({QStringLiteral("--screenshot"), shot});
    QVERIFY2(result.finished, "the preview did not end");
    QCOMPARE(result.exitCode, 2);
    // The path has to appear exactly once, which catches a message that names the file and then
    // repeats it inside the system's reason.
    QVERIFY2(result.err.startsWith(QStringLiteral("bgw-preview: ")) && result.err.count(shot) == 1 && result.err.contains(why),
             qPrintable(result.err));
    QVERIFY(!result.out.join(QLatin1Char('\n')).contains(QStringLiteral("screenshot: ")));
    // No partly written picture may stay behind on the full disk.
    if (place == QLatin1String("full"))
        QVERIFY(!QFileInfo::exists(shot));
}

void PreviewTest::summarySpeaksOfOneButton()
{
    m_tree.writeConfig(R"({"1": {"name": "One", "opt": 1, "icon": "green.png"}})");
    const ToolResult result = preview({QStringLiteral("--screenshot"), m_scratch.filePath(QStringLiteral("one.png"))});
    // Checks the singular "1 button", and that a configuration without a separator prints empty
    // quotes.
    QCOMPARE(behaviour(result).value(0), QStringLiteral(R"(bar: 1 button, 0 hidden, separator "")"));
}

void PreviewTest::charactersNoFontDrawsAreNamed()
{
    // An Egyptian hieroglyph: in no font a preview machine or a host is likely to have.
    m_tree.writeConfig("{\"1\": {\"name\": \"Hi \xF0\x93\x80\x80\", \"opt\": 1, \"icon\": \"green.png\"}}");
    const ToolResult result = preview({QStringLiteral("--screenshot"), m_scratch.filePath(QStringLiteral("f.png"))});
    QCOMPARE(result.exitCode, 0);
    // The four bytes F0 93 80 80 are U+13000. It lies above U+FFFF, so a QString holds it as two
    // units, and the message has to show the two as one character.
    QCOMPARE(behaviour(result).filter(QStringLiteral("fonts: ")),
             QStringList{QStringLiteral("fonts: no installed font draws \"\U00013000\": the bar shows boxes for them, and so "
                                        "may a host machine without such a font")});
    // The error text and Chinese captions draw: the scripts install a CJK font.
    m_tree.writeConfig("{\"1\": {\"name\": \"总览\", \"opt\": 1, \"icon\": \"green.png\"}}");
    QVERIFY(behaviour(preview({QStringLiteral("--screenshot"), m_scratch.filePath(QStringLiteral("f.png"))})).filter(QStringLiteral("fonts: ")).isEmpty());
    // A lone brace is a broken configuration, so the bar shows the Chinese error text, and that
    // text has to be drawable too.
    m_tree.writeConfig("{");
    QVERIFY(behaviour(preview({QStringLiteral("--screenshot"), m_scratch.filePath(QStringLiteral("f.png"))})).filter(QStringLiteral("fonts: ")).isEmpty());
}

void PreviewTest::specialFilesReturnAtOnce_data()
{
    QTest::addColumn<bool>("asConfig"); // the FIFO as --config, else as the bar's icon
    QTest::newRow("configuration") << true;
    QTest::newRow("icon") << false;
}

void PreviewTest::specialFilesReturnAtOnce()
{
    QFETCH(bool, asConfig);
    // Opening a FIFO blocks until a writer comes; nothing here may open one.
    const QString fifo = asConfig ? m_scratch.filePath(QStringLiteral("fifo.json")) : m_tree.imageDir() + QStringLiteral("/fifo.png");
    // mkfifo() fails on a name that exists, so one left by an earlier run is removed first.
    QFile::remove(fifo);
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    if (asConfig) {
        const ToolResult result = preview({QStringLiteral("--config"), fifo});
        QVERIFY2(result.finished, "the preview blocked on a FIFO");
        // As --config the FIFO is refused outright. As an icon, further down, it costs the button
        // its picture and the run still succeeds.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(fifo + QStringLiteral(" is not a regular file")), qPrintable(result.err));
        // No bar was made in this case, so the checks below do not apply.
        return;
    }
    m_tree.writeConfig(R"({"1": {"name": "A", "opt": 1, "icon": "fifo.png"}})");
    const ToolResult result = preview({QStringLiteral("--screenshot"), m_scratch.filePath(QStringLiteral("fifo-icon.png"))});
    QVERIFY2(result.finished, "the module blocked on a FIFO icon");
    // The button keeps its place and its action, and the exit status stays 0.
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(behaviour(result).contains(QStringLiteral(R"(button 0 id=0 key="1" caption="A" action=onGraphClicked payload="")")));
}

void PreviewTest::aVeryWideBarIsCappedAndSaidSo()
{
    // Thousands of buttons once overflowed the stack while painting, and the run said nothing.
    QByteArray config = "{";
    // Builds {"0": {...}, "1": {...} and so on up to "29999". The comma goes before every entry
    // but the first, which keeps the JSON valid.
    for (int i = 0; i < 30000; ++i)
        config += (i ? ", \"" : "\"") + QByteArray::number(i) + R"(": {"name": "B", "opt": 1, "icon": "green.png"})";
    // The closing brace is added here; the text is not complete before that.
    m_tree.writeConfig(config + '}');
    const QString shot = m_scratch.filePath(QStringLiteral("wide.png"));
    const ToolResult result = preview({QStringLiteral("--screenshot"), shot});
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    // The first ten thousand.
    QVERIFY(behaviour(result).contains(QStringLiteral("bar: 10000 buttons, 0 hidden, 20000 beyond the bar's bound, separator \"\"")));
    // 10000 buttons with 16 wide icons need at least 160000 pixels, so the cap of 16384 is certain
    // to apply.
    QCOMPARE(QImage(shot).width(), 16384);
    // The cut is announced on a line of its own, given once.
    const QStringList capped = result.out.filter(QStringLiteral("only its first 16384x"));
    QCOMPARE(capped.size(), 1);
}

void PreviewTest::aKilledPreviewLeavesNoTreeAfterTheNextRun()
{
    QTemporaryDir temp;
    QProcess killed;
    startWindowed(temp, killed);
    // Kept so that the next run gets the same TMPDIR and can come across the tree left in it.
    QProcessEnvironment environment = killed.processEnvironment();
    QTRY_COMPARE_WITH_TIMEOUT(treesIn(temp).size(), 1, 20000);
    const QString tree = temp.filePath(treesIn(temp).constFirst());
    // The kill waits until the tree has its owner file. Killed earlier, the preview would leave a
    // tree that is only half set up, which is another case.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tree + QStringLiteral("/owner")), 20000);
    // The copy runs from the tree: find it before its owner goes.
    QTRY_VERIFY_WITH_TIMEOUT(!runTool(QStringLiteral("pgrep"), {QStringLiteral("-f"), tree + QStringLiteral("/bin/")}).out.isEmpty(), 20000);
    ::kill(pid_t(killed.processId()), SIGKILL);
    // Collects the dead process as well. Until then it would remain as a zombie and its id would
    // still be taken.
    QVERIFY(killed.waitForFinished());
    // The copy dies with its owner.
    QTRY_VERIFY_WITH_TIMEOUT(runTool(QStringLiteral("pgrep"), {QStringLiteral("-f"), tree + QStringLiteral("/bin/")}).out.isEmpty(), 20000);
    // SIGKILL cannot be caught, so the preview had no chance to tidy up. If the tree were gone
    // already, the last checks would prove nothing about the next run.
    QVERIFY(QFileInfo::exists(tree));

    // The next run removes the orphaned tree, and its own when it ends.
    environment.remove(QStringLiteral("DISPLAY"));
    // With DISPLAY removed above, this run draws its picture and ends by itself. It uses --config
    // again and so makes a tree of its own next to the orphan.
    const ToolResult next = runTool(hostProgram(), {QStringLiteral("--config"), m_tree.configPath(), QStringLiteral("--screenshot"),
                                                    m_scratch.filePath(QStringLiteral("next.png"))},
                                    m_scratch.path(), environment);
    QVERIFY2(next.finished && next.exitCode == 0, qPrintable(next.err));
    // Both trees have to be gone, the orphan's and the one this run made.
    QCOMPARE(treesIn(temp), QStringList());
    // Clearing the trees must leave the author's own file in place.
    QVERIFY(QFileInfo::exists(m_tree.configPath()));
}

// Gives the test a QCoreApplication, which applicationDirPath() and QProcess rely on. No display
// is needed: the windows belong to the child processes, and QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(PreviewTest)
#include "tst_preview.moc"
