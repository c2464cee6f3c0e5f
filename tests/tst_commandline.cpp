// What every command of bgw-preview promises on its command line, as one table: --help and
// -h answer on stdout with exit 0, --version names the version, and a word the command does
// not take is a usage error, exit 2, that names the command and the word. Nothing typed
// makes it crash.
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A string literal the build supplies, which QStringLiteral requires. Tests start this program
// directly through runTool, or hand the path to /bin/sh as an argument when a redirection or raw
// bytes are needed.
const QString preview = QStringLiteral(BGW_STAGED_PREVIEW);

} // namespace

// Runs the staged program as a child process and judges it from outside: exit status, the two
// streams and the files left behind. QtTest calls initTestCase first, then the other slots in the
// order declared; before a slot that has a namesake ending in _data it calls that one and repeats
// the slot once per row. The rows share one data tree, so a row that really changed its
// configuration would change the input of those after it.
class CommandLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // The pairing is by name alone: renaming a slot without its _data twin leaves its QFETCH calls
    // with no columns to read.
    void contract_data();
    void contract();
    void speaksTheUsersLanguage_data();
    void speaksTheUsersLanguage();
    void machineOutputIsTheSameInEveryLanguage();
    void newMakesASiteOnce();
    void newThatFailsMakesNoFile();
    void newSaysTheNextCommandAsTheShellTakesIt_data();
    void newSaysTheNextCommandAsTheShellTakesIt();
    void outputThatCannotBeWrittenFails_data();
    void outputThatCannotBeWrittenFails();
    void namesThatAreNotUtf8AreMadeAsGiven_data();
    void namesThatAreNotUtf8AreMadeAsGiven();
    void aNewFileInAnotherUsersFolderIsThatUsers_data();
    void aNewFileInAnotherUsersFolderIsThatUsers();

private:
    // Its model folder is the working directory of the runs that name files by a bare word such as
    // ButtonGroupWidget.json. The edit rows on that file are refused, are dry runs or set the name
    // it has already, so it stays as initTestCase wrote it.
    TestDataTree m_tree;
};

// Lays down the two inputs that later rows name: a bar with one button and a FIFO.
void CommandLineTest::initTestCase()
{
    m_tree.reset();
    // The rows depend on these exact values: setting 1.name to A is no change, and setting it to B
    // gives the diff line with "opt": 1 behind it.
    m_tree.writeConfig(R"({"1": {"name": "A", "opt": 1}})");
    // unlink and mkfifo take bytes, so the name is encoded once for both. The unlink may find
    // nothing, and its result is ignored; it is there because mkfifo fails on a name that exists.
    const QByteArray fifo = QFile::encodeName(m_tree.modelDir() + QStringLiteral("/fifo.json"));
    ::unlink(fifo.constData());
    // Mode 0600 lets the owner read and write, so a refusal of this name comes from its kind and
    // not from its permissions.
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
}

// Each row is one run of the program: the words typed, the exit status and a text for each stream.
// An empty text is a demand too, since contract() then wants that stream silent.
void CommandLineTest::contract_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a text stdout holds; empty: stdout is empty
    QTest::addColumn<QString>("err"); // a text stderr holds; empty: stderr is empty

    // The Qt version is the one loaded by this test at run time, not the one it was compiled
    // against, so the row holds when the program loads the same Qt.
    const QString version = QStringLiteral("bgw-preview " BGW_VERSION " (Qt ") + QLatin1String(qVersion()) + QLatin1Char(')');
    const QString file = QStringLiteral("ButtonGroupWidget.json");
    // One entry yields four rows in the loop below, so the promises common to all commands are
    // written once.
    struct Command
    {
        // Labels the rows and picks the prefix of the error text; what is typed comes from words.
        const char *name;
        QStringList words;  // the command, and what it needs to run
        const char *usage;  // what its help shows: the program's name, not the path it was started by
    };
    // The preview has no word of its own, since it is what runs when no command is named. The
    // usage texts are matched with case, hence "usage:" for edit beside "Usage:" for the first
    // three, and for new only the tail of its line is asked for.
    const QList<Command> commands{
        {"preview", {}, "Usage: bgw-preview [options]\n"},
        {"check", {QStringLiteral("check")}, "Usage: bgw-preview [options] check [path...]\n"},
        {"schema", {QStringLiteral("schema")}, "Usage: bgw-preview [options] schema [output]\n"},
        {"edit", {QStringLiteral("edit")}, "usage: bgw-preview edit FILE"},
        {"new", {QStringLiteral("new")}, "[options] new DIR"},
    };
    // Five commands with four rows each make twenty rows.
    for (const Command &c : commands) {
        // Comparing with a QLatin1String compares the characters, where two const char pointers
        // would compare addresses. For check the prefix becomes "bgw-preview check: ", for the
        // preview plain "bgw-preview: ".
        const QString prefix = c.name == QLatin1String("preview") ? QStringLiteral("bgw-preview: ")
                                                                  : QStringLiteral("bgw-preview %1: ").arg(QLatin1String(c.name));
        // addRow formats the name, so each command gets its own: "edit --help" runs the words edit
        // and --help. No FILE or DIR is given, so help has to come before the check for a missing
        // one.
        QTest::addRow("%s --help", c.name) << c.words + QStringList{QStringLiteral("--help")} << 0 << QString::fromLatin1(c.usage) << QString();
        QTest::addRow("%s -h", c.name) << c.words + QStringList{QStringLiteral("-h")} << 0 << QString::fromLatin1(c.usage) << QString();
        QTest::addRow("%s --version", c.name) << c.words + QStringList{QStringLiteral("--version")} << 0 << version << QString();
        // For edit and new the word they need is missing here as well. The unknown option is the
        // error to report, so options are judged before operands.
        QTest::addRow("%s unknown option", c.name) << c.words + QStringList{QStringLiteral("--bogus")} << 2 << QString()
                                                   << prefix + QStringLiteral("Unknown option 'bogus'");
    }
    // The error names the mistyped option and not json, the word meant as its value.
    QTest::newRow("check typo of an option") << QStringList{QStringLiteral("check"), QStringLiteral("--formt"), QStringLiteral("json")}
                                             << 2 << QString() << QStringLiteral("bgw-preview check: Unknown option 'formt'");
    // The help answers the question asked, whatever else is typed beside it.
    QTest::newRow("check typo of an option, then --help")
        << QStringList{QStringLiteral("check"), QStringLiteral("--formt"), QStringLiteral("json"), QStringLiteral("--help")} << 0
        << QStringLiteral("Usage: bgw-preview [options] check [path...]\n") << QString();
    // The option is the last word, so nothing is left to be its value.
    QTest::newRow("check option without its value") << QStringList{QStringLiteral("check"), QStringLiteral("--format")} << 2
                                                    << QString() << QStringLiteral("bgw-preview check: Missing value after '--format'");
    // The file is named both ways at once. Even though both name the same file, the pair is
    // refused.
    QTest::newRow("check --config and a path") << QStringList{QStringLiteral("check"), file, QStringLiteral("--config"), file} << 2
                                               << QString() << QStringLiteral("bgw-preview check: --config names the one file to check");
    // a.json is taken as the output, so b.json is the first word too many and the one named.
    QTest::newRow("schema extra argument") << QStringList{QStringLiteral("schema"), QStringLiteral("a.json"), QStringLiteral("b.json")}
                                           << 2 << QString() << QStringLiteral("bgw-preview schema: unexpected argument b.json");
    // The expected text ends after the colon, which leaves open the reason given behind it.
    QTest::newRow("schema to a file that cannot be written") << QStringList{QStringLiteral("schema"), QStringLiteral("no-such-folder/s.json")}
                                                            << 2 << QString() << QStringLiteral("bgw-preview schema: cannot write no-such-folder/s.json: ");
    QTest::newRow("edit unknown option") << QStringList{QStringLiteral("edit"), file, QStringLiteral("--sett"), QStringLiteral("1.name=B")}
                                         << 2 << QString() << QStringLiteral("bgw-preview edit: Unknown option 'sett'");
    // edit words this error its own way, "--set needs a value", where check and the preview say
    // "Missing value after".
    QTest::newRow("edit option given last without its value") << QStringList{QStringLiteral("edit"), file, QStringLiteral("--set")}
                                                              << 2 << QString() << QStringLiteral("bgw-preview edit: --set needs a value");
    // The operation is complete, so the second FILE is the only thing wrong, although it repeats
    // the first.
    QTest::newRow("edit a second FILE") << QStringList{QStringLiteral("edit"), file, file, QStringLiteral("--remove"), QStringLiteral("1")}
                                        << 2 << QString() << QStringLiteral("bgw-preview edit: unexpected argument ButtonGroupWidget.json");
    QTest::newRow("edit without FILE") << QStringList{QStringLiteral("edit")} << 2 << QString()
                                       << QStringLiteral("bgw-preview edit: give the configuration file to edit");
    // "--" ends the options, as for every command: a file whose name starts with "-" is named so.
    QTest::newRow("edit with FILE after --")
        << QStringList{QStringLiteral("edit"), QStringLiteral("--set"), QStringLiteral("1.name=B"), QStringLiteral("--dry-run"),
                       QStringLiteral("--"), file}
        << 0 << QStringLiteral("+{\"1\": {\"name\": \"B\", \"opt\": 1}}") << QString();
    // Behind "--" the word --dry-run is a second operand, not an option, so it fails as an extra
    // FILE.
    QTest::newRow("edit with an option after --")
        << QStringList{QStringLiteral("edit"), file, QStringLiteral("--"), QStringLiteral("--dry-run")} << 2 << QString()
        << QStringLiteral("bgw-preview edit: unexpected argument --dry-run: give one FILE");
    // A readable FILE alone is not enough: without an operation such as --set or --remove the
    // command is a usage error.
    QTest::newRow("edit without an operation") << QStringList{QStringLiteral("edit"), file} << 2 << QString()
                                               << QStringLiteral("bgw-preview edit: give at least one operation");
    // Only regular files are opened: a FIFO would block until a writer comes.
    QTest::newRow("check a FIFO") << QStringList{QStringLiteral("check"), QStringLiteral("fifo.json")} << 2
                                  << QStringLiteral("fifo.json: error: cannot read the file (fifo.json is not a regular file)") << QString();
    // edit reports the FIFO on stderr, whereas check puts it in its report on stdout; both exit
    // with 2.
    QTest::newRow("edit a FIFO") << QStringList{QStringLiteral("edit"), QStringLiteral("fifo.json"), QStringLiteral("--remove"), QStringLiteral("1")}
                                 << 2 << QString() << QStringLiteral("bgw-preview edit: fifo.json is not a regular file");
    // Reading /dev/zero never reaches an end, so the refusal has to come from the kind of file and
    // not from its content.
    QTest::newRow("edit a device") << QStringList{QStringLiteral("edit"), QStringLiteral("/dev/zero"), QStringLiteral("--remove"), QStringLiteral("1")}
                                   << 2 << QString() << QStringLiteral("bgw-preview edit: /dev/zero is not a regular file");
    QTest::newRow("preview unexpected argument") << QStringList{QStringLiteral("stray")} << 2 << QString()
                                                 << QStringLiteral("bgw-preview: unexpected argument stray");
    // 9 lies beyond the upper limit; the message repeats the limits and the word typed.
    QTest::newRow("preview scale out of range") << QStringList{QStringLiteral("--scale"), QStringLiteral("9")} << 2 << QString()
                                                << QStringLiteral("bgw-preview: --scale takes a number from 1 to 4, not 9");
    // The upper limit is part of the range: 4 is accepted and the screenshot is made.
    QTest::newRow("preview scale at its maximum")
        << QStringList{QStringLiteral("--scale"), QStringLiteral("4"), QStringLiteral("--screenshot"), QStringLiteral("scaled.png"),
                       QStringLiteral("--config"), file} << 0
        << QStringLiteral("screenshot: scaled.png (") << QString();
    // Together with the row above this pins the limit from both sides. 4.01 also fails if the
    // value were cut to a whole number before the comparison.
    QTest::newRow("preview scale just past its maximum") << QStringList{QStringLiteral("--scale"), QStringLiteral("4.01")} << 2 << QString()
                                                         << QStringLiteral("bgw-preview: --scale takes a number from 1 to 4, not 4.01");
    // Not a fall-back to the file the module reads.
    QTest::newRow("preview config as an empty word") << QStringList{QStringLiteral("--config"), QString()} << 2 << QString()
                                                     << QStringLiteral("bgw-preview: --config takes a file, not an empty word");
    // The second QString() in such a row is the expected stdout, while the one in the list is
    // typed as an empty word.
    QTest::newRow("check config as an empty word") << QStringList{QStringLiteral("check"), QStringLiteral("--config"), QString()} << 2
                                                   << QString() << QStringLiteral("bgw-preview check: give a configuration file, not an empty word");
    // An empty word is no folder: not the current one, nor the default.
    QTest::newRow("preview images as an empty word") << QStringList{QStringLiteral("--images"), QString()} << 2 << QString()
                                                     << QStringLiteral("bgw-preview: --images takes a folder, not an empty word");
    QTest::newRow("check images as an empty word")
        << QStringList{QStringLiteral("check"), file, QStringLiteral("--images"), QString()} << 2 << QString()
        << QStringLiteral("bgw-preview check: --images takes a folder, not an empty word");
    QTest::newRow("check an empty word as its file") << QStringList{QStringLiteral("check"), QString()} << 2 << QString()
                                                     << QStringLiteral("bgw-preview check: give a configuration file, not an empty word");
    // The value must parse as a number before it can pick anything, so x is a usage error and no
    // press takes place.
    QTest::newRow("preview press not a number") << QStringList{QStringLiteral("--press"), QStringLiteral("x")} << 2 << QString()
                                                << QStringLiteral("bgw-preview: --press takes a whole number, not x");
    QTest::newRow("preview option without its value") << QStringList{QStringLiteral("--config")} << 2 << QString()
                                                      << QStringLiteral("bgw-preview: Missing value after '--config'");
    QTest::newRow("new without DIR") << QStringList{QStringLiteral("new")} << 2 << QString()
                                     << QStringLiteral("bgw-preview new: give the site's folder to make");
    // One DIR is taken, a; the second is refused by name.
    QTest::newRow("new two folders") << QStringList{QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("b")} << 2 << QString()
                                     << QStringLiteral("bgw-preview new: unexpected argument b");
    // Qt's own options go to Qt, as in any Qt program, not to the parser as letters.
    QTest::newRow("preview takes Qt's options")
        << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-reverse"), QStringLiteral("--platform"),
                       QStringLiteral("offscreen"), QStringLiteral("--screenshot"), QStringLiteral("qt.png"), QStringLiteral("--config"), file}
        << 0 << QStringLiteral("screenshot: qt.png (") << QString();
    // The bar in a host's width: laid out in exactly that many pixels, whatever it asks for.
    QTest::newRow("preview in a narrow host")
        << QStringList{QStringLiteral("--host-width"), QStringLiteral("123"), QStringLiteral("--screenshot"), QStringLiteral("narrow.png"),
                       QStringLiteral("--config"), file}
        << 0 << QStringLiteral("screenshot: narrow.png (123x") << QString();
    // The scale multiplies the host's width in the picture: 2345 times 2 is 4690. This row also
    // gives the width in the "=" form, where the one before uses two words.
    QTest::newRow("preview in a wide host")
        << QStringList{QStringLiteral("--host-width=2345"), QStringLiteral("--scale"), QStringLiteral("2"), QStringLiteral("--screenshot"),
                       QStringLiteral("wide.png"), QStringLiteral("--config"), file}
        << 0 << QStringLiteral("screenshot: wide.png (4690x") << QString();
    // 0 is just below the lowest width, 1.
    QTest::newRow("preview host width not a width") << QStringList{QStringLiteral("--host-width"), QStringLiteral("0")} << 2 << QString()
                                                    << QStringLiteral("bgw-preview: --host-width takes a number of pixels from 1 to 100000, not 0");
    QTest::newRow("preview help names Qt's options") << QStringList{QStringLiteral("--help")} << 0
                                                     << QStringLiteral("-style NAME, -reverse (right to left)") << QString();
    // The name is well formed but leads nowhere. Without a display that is an error, which is why
    // contract() takes the display variables away.
    QTest::newRow("preview config that is no file") << QStringList{QStringLiteral("--config"), QStringLiteral("no-such.json")} << 2
                                                    << QString() << QStringLiteral("bgw-preview: --config: no such file no-such.json");
}

// Runs one row and compares status and streams. All rows go through here, so a new promise needs
// only a new row.
void CommandLineTest::contract()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The answers of a run without a display, whatever display the test itself was given: with
    // one, a missing --config opens Design on a new bar and waits for the author.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The working directory is what gives meaning to the bare file names in the rows, and it is
    // where the screenshots land.
    const ToolResult result = runTool(preview, arguments, m_tree.modelDir(), environment);
    // The output comes as lines; joined again, it can be searched for a text that includes a line
    // break, as the usage texts do.
    const QString printed = result.out.join(QLatin1Char('\n'));
    // Checked before the status, since the exit code of a run that did not finish says nothing.
    QVERIFY2(result.finished, qPrintable(result.err));
    QVERIFY2(result.exitCode == exitCode, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(result.exitCode).arg(result.err)));
    // contains() is true for an empty text, so silence needs its own test: a usage error that also
    // printed on stdout fails here.
    if (out.isEmpty())
        QVERIFY2(printed.isEmpty(), qPrintable(printed));
    else
        QVERIFY2(printed.contains(out), qPrintable(printed));
    // The same for stderr: a help that succeeds but warns beside its answer does not pass.
    if (err.isEmpty())
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    else
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
}

namespace {

// A run in the user's language as the locale names it, and no other variable overriding it.
QProcessEnvironment inLanguage(const QString &lang)
{
    // Starts from the test's own environment, so that PATH and library paths still reach the
    // program.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and LANGUAGE can override them for
    // messages. Any one left over from the caller would decide the language instead of the
    // argument.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LANG"), lang);
    return environment;
}

} // namespace

// Rows are chosen so that the translation is seen in help, in a usage error, in the texts of Qt's
// parser and in a normal result. There is no column for the exit status; contract() covers that.
void CommandLineTest::speaksTheUsersLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out"); // a text stdout holds
    QTest::addColumn<QString>("err"); // a text stderr holds

    const QString file = QStringLiteral("ButtonGroupWidget.json");
    // The expected text runs over two lines, so the usage line and the description below it must
    // both be translated.
    QTest::newRow("preview help") << QStringList{QStringLiteral("--help")}
                                  << QStringLiteral("用法：bgw-preview [选项]\n像宿主一样加载 ButtonGroupWidget 模块") << QString();
    QTest::newRow("check help") << QStringList{QStringLiteral("check"), QStringLiteral("-h")}
                                << QStringLiteral("  --format <format>  输出格式：text（默认）、json、sarif 或 junit。") << QString();
    // Qt's own option comes first here, so the error also shows that it was taken out before
    // --scale was judged. The hint on the second line belongs to the expected text.
    QTest::newRow("preview usage error, Qt's options beside it")
        << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--scale"), QStringLiteral("9")} << QString()
        << QStringLiteral("bgw-preview: --scale 需要 1 到 4 之间的数，而不是 9\n（bgw-preview --help 列出全部选项）");
    QTest::newRow("Qt's parser") << QStringList{QStringLiteral("check"), QStringLiteral("--bogus")} << QString()
                                 << QStringLiteral("bgw-preview check: 未知选项“bogus”。");
    // The name is A already, so edit has nothing to do and the file stays fit for the second run
    // and for other tests.
    QTest::newRow("edit") << QStringList{QStringLiteral("edit"), file, QStringLiteral("--set"), QStringLiteral("1.name=A")}
                          << QStringLiteral("bgw-preview edit: 无需更改；ButtonGroupWidget.json 保持原样") << QString();
}

// Each row runs twice, once in a language that has a catalog and once in one that has none.
void CommandLineTest::speaksTheUsersLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const ToolResult result = runTool(preview, arguments, m_tree.modelDir(), inLanguage(QStringLiteral("zh_CN.UTF-8")));
    QVERIFY2(result.finished, qPrintable(result.err));
    const QString printed = result.out.join(QLatin1Char('\n'));
    // Unlike in contract(), an empty text demands nothing here, since contains() of an empty text
    // is true.
    QVERIFY2(printed.contains(out), qPrintable(printed));
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // Traditional Chinese is another language: no catalog, so the source's English.
    const ToolResult other = runTool(preview, arguments, m_tree.modelDir(), inLanguage(QStringLiteral("zh_TW.UTF-8")));
    QVERIFY(other.finished);
    // The Chinese help uses a full-width colon where the English has an ASCII one. Both streams
    // are searched together because rows answer on different ones.
    QVERIFY2(!(other.out.join(QLatin1Char('\n')) + other.err).contains(QStringLiteral("：")), qPrintable(other.err));
}

// What a program reads keeps its English texts and fields in every language; the text a
// person reads follows the locale.
void CommandLineTest::machineOutputIsTheSameInEveryLanguage()
{
    // A file of its own, given by its full path, so that the shared configuration keeps its
    // values.
    const QString file = m_tree.modelDir() + QStringLiteral("/warned.json");
    // The report must have findings in it, or there would be no text for the languages to differ
    // in.
    m_tree.writeFile(file, R"({"1": {"name": "A", "opt": 9, "extra": 1}})");
    const QStringList json{QStringLiteral("check"), QStringLiteral("--format"), QStringLiteral("json"), file};
    const ToolResult english = runTool(preview, json, m_tree.modelDir(), inLanguage(QStringLiteral("C.UTF-8")));
    const ToolResult chinese = runTool(preview, json, m_tree.modelDir(), inLanguage(QStringLiteral("zh_CN.UTF-8")));
    QVERIFY(english.finished && chinese.finished);
    // 1 is the status for a file that was read and has findings, as against 2 for one that cannot
    // be used.
    QVERIFY(english.exitCode == 1);
    // Compared whole, line by line: field names, texts and order all have to agree.
    QCOMPARE(chinese.out, english.out);
    // Guards the comparison above: two reports without any "text" field would be equal as well and
    // prove nothing.
    QVERIFY2(english.out.join(QLatin1Char('\n')).contains(QStringLiteral("\"text\"")), qPrintable(english.out.join(QLatin1Char('\n'))));
    const QStringList text{QStringLiteral("check"), file};
    const ToolResult englishText = runTool(preview, text, m_tree.modelDir(), inLanguage(QStringLiteral("C.UTF-8")));
    const ToolResult chineseText = runTool(preview, text, m_tree.modelDir(), inLanguage(QStringLiteral("zh_CN.UTF-8")));
    QCOMPARE(chineseText.exitCode, englishText.exitCode);
    // The counterpart of the JSON comparison. If the Chinese catalog did not load, both JSON
    // reports would be equal for the wrong reason, and this is where it would show.
    QVERIFY2(chineseText.out != englishText.out, qPrintable(chineseText.out.join(QLatin1Char('\n'))));
}

// Follows one site through its life: made, checked while empty, filled, then refused when made
// again.
void CommandLineTest::newMakesASiteOnce()
{
    // Below a folder that does not exist yet.
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // Neither plant nor north exists, so the command has to make each folder on the way down.
    const QString site = base.filePath(QStringLiteral("plant/north"));
    const QString file = site + QStringLiteral("/data/model/ButtonGroupWidget.json");
    ToolResult result = runTool(preview, {QStringLiteral("new"), site});
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    // The path is matched bare, so this expects a temporary folder whose name needs no quotes.
    // Names that need them have their own test, newSaysTheNextCommandAsTheShellTakesIt.
    QVERIFY2(result.out.join(QLatin1Char('\n')).contains(QStringLiteral("next: bgw-preview --config ") + file),
             qPrintable(result.out.join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo(file).isFile());
    // QCOMPARE wants both sides of one type, and size() returns a qint64.
    QCOMPARE(QFileInfo(file).size(), qint64(0));
    QVERIFY(QFileInfo(site + QStringLiteral("/data/back_pixmap")).isDir());
    // The new file is what check expects of a file with no bar yet.
    result = runTool(preview, {QStringLiteral("check"), file});
    // An empty file has no bar to judge, so check gives 2, although new has just made it with
    // success.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.out.join(QLatin1Char('\n')).contains(QStringLiteral("the file is empty")), qPrintable(result.out.join(QLatin1Char('\n'))));

    // Made again over a file with a bar in it: refused, the bar kept.
    m_tree.writeFile(file, R"({"1": {"name": "Mine"}})");
    result = runTool(preview, {QStringLiteral("new"), site});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("exists already")), qPrintable(result.err));
    // Reading the bytes back shows that the refusal came before any write; an exit status alone
    // could not tell.
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray(R"({"1": {"name": "Mine"}})"));
}

void CommandLineTest::newThatFailsMakesNoFile()
{
    // A file where the image folder is to go: new fails, and leaves no half-made site that a
    // second new, once the way is clear, would refuse as made already.
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString site = base.filePath(QStringLiteral("south"));
    const QString file = site + QStringLiteral("/data/model/ButtonGroupWidget.json");
    const QString images = site + QStringLiteral("/data/back_pixmap");
    // data is made beforehand, but not data/model, so the obstacle can be placed where the image
    // folder belongs and the rest is still for new to make.
    QVERIFY(QDir().mkpath(site + QStringLiteral("/data")));
    // A folder cannot be made under a name that a plain file holds.
    m_tree.writeFile(images, "not a folder");
    ToolResult result = runTool(preview, {QStringLiteral("new"), site});
    QCOMPARE(result.exitCode, 2);
    // The error has to name the path in the way, so that the user knows what to remove.
    QVERIFY2(result.err.contains(images), qPrintable(result.err));
    // This is the point of the test. Had the file been left, the second run would end with "exists
    // already", as in newMakesASiteOnce.
    QVERIFY(!QFileInfo::exists(file));

    // With the obstacle gone the same command must succeed, although the data folder is there
    // already.
    QVERIFY(QFile::remove(images));
    result = runTool(preview, {QStringLiteral("new"), site});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(QFileInfo(file).isFile());
    QVERIFY(QFileInfo(images).isDir());
}

// Each name holds characters that a shell would act on, were they not quoted.
void CommandLineTest::newSaysTheNextCommandAsTheShellTakesIt_data()
{
    QTest::addColumn<QString>("site");
    // The blank would split the name into two words, and the single quote would end a word quoted
    // with single quotes.
    QTest::newRow("a blank and a quote") << QStringLiteral("north site's");
    // $HOME would be replaced even inside double quotes, so these are not enough.
    QTest::newRow("a quote and a $") << QStringLiteral("site's $HOME");
    // What would run, were the name not one quoted word, makes a file "ran".
    QTest::newRow("a command in it") << QStringLiteral("it's $(touch ran)`touch ran`; touch ran");
    // The folder's name is the five characters a, backslash, double quote, b, backslash. The last
    // would swallow a closing double quote.
    QTest::newRow("a backslash and a double quote") << QStringLiteral("a\\\"b\\");
}

void CommandLineTest::newSaysTheNextCommandAsTheShellTakesIt()
{
    // The line it prints to go on with runs as it stands, pasted into a shell: the file's name
    // is one word, whatever the folder's name holds, and nothing in it runs.
    QFETCH(QString, site);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // The folder is given by its bare name and made below the working directory, so the printed
    // path starts with that name too.
    ToolResult result = runTool(preview, {QStringLiteral("new"), site}, base.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The second line of the output. value() gives an empty string when there are fewer lines, so
    // the next check fails instead of reading past the end.
    const QString next = result.out.value(1);
    QVERIFY2(next.startsWith(QStringLiteral("next: ")), qPrintable(next));
    // The shell's reading of the line's words, the file's name among them.
    result = runTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + next.mid(6)}, base.path());
    // Exactly three words: a name that fell apart would give more lines, and one that was expanded
    // would give other text. The parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    QCOMPARE(result.out, (QStringList{QStringLiteral("bgw-preview"), QStringLiteral("--config"),
                                      site + QStringLiteral("/data/model/ButtonGroupWidget.json")}));
    QVERIFY(QFileInfo(base.filePath(site + QStringLiteral("/data/model/ButtonGroupWidget.json"))).isFile());
    // Both runs had this folder as their working directory, so a touch set off by either would
    // have left its file here.
    QVERIFY(!QFileInfo::exists(base.filePath(QStringLiteral("ran"))));
}

void CommandLineTest::outputThatCannotBeWrittenFails_data()
{
    // What a command prints is what it makes: a full disk under a redirection is an error, as
    // for a file it writes, never a short report with the exit status of a whole one.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("command");
    const QString file = QStringLiteral("ButtonGroupWidget.json");
    QTest::newRow("check") << QStringList{QStringLiteral("check"), file} << QStringLiteral("bgw-preview check");
    QTest::newRow("check as JSON") << QStringList{QStringLiteral("check"), file, QStringLiteral("--format"), QStringLiteral("json")}
                                   << QStringLiteral("bgw-preview check");
    QTest::newRow("schema") << QStringList{QStringLiteral("schema")} << QStringLiteral("bgw-preview schema");
    // B differs from the A in the file, so there is a diff to print; with nothing to print there
    // would be no write to fail.
    QTest::newRow("a dry run's diff") << QStringList{QStringLiteral("edit"), file, QStringLiteral("--set"), QStringLiteral("1.name=B"),
                                                     QStringLiteral("--dry-run")}
                                      << QStringLiteral("bgw-preview edit");
}

void CommandLineTest::outputThatCannotBeWrittenFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, command);
    // Each write to /dev/full fails as on a full disk. Where the device is missing the test is
    // skipped.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    // The word sh fills $0, so "$@" is the program followed by its arguments, each kept as one
    // word. exec replaces the shell, so the status is the program's own, and only stdout is
    // redirected, which leaves stderr for the message.
    const ToolResult result = runTool(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$@\" > /dev/full"),
                                                                             QStringLiteral("sh"), preview} + arguments,
                                      m_tree.modelDir());
    QCOMPARE(result.exitCode, 2);
    // Tested at the start of stderr, so no other message may come before it.
    QVERIFY2(result.err.startsWith(command + QStringLiteral(": cannot write the output: ")), qPrintable(result.err));
}

void CommandLineTest::namesThatAreNotUtf8AreMadeAsGiven_data()
{
    // Latin-1's "é": the folder or file made has the bytes given, not a replacement's.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArrayList>("made"); // below the name given
    QTest::addColumn<QString>("out"); // stdout holds it, the name shown as in every message
    QTest::newRow("new") << QStringLiteral("new")
                         << QByteArrayList{"/data/model/ButtonGroupWidget.json", "/data/back_pixmap"}
                         << QStringLiteral("made caf\\xE9/data/model/ButtonGroupWidget.json (an empty bar)");
    // The empty entry stands for the name itself: schema makes one file there, where new makes a
    // tree below it. The empty text asks nothing of stdout.
    QTest::newRow("schema") << QStringLiteral("schema") << QByteArrayList{""} << QString();
}

void CommandLineTest::namesThatAreNotUtf8AreMadeAsGiven()
{
    // Only the command differs between the rows; the name is the same for each.
    QFETCH(QString, command);
    QFETCH(QByteArrayList, made);
    QFETCH(QString, out);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // The name goes to the command as bytes: the shell's printf makes them.
    const ToolResult result = runTool(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" %1 \"$(printf 'caf\\351')\"").arg(command), preview},
                                      base.path());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    for (const QByteArray &below : qAsConst(made)) {
        struct stat status {};
        // Put together from bytes, without passing through a QString, which could not be relied on
        // to bring E9 back unchanged.
        const QByteArray path = QFile::encodeName(base.path()) + "/caf\xe9" + below;
        // lstat takes those bytes as they are, so a file made under a replaced or re-encoded name
        // is not found.
        QVERIFY2(::lstat(path.constData(), &status) == 0, path.constData());
    }
    QVERIFY2(result.out.join(QLatin1Char('\n')).contains(out), qPrintable(result.out.join(QLatin1Char('\n'))));
}

// A row with an empty list in the last column is one that must be refused; the test takes its
// expected status from that.
void CommandLineTest::aNewFileInAnotherUsersFolderIsThatUsers_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("planted"); // a link nobody put in the folder, to the same name in a folder only root may enter
    QTest::addColumn<QStringList>("made"); // below nobody's folder, each nobody's
    // Folders as well as the file, because each level that new makes has an owner of its own.
    const QStringList site{QStringLiteral("data"), QStringLiteral("data/model"), QStringLiteral("data/back_pixmap"),
                           QStringLiteral("data/model/ButtonGroupWidget.json")};
    QTest::newRow("schema") << QStringLiteral("schema") << QString() << QStringList{QStringLiteral("schema.json")};
    QTest::newRow("new") << QStringLiteral("new") << QString() << site;
    QTest::newRow("schema through nobody's link") << QStringLiteral("schema") << QStringLiteral("schema.json") << QStringList();
    QTest::newRow("new through nobody's link to its data folder") << QStringLiteral("new") << QStringLiteral("data") << QStringList();
}

void CommandLineTest::aNewFileInAnotherUsersFolderIsThatUsers()
{
    // root makes a file in nobody's folder, below one only root may enter: the file and the
    // folders made are nobody's, and a link nobody planted leads only where nobody may write.
    QFETCH(QString, command);
    QFETCH(QString, planted);
    QFETCH(QStringList, made);
    // Giving files to another user takes root's rights, so any other user skips the test.
    if (::geteuid() != 0)
        QSKIP("needs root, to write in another user's folder");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.filePath(QStringLiteral("nobody's"));
    const QString rootOnly = base.filePath(QStringLiteral("root-only"));
    QVERIFY(QDir().mkdir(folder) && QDir().mkdir(rootOnly));
    // 65534 is used for user and group alike as nobody, and the checks below compare with the same
    // number.
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(rootOnly).constData(), 0700), 0);
    if (!planted.isEmpty()) {
        const QByteArray link = QFile::encodeName(folder + QLatin1Char('/') + planted);
        // A link may point to a name that does not exist. For schema.json it does so, and a
        // program that followed it would make that file in root's folder.
        QCOMPARE(::symlink(QFile::encodeName(rootOnly + QLatin1Char('/') + planted).constData(), link.constData()), 0);
        // For new the link has to lead to a real folder, or following it would fail for want of a
        // target and not for want of rights.
        if (planted == QLatin1String("data"))
            QVERIFY(QDir().mkdir(rootOnly + QStringLiteral("/data")));
        // lchown changes the link itself, where chown would follow it and change what it points
        // to.
        QCOMPARE(::lchown(link.constData(), 65534, 65534), 0);
    }
    // new is given the folder, which exists already, while schema is given the file to make in it.
    const QString target = command == QLatin1String("new") ? folder : folder + QStringLiteral("/schema.json");
    const ToolResult result = runTool(preview, {command, target}, base.path());
    QVERIFY(result.finished);
    // A row that lists nothing made expects the refusal, 2; the others expect 0.
    QCOMPARE(result.exitCode, made.isEmpty() ? 2 : 0);
    for (const QString &below : qAsConst(made)) {
        struct stat status {};
        // lstat looks at the entry itself, so the owner read is that of what was made in the
        // folder and not of something a link leads to.
        QVERIFY2(::lstat(QFile::encodeName(folder + QLatin1Char('/') + below).constData(), &status) == 0, qPrintable(below));
        QVERIFY2(status.st_uid == 65534 && status.st_gid == 65534,
                 qPrintable(QStringLiteral("%1 is %2:%3's").arg(below).arg(status.st_uid).arg(status.st_gid)));
    }
    if (made.isEmpty()) {
        // The reason may be the system's text for a denied access, taken here from the test's own
        // strerror, or the command's own "cannot make".
        QVERIFY2(result.err.contains(QString::fromLocal8Bit(std::strerror(EACCES))) || result.err.contains(QStringLiteral("cannot make")),
                 qPrintable(result.err));
        // Hidden entries are listed too, so a leftover whose name starts with a dot counts as
        // well.
        const QStringList inRootOnly = QDir(rootOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // In the row for new the folder data was put there by the test itself, so it is the one
        // entry allowed.
        QCOMPARE(inRootOnly, planted == QLatin1String("data") ? QStringList{QStringLiteral("data")} : QStringList());
        // Nothing may have been made inside it. In the schema row this folder does not exist, and
        // isEmpty() holds for it as well.
        QVERIFY(QDir(rootOnly + QStringLiteral("/data")).isEmpty());
    }
}

// Makes a QCoreApplication only, so the test needs no display itself; the windows belong to the
// child process. The moc output is included below because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
