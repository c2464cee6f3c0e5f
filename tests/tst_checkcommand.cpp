// The "check" and "schema" commands as a configuration author runs them.
#include "RegularFile.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path of the program under test, put in by the build as a macro. The schema test also finds
// the staged schema file from it.
const QString preview = QStringLiteral(BGW_STAGED_PREVIEW);
// A bare name, which resolves because check() runs in the model folder. The expected lines begin
// with it unchanged, as the tool repeats a name the way it was given.
const QString F = QStringLiteral("ButtonGroupWidget.json");

} // namespace

// The tests run the program as its own process and compare its output lines, error text and exit
// code. The codes they expect are 0 for a check without warnings, 1 for one with warnings, and 2
// for an unreadable or unparsable file or a wrong option.
class CheckCommandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void missingFileIsErrors();
    void imagesAreLookedForBesideTheFilesFolder();
    void configOptionIsTheFileArgument();
    void formatJsonIsOneDocument();
    void optionErrorsNameTheOption_data();
    void optionErrorsNameTheOption();
    void bundledSampleChecksClean();
    void schemaIsStagedAndPrinted();
    void aNameThatIsNotUtf8IsCheckedAndShownEscaped_data();
    void aNameThatIsNotUtf8IsCheckedAndShownEscaped();
    void imagePathsAreShownOnOneLine_data();
    void imagePathsAreShownOnOneLine();
    void anImageFolderThatCannotBeEnteredIsSaidSo();
    void aFileBeyondTheToolsBoundIsRefusedUnread();
    void aFileThatCannotBeReadIsNamedOnOneLine_data();
    void aFileThatCannotBeReadIsNamedOnOneLine();

private:
    ToolResult check(const QStringList &arguments);

    // Shared by the test functions, so init() resets it before each one.
    TestDataTree m_tree;
};

// QTest calls this before each test function and again before each data row. The image a.png is
// put in place here, so a configuration that names it gives no image warning, while one that names
// gone.png does.
void CheckCommandTest::init()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("a.png"));
}

ToolResult CheckCommandTest::check(const QStringList &arguments)
{
    // Run in the model directory so that the reported file name is short.
    return runTool(preview, QStringList{QStringLiteral("check")} + arguments, m_tree.modelDir());
}

void CheckCommandTest::missingFileIsErrors()
{
    const ToolResult result = check({QStringLiteral("nothing-here.json")});
    // The whole list is compared, so this also requires that no summary line follows the error.
    QCOMPARE(result.out, QStringList{QStringLiteral("nothing-here.json: error: cannot read the file (no such file nothing-here.json): "
                                                    "the module shows its error button")});
    QCOMPARE(result.exitCode, 2);
}

void CheckCommandTest::imagesAreLookedForBesideTheFilesFolder()
{
    const QString elsewhere = m_tree.root() + QStringLiteral("/other-images");
    // mkpath is content with a folder that already stands and would keep its files. An a.png left
    // there by an earlier run would take away the warning the second check expects.
    QDir(elsewhere).removeRecursively();
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(elsewhere + QStringLiteral("/only-here.png")));
    // Each image lies in one folder only: a.png in the tree's image folder, only-here.png in the
    // other. Either run therefore misses exactly one, and the path in its warning tells which
    // folder was searched.
    m_tree.writeConfig(R"({"1": {"name": "A", "opt": 1, "icon": "only-here.png", "data": "d"}, "2": {"name": "B", "opt": 1, "icon": "a.png", "data": "d"}})");

    ToolResult result = check({F});
    // One line for the missing image and one for the summary.
    QCOMPARE(result.out.size(), 2);
    QVERIFY2(result.out.constFirst().contains(m_tree.imageDir() + QStringLiteral("/only-here.png")), qPrintable(result.out.constFirst()));
    QCOMPARE(result.exitCode, 1);

    result = check({F, QStringLiteral("--images"), elsewhere});
    // An entry whose image is missing still counts as shown: 2 entries, 2 shown, 1 warning.
    QCOMPARE(result.out.last(), F + QStringLiteral(": 2 entries, 2 shown, 0 hidden; 1 warning"));
    QVERIFY2(result.out.constFirst().contains(elsewhere + QStringLiteral("/a.png")), qPrintable(result.out.constFirst()));
}

void CheckCommandTest::configOptionIsTheFileArgument()
{
    m_tree.writeConfig(R"({"1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d"}})");
    const ToolResult result = check({QStringLiteral("--config"), F});
    QCOMPARE(result.out, QStringList{F + QStringLiteral(": 1 entry, 1 shown, 0 hidden; 0 warnings")});
    QCOMPARE(result.exitCode, 0);
}

void CheckCommandTest::formatJsonIsOneDocument()
{
    m_tree.writeConfig("{\"1\": {\"name\": \"A\", \"opt\": 2, \"icon\": \"a.png\", \"data\": \"n2\", \"used\": true}}");
    const ToolResult result = check({F, QStringLiteral("--format"), QStringLiteral("json")});
    QCOMPARE(result.exitCode, 1);
    QJsonParseError error;
    // The output comes as lines and is put together again before parsing. The parser reports text
    // after the end of a document as an error, so NoError below also means that nothing else was
    // printed.
    const QJsonObject json = QJsonDocument::fromJson(result.out.join(QLatin1Char('\n')).toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.value(QStringLiteral("result")).toInt(), 1);
    // One warning against two diagnostics below: the count takes in warnings, not all that is
    // listed.
    QCOMPARE(json.value(QStringLiteral("summary")).toObject().value(QStringLiteral("warnings")).toInt(), 1);
    const QJsonArray diagnostics = json.value(QStringLiteral("diagnostics")).toArray();
    QCOMPARE(diagnostics.size(), 2);
    // The path is an array of keys from the outside in, here entry "1" and then its key "used".
    QCOMPARE(diagnostics.at(0).toObject().value(QStringLiteral("path")).toArray(), (QJsonArray{QStringLiteral("1"), QStringLiteral("used")}));
    const QJsonObject button = json.value(QStringLiteral("bar")).toObject().value(QStringLiteral("buttons")).toArray().at(0).toObject();
    // The file says "n2" and the expected payload is "n0", so output that merely copied the field
    // would fail here.
    QCOMPARE(button.value(QStringLiteral("payload")).toString(), QStringLiteral("n0"));

    // An unparsable file is a document too, with the error and no summary.
    m_tree.writeConfig("{");
    // The option is joined to its value with "=" here, where the run above gave them as two
    // arguments.
    const ToolResult broken = check({F, QStringLiteral("--format=json")});
    QCOMPARE(broken.exitCode, 2);
    const QJsonObject brokenJson = QJsonDocument::fromJson(broken.out.join(QLatin1Char('\n')).toUtf8()).object();
    // No parse error is asked for, as none is needed: a failed parse gives an empty object, whose
    // missing first diagnostic reads as an empty string and not as "error".
    QCOMPARE(brokenJson.value(QStringLiteral("diagnostics")).toArray().at(0).toObject().value(QStringLiteral("severity")).toString(),
             QStringLiteral("error"));
    // Asked with contains(), because a missing summary and one with zero warnings would both read
    // as 0 through toInt().
    QVERIFY(!brokenJson.contains(QStringLiteral("summary")));
    QCOMPARE(brokenJson.value(QStringLiteral("bar")).toObject().value(QStringLiteral("errorBar")).toBool(), true);
}

void CheckCommandTest::optionErrorsNameTheOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("format") << QStringList{QStringLiteral("--format"), QStringLiteral("xml")} << QStringLiteral("--format");
    // The file is named twice, once as the argument and once by the option, and the message has to
    // name the option.
    QTest::newRow("two files") << QStringList{F, QStringLiteral("--config"), F} << QStringLiteral("--config");
}

void CheckCommandTest::optionErrorsNameTheOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const ToolResult result = check(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(named), qPrintable(result.err));
    // The complaint goes to the error stream alone, so a script that reads the output gets nothing
    // it could take for a result.
    QVERIFY(result.out.isEmpty());
}

void CheckCommandTest::bundledSampleChecksClean()
{
    // Without a file it checks what the staged module reads: the bundled sample.
    const ToolResult result = runTool(preview, {QStringLiteral("check")});
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exitCode, 0);
    // last() needs a list that is not empty, so this comes before it.
    QVERIFY(!result.out.isEmpty());
    // The folder in front depends on where the build staged the module, so the end of the line is
    // compared. The counts add up: 5 shown and 1 hidden make 6.
    QVERIFY2(result.out.last().endsWith(QStringLiteral("/data/model/ButtonGroupWidget.json: 6 entries, 5 shown, 1 hidden; 0 warnings")),
             qPrintable(result.out.join(QLatin1Char('\n'))));
}

void CheckCommandTest::schemaIsStagedAndPrinted()
{
    const ToolResult result = runTool(preview, {QStringLiteral("schema")});
    QCOMPARE(result.exitCode, 0);
    const QByteArray printed = result.out.join(QLatin1Char('\n')).toUtf8();
    const QJsonObject schema = QJsonDocument::fromJson(printed).object();
    // This also guards the comparison at the end. Two texts that both failed to parse would be two
    // empty objects, and equal.
    QCOMPARE(schema.value(QStringLiteral("$schema")).toString(), QStringLiteral("https://json-schema.org/draft/2020-12/schema"));

    // Two folders up from the program's own and into share: a program at /p/a/b/tool gives
    // /p/share.
    QFile staged(QFileInfo(preview).absolutePath() + QStringLiteral("/../../share/ButtonGroupWidget.schema.json"));
    QVERIFY2(staged.open(QIODevice::ReadOnly), qPrintable(staged.fileName()));
    // Parsed objects are compared, so spacing, key order and a final line end make no difference.
    QCOMPARE(QJsonDocument::fromJson(staged.readAll()).object(), schema);
}

void CheckCommandTest::aNameThatIsNotUtf8IsCheckedAndShownEscaped_data()
{
    QTest::addColumn<QString>("given"); // how the shell gives the name, in "$1/…"
    // printf turns the octal \351 into the single byte 0xE9 (3*64 + 5*8 + 1 = 233). In UTF-8 that
    // byte opens a sequence of three, and the "." after it cannot continue one.
    QTest::newRow("as the file") << QStringLiteral("\"$1/$(printf 'caf\\351.json')\"");
    QTest::newRow("as --config FILE") << QStringLiteral("--config \"$1/$(printf 'caf\\351.json')\"");
    QTest::newRow("as --config=FILE") << QStringLiteral("--config=\"$1/$(printf 'caf\\351.json')\"");
}

// The words after the script of sh -c become $0 and $1, here the program and the model folder.
// With exec the program takes the shell's place, so the exit code is its own.
void CheckCommandTest::aNameThatIsNotUtf8IsCheckedAndShownEscaped()
{
    QFETCH(QString, given);
    const QByteArray folder = QFile::encodeName(m_tree.modelDir());
    const QByteArray path = folder + "/caf\xe9.json";
    const QByteArray text = R"({"1": {"name": "Overview", "opt": 1, "icon": "gone.png", "data": "d"}})";
    // The system call takes the name as plain bytes, with no conversion from a QString in between.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
    ::close(fd);
    // The name goes to the command as bytes: the shell's printf makes them.
    const ToolResult result = runTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" check ") + given,
                                                                  preview, QFile::decodeName(folder)});
    ::unlink(path.constData());
    // The test file is already unlinked at this point, because a failing comparison returns from
    // the function at once and would leave it behind.
    const QString shown = QFile::decodeName(folder) + QStringLiteral("/caf\\xE9.json");
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(!result.out.isEmpty() && result.out.last() == shown + QStringLiteral(": 1 entry, 1 shown, 0 hidden; 1 warning"),
             qPrintable(result.out.join(QLatin1Char('\n')) + result.err));
}

void CheckCommandTest::imagePathsAreShownOnOneLine_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("an image missing from the folder") << true;
    QTest::newRow("a folder that is not there") << false;
}

void CheckCommandTest::imagePathsAreShownOnOneLine()
{
    // A folder name with a terminal's escape in it, that the checker names in its findings.
    QFETCH(bool, folderExists);
    // The escape character followed by [2J clears a terminal's screen, so a name printed raw would
    // act on the terminal of whoever runs the check.
    const QString folder = m_tree.root() + QStringLiteral("/images\x1b[2J");
    if (folderExists)
        QVERIFY(QDir().mkpath(folder));
    m_tree.writeConfig(R"({"1": {"name": "Overview", "opt": 1, "icon": "gone.png", "data": "d"}})");
    const ToolResult result = check({m_tree.configPath(), QStringLiteral("--images"), folder});
    QDir(folder).removeRecursively();
    QCOMPARE(result.exitCode, 1);
    const QString joined = result.out.join(QLatin1Char('\n'));
    // Both halves are needed: without the second, output that left the folder out altogether would
    // pass.
    QVERIFY2(!joined.contains(QChar(0x1b)) && joined.contains(QStringLiteral("/images\\u001b[2J")), qPrintable(joined));
}

void CheckCommandTest::anImageFolderThatCannotBeEnteredIsSaidSo()
{
    // Root enters any folder; without its capabilities (setpriv drops them for the run)
    // a folder of mode 000 is closed to it as to anyone.
    QString program = preview;
    // Run as root, this grows into setpriv, its two options, the program, "check" and the file.
    // The list is therefore extended before program is overwritten with setpriv's path.
    QStringList arguments{QStringLiteral("check"), F};
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv (util-linux) is needed to drop root's rights");
        arguments = QStringList{QStringLiteral("--bounding-set=-all"), QStringLiteral("--inh-caps=-all"), program} + arguments;
        program = setpriv;
    }
    m_tree.writeConfig(R"({"1": {"name": "Overview", "opt": 1, "icon": "a.png", "data": "d"}})");
    // An empty set of permissions is mode 000.
    QVERIFY(QFile::setPermissions(m_tree.imageDir(), QFileDevice::Permissions()));
    const ToolResult result = runTool(program, arguments, m_tree.modelDir());
    // Given back right after the run, before a comparison or a skip can return and leave the
    // folder closed for whatever uses the tree next.
    QVERIFY(QFile::setPermissions(m_tree.imageDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString joined = result.out.join(QLatin1Char('\n')) + result.err;
    // Asked before the exit code is compared, since a message from setpriv itself means the run
    // says nothing about the check.
    if (joined.contains(QLatin1String("setpriv:")))
        QSKIP(qPrintable(QStringLiteral("root's rights cannot be dropped here: ") + result.err));
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(joined.contains(QStringLiteral("\"1\".icon \"a.png\" cannot be looked for: its folder cannot be read (")
                             + m_tree.imageDir() + QStringLiteral("/a.png): the module shows no image for it")),
             qPrintable(joined));
    // init() did write a.png, so to call it missing would be false: it is there but cannot be
    // reached.
    QVERIFY2(!joined.contains(QLatin1String("does not exist")), qPrintable(joined));
}

void CheckCommandTest::aFileBeyondTheToolsBoundIsRefusedUnread()
{
    // A JSON text of one entry padded with blanks the file system does not store: its size,
    // not its content, has it refused before a byte is read.
    m_tree.writeConfig(R"({"1": {"name": "A", "opt": 9, "icon": "a.png", "data": "d"}})");
    QFile file(m_tree.configPath());
    // Opened for reading as well, because QFile empties a file opened with WriteOnly alone and the
    // JSON text would be lost.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // One byte over the bound, the smallest size that has to be refused.
    QVERIFY(file.resize(RegularFile::toolsLimit + 1));
    file.close();
    const ToolResult result = check({F});
    QCOMPARE(result.out, QStringList{F + QStringLiteral(": error: cannot read the file (%1 is larger than %2 bytes): the module "
                                                        "shows its error button")
                                             .arg(F)
                                             .arg(RegularFile::toolsLimit)});
    QCOMPARE(result.exitCode, 2);
}

void CheckCommandTest::aFileThatCannotBeReadIsNamedOnOneLine_data()
{
    QTest::addColumn<QByteArray>("name"); // in the model folder
    QTest::addColumn<bool>("fifo"); // made as a FIFO, else not made at all
    QTest::addColumn<QString>("line");
    QTest::newRow("a missing file with a line end in its name")
        << QByteArray("gone\n.json") << false
        << QStringLiteral("gone\\n.json: error: cannot read the file (no such file gone\\n.json): the module shows its error button");
    // The reason is the file's own, not that of another name's.
    QTest::newRow("a FIFO whose name is not UTF-8")
        << QByteArray("caf\xe9.json") << true
        << QStringLiteral("caf\\xE9.json: error: cannot read the file (caf\\xE9.json is not a regular file): the module shows its "
                          "error button");
}

void CheckCommandTest::aFileThatCannotBeReadIsNamedOnOneLine()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, fifo);
    QFETCH(QString, line);
    const QByteArray path = QFile::encodeName(m_tree.modelDir()) + '/' + name;
    if (fifo)
        QVERIFY(::mkfifo(path.constData(), 0644) == 0);
    // The name goes to the command as bytes: the shell's printf makes them.
    QString octal;
    // Each byte becomes a backslash and three octal digits: "c" gives \143, a line end \012 and
    // 0xE9 \351. The padding keeps a digit that follows from being read into a shorter escape, and
    // uchar keeps bytes above 0x7F from turning negative where char is signed. As no character
    // goes in plainly, none can mean something to the shell or to printf. $(...) drops line ends
    // at the end of its output, so a name for this test may hold one inside but not as its last
    // byte.
    for (const char c : qAsConst(name))
        octal += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
    const ToolResult result = runTool(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" check \"$(printf '%1')\"").arg(octal), preview},
                                      m_tree.modelDir());
    if (fifo)
        ::unlink(path.constData());
    // A line end printed raw would split the message into two entries, and the lists would differ.
    QCOMPARE(result.out, QStringList{line});
    QCOMPARE(result.exitCode, 2);
}

QTEST_GUILESS_MAIN(CheckCommandTest)
#include "tst_checkcommand.moc"
