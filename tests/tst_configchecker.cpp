#include "TestDataTree.h"
#include "ToolRun.h"

#include <QTest>

namespace {

const QString preview = QStringLiteral(BGW_STAGED_PREVIEW);
const QString F = QStringLiteral("ButtonGroupWidget.json");

} // namespace

class ConfigCheckerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void diagnostics_data();
    void diagnostics();
    void missingFileIsUnreadable();
    void imagesOptionNamesTheImageDirectory();
    void bundledSampleChecksClean();

private:
    ToolResult check(const QStringList &arguments);

    TestDataTree m_tree;
};

void ConfigCheckerTest::init()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("a.png"));
    m_tree.writeImage(QStringLiteral("sep.png"));
    m_tree.writeFile(m_tree.imageDir() + QStringLiteral("/text.png"), "not an image");
}

ToolResult ConfigCheckerTest::check(const QStringList &arguments)
{
    // Run in the model directory so that the reported file name is short.
    return runTool(preview, QStringList{QStringLiteral("check")} + arguments, m_tree.modelDir());
}

void ConfigCheckerTest::diagnostics_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("exitCode");

    const QByteArray good = R"("name": "A", "used": 1, "opt": 1, "icon": "a.png", "data": "d")";
    QTest::newRow("clean") << QByteArray("{\"separator\": \"sep.png\",\n \"1\": {" + good + "},\n \"2\": {" + good + "}}")
                           << QStringList{F + ": 2 entries, 2 shown, 0 hidden; 0 warnings"} << 0;
    QTest::newRow("unparsable")
        << QByteArray("{\n  \"1\": {\"name\": \"x\",}\n}")
        << QStringList{F + ":2:22: error: object is missing after a comma: the module logs it and shows its error button"} << 2;
    QTest::newRow("empty file") << QByteArray()
                                << QStringList{F + ":1:1: error: illegal value: the module logs it and shows its error button"} << 2;
    QTest::newRow("top level array")
        << QByteArray("  [{\"1\": {}}]")
        << QStringList{F + ":1:3: warning: the top level is an array, not an object: the module reads no entries and shows its error button"}
        << 1;
    QTest::newRow("no entries")
        << QByteArray(R"({"separator": "sep.png"})")
        << QStringList{F + ":1:1: warning: no button entries: the module shows its error button",
                       F + ": 0 entries, 0 shown, 0 hidden; 1 warning"}
        << 1;
    QTest::newRow("entry not an object")
        << QByteArray("{\"1\": {" + good + "},\n\"2\": \"Alarm\"}")
        << QStringList{F + ":2:6: warning: entry \"2\" is a string, not an object: its button has no caption and does nothing",
                       F + ": 2 entries, 2 shown, 0 hidden; 1 warning"}
        << 1;
    QTest::newRow("wrong types")
        << QByteArray("{\"1\": {\"name\": \"A\", \"opt\": 1, \"icon\": \"a.png\",\n \"used\": \"2\", \"web\": true, \"webData\": 5}}")
        << QStringList{F + ":2:10: warning: \"1\".used is a string, not a whole number: it reads as 0",
                       F + ":2:22: warning: \"1\".web is true, not a whole number: it reads as 0",
                       F + ":2:39: warning: \"1\".webData is a number, not a string: it reads as empty",
                       F + ": 1 entries, 1 shown, 0 hidden; 3 warnings"}
        << 1;
    QTest::newRow("member given twice")
        << QByteArray("{\"1\": {" + good + ",\n \"name\": \"B\"}}")
        << QStringList{F + ":2:2: warning: \"1\".name is given again (first at 1:8): only the last one counts",
                       F + ": 1 entries, 1 shown, 0 hidden; 1 warning"}
        << 1;
    QTest::newRow("numbers that read as 0")
        << QByteArray(R"({"1": {"name": "A", "opt": 1.5, "icon": "a.png", "web": 2147483648, "used": -2147483649}})")
        << QStringList{F + ":1:28: warning: \"1\".opt is 1.5, not a whole number: it reads as 0",
                       F + ":1:57: warning: \"1\".web is 2147483648, outside the 32-bit range: it reads as 0",
                       F + ":1:77: warning: \"1\".used is -2147483649, outside the 32-bit range: it reads as 0",
                       F + ":1:28: warning: \"1\".opt is 0: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ": 1 entries, 1 shown, 0 hidden; 4 warnings"}
        << 1;
    QTest::newRow("whole numbers written as decimals are fine")
        << QByteArray(R"({"1": {"name": "A", "opt": 3.0, "icon": "a.png", "used": 1e0}})")
        << QStringList{F + ": 1 entries, 1 shown, 0 hidden; 0 warnings"} << 0;
    QTest::newRow("separator not a string")
        << QByteArray("{\"1\": {" + good + "}, \"separator\": 7}")
        << QStringList{F + ":1:86: warning: \"separator\" is a number, not a string: no separators are shown",
                       F + ": 1 entries, 1 shown, 0 hidden; 1 warning"}
        << 1;
    QTest::newRow("unknown members")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "icno": "a.png", "Data": "x", "colour": 1}})")
        << QStringList{F + ":1:31: warning: \"1\".icno is not a member the module reads (did you mean \"icon\"?)",
                       F + ":1:48: warning: \"1\".Data is not a member the module reads (did you mean \"data\"?)",
                       F + ":1:61: warning: \"1\".colour is not a member the module reads",
                       F + ":1:2: warning: entry \"1\" has no icon",
                       F + ": 1 entries, 1 shown, 0 hidden; 4 warnings"}
        << 1;
    QTest::newRow("key given twice")
        << QByteArray("{\"1\": {" + good + "},\n\"1\": {" + good + "}}")
        << QStringList{F + ":2:1: warning: \"1\" is given again (first at 1:2): only the last one counts",
                       F + ": 2 entries, 2 shown, 0 hidden; 1 warning"}
        << 1;
    QTest::newRow("opt outside 1-3")
        << QByteArray(R"({"1": {"name": "A", "opt": 4, "icon": "a.png"}, "2": {"name": "B", "icon": "a.png"}})")
        << QStringList{F + ":1:28: warning: \"1\".opt is 4: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ":1:49: warning: \"2\".opt is 0: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ": 2 entries, 2 shown, 0 hidden; 2 warnings"}
        << 1;
    QTest::newRow("images not found")
        << QByteArray(R"({"separator": "gone.png", "1": {"name": "A", "opt": 1, "icon": "text.png"}, "2": {"name": "B", "opt": 1, "icon": "missing.png"}})")
        << QStringList{F + ":1:15: warning: separator image \"gone.png\" does not exist (looked for IMAGES/gone.png)",
                       F + ":1:64: warning: \"1\".icon \"text.png\" cannot be read as an image (IMAGES/text.png)",
                       F + ":1:114: warning: \"2\".icon \"missing.png\" does not exist (looked for IMAGES/missing.png)",
                       F + ": 2 entries, 2 shown, 0 hidden; 3 warnings"}
        << 1;
    QTest::newRow("hidden entries are listed")
        << QByteArray("{\"1\": {" + good + "},\n  \"2\": {\"name\": \"Reports\", \"used\": 2, \"icon\": \"missing.png\"}}")
        << QStringList{F + ":2:3: note: entry \"2\" (\"Reports\") is hidden: \"used\" is 2",
                       F + ": 2 entries, 1 shown, 1 hidden; 0 warnings"}
        << 0;
    QTest::newRow("all hidden")
        << QByteArray(R"({"1": {"used": 2}})")
        << QStringList{F + ":1:2: note: entry \"1\" (\"\") is hidden: \"used\" is 2",
                       F + ":1:1: warning: every entry is hidden: the bar is empty",
                       F + ": 1 entries, 0 shown, 1 hidden; 1 warning"}
        << 1;
    QTest::newRow("columns count characters")
        << QByteArray("{\"总览\": {\"name\": \"总览\", \"opt\": 9, \"icon\": \"a.png\"}}")
        << QStringList{F + ":1:30: warning: \"总览\".opt is 9: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ": 1 entries, 1 shown, 0 hidden; 1 warning"}
        << 1;
}

void ConfigCheckerTest::diagnostics()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QFETCH(int, exitCode);
    m_tree.writeConfig(content);
    const ToolResult result = check({F});
    QVERIFY2(result.finished, qPrintable(result.err));
    QStringList out = result.out;
    out.replaceInStrings(m_tree.imageDir(), QStringLiteral("IMAGES"));
    QCOMPARE(out, expected);
    QCOMPARE(result.exitCode, exitCode);
}

void ConfigCheckerTest::missingFileIsUnreadable()
{
    const ToolResult result = check({QStringLiteral("nothing-here.json")});
    QCOMPARE(result.out, QStringList{QStringLiteral("nothing-here.json: error: cannot read the file (No such file or "
                                                    "directory): the module shows its error button")});
    QCOMPARE(result.exitCode, 2);
}

void ConfigCheckerTest::imagesOptionNamesTheImageDirectory()
{
    const QString elsewhere = m_tree.root() + QStringLiteral("/other-images");
    QDir(elsewhere).removeRecursively();
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(elsewhere + QStringLiteral("/only-here.png")));
    m_tree.writeConfig(R"({"1": {"name": "A", "opt": 1, "icon": "only-here.png"}})");
    QCOMPARE(check({F}).exitCode, 1);
    const ToolResult result = check({F, QStringLiteral("--images"), elsewhere});
    QCOMPARE(result.out, QStringList{F + QStringLiteral(": 1 entries, 1 shown, 0 hidden; 0 warnings")});
    QCOMPARE(result.exitCode, 0);
}

void ConfigCheckerTest::bundledSampleChecksClean()
{
    // Without a file it checks what the staged module reads: the bundled sample.
    const ToolResult result = runTool(preview, {QStringLiteral("check")});
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!result.out.isEmpty());
    QVERIFY2(result.out.last().endsWith(QStringLiteral("/data/model/ButtonGroupWidget.json: 6 entries, 5 shown, 1 hidden; 0 warnings")),
             qPrintable(result.out.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(ConfigCheckerTest)
#include "tst_configchecker.moc"
