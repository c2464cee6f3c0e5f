// "check PATH...": many files and site trees at once, and the reports CI reads (JSON of many,
// SARIF, JUnit), as an integrator's pipeline runs them.
#include "ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The build sets this definition; checkIn() runs what it names as a separate process, so the tests
// see only output and exit code.
const QString preview = QStringLiteral(BGW_STAGED_PREVIEW);
// One entry without findings of its own. It needs an a.png in the image folder: without that
// folder the icon's value, which starts at column 39 of this text, is what the expected warnings
// point at.
const QString good = QStringLiteral(R"({"1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d"}})");
// Differs from good only in opt, which is 9 and starts at column 28, so a tree with its image
// gives exactly one warning, at 1:28.
const QString warned = QStringLiteral(R"({"1": {"name": "A", "opt": 9, "icon": "a.png", "data": "d"}})");

// A tree from lines "path" (a folder when it ends with "/"), "path=TEXT" (a file),
// "path.png" (an image), "path|fifo", "path->target" (a link) and "path|000" (closed to all).
bool makeTree(const QString &root, const QStringList &entries)
{
    // Entries are made in the order given, and some rows depend on it: "s/c/…json=TEXT" has to
    // come before "s/c/…json|000", which closes the file just written.
    for (const QString &entry : entries) {
        const int is = entry.indexOf(QLatin1Char('='));
        const int link = entry.indexOf(QStringLiteral("->"));
        const int mark = entry.indexOf(QLatin1Char('|'));
        // The first "=" wins over the other marks, so a file's text may hold "->", "|" or further
        // "=" signs. In return no path, link target or mode may hold a "=".
        const QString name = entry.left(is >= 0 ? is : link >= 0 ? link : mark >= 0 ? mark : entry.size());
        const QString path = root + QLatin1Char('/') + name;
        // For a name ending in "/", QFileInfo takes the whole of it as the folder, so "shared/" is
        // already made here, and so is "s/g" of "s/g/|000".
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        if (is >= 0) {
            QFile file(path);
            // An empty text is fine, since write() then returns 0; only a negative result is a
            // failure. The file is closed when it goes out of scope, before the next entry can
            // close it to all.
            if (!file.open(QIODevice::WriteOnly) || file.write(entry.mid(is + 1).toUtf8()) < 0)
                return false;
        } else if (link >= 0) {
            // The target is stored as written and need not exist. A relative one counts from the
            // link's own folder: "../../../h/…" in s/i/data/model leads to s/h, and "loop->loop"
            // leads to itself.
            if (::symlink(QFile::encodeName(entry.mid(link + 2)).constData(), QFile::encodeName(path).constData()) != 0)
                return false;
        } else if (mark >= 0 && entry.mid(mark + 1) == QLatin1String("fifo")) {
            // Nothing ever writes to this pipe, so a checker that simply opened it for reading
            // would wait for a writer instead of reporting it.
            if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
                return false;
        } else if (mark >= 0) {
            // Closes what an earlier entry made, file or folder; a path that does not exist yet
            // becomes a folder first.
            if (!QFileInfo::exists(path) && !QDir().mkpath(path))
                return false;
            // Mode 0 shuts the owner out as well, so entries below a closed folder would have to
            // come before this one.
            if (::chmod(QFile::encodeName(path).constData(), 0) != 0)
                return false;
        } else if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
        } else if (name.endsWith(QLatin1String(".png"))) {
            // The pixels are left unset, as the tests need an image file to be there and compare
            // nothing of what it shows.
            if (!QImage(4, 4, QImage::Format_RGB32).save(path))
                return false;
        }
    }
    // An entry of none of these kinds has only its parent folder made and still counts as a
    // success.
    return true;
}

// Lets the test's closed folders and files be removed again.
void openAll(const QString &root)
{
    // Hidden brings in folders such as .git, and System brings in pipes and links that lead
    // nowhere, which the trees hold too.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    ::chmod(QFile::encodeName(root).constData(), 0755);
    for (QString path = it.next(); !path.isEmpty(); path = it.hasNext() ? it.next() : QString()) {
        // chmod() follows links, so calling it on one would change the target's mode, which may
        // lie elsewhere, and not the link's. Folders need the execute bit to be entered; files do
        // without it.
        if (!QFileInfo(path).isSymLink())
            ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
    }
}

// Runs check in folder; as root without its capabilities, so that a closed folder is closed
// to it too.
ToolResult checkIn(const QString &folder, const QStringList &arguments, const QStringList &wrapper = {})
{
    // The command is built from the inside out: the tool and its arguments first, then setpriv
    // when run as root, then the caller's wrapper. Each step moves the current program into words
    // before it puts another in its place.
    QString program = preview;
    QStringList words = QStringList{QStringLiteral("check")} + arguments;
    if (::geteuid() == 0) {
        // A program that root starts gets its capabilities from the inheritable and bounding sets.
        // With both emptied the tool has none, so mode 0 holds for it even though it still runs as
        // root; otherwise the "Permission denied" rows could not come out.
        words = QStringList{QStringLiteral("--bounding-set=-all"), QStringLiteral("--inh-caps=-all"), program} + words;
        program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    }
    if (!wrapper.isEmpty()) {
        // The wrapper goes outermost, as in "taskset -c 0 setpriv … PREVIEW check sites"; the CPU
        // limit it sets passes on to the programs started below it.
        words = wrapper.mid(1) + QStringList{program} + words;
        program = wrapper.constFirst();
    }
    // The tree's root is the working folder, so relative arguments work and the paths in the
    // output stay relative, the same in every run.
    return runTool(program, words, folder);
}

} // namespace

// Runs the checker as a process on trees built in a temporary folder and judges its output.
// trees() compares the text output word for word; the report tests then take that text as the
// reference, reduce each machine-readable report to the same "path|severity|line|column|text" form
// or one close to it, and compare the sorted lists. Each test and each data row has a folder of
// its own, made by init() and removed by cleanup().
class CheckPathsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no row sees the files
    // of another.
    void init();
    // Qt Test calls this after every row, also after one that failed, so closed folders do not
    // stay behind.
    void cleanup();
    void trees_data();
    void trees();
    void theOrderIsThePathsWhateverTheThreads();
    void jsonOfManyPathsIsOneDocument();
    void sarifIsValidAndSaysWhatTheTextSays();
    void junitIsReadBackAsTheTextSays();

private:
    // The broken tree of the report tests: every kind of path a search meets.
    void makeMixedTree();
    // The text output's findings as (path, severity, line, column, text).
    static QStringList textFindings(const QStringList &out);

    // Held by pointer so that init() can put a new folder in place for each row; it is null
    // between cleanup() and the next init().
    std::unique_ptr<QTemporaryDir> m_dir;
};

void CheckPathsTest::init()
{
    // The path differs from row to row, which is why expected output cannot hold it and writes
    // %ROOT% instead.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void CheckPathsTest::cleanup()
{
    // Must come before the reset: the folder is deleted with the object, and what lies in a closed
    // folder cannot be listed or removed.
    openAll(m_dir->path());
    m_dir.reset();
}

// Each row gives the entries for makeTree(), the arguments after "check", the exact output lines
// and the exit code. The code follows the worst finding: 0 for none, 1 for warnings only, 2 as
// soon as there is one error.
void CheckPathsTest::trees_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<int>("exitCode");

    // Ends in "=", so that a folder before it and a text after it make one whole file entry for
    // makeTree().
    const QString site = QStringLiteral("data/model/ButtonGroupWidget.json=");
    QTest::newRow("one site")
        << QStringList{QStringLiteral("north/") + site + good, QStringLiteral("north/data/back_pixmap/a.png")}
        << QStringList{QStringLiteral("north")}
        << QStringList{QStringLiteral("north/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 0 warnings"),
                       QStringLiteral("checked 1 file: 0 errors, 0 warnings")}
        << 0;
    // Given as c, b/, a and reported as a, b, c, with the slash of "b/" gone. Only a and b have
    // images: a warns of its opt, c of its missing folder, which makes two warnings and exit code
    // 1.
    QTest::newRow("several sites, in the paths' order, each with its own images")
        << QStringList{QStringLiteral("b/") + site + good, QStringLiteral("b/data/back_pixmap/a.png"), QStringLiteral("a/") + site + warned,
                       QStringLiteral("a/data/back_pixmap/a.png"), QStringLiteral("c/") + site + good}
        << QStringList{QStringLiteral("c"), QStringLiteral("b/"), QStringLiteral("a")}
        << QStringList{QStringLiteral("a/data/model/ButtonGroupWidget.json:1:28: warning: \"1\".opt is 9: pressing the button emits "
                                      "nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)"),
                       QStringLiteral("a/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 1 warning"),
                       QStringLiteral("b/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 0 warnings"),
                       QStringLiteral("c/data/model/ButtonGroupWidget.json:1:39: warning: the image folder %ROOT%/c/data/back_pixmap "
                                      "does not exist: no icon or separator image is shown"),
                       QStringLiteral("c/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 1 warning"),
                       QStringLiteral("checked 3 files: 0 errors, 2 warnings")}
        << 1;
    // Two files count: the one at the standard path and y's panel.json, which has back_pixmap
    // beside its model folder. Left out are notes.txt, z without an image folder, .git although it
    // has one, and package.json outside a model folder. Their text "no" is not JSON, so a wrongly
    // chosen one would show up as an extra finding.
    QTest::newRow("nested, beside an image folder, and what is not a configuration")
        << QStringList{QStringLiteral("sites/x/") + site + good, QStringLiteral("sites/x/data/back_pixmap/a.png"),
                       QStringLiteral("sites/x/data/model/notes.txt=no"),
                       QStringLiteral("sites/y/model/panel.json=") + good, QStringLiteral("sites/y/back_pixmap/a.png"),
                       QStringLiteral("sites/z/model/panel.json=no"), QStringLiteral("sites/.git/model/ButtonGroupWidget.json=no"),
                       QStringLiteral("sites/.git/back_pixmap/"), QStringLiteral("sites/package.json=no")}
        << QStringList{QStringLiteral(".")}
        << QStringList{QStringLiteral("sites/x/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 0 warnings"),
                       QStringLiteral("sites/y/model/panel.json: 1 entry, 1 shown, 0 hidden; 0 warnings"),
                       QStringLiteral("checked 2 files: 0 errors, 0 warnings")}
        << 0;
    // The total counts a, b, c, d, h and i as files; the findings on e, f and g concern paths that
    // are no configurations. Errors are a, b, c, d and g, warnings e, f and i. The link in i leads
    // to h's file, yet images are looked for beside the link, in s/i/data, so h's image does not
    // help it.
    QTest::newRow("broken, unreadable and special files, each one finding")
        << QStringList{QStringLiteral("s/a/") + site + QStringLiteral("{"), QStringLiteral("s/b/data/model/ButtonGroupWidget.json|fifo"),
                       QStringLiteral("s/c/") + site + good, QStringLiteral("s/c/data/model/ButtonGroupWidget.json|000"),
                       QStringLiteral("s/d/data/model/ButtonGroupWidget.json->ButtonGroupWidget.json"),
                       QStringLiteral("s/e/loop->loop"), QStringLiteral("s/f/up->.."), QStringLiteral("s/g/|000"),
                       QStringLiteral("s/h/") + site + good, QStringLiteral("s/h/data/back_pixmap/a.png"),
                       QStringLiteral("s/i/data/model/ButtonGroupWidget.json->../../../h/data/model/ButtonGroupWidget.json")}
        << QStringList{QStringLiteral("s")}
        << QStringList{QStringLiteral("s/a/data/model/ButtonGroupWidget.json:1:2: error: unterminated object: the module logs it and "
                                      "shows its error button"),
                       QStringLiteral("s/b/data/model/ButtonGroupWidget.json: error: cannot read the file "
                                      "(s/b/data/model/ButtonGroupWidget.json is not a regular file): the module shows its error button"),
                       QStringLiteral("s/c/data/model/ButtonGroupWidget.json: error: cannot read the file (cannot read "
                                      "s/c/data/model/ButtonGroupWidget.json: Permission denied): the module shows its error button"),
                       QStringLiteral("s/d/data/model/ButtonGroupWidget.json: error: cannot read the file (cannot read "
                                      "s/d/data/model/ButtonGroupWidget.json: Too many levels of symbolic links): the module shows its "
                                      "error button"),
                       QStringLiteral("s/e/loop: warning: the link leads to itself (Too many levels of symbolic links): nothing "
                                      "below it is searched"),
                       QStringLiteral("s/f/up: warning: the link leads back to a folder above it: it is not searched again"),
                       QStringLiteral("s/g: error: cannot search the folder (Permission denied): the configurations in it are not "
                                      "checked"),
                       QStringLiteral("s/h/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 0 warnings"),
                       QStringLiteral("s/i/data/model/ButtonGroupWidget.json:1:39: warning: the image folder %ROOT%/s/i/data/back_pixmap "
                                      "does not exist: no icon or separator image is shown"),
                       QStringLiteral("s/i/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 1 warning"),
                       QStringLiteral("checked 6 files: 5 errors, 3 warnings")}
        << 2;
    // The folder given replaces each file's own: shared is empty, so a's icon counts as missing
    // although a has an a.png in its back_pixmap.
    QTest::newRow("--images for every file, whatever its tree")
        << QStringList{QStringLiteral("a/") + site + good, QStringLiteral("a/data/back_pixmap/a.png"), QStringLiteral("b/") + site + good,
                       QStringLiteral("shared/")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--images"), QStringLiteral("shared")}
        << QStringList{QStringLiteral("a/data/model/ButtonGroupWidget.json:1:39: warning: \"1\".icon \"a.png\" does not exist (looked for "
                                      "%ROOT%/shared/a.png)"),
                       QStringLiteral("a/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 1 warning"),
                       QStringLiteral("b/data/model/ButtonGroupWidget.json:1:39: warning: \"1\".icon \"a.png\" does not exist (looked for "
                                      "%ROOT%/shared/a.png)"),
                       QStringLiteral("b/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 1 warning"),
                       QStringLiteral("checked 2 files: 0 errors, 2 warnings")}
        << 1;
    // Three ways lead to x: the search of ".", the link y/alias and the argument "x/". The file is
    // reported once, under its real path and not under the link's.
    QTest::newRow("a folder reached twice, through a link or given again, is searched once")
        << QStringList{QStringLiteral("x/") + site + good, QStringLiteral("x/data/back_pixmap/a.png"), QStringLiteral("y/alias->../x")}
        << QStringList{QStringLiteral("."), QStringLiteral("x/")}
        << QStringList{QStringLiteral("x/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 0 warnings"),
                       QStringLiteral("checked 1 file: 0 errors, 0 warnings")}
        << 0;
    // x.json has no back_pixmap beside its model folder, so the search finds nothing and says so.
    // A file named outright is checked whatever it is called, and its images are sought in
    // back_pixmap beside its own folder: for own/mine.json that is the root. The folder's warning
    // counts in the total although only one file was checked.
    QTest::newRow("a folder without configurations, and a file named as it is")
        << QStringList{QStringLiteral("empty/model/x.json=no"), QStringLiteral("own/mine.json=") + good}
        << QStringList{QStringLiteral("empty"), QStringLiteral("own/mine.json")}
        << QStringList{QStringLiteral("empty: warning: no configuration in this folder (looked for data/model/ButtonGroupWidget.json "
                                      "and model/*.json beside back_pixmap/)"),
                       QStringLiteral("own/mine.json:1:39: warning: the image folder %ROOT%/back_pixmap does not exist: no icon or "
                                      "separator image is shown"),
                       QStringLiteral("own/mine.json: 1 entry, 1 shown, 0 hidden; 1 warning"), QStringLiteral("checked 1 file: 0 errors, 2 warnings")}
        << 1;
    // A search that meets such a link only warns, as for s/e/loop above. Named as an argument it
    // is a file that cannot be read, so the error stands alone and the code is 2.
    QTest::newRow("a link to itself named and also found in a searched folder, one finding")
        << QStringList{QStringLiteral("loop->loop")} << QStringList{QStringLiteral("."), QStringLiteral("loop")}
        << QStringList{QStringLiteral("loop: error: cannot read the file (cannot read loop: Too many levels of symbolic links): the "
                                      "module shows its error button"),
                       QStringLiteral("checked 1 file: 1 error, 0 warnings")}
        << 2;
    // A folder without configurations that a search merely passes through is not mentioned, as
    // sites/z above shows. Because empty is also named, its warning must appear even though "."
    // covers it.
    QTest::newRow("an empty folder named and also below another path given, its finding")
        << QStringList{QStringLiteral("north/") + site + good, QStringLiteral("north/data/back_pixmap/a.png"), QStringLiteral("empty/")}
        << QStringList{QStringLiteral("."), QStringLiteral("empty")}
        << QStringList{QStringLiteral("empty: warning: no configuration in this folder (looked for data/model/ButtonGroupWidget.json "
                                      "and model/*.json beside back_pixmap/)"),
                       QStringLiteral("north/data/model/ButtonGroupWidget.json: 1 entry, 1 shown, 0 hidden; 0 warnings"),
                       QStringLiteral("checked 1 file: 0 errors, 1 warning")}
        << 1;
}

// Runs once per row of trees_data(), building the tree first and then comparing output before exit
// code, so that a failure shows the differing text rather than just a number.
void CheckPathsTest::trees()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, out);
    QFETCH(int, exitCode);
    const QString root = m_dir->path();
    QVERIFY(makeTree(root, tree));
    const ToolResult result = checkIn(root, arguments);
    // Checked first, with the error output as its message, since the lines of a run that did not
    // finish would say little.
    QVERIFY2(result.finished, qPrintable(result.err));
    // Only here is the row's folder known, so the placeholder is filled in now, in the row's own
    // copy of the lines.
    out.replaceInStrings(QStringLiteral("%ROOT%"), root);
    // Joined into one string, so that a failure shows the whole text and not only the first
    // differing index.
    QCOMPARE(result.out.join(QLatin1Char('\n')), out.join(QLatin1Char('\n')));
    QCOMPARE(result.exitCode, exitCode);
}

// Compares a run held to one CPU with an unrestricted one over the same tree, then checks
// separately that the common order is the sorted one, since two equal outputs could both be in a
// wrong order.
void CheckPathsTest::theOrderIsThePathsWhateverTheThreads()
{
    // Sites whose checks take different times (more entries, more findings), so that threads
    // finish them out of order.
    const quint32 seed = QRandomGenerator::global()->generate();
    // The whole tree follows from this number, so putting it in place of the random one repeats a
    // failed run.
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    QStringList tree;
    for (int site = 0; site < 120; ++site) {
        QString text = QStringLiteral("{");
        // The upper bound is excluded: a site has 1 to 399 entries, and below opt runs from 0 to
        // 3.
        const int entries = random.bounded(1, 400);
        for (int entry = 0; entry < entries; ++entry) {
            // The first entry gets an empty string where the later ones get ", ", so the object
            // has no comma at its start.
            text += QStringLiteral("%1\"%2\": {\"name\": \"E\", \"opt\": %3, \"icon\": \"a.png\", \"data\": \"d\"}")
                        .arg(entry ? QStringLiteral(", ") : QString())
                        .arg(entry)
                        .arg(random.bounded(0, 4));
        }
        // The "}" after %2 closes the brace that text began with. Two sites may draw the same
        // number; the later one then overwrites the earlier, so there can be fewer than 120 files.
        tree << QStringLiteral("sites/%1/data/model/ButtonGroupWidget.json=%2}").arg(random.bounded(100000)).arg(text);
    }
    QVERIFY(makeTree(m_dir->path(), tree));
    const ToolResult one = checkIn(m_dir->path(), {QStringLiteral("sites")}, {QStringLiteral("taskset"), QStringLiteral("-c"), QStringLiteral("0")});
    const ToolResult all = checkIn(m_dir->path(), {QStringLiteral("sites")});
    QVERIFY2(one.finished && all.finished, qPrintable(one.err + all.err));
    // Equality of all lines covers the findings within each file as well as the order of the
    // files.
    QCOMPARE(all.out, one.out);
    QStringList files;
    for (const QString &line : all.out) {
        // Only a file's closing line, "PATH: 1 entry, 1 shown, 0 hidden; …", holds this with the
        // comma; findings and the total do not. What stands before the first colon is the path.
        if (line.contains(QLatin1String(" shown, ")))
            files << line.section(QLatin1Char(':'), 0, 0);
    }
    // Whole paths are compared character by character, not by number: "sites/10/…" comes before
    // "sites/9/…", and "sites/1/…" before "sites/10/…" because "/" sorts before the digits.
    QStringList sorted = files;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(files, sorted);
    // Uses the number of files reported, not 120, because of sites that drew the same number.
    QVERIFY(all.out.last().startsWith(QStringLiteral("checked %1 files: ").arg(files.size())));
}

// Covers a file that does not parse (a), an odd opt (b), a key given twice with a non-ASCII name
// and a missing image folder (c), a pipe (d), a closed folder (e), a file without findings (f) and
// a link to itself (g). The report tests rely on these names and on the count of five
// configurations, so a change here has to be carried over there.
void CheckPathsTest::makeMixedTree()
{
    const QString site = QStringLiteral("/data/model/ButtonGroupWidget.json=");
    // The text of a runs over several lines, so the reports must also agree on a line number other
    // than 1.
    QVERIFY(makeTree(m_dir->path(), {QStringLiteral("sites/a") + site + QStringLiteral("{\n  \"1\": {\"name\": \"A\",}\n}"),
                                     QStringLiteral("sites/b") + site + warned, QStringLiteral("sites/b/data/back_pixmap/a.png"),
                                     QStringLiteral("sites/c") + site + QStringLiteral(R"({"1": {"name": "Überblick", "opt": 2, "icon": "gone.png", "data": "x/2"}, "1": {"used": 2}})"),
                                     QStringLiteral("sites/d/data/model/ButtonGroupWidget.json|fifo"), QStringLiteral("sites/e/|000"),
                                     QStringLiteral("sites/f") + site + good, QStringLiteral("sites/f/data/back_pixmap/a.png"),
                                     QStringLiteral("sites/g/loop->loop")}));
}

// Brings the text output into the form that the report tests build from their own formats. Lines
// without a severity, such as a file's closing line and the total, do not match and drop out.
QStringList CheckPathsTest::textFindings(const QStringList &out)
{
    // "path:line:column: severity: text" or "path: severity: text"; a path holds no ": ".
    static const QRegularExpression finding(QStringLiteral("^(.*?)(?::(\\d+):(\\d+))?: (error|warning|note): (.*)$"));
    // The path part is as short as possible, so it ends at the first severity and a message may
    // hold ": error: " itself. "p.json:1:28: warning: X" becomes "p.json|warning|1|28|X"; without
    // a position both numbers become 0, which is also what toInt() gives for a value a report
    // leaves out.
    QStringList found;
    for (const QString &line : out) {
        const QRegularExpressionMatch match = finding.match(line);
        if (match.hasMatch()) {
            found << QStringList{match.captured(1), match.captured(4), match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2),
                                 match.captured(3).isEmpty() ? QStringLiteral("0") : match.captured(3), match.captured(5)}
                         .join(QLatin1Char('|'));
        }
    }
    return found;
}

void CheckPathsTest::jsonOfManyPathsIsOneDocument()
{
    makeMixedTree();
    const ToolResult text = checkIn(m_dir->path(), {QStringLiteral("sites")});
    const ToolResult json = checkIn(m_dir->path(), {QStringLiteral("sites"), QStringLiteral("--format=json")});
    // The tree holds errors beside its warnings, so the code is 2; the report repeats it as
    // "result".
    QCOMPARE(json.exitCode, 2);
    QCOMPARE(json.exitCode, text.exitCode);
    QJsonParseError error{};
    // On a syntax error fromJson() gives an empty document and object() an empty object, so the
    // error code checked next is what tells broken JSON from a report without contents.
    const QJsonObject all = QJsonDocument::fromJson(json.out.join(QLatin1Char('\n')).toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(all.value(QStringLiteral("result")).toInt(), 2);
    QStringList found;
    QStringList paths;
    int errors = 0;
    int warnings = 0;
    const QJsonArray files = all.value(QStringLiteral("files")).toArray();
    for (const QJsonValue &file : files) {
        const QJsonObject object = file.toObject();
        const QString path = object.value(QStringLiteral("file")).toString();
        paths << path;
        // A configuration tells the bar it makes; a path a search could not take does not.
        QCOMPARE(object.contains(QStringLiteral("bar")), path.endsWith(QLatin1String(".json")));
        const QJsonArray diagnostics = object.value(QStringLiteral("diagnostics")).toArray();
        for (const QJsonValue &diagnostic : diagnostics) {
            const QJsonObject d = diagnostic.toObject();
            const QString severity = d.value(QStringLiteral("severity")).toString();
            // Counted here from the single findings, to be held against both the report's summary
            // and the last line of the text.
            errors += severity == QLatin1String("error") ? 1 : 0;
            warnings += severity == QLatin1String("warning") ? 1 : 0;
            found << QStringList{path, severity, QString::number(d.value(QStringLiteral("line")).toInt()),
                                 QString::number(d.value(QStringLiteral("column")).toInt()), d.value(QStringLiteral("text")).toString()}
                         .join(QLatin1Char('|'));
        }
    }
    // The text lists a file's findings in line order, the other reports as they were made.
    QStringList said = textFindings(text.out);
    std::sort(said.begin(), said.end());
    std::sort(found.begin(), found.end());
    QCOMPARE(found, said);
    QStringList sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    // Checked on the list as read: sorting found has hidden the order of the files, which the
    // document must keep as well.
    QCOMPARE(paths, sorted);
    const QJsonObject summary = all.value(QStringLiteral("summary")).toObject();
    // Five are a, b, c, d and f; sites/e and sites/g/loop have findings but are not counted as
    // files.
    QCOMPARE(summary.value(QStringLiteral("files")).toInt(), 5);
    QCOMPARE(summary.value(QStringLiteral("errors")).toInt(), errors);
    QCOMPARE(summary.value(QStringLiteral("warnings")).toInt(), warnings);
    QCOMPARE(text.out.last(), QStringLiteral("checked 5 files: %1 errors, %2 warnings").arg(errors).arg(warnings));
}

// Checks the log in two ways: an outside validator judges its form, then its results are turned
// back into findings and compared with the text.
void CheckPathsTest::sarifIsValidAndSaysWhatTheTextSays()
{
    makeMixedTree();
    const ToolResult text = checkIn(m_dir->path(), {QStringLiteral("sites")});
    const ToolResult sarif = checkIn(m_dir->path(), {QStringLiteral("sites"), QStringLiteral("--format"), QStringLiteral("sarif")});
    QCOMPARE(sarif.exitCode, text.exitCode);
    // Lies beside sites, not in it, and is written after both runs, so it cannot turn up in what
    // they searched.
    const QString log = m_dir->path() + QStringLiteral("/check.sarif");
    {
        // The inner block closes the file, and so writes it out in full, before the validator
        // opens it as another process.
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sarif.out.join(QLatin1Char('\n')).toUtf8());
    }
    // Microsoft's validator: its findings are lines "FILE(LINE,COL): LEVEL SARIFNNNN: …".
    const ToolResult validated = runTool(QStringLiteral(BGW_SARIF_VALIDATE), {QStringLiteral(BGW_NPM_TOOLS), log});
    // Three checks together: the validator ended well, it says that its analysis was completed,
    // and no line of it reports an error or a warning. Its notes are let through.
    QVERIFY2(validated.finished && validated.exitCode == 0, qPrintable(validated.out.join(QLatin1Char('\n')) + validated.err));
    QVERIFY2(validated.out.join(QLatin1Char('\n')).contains(QLatin1String("Analysis completed successfully")),
             qPrintable(validated.out.join(QLatin1Char('\n'))));
    static const QRegularExpression errorOrWarning(QStringLiteral(": (error|warning) [A-Z]+\\d+:"));
    for (const QString &line : validated.out)
        QVERIFY2(!errorOrWarning.match(line).hasMatch(), qPrintable(line));

    const QJsonObject run = QJsonDocument::fromJson(sarif.out.join(QLatin1Char('\n')).toUtf8())
                                .object()
                                .value(QStringLiteral("runs"))
                                .toArray()
                                .at(0)
                                .toObject();
    const QJsonObject driver = run.value(QStringLiteral("tool")).toObject().value(QStringLiteral("driver")).toObject();
    QCOMPARE(driver.value(QStringLiteral("version")).toString(), QStringLiteral(BGW_VERSION));
    const QJsonArray rules = driver.value(QStringLiteral("rules")).toArray();
    QStringList found;
    const QJsonArray results = run.value(QStringLiteral("results")).toArray();
    for (const QJsonValue &value : results) {
        const QJsonObject result = value.toObject();
        // Each result names its rule by the kind's id, at the rule's index.
        const QString ruleId = result.value(QStringLiteral("ruleId")).toString();
        // ruleIndex must point at the very rule that ruleId names; an index out of step with the
        // rules array would send a reader to the wrong description.
        QCOMPARE(rules.at(result.value(QStringLiteral("ruleIndex")).toInt()).toObject().value(QStringLiteral("id")).toString(), ruleId);
        const QJsonObject location = result.value(QStringLiteral("locations")).toArray().at(0).toObject().value(QStringLiteral("physicalLocation")).toObject();
        const QJsonObject artifact = location.value(QStringLiteral("artifactLocation")).toObject();
        QCOMPARE(artifact.value(QStringLiteral("uriBaseId")).toString(), QStringLiteral("SRCROOT"));
        const QJsonObject region = location.value(QStringLiteral("region")).toObject();
        // The address is percent-encoded in the log, so it is decoded before it is compared with a
        // path. A result without a region gives line and column 0, as textFindings() does.
        found << QStringList{QUrl::fromPercentEncoding(artifact.value(QStringLiteral("uri")).toString().toUtf8()),
                             result.value(QStringLiteral("level")).toString(),
                             QString::number(region.value(QStringLiteral("startLine")).toInt()),
                             QString::number(region.value(QStringLiteral("startColumn")).toInt()),
                             result.value(QStringLiteral("message")).toObject().value(QStringLiteral("text")).toString()}
                     .join(QLatin1Char('|'));
    }
    // The text lists a file's findings in line order, the other reports as they were made.
    QStringList said = textFindings(text.out);
    std::sort(said.begin(), said.end());
    std::sort(found.begin(), found.end());
    QCOMPARE(found, said);
    // The results' addresses are relative to this base. It must end in "/", since otherwise the
    // last folder is dropped when an address is resolved against it; the canonical path is used
    // because the temporary folder may itself be reached through a link.
    const QString root = run.value(QStringLiteral("originalUriBaseIds")).toObject().value(QStringLiteral("SRCROOT")).toObject().value(QStringLiteral("uri")).toString();
    QCOMPARE(QUrl(root).toLocalFile(), QDir(m_dir->path()).canonicalPath() + QLatin1Char('/'));
}

// Has a JUnit parser read the report and print one "|"-separated line per item, then rebuilds the
// same lines from the text output and compares both.
void CheckPathsTest::junitIsReadBackAsTheTextSays()
{
    makeMixedTree();
    const ToolResult text = checkIn(m_dir->path(), {QStringLiteral("sites")});
    const ToolResult junit = checkIn(m_dir->path(), {QStringLiteral("sites"), QStringLiteral("--format"), QStringLiteral("junit")});
    QCOMPARE(junit.exitCode, text.exitCode);
    const QString xml = m_dir->path() + QStringLiteral("/check.xml");
    {
        // Closed at the end of the block, so that the Python process finds the whole file.
        QFile file(xml);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junit.out.join(QLatin1Char('\n')).toUtf8());
    }
    // Debian's junitparser reads it as CI servers do: a line per failure, skip and output line.
    const char *reader = R"(
import sys
from junitparser import JUnitXml, Failure, Skipped
xml = JUnitXml.fromfile(sys.argv[1])
for suite in xml:
    print("suite|%s|%d|%d|%d" % (suite.name, suite.tests, suite.failures, suite.skipped))
    for case in suite:
        for result in case.result:
            if isinstance(result, Failure):
                print("failure|%s|%s|%s" % (suite.name, case.name, result.message))
            elif isinstance(result, Skipped):
                print("skipped|%s|%s" % (suite.name, case.name))
        if case.system_out:
            for line in case.system_out.split("\n"):
                print("out|%s|%s|%s" % (suite.name, case.name, line))
)";
    // With -c the script itself is not a file, so the report's path arrives as sys.argv[1].
    const ToolResult read = runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(reader), xml});
    QVERIFY2(read.finished && read.exitCode == 0, qPrintable(read.err));

    // Every finding of the text, as a failure (errors) or an output line (the others) of the
    // case of its kind, in the suite of its path.
    QStringList expected;
    const QStringList findings = textFindings(text.out);
    for (const QString &finding : findings) {
        // Takes the parts by place: path, severity, line, column, text. A "|" within a message
        // would cut it short here, so the mixed tree must not cause such messages.
        const QStringList f = finding.split(QLatin1Char('|'));
        const QString where = f.at(2) == QLatin1String("0") ? QString() : f.at(2) + QLatin1Char(':') + f.at(3) + QStringLiteral(": ");
        // An error is a failure already and carries no severity word: "PATH|1:28: TEXT". Other
        // findings are plain output lines and do: "PATH|warning: 1:28: TEXT". Without a position
        // the "1:28: " is missing.
        expected << (f.at(1) == QLatin1String("error") ? f.at(0) + QLatin1Char('|') + where + f.at(4)
                                                        : f.at(0) + QLatin1Char('|') + f.at(1) + QStringLiteral(": ") + where + f.at(4));
    }
    QStringList got;
    QStringList suites;
    int skippedOfUnparsed = 0;
    for (const QString &line : read.out) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.at(0) == QLatin1String("suite"))
            suites << f.at(1);
        else if (f.at(0) == QLatin1String("failure") || f.at(0) == QLatin1String("out"))
            got << f.at(1) + QLatin1Char('|') + f.mid(3).join(QLatin1Char('|'));
        else if (f.at(0) == QLatin1String("skipped") && f.at(1) == QLatin1String("sites/a/data/model/ButtonGroupWidget.json"))
            ++skippedOfUnparsed;
    }
    // The report groups findings by case and the text lists them by line, so only the sorted lists
    // can be compared.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    QCOMPARE(got, expected);
    // Not sorted first, so this also checks that suites come in path order. f has a suite though
    // it has no findings, and so have e and the loop though they are no configurations.
    QCOMPARE(suites, (QStringList{QStringLiteral("sites/a/data/model/ButtonGroupWidget.json"), QStringLiteral("sites/b/data/model/ButtonGroupWidget.json"),
                                  QStringLiteral("sites/c/data/model/ButtonGroupWidget.json"), QStringLiteral("sites/d/data/model/ButtonGroupWidget.json"),
                                  QStringLiteral("sites/e"), QStringLiteral("sites/f/data/model/ButtonGroupWidget.json"), QStringLiteral("sites/g/loop")}));
    // The checks of a file that does not parse were not made: they are skipped, not passed.
    QVERIFY(skippedOfUnparsed > 20);
}

// Starts without a GUI application, so no display is needed; making and saving a QImage works
// without one.
QTEST_GUILESS_MAIN(CheckPathsTest)
#include "tst_checkpaths.moc"
