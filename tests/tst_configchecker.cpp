/*
 * Feeds JSON texts to ConfigChecker and compares what it says, down to wording, line, column and
 * exit code, with what is written here. initTestCase builds one tree of sample images, which the
 * tests then read and leave unchanged. Two helpers carry most of the work: check() renders the
 * findings through TextReport and runs the same text again with a parse or an index supplied,
 * while jsonOf() renders them through JsonReport and parses the result back. Slots ending in _data
 * fill tables, and the slot of the same name without the ending runs once for each row. Other
 * tests read the checker's diagnostics and model directly, or hold its answers against a plain
 * count or Qt's own parse.
 */
#include "ButtonInfoSchema.h"
#include "ConfigChecker.h"
#include "IndexedText.h"
#include "JsonMembers.h"
#include "JsonReport.h"
#include "KitCatalog.h"
#include "RegularFile.h"
#include "TestDataTree.h"
#include "TextReport.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QImageReader>
#include <QTest>
#include <QTextStream>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The name given to the checkers that get their text as an argument, so it only has to match the
// start of the expected lines. The tests that call run() build a path of their own instead.
const QString F = QStringLiteral("ButtonGroupWidget.json");

// What the JSON report writes of a check, parsed back.
QJsonObject jsonOf(const ConfigChecker &checker)
{
    QString text;
    QTextStream out(&text);
    // The report is a temporary that is gone at the end of this statement, so whatever it writes
    // is written before the flush and the parse below.
    JsonReport(out).add(checker);
    out.flush();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A report that does not parse is printed in full here. The function then still returns, with
    // an empty object, so the caller's comparison fails with the text at hand to explain it.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qWarning().noquote() << "the JSON report is not one object:" << error.errorString() << text;
    return document.object();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. A helper such as check() therefore stands under a plain private section: as a slot it
// would be run as a test.
class ConfigCheckerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, by its name, before the first test, and runs no test if it fails.
    void initTestCase();
    // Not a test itself: Qt Test calls it ahead of diagnostics() to get the rows.
    void diagnostics_data();
    void diagnostics();
    void missingImageFolderIsOneWarning();
    void jsonHoldsDiagnosticsSummaryAndBar();
    void jsonButtonFields_data();
    void jsonButtonFields();
    void jsonLeavesOutThePlaceOfWholeFileFindings();
    void aFileThatCannotBeReadIsNamedOnOneLine();
    void aKeyWithARawNulIsAnError();
    void aFileBeyondTheModulesBoundIsAnError();
    void positionsAreCountedInTheText();
    void findingsCarryTheirKind_data();
    void findingsCarryTheirKind();
    void aSharedAltLetterNamesEveryEntry();
    void kindIdsAreDistinct();
    void theCopyCalledIgnoredIsTheOneTheModuleDrops_data();
    void theCopyCalledIgnoredIsTheOneTheModuleDrops();
    void textFindingsAreInLineOrder_data();
    void textFindingsAreInLineOrder();

private:
    // The checker's text output for content, with the image folder's path as IMAGES.
    QStringList check(const QByteArray &content, int *result = nullptr) const;

    // Filled by initTestCase and only asked for its paths afterwards. Since no test changes it,
    // the tests can run alone or in another order. Rows whose content holds an image path read it
    // while the table is being built, which is after initTestCase.
    TestDataTree m_tree;
};

// The file names written here are the ones the rows below refer to, and their expected lines
// depend on what each file holds. Changing an image's size, frame count or content means going
// through the rows that name it.
void ConfigCheckerTest::initTestCase()
{
    // The summary's plural forms come from the tools' English catalog, as the program loads it.
    QVERIFY(installKitCatalog());
    // The reset stands before the first write, so the images below are what the tests find.
    m_tree.reset();
    // The icon that draws no finding, used wherever a row is about something else. The separator
    // image below plays the same part.
    m_tree.writeImage(QStringLiteral("a.png"));
    m_tree.writeImage(QStringLiteral("sep.png"));
    // The name ends as an image's does but the bytes are plain text, so a check that went by the
    // suffix alone would miss the "cannot be read as an image" finding.
    m_tree.writeFile(m_tree.imageDir() + QStringLiteral("/text.png"), "not an image");
    // An image that would block whoever opens it.
    QVERIFY(::mkfifo(QFile::encodeName(m_tree.imageDir() + QStringLiteral("/fifo.png")).constData(), 0600) == 0);
    // One that opens for reading, and then reads as nothing.
    QVERIFY(QDir(m_tree.imageDir()).mkdir(QStringLiteral("folder.png")));
    // A regular file of zero bytes. The rows tell it from the folder above: this one is a warning
    // with "is empty", the folder an error with "is not a regular file".
    m_tree.writeFile(m_tree.imageDir() + QStringLiteral("/empty.png"), QByteArray());
    // An SVG that names another file: the module would read that with no guard.
    m_tree.writeFile(m_tree.imageDir() + QStringLiteral("/names.svg"),
                     R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="16" height="16">)"
                     R"(<image xlink:href="fifo.png" width="16" height="16"/></svg>)");
    // One pixel past the bound, and at it.
    m_tree.writeLargeImage(QStringLiteral("bomb.png"), QSize(4097, 4097));
    // 4096 x 4096 is 16777216 pixels and draws no finding; 4097 x 4097 is 16785409 and is refused.
    // The pair pins the bound from both sides.
    m_tree.writeLargeImage(QStringLiteral("large.png"), QSize(4096, 4096));
    // Frames each within the bound, past it together: Qt's readers decode them all.
    m_tree.writeFrames(QStringLiteral("pages.tiff"), TestDataTree::Frames::Tiff, QSize(3000, 3000), 2);
    // Three frames of 9000000 pixels make 27000000, the figure the expected line quotes. The
    // TIFF's two pages make 18000000.
    m_tree.writeFrames(QStringLiteral("frames.gif"), TestDataTree::Frames::Gif, QSize(3000, 3000), 3);
    // Four frames of 4000000 pixels make 16000000, still under 16777216, so having several frames
    // is not by itself a reason for a finding.
    m_tree.writeFrames(QStringLiteral("small.gif"), TestDataTree::Frames::Gif, QSize(2000, 2000), 4);
}

// Returns the text report of one run over content, one list item per line, and stores that run's
// outcome in *result when a pointer is given. Text that parses is then checked four more times
// with parts of the work done beforehand. If one of those runs differs, a single line saying so is
// returned in place of the report, which makes the caller's comparison fail.
QStringList ConfigCheckerTest::check(const QByteArray &content, int *result) const
{
    // The tree's real path differs between machines and runs, so it is replaced before lines are
    // compared. The replacement covers the whole report, quoted names included, which is why the
    // absolute icon row can expect "IMAGES/a.png". Skipping empty parts drops the piece after the
    // last line end.
    const auto output = [this](const ConfigChecker &checker) {
        QString text;
        QTextStream out(&text);
        TextReport(out).add(checker);
        out.flush();
        text.replace(m_tree.imageDir(), QStringLiteral("IMAGES"));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // The image folder is passed in as a directory of the tree, so the icon names in the rows are
    // looked up among the samples and not next to the name in F.
    ConfigChecker checker(F, QDir(m_tree.imageDir()));
    // The outcome converts to the exit code the rows list: 0 when there is nothing above a note, 1
    // for warnings, 2 for errors.
    const ConfigChecker::Result outcome = checker.check(content);
    if (result)
        *result = outcome;
    // Taken from the run on the bare text. The runs below are measured against these lines and
    // this outcome.
    QStringList lines = output(checker);

    // A caller that holds the text's parse and index, as edit does, is told the same, with
    // the index given and with it left to the checker; and one that holds the index and the
    // copies Qt keeps but no whole parse, as edit has of a top level of plain ASCII keys.
    const QJsonDocument parsed = QJsonDocument::fromJson(content);
    // A text with a parse error, or an empty one, gives a null document, so those rows are checked
    // in the plain way alone. An array does parse, so the top level array row goes through the
    // other callers too.
    if (!parsed.isNull()) {
        const JsonMembers source(content);
        // The members of the top level as found in the text, with their repeats, where the parsed
        // object has one value for a key.
        const QVector<JsonMembers::Member> index = source.membersAt(source.topOffset());
        const QVector<int> copies = JsonMembers::keptCopies(index);
        // The struct holds its index by reference. This empty list stands for "no index given" and
        // lives as long as the array that refers to it.
        const QVector<JsonMembers::Member> none;
        // The four rows are: parse and index, parse alone, index with kept copies, and index
        // alone. In the last two the document is null, so the checker has to get the entries'
        // values from the text.
        const struct
        {
            // Null in two of the rows, which is how a caller says that it has no whole parse to
            // offer.
            QJsonDocument parse;
            const QVector<JsonMembers::Member> &top;
            // Left empty where the caller has not worked out which copies count, even if the text
            // has keys given twice.
            QVector<int> kept;
        } callers[] = {{parsed, index, {}}, {parsed, none, {}}, {QJsonDocument(), index, copies}, {QJsonDocument(), index, {}}};
        for (const auto &caller : callers) {
            // A new checker for each caller, so that nothing can be left over from the run before
            // and hide a difference.
            ConfigChecker given(F, QDir(m_tree.imageDir()));
            const ConfigChecker::Result givenOutcome = given.check(IndexedText{content, caller.parse, caller.top, caller.kept});
            // Both are compared because either can differ alone: two outcomes could go with the
            // same lines, and a changed wording leaves the outcome as it was.
            if (givenOutcome != outcome || output(given) != lines) {
                qWarning().noquote() << "the text's own parse and index:" << lines << "\ngiven:" << output(given);
                // No row expects this line, so the test fails and shows it. The outcome stored in
                // *result by then is that of the first run.
                return {QStringLiteral("a parse and index given changed what the check says")};
            }
        }
    }
    return lines;
}

// Each row lists the whole output, so a finding too many fails as surely as one too few. Places
// are line:column, both counted from 1, and columns count characters of the source text. A finding
// about a value stands at the value, one about a member that is absent at the entry's key. A text
// that does not parse gets no summary line.
void ConfigCheckerTest::diagnostics_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("exitCode");

    // The inside of an entry, without its braces, that draws no finding. It is 62 characters long,
    // and the columns of the rows that embed it depend on that: changing a member here moves them.
    const QByteArray good = R"("name": "A", "used": 1, "opt": 1, "icon": "a.png", "data": "d")";
    QTest::newRow("clean") << QByteArray("{\"separator\": \"sep.png\",\n \"1\": {" + good + "},\n \"2\": {" + good + "}}")
                           << QStringList{F + ": 2 entries, 2 shown, 0 hidden; 0 warnings"} << 0;
    QTest::newRow("unparsable")
        << QByteArray("{\n  \"1\": {\"name\": \"x\",}\n}")
        << QStringList{F + ":2:22: error: object is missing after a comma: the module logs it and shows its error button",
                       F + ":2:20: note: a trailing comma: JSON allows no comma before \"}\""}
        << 2;
    // With no text there is nothing to point at, so the line has no line:column part. White space
    // alone, in the next row, is treated alike but worded differently.
    QTest::newRow("empty file") << QByteArray()
                                << QStringList{F + ": error: the file is empty: the module logs a parse error and shows its error button"} << 2;
    QTest::newRow("only white space") << QByteArray(" \n\t")
                                      << QStringList{F + ": error: the file holds only white space: the module logs a parse error and shows its error button"} << 2;
    // The opening takes 7 characters, the entry's members 62 and the closing braces 2, so the
    // space is at column 72 and the comment at 73. Here the error and its note share a place.
    QTest::newRow("comment after the closing brace")
        << QByteArray("{\"1\": {" + good + "}} // the bar")
        << QStringList{F + ":1:73: error: garbage at the end of the document: the module logs it and shows its error button",
                       F + ":1:73: note: this looks like a comment: JSON has none"}
        << 2;
    // This text is valid JSON, so the summary is written, unlike after a parse error. The object
    // inside the array is not looked into: the count is 0 entries.
    QTest::newRow("top level array")
        << QByteArray("  [{\"1\": {}}]")
        << QStringList{F + ":1:3: error: the top level is an array, not an object: the module reads no entries and shows its error button",
                       F + ": 0 entries, 0 shown, 0 hidden; 1 error, 0 warnings"}
        << 2;
    // The separator is not counted as an entry, so a file with nothing else has none. The finding
    // stands at the opening brace.
    QTest::newRow("no entries")
        << QByteArray(R"({"separator": "sep.png"})")
        << QStringList{F + ":1:1: error: no button entries: the module shows its error button",
                       F + ": 0 entries, 0 shown, 0 hidden; 1 error, 0 warnings"}
        << 2;
    // The entry still counts as shown, since the module makes a button for it. The place is that
    // of the value, column 6, and not of the key.
    QTest::newRow("entry not an object")
        << QByteArray("{\"1\": {" + good + "},\n\"2\": \"Alarm\"}")
        << QStringList{F + ":2:6: warning: entry \"2\" is a string, not an object: its button has no caption and does nothing",
                       F + ": 2 entries, 2 shown, 0 hidden; 1 warning"}
        << 1;
    // "used" is written as "2", which would hide the entry if it were a number. As a string it
    // reads as 0, so the summary says 1 shown. The advice on what to write is given where the
    // value allows it: true has no number to suggest.
    QTest::newRow("wrong types")
        << QByteArray("{\"1\": {\"name\": \"A\", \"opt\": 1, \"icon\": \"a.png\",\n \"used\": \"2\", \"web\": true, \"webData\": 5, \"data\": \"d\"}}")
        << QStringList{F + ":2:10: warning: \"1\".used is a string, not a whole number: it reads as 0; write 2 without quotes",
                       F + ":2:22: warning: \"1\".web is true, not a whole number: it reads as 0",
                       F + ":2:39: warning: \"1\".webData is a number, not a string: it reads as empty; write \"5\", in quotes",
                       F + ": 1 entry, 1 shown, 0 hidden; 3 warnings"}
        << 1;
    QTest::newRow("member given twice: the first copy is ignored")
        << QByteArray("{\"1\": {\"name\": 5, " + good + ",\n \"name\": \"B\"}}")
        << QStringList{F + ":1:8: warning: \"1\".name is given again on line 2; this copy is ignored",
                       F + ":1:19: warning: \"1\".name is given again on line 2; this copy is ignored",
                       F + ": 1 entry, 1 shown, 0 hidden; 2 warnings"}
        << 1;
    // 2147483648 and -2147483649 are each one step outside what 32 bits hold. "opt" gets its one
    // finding, with the consequence in it, and not a second one for having read as 0. There is no
    // payload finding either: a button that emits nothing needs none.
    QTest::newRow("numbers that read as 0")
        << QByteArray(R"({"1": {"name": "A", "opt": 1.5, "icon": "a.png", "web": 2147483648, "used": -2147483649}})")
        << QStringList{F + ":1:28: warning: \"1\".opt is 1.5, not a whole number: it reads as 0, which emits nothing",
                       F + ":1:57: warning: \"1\".web is 2147483648, outside the 32-bit range: it reads as 0",
                       F + ":1:77: warning: \"1\".used is -2147483649, outside the 32-bit range: it reads as 0",
                       F + ": 1 entry, 1 shown, 0 hidden; 3 warnings"}
        << 1;
    // One finding for one slip, and it says what to write.
    QTest::newRow("a number in quotes")
        << QByteArray(R"({"1": {"name": "A", "opt": "2", "icon": "a.png", "data": "d", "web": "-7"}})")
        << QStringList{F + ":1:28: warning: \"1\".opt is a string, not a whole number: it reads as 0, which emits nothing; "
                           "write 2 without quotes",
                       F + ":1:70: warning: \"1\".web is a string, not a whole number: it reads as 0; write -7 without quotes",
                       F + ": 1 entry, 1 shown, 0 hidden; 2 warnings"}
        << 1;
    // A decimal, a leading space and a number beyond 32 bits: taking the quotes off would not give
    // a usable whole number in a form the checker can vouch for, so the "write ... without quotes"
    // part is left out.
    QTest::newRow("text in quotes that is no whole number is not guessed at")
        << QByteArray(R"({"1": {"name": "A", "opt": "2.0", "icon": "a.png", "data": "d", "used": " 1", "web": "99999999999"}})")
        << QStringList{F + ":1:28: warning: \"1\".opt is a string, not a whole number: it reads as 0, which emits nothing",
                       F + ":1:73: warning: \"1\".used is a string, not a whole number: it reads as 0",
                       F + ":1:86: warning: \"1\".web is a string, not a whole number: it reads as 0",
                       F + ": 1 entry, 1 shown, 0 hidden; 3 warnings"}
        << 1;
    // What counts is the value and not the spelling: 3.0 is 3 and 1e0 is 1, so neither draws the
    // finding that 1.5 does.
    QTest::newRow("whole numbers written as decimals are fine")
        << QByteArray(R"({"1": {"name": "A", "opt": 3.0, "icon": "a.png", "used": 1e0, "data": "d"}})")
        << QStringList{F + ": 1 entry, 1 shown, 0 hidden; 0 warnings"} << 0;
    // Offset by the 62-character entry before it: that entry's brace closes at column 70, the key
    // runs from 73 to 83, and the value is at 86.
    QTest::newRow("separator not a string")
        << QByteArray("{\"1\": {" + good + "}, \"separator\": 7}")
        << QStringList{F + ":1:86: warning: \"separator\" is a number, not a string: no separators are shown",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // Names are matched by exact case, so "Data" leaves the payload empty and "icno" leaves the
    // icon missing. Each slip gives two findings, one for what is absent, at the key, and one for
    // the odd name, at the name. "colour" is close to no member, so no guess is offered.
    QTest::newRow("unknown members")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "icno": "a.png", "Data": "x", "colour": 1}})")
        << QStringList{F + ":1:2: warning: entry \"1\" has no payload (\"data\" is empty): pressing it opens a display without saying which",
                       F + ":1:2: warning: entry \"1\" has no icon",
                       F + ":1:31: warning: \"1\".icno is not a member the module reads (did you mean \"icon\"?)",
                       F + ":1:48: warning: \"1\".Data is not a member the module reads (did you mean \"data\"?)",
                       F + ":1:61: warning: \"1\".colour is not a member the module reads",
                       F + ": 1 entry, 1 shown, 0 hidden; 5 warnings"}
        << 1;
    // The first copy's "used" and "colour" would draw two warnings if they were read. The single
    // finding stands at the ignored key and names the line of the copy that counts, and the count
    // is of distinct keys.
    QTest::newRow("key given twice: one entry, and nothing said of the ignored copy's members")
        << QByteArray("{\"1\": {\"used\": \"x\", \"colour\": 1},\n\"2\": {" + good + "},\n\"1\": {" + good + "}}")
        << QStringList{F + ":1:2: warning: \"1\" is given again on line 3; this copy is ignored",
                       F + ": 2 entries, 2 shown, 0 hidden; 1 warning"}
        << 1;
    // Told apart by their names, not their bytes.
    QTest::newRow("key given twice, once written with an escape")
        << QByteArray("{\"1\": {\"used\": \"x\", \"colour\": 1},\n\"\\u0031\": {" + good + "}}")
        << QStringList{F + ":1:2: warning: \"1\" is given again on line 2; this copy is ignored",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // The mark takes three bytes but no column: the 9 is at column 28, just as it is without the
    // mark. "data" is absent and goes unmentioned, since an entry that emits nothing has no use
    // for it.
    QTest::newRow("byte-order mark: read as the module reads it, columns as an editor shows them")
        << QByteArray("\xEF\xBB\xBF{\"1\": {\"name\": \"A\", \"opt\": 9, \"icon\": \"a.png\"}}")
        << QStringList{F + ":1:28: warning: \"1\".opt is 9: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // The first caption holds an escaped quote followed by a brace. A scan that took either for
    // the end of the string or object would place "opt" wrongly. The second key is shown as the
    // character its two escapes spell, while the columns still count the twelve characters
    // written.
    QTest::newRow("escapes in keys and values shift no member")
        << QByteArray(R"({"a\"b": {"name": "x\\\"}", "opt": 9, "icon": "a.png"}, "\ud83d\ude00": {"name": "\u00e9", "opt": 1, "icon": "a.png", "colour": 1, "data": "d"}})")
        << QStringList{F + ":1:36: warning: \"a\\\"b\".opt is 9: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ":1:119: warning: \"\U0001F600\".colour is not a member the module reads",
                       F + ": 2 entries, 2 shown, 0 hidden; 2 warnings"}
        << 1;
    // The escape takes six columns where the letter would take one. The separator key is thus 16
    // wide with its quotes and runs from column 2 to 17, which puts its value at 20.
    QTest::newRow("names written with escapes are the names they spell")
        << QByteArray(R"({"s\u0065parator": 5, "1": {"n\u0061me": "A", "opt": 9, "\u0069con": "a.png", "data": "d"}})")
        << QStringList{F + ":1:20: warning: \"separator\" is a number, not a string: no separators are shown",
                       F + ":1:54: warning: \"1\".opt is 9: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ": 1 entry, 1 shown, 0 hidden; 2 warnings"}
        << 1;
    // As text "10" comes before "2", so the bar shows 1, 10, 2. The list leaves out entry 3, which
    // is hidden. Both findings are notes, and notes leave the exit code at 0.
    QTest::newRow("keys in text order, not numeric")
        << QByteArray("{\"1\": {" + good + "}, \"2\": {" + good + "}, \"10\": {" + good + "}, \"3\": {\"used\": 2}}")
        << QStringList{F + ":1:1: note: the bar follows the keys' order as text, not as numbers: 1, 10, 2",
                       F + ":1:216: note: entry \"3\" (\"\") is hidden: \"used\" is 2",
                       F + ": 4 entries, 3 shown, 1 hidden; 0 warnings"}
        << 0;
    // As text the order is 01, 1, 2, and as numbers 1, 1, 2. The numbers do not go down anywhere,
    // so there is nothing to note, even though two keys have the same value.
    QTest::newRow("keys as numbers: one written with a leading zero stands in its value's place")
        << QByteArray("{\"2\": {" + good + "}, \"01\": {" + good + "}, \"1\": {" + good + "}}")
        << QStringList{F + ": 3 entries, 3 shown, 0 hidden; 0 warnings"} << 0;
    // As text "09" comes before "1", but as numbers 9 stands before 1, so the note is due.
    QTest::newRow("keys as numbers: a leading zero before a smaller number")
        << QByteArray("{\"09\": {" + good + "}, \"1\": {" + good + "}}")
        << QStringList{F + ":1:1: note: the bar follows the keys' order as text, not as numbers: 09, 1",
                       F + ": 2 entries, 2 shown, 0 hidden; 0 warnings"}
        << 0;
    // Keys 1 to 14 with entry 3 hidden, enough to make the note cut its list short.
    QByteArray fourteen = "{";
    for (int i = 1; i <= 14; ++i)
        fourteen += (i > 1 ? ", \"" : "\"") + QByteArray::number(i) + "\": {" + (i == 3 ? QByteArray("\"used\": 2") : good) + "}";
    // In text order the shown keys are 1, 10 to 14, 2 and 4 to 9, thirteen in all. The note lists
    // twelve and ends in an ellipsis for the 9. Entry 3 is skipped and takes none of the twelve
    // places.
    QTest::newRow("keys as numbers: the bar's first twelve buttons, a hidden entry left out")
        << fourteen + "}"
        << QStringList{F + ":1:1: note: the bar follows the keys' order as text, not as numbers: 1, 10, 11, 12, 13, 14, 2, 4, 5, 6, 7, 8, …",
                       F + ":1:144: note: entry \"3\" (\"\") is hidden: \"used\" is 2",
                       F + ": 14 entries, 13 shown, 1 hidden; 0 warnings"}
        << 0;
    // The two backslashes are one escaped backslash, so the quote after them does end the caption.
    // Reading the second one as escaping the quote would run the string on into "opt".
    QTest::newRow("a caption that ends in a backslash, the member after it found")
        << QByteArray(R"({"1": {"name": "A\\", "opt": 9, "icon": "a.png", "data": "d"}})")
        << QStringList{F + ":1:30: warning: \"1\".opt is 9: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // The value is c:\12_22 and the host gets c:\10_00, each 2 turned into 0. The report writes
    // both with doubled backslashes, as JSON would. It is a note, so the exit code stays 0.
    QTest::newRow("a navigation payload with 2 reaches the host with 0, backslashes escaped")
        << QByteArray(R"({"1": {"name": "A", "opt": 2, "icon": "a.png", "data": "c:\\12_22"}})")
        << QStringList{F + ":1:56: note: \"1\".data \"c:\\\\12_22\" reaches the host as \"c:\\\\10_00\": a navigation entry's every \"2\" becomes \"0\"",
                       F + ": 1 entry, 1 shown, 0 hidden; 0 warnings"}
        << 0;
    // The empty key is legal JSON and sorts before the others. The entry works, so this is told as
    // a note.
    QTest::newRow("entry under the empty key")
        << QByteArray("{\"\": {" + good + "}}")
        << QStringList{F + ":1:2: note: entry \"\" has the empty key: it is the bar's first entry, and its button has no object name",
                       F + ": 1 entry, 1 shown, 0 hidden; 0 warnings"}
        << 0;
    // The two absences are joined into one finding, placed at the key, in place of a warning for
    // the caption and another for the icon.
    QTest::newRow("shown entry with neither caption nor icon")
        << QByteArray(R"({"1": {"opt": 1, "data": "d"}})")
        << QStringList{F + ":1:2: warning: entry \"1\" has neither caption nor icon: it draws an empty button",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // With neither caption nor payload the button's spoken name comes from the icon's file name
    // without its ending, "a". "name" is written, though empty, so that finding stands at its
    // value, column 43, and the payload's at the key.
    QTest::newRow("shown entry with an icon and no caption")
        << QByteArray(R"({"1": {"opt": 1, "icon": "a.png", "name": ""}})")
        << QStringList{F + ":1:2: warning: entry \"1\" has no payload (\"data\" is empty): pressing it opens a display without saying which",
                       F + ":1:43: warning: entry \"1\" has no caption: its button shows only its icon, and a screen reader "
                           "calls it \"a\"",
                       F + ": 1 entry, 1 shown, 0 hidden; 2 warnings"}
        << 1;
    // The same entry with a payload: now the payload, not the icon, supplies the spoken name.
    QTest::newRow("shown entry with an icon and a payload and no caption")
        << QByteArray(R"({"1": {"opt": 1, "icon": "a.png", "name": "", "data": "displays/a"}})")
        << QStringList{F + ":1:43: warning: entry \"1\" has no caption: its button shows only its icon, and a screen reader "
                           "calls it \"displays/a\"",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // What the bar shows and a screen reader reads: a caption of blanks, or of a lone
    // mnemonic mark, reads as nothing, as none does.
    QTest::newRow("shown entry with a caption of blanks and no icon")
        << QByteArray(R"({"1": {"name": " ", "opt": 1, "data": "d"}})")
        << QStringList{F + ":1:2: warning: entry \"1\" has neither caption nor icon (its caption \" \" reads as nothing): it draws an "
                           "empty button",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // A mark with no letter after it leaves no text to show. The finding stands at the caption's
    // value and quotes it, so that the author sees why a caption that is there does not count.
    QTest::newRow("shown entry with an icon and a lone mnemonic mark")
        << QByteArray(R"({"1": {"name": "&", "opt": 1, "icon": "a.png", "data": "d"}})")
        << QStringList{F + ":1:16: warning: entry \"1\" has no caption (\"&\" reads as nothing): its button shows only its icon, and a "
                           "screen reader calls it \"d\"",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // Keys and texts are shown as JSON writes them where a terminal would not show them as
    // they are: two keys of lone surrogates are told apart, and a direction override does
    // not turn the rest of the line around.
    QTest::newRow("keys of lone surrogates, a direction override")
        << QByteArray(R"({"\ud800": {"name": "A", "used": 2}, "\ud801": {"name": "\u202eB", "used": 2}})")
        << QStringList{F + ":1:1: warning: every entry is hidden: the bar is empty",
                       F + ":1:2: error: \"\\ud800\" escapes a surrogate (\\uD800 to \\uDFFF) beside keys with characters from U+E000 "
                           "up: the module's Qt orders such keys inconsistently, so which copy of a key counts cannot be told; "
                           "write the characters themselves, not their escapes",
                       F + ":1:2: note: entry \"\\ud800\" (\"A\") is hidden: \"used\" is 2",
                       F + ":1:38: note: entry \"\\ud801\" (\"\\u202eB\") is hidden: \"used\" is 2",
                       F + ": 2 entries, 0 shown, 2 hidden; 1 error, 1 warning"}
        << 2;
    // Each misspelt key gives two warnings: one at the key, with the guess, and one at the value,
    // since a string makes a button that does nothing. A difference in case alone is enough to
    // make the key an entry.
    QTest::newRow("separator misspelt")
        << QByteArray("{\"Separator\": \"sep.png\", \"seperator\": \"sep.png\", \"1\": {" + good + "}}")
        << QStringList{F + ":1:2: warning: \"Separator\" is a button entry, not the separator image (did you mean \"separator\"?)",
                       F + ":1:15: warning: entry \"Separator\" is a string, not an object: its button has no caption and does nothing",
                       F + ":1:26: warning: \"seperator\" is a button entry, not the separator image (did you mean \"separator\"?)",
                       F + ":1:39: warning: entry \"seperator\" is a string, not an object: its button has no caption and does nothing",
                       F + ": 3 entries, 3 shown, 0 hidden; 4 warnings"}
        << 1;
    // A key two characters shorter or longer, or one whose characters take more bytes.
    QTest::newRow("separator misspelt by two characters")
        << QByteArray("{\"searatr\": 0, \"separatorss\": 0, \"s€parat€r\": 0, \"1\": {" + good + "}}")
        << QStringList{F + ":1:2: warning: \"searatr\" is a button entry, not the separator image (did you mean \"separator\"?)",
                       F + ":1:13: warning: entry \"searatr\" is a number, not an object: its button has no caption and does nothing",
                       F + ":1:16: warning: \"separatorss\" is a button entry, not the separator image (did you mean \"separator\"?)",
                       F + ":1:31: warning: entry \"separatorss\" is a number, not an object: its button has no caption and does nothing",
                       F + ":1:34: warning: \"s€parat€r\" is a button entry, not the separator image (did you mean \"separator\"?)",
                       F + ":1:47: warning: entry \"s€parat€r\" is a number, not an object: its button has no caption and does nothing",
                       F + ": 4 entries, 4 shown, 0 hidden; 6 warnings"}
        << 1;
    // The key is a common way to name a schema in an editor, but this format has no place for it
    // at the top level. The value, being a string, draws the usual second warning.
    QTest::newRow("a $schema member becomes a button")
        << QByteArray("{\"$schema\": \"./ButtonGroupWidget.schema.json\", \"1\": {" + good + "}}")
        << QStringList{F + ":1:2: warning: \"$schema\" becomes a button: the module makes a button of every top-level member but \"separator\"",
                       F + ":1:13: warning: entry \"$schema\" is a string, not an object: its button has no caption and does nothing",
                       F + ": 2 entries, 2 shown, 0 hidden; 2 warnings"}
        << 1;
    // The parser stops at the first slash, at column 3, and its error is placed one past it. The
    // note is placed on the slash itself, so in most of the parse error rows the note's column is
    // the smaller.
    QTest::newRow("parse error: a comment")
        << QByteArray("{\n  // the overview\n  \"1\": {}\n}")
        << QStringList{F + ":2:4: error: unterminated object: the module logs it and shows its error button",
                       F + ":2:3: note: this looks like a comment: JSON has none"}
        << 2;
    // The block form is recognized like the line form, with the same wording and places.
    QTest::newRow("parse error: a block comment")
        << QByteArray("{\n  /* the overview */\n  \"1\": {}\n}")
        << QStringList{F + ":2:4: error: unterminated object: the module logs it and shows its error button",
                       F + ":2:3: note: this looks like a comment: JSON has none"}
        << 2;
    QTest::newRow("parse error: a comment, after a byte-order mark")
        << QByteArray("\xEF\xBB\xBF{\n  // the overview\n  \"1\": {}\n}")
        << QStringList{F + ":2:4: error: unterminated object: the module logs it and shows its error button",
                       F + ":2:3: note: this looks like a comment: JSON has none"}
        << 2;
    // The text does end in a comment, but the parser had already stopped at "tru". Blaming the
    // comment would mislead, so no note is written.
    QTest::newRow("parse error: no hint for what stands after where the parser stopped")
        << QByteArray("{\"1\": tru, \"2\": {}} // x")
        << QStringList{F + ":1:11: error: illegal value: the module logs it and shows its error button"}
        << 2;
    // The comma is on the line above the brace that makes it an error, so the note points back
    // across the line end to 1:20.
    QTest::newRow("parse error: a trailing comma")
        << QByteArray("{\"1\": {\"name\": \"A\"},\n}")
        << QStringList{F + ":2:2: error: object is missing after a comma: the module logs it and shows its error button",
                       F + ":1:20: note: a trailing comma: JSON allows no comma before \"}\""}
        << 2;
    // The quote is at column 8 and the error one past it. The parser's own message does not
    // mention quotes, which is what the note adds.
    QTest::newRow("parse error: single quotes")
        << QByteArray("{\"1\": {'name': \"A\"}}")
        << QStringList{F + ":1:9: error: unterminated object: the module logs it and shows its error button",
                       F + ":1:8: note: a single quote: JSON strings and keys take double quotes"}
        << 2;
    // The message and place are those of the single quote row. The character found at column 8
    // decides which note is given.
    QTest::newRow("parse error: an unquoted key")
        << QByteArray("{\"1\": {name: \"A\"}}")
        << QStringList{F + ":1:9: error: unterminated object: the module logs it and shows its error button",
                       F + ":1:8: note: an unquoted key: JSON keys take double quotes"}
        << 2;
    QTest::newRow("parse error: a missing comma")
        << QByteArray("{\"1\": {\"name\": \"A\"}\n \"2\": {}}")
        << QStringList{F + ":2:3: error: unterminated object: the module logs it and shows its error button",
                       F + ":1:20: note: a missing comma: members are separated by \",\""}
        << 2;
    // The caption's string runs from column 16 to the quote that was meant to open "opt", at 20,
    // so the parser stumbles over the bare word after it. The note goes to where the string starts
    // and not to where the parser gave up.
    QTest::newRow("parse error: a missing closing quote runs on into the next member")
        << QByteArray(R"({"1": {"name": "A, "opt": 1}})")
        << QStringList{F + ":1:22: error: unterminated object: the module logs it and shows its error button",
                       F + ":1:16: note: a missing closing quote: the string that starts here runs on into what follows; type the quote where it should end"}
        << 2;
    // The same slip in the last member of an entry: the string swallows the brace and the comma
    // and ends at the next entry's opening quote, at column 21.
    QTest::newRow("parse error: a missing closing quote runs on into the next entry")
        << QByteArray("{\"1\": {\"name\": \"A}, \"2\": {\"name\": \"B\"}}")
        << QStringList{F + ":1:23: error: unterminated object: the module logs it and shows its error button",
                       F + ":1:16: note: a missing closing quote: the string that starts here runs on into what follows; type the quote where it should end"}
        << 2;
    // There is no later quote to end the string, so the parser reaches the end of the text: the
    // text is 19 characters long and the error stands at 20.
    QTest::newRow("parse error: a string that never ends")
        << QByteArray(R"({"1": {"name": "A}})")
        << QStringList{F + ":1:20: error: unterminated string: the module logs it and shows its error button",
                       F + ":1:16: note: a missing closing quote: the string that starts here never ends"}
        << 2;
    // The counterpart of the run-on rows: the caption also ends in a comma inside its quotes, but
    // what follows is a quoted key and not a bare word. The string is thus whole, and what is
    // missing is a comma after it.
    QTest::newRow("parse error: a comma at a string's end is no missing quote")
        << QByteArray(R"({"1": {"name": "A," "opt": 1}})")
        << QStringList{F + ":1:22: error: unterminated object: the module logs it and shows its error button",
                       F + ":1:20: note: a missing comma: members are separated by \",\""}
        << 2;
    // The number starts at column 15 and the error is at 17, one past the digit that may not
    // follow the 0. The note gives the number without its zero, ready to copy.
    QTest::newRow("parse error: a leading zero")
        << QByteArray("{\"1\": {\"name\": \"A\",\n       \"opt\": 01}}")
        << QStringList{F + ":2:17: error: unterminated object: the module logs it and shows its error button",
                       F + ":2:15: note: a leading zero: JSON numbers have none; write 1, not 01"}
        << 2;
    // The sign is kept and both zeros are dropped: -007 becomes -7. The note stands at the sign,
    // column 15, where the number begins.
    QTest::newRow("parse error: leading zeros of a negative number")
        << QByteArray(R"({"1": {"web": -007}})")
        << QStringList{F + ":1:18: error: unterminated object: the module logs it and shows its error button",
                       F + ":1:15: note: a leading zero: JSON numbers have none; write -7, not -007"}
        << 2;
    // The key ends at column 13, so the colon belongs at 14. The error is at 16, one past the
    // quote that opens the value.
    QTest::newRow("parse error: a missing colon after a key")
        << QByteArray(R"({"1": {"name" "A"}})")
        << QStringList{F + ":1:16: error: missing name separator: the module logs it and shows its error button",
                       F + ":1:14: note: a missing colon: type \":\" after the key, before its value"}
        << 2;
    // The same slip one level up, with the key on a line of its own: it ends at column 7, and the
    // note is at 8.
    QTest::newRow("parse error: a missing colon after an entry's key")
        << QByteArray("{\n    \"1\" {\"name\": \"A\"}\n}")
        << QStringList{F + ":2:10: error: missing name separator: the module logs it and shows its error button",
                       F + ":2:8: note: a missing colon: type \":\" after the key, before its value"}
        << 2;
    // Where each entry is parsed on its own, what joins them must be JSON as well.
    QTest::newRow("parse error: another character where the colon goes")
        << QByteArray(R"({"1" x {"name": "A"}})")
        << QStringList{F + ":1:7: error: missing name separator: the module logs it and shows its error button",
                       F + ":1:5: note: a missing colon: type \":\" after the key, before its value"}
        << 2;
    // A trailing comma after the last entry gives the same pair of lines as one inside an entry.
    QTest::newRow("parse error: a trailing comma at the top level")
        << QByteArray(R"({"1": {"name": "A"},})")
        << QStringList{F + ":1:22: error: object is missing after a comma: the module logs it and shows its error button",
                       F + ":1:20: note: a trailing comma: JSON allows no comma before \"}\""}
        << 2;
    // The parser reads the whole text, copies that do not count included, so a slip in an ignored
    // copy still brings the error button. With no parse there is no finding on the repeated key
    // either.
    QTest::newRow("parse error: in a copy of a key the module ignores")
        << QByteArray(R"({"1": {"name": 01}, "1": {"name": "A"}})")
        << QStringList{F + ":1:18: error: unterminated object: the module logs it and shows its error button",
                       F + ":1:16: note: a leading zero: JSON numbers have none; write 1, not 01"}
        << 2;
    // Two objects and 1023 arrays make 1025 levels. The prefix is 12 characters, so the last
    // bracket opens at column 1035 and the error is one past it. No note follows, as there is no
    // slip of typing to point out.
    QTest::newRow("parse error: nested deeper than the module's parser goes, one level below the top")
        << QByteArray("{\"1\": {\"x\": " + QByteArray(1023, '[') + QByteArray(1023, ']') + "}}")
        << QStringList{F + ":1:1036: error: too deeply nested document: the module logs it and shows its error button"} << 2;
    // Nothing but one brace follows the complete object, so the advice is definite: delete that
    // one. Error and note have the same place.
    QTest::newRow("parse error: one closing brace too many at the end")
        << QByteArray("{\"1\": {\"name\": \"A\"}}\n}\n")
        << QStringList{F + ":2:1: error: garbage at the end of the document: the module logs it and shows its error button",
                       F + ":2:1: note: one \"}\" too many: the file's object ends before it; delete it"}
        << 2;
    // More entries follow, so the brace to delete is one before the end, and which one cannot be
    // told. The note points to column 20, where the object closed, and the error to the comma
    // after it.
    QTest::newRow("parse error: one closing brace too many, entries after it")
        << QByteArray(R"({"1": {"name": "A"}}, "2": {}})")
        << QStringList{F + ":1:21: error: garbage at the end of the document: the module logs it and shows its error button",
                       F + ":1:20: note: the file's object ends here, and more follows: one \"}\" too many before this one closed it early"}
        << 2;
    // Compare the unknown members row, where the icon is absent and the finding stands at the key,
    // 1:2. Here the author has a place to type the name in, so the finding is put at the empty
    // string.
    QTest::newRow("no icon: at the icon member written empty")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "icon": "", "data": "d"}})")
        << QStringList{F + ":1:39: warning: entry \"1\" has no icon", F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // An error and exit code 2, where a missing image is a warning with 1. If the check opened the
    // pipe to look at it, this row would not end, as no one writes to it.
    QTest::newRow("an icon that is a FIFO")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "icon": "fifo.png", "data": "d"}})")
        << QStringList{F + ":1:39: error: \"1\".icon \"fifo.png\" is not a regular file (IMAGES/fifo.png): the module shows no image for it",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 error, 0 warnings"}
        << 2;
    // A folder can carry a name that ends like an image's. It gets the same wording as the pipe,
    // since what matters is that neither is a regular file.
    QTest::newRow("an icon that is a folder")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "icon": "folder.png", "data": "d"}})")
        << QStringList{F + ":1:39: error: \"1\".icon \"folder.png\" is not a regular file (IMAGES/folder.png): the module shows no image for it",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 error, 0 warnings"}
        << 2;
    // Each of the three actions has its own wording for a missing payload. Entry 3 gets two
    // findings at one place, the wrong type and the emptiness that follows from it. Entry 4 emits
    // nothing and entry 5 is hidden, so neither is told about a payload.
    QTest::newRow("an action with no payload: said for each action, not for none")
        << QByteArray("{\"1\": {\"name\": \"A\", \"opt\": 1, \"icon\": \"a.png\", \"data\": \"\"},\n"
                      " \"2\": {\"name\": \"B\", \"opt\": 2, \"icon\": \"a.png\"},\n"
                      " \"3\": {\"name\": \"C\", \"opt\": 3, \"icon\": \"a.png\", \"data\": 7},\n"
                      " \"4\": {\"name\": \"D\", \"opt\": 0, \"icon\": \"a.png\"},\n"
                      " \"5\": {\"name\": \"E\", \"opt\": 1, \"icon\": \"a.png\", \"used\": 2}}")
        << QStringList{F + ":1:56: warning: entry \"1\" has no payload (\"data\" is empty): pressing it opens a display without saying which",
                       F + ":2:2: warning: entry \"2\" has no payload (\"data\" is empty): pressing it goes to a navigation node without saying which",
                       F + ":3:56: warning: \"3\".data is a number, not a string: it reads as empty; write \"7\", in quotes",
                       F + ":3:56: warning: entry \"3\" has no payload (\"data\" is empty): pressing it starts a program without saying which",
                       F + ":4:28: warning: \"4\".opt is 0: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ":5:2: note: entry \"5\" (\"E\") is hidden: \"used\" is 2",
                       F + ": 5 entries, 4 shown, 1 hidden; 5 warnings"}
        << 1;
    // An empty file is told apart from one that holds something unreadable, as text.png does. Both
    // are warnings.
    QTest::newRow("an icon that is empty")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "icon": "empty.png", "data": "d"}})")
        << QStringList{F + ":1:39: warning: \"1\".icon \"empty.png\" is empty (IMAGES/empty.png): the module shows no image for it",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // Entry 2 names the image exactly at the bound and draws nothing, so the comparison has to be
    // "more than" and not "at least".
    QTest::newRow("an icon of too many pixels")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "icon": "bomb.png", "data": "d"}, "2": {"name": "B", "opt": 1, "icon": "large.png", "data": "d"}})")
        << QStringList{F + ":1:39: error: \"1\".icon \"bomb.png\" would decode to 16785409 pixels (4097x4097), more than "
                           "4096x4096 (IMAGES/bomb.png): the module shows no image for it",
                       F + ": 2 entries, 2 shown, 0 hidden; 1 error, 0 warnings"}
        << 2;
    // The separator goes through the same bound as an icon. Only the opening words differ.
    QTest::newRow("a separator of too many pixels")
        << QByteArray(R"({"separator": "bomb.png", "1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d"}})")
        << QStringList{F + ":1:15: error: separator image \"bomb.png\" would decode to 16785409 pixels (4097x4097), more than "
                           "4096x4096 (IMAGES/bomb.png): the module shows no image for it",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 error, 0 warnings"}
        << 2;
    // The pixel count is the sum over the frames, while the size in brackets is that of one frame:
    // 3000x3000 is 9000000, times 3 and times 2. small.gif, at 16000000 in all, draws nothing.
    QTest::newRow("images of many frames")
        << QByteArray(R"({"separator": "frames.gif", "1": {"name": "A", "opt": 1, "icon": "pages.tiff", "data": "d"}, )"
                      R"("2": {"name": "B", "opt": 1, "icon": "small.gif", "data": "d"}})")
        << QStringList{F + ":1:15: error: separator image \"frames.gif\" would decode to 27000000 pixels (3000x3000), more than "
                           "4096x4096 (IMAGES/frames.gif): the module shows no image for it",
                       F + ":1:66: error: \"1\".icon \"pages.tiff\" would decode to 18000000 pixels (3000x3000), more than "
                           "4096x4096 (IMAGES/pages.tiff): the module shows no image for it",
                       F + ": 2 entries, 2 shown, 0 hidden; 2 errors, 0 warnings"}
        << 2;
    // The path is taken from the tree while the table is built and put into the JSON as file name
    // bytes. check() turns it back into IMAGES, so the expected line is the same on every machine.
    // The image exists; the warning is about the path alone.
    QTest::newRow("an absolute icon name")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "icon": ")") + QFile::encodeName(m_tree.imageDir()) + R"(/a.png", "data": "d"}})"
        << QStringList{F + ":1:39: warning: \"1\".icon \"IMAGES/a.png\" is an absolute path: the module takes it as it "
                           "stands, not from the image folder",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // The warning is about the "../" itself. "./a.png" in entry 2 also starts with a dot but stays
    // in the folder, so it passes without a word.
    QTest::newRow("names that climb out of the image folder")
        << QByteArray(R"({"separator": "../back_pixmap/sep.png", "1": {"name": "A", "opt": 1, "icon": "../back_pixmap/a.png", "data": "d"}, )"
                      R"("2": {"name": "B", "opt": 1, "icon": "./a.png", "data": "d"}})")
        << QStringList{F + ":1:15: warning: separator image \"../back_pixmap/sep.png\" climbs out of the image folder with \"../\"",
                       F + ":1:78: warning: \"1\".icon \"../back_pixmap/a.png\" climbs out of the image folder with \"../\"",
                       F + ": 2 entries, 2 shown, 0 hidden; 2 warnings"}
        << 1;
    // Entry 2's 4096 characters fit. One more and the caption is cut to 4095 plus the ellipsis,
    // which is 4096 again.
    QTest::newRow("a caption beyond the bound")
        << QByteArray(R"({"1": {"name": ")") + QByteArray(4097, 'x') + R"(", "opt": 1, "icon": "a.png", "data": "d"}, "2": {"name": ")"
               + QByteArray(4096, 'x') + R"(", "opt": 1, "icon": "a.png", "data": "d"}})"
        << QStringList{F + ":1:16: warning: entry \"1\"'s caption has 4097 characters: the bar shows the first 4095 and an "
                           "ellipsis (the signals carry it whole)",
                       F + ": 2 entries, 2 shown, 0 hidden; 1 warning"}
        << 1;
    // Entry 2 has no "opt" at all, which reads as 0. With no value to point to, the finding stands
    // at the entry's key, column 49, while that of entry 1 stands at its value.
    QTest::newRow("opt outside 1-3")
        << QByteArray(R"({"1": {"name": "A", "opt": 4, "icon": "a.png"}, "2": {"name": "B", "icon": "a.png"}})")
        << QStringList{F + ":1:28: warning: \"1\".opt is 4: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ":1:49: warning: \"2\".opt is 0: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ": 2 entries, 2 shown, 0 hidden; 2 warnings"}
        << 1;
    // A name with no file behind it and a file that is not an image get different wordings, since
    // the author has different things to look for. Both show where the checker looked.
    QTest::newRow("images not found")
        << QByteArray(R"({"separator": "gone.png", "1": {"name": "A", "opt": 1, "icon": "text.png", "data": "d"}, "2": {"name": "B", "opt": 1, "icon": "missing.png", "data": "d"}})")
        << QStringList{F + ":1:15: warning: separator image \"gone.png\" does not exist (looked for IMAGES/gone.png)",
                       F + ":1:64: warning: \"1\".icon \"text.png\" cannot be read as an image (IMAGES/text.png)",
                       F + ":1:127: warning: \"2\".icon \"missing.png\" does not exist (looked for IMAGES/missing.png)",
                       F + ": 2 entries, 2 shown, 0 hidden; 3 warnings"}
        << 1;
    // A guess is made for a swapped pair of letters and for a difference in case. None is made for
    // the name with a folder in it, nor for "fifo.pn", whose nearest file is the pipe and would be
    // no use as an icon.
    QTest::newRow("a misspelt image name: the folder's file it looks like")
        << QByteArray(R"({"separator": "sep.pgn", "1": {"name": "A", "opt": 1, "icon": "A.png", "data": "d"}, )"
                      R"("2": {"name": "B", "opt": 1, "icon": "sub/a.pn", "data": "d"}, "3": {"name": "C", "opt": 1, "icon": "fifo.pn", "data": "d"}})")
        << QStringList{F + ":1:15: warning: separator image \"sep.pgn\" does not exist (looked for IMAGES/sep.pgn): did you mean \"sep.png\"?",
                       F + ":1:63: warning: \"1\".icon \"A.png\" does not exist (looked for IMAGES/A.png): did you mean \"a.png\"?",
                       F + ":1:123: warning: \"2\".icon \"sub/a.pn\" does not exist (looked for IMAGES/sub/a.pn)",
                       F + ":1:186: warning: \"3\".icon \"fifo.pn\" does not exist (looked for IMAGES/fifo.pn)",
                       F + ": 3 entries, 3 shown, 0 hidden; 4 warnings"}
        << 1;
    // The hidden entry names an icon that does not exist and nothing is said of it: what is not
    // drawn cannot go wrong on the bar. The note alone leaves the exit code at 0.
    QTest::newRow("hidden entries are listed")
        << QByteArray("{\"1\": {" + good + "},\n  \"2\": {\"name\": \"Reports\", \"used\": 2, \"icon\": \"missing.png\"}}")
        << QStringList{F + ":2:3: note: entry \"2\" (\"Reports\") is hidden: \"used\" is 2",
                       F + ": 2 entries, 1 shown, 1 hidden; 0 warnings"}
        << 0;
    // The warning about the whole bar stands at the opening brace, so in the text report it comes
    // before the note on the entry, and it raises the exit code to 1.
    QTest::newRow("all hidden")
        << QByteArray(R"({"1": {"used": 2}})")
        << QStringList{F + ":1:1: warning: every entry is hidden: the bar is empty",
                       F + ":1:2: note: entry \"1\" (\"\") is hidden: \"used\" is 2",
                       F + ": 1 entry, 0 shown, 1 hidden; 1 warning"}
        << 1;
    // Each of the four Chinese characters before the 9 is three bytes. Counted in characters the 9
    // is at column 30; counted in bytes it would be at 38.
    QTest::newRow("columns count characters")
        << QByteArray("{\"总览\": {\"name\": \"总览\", \"opt\": 9, \"icon\": \"a.png\"}}")
        << QStringList{F + ":1:30: warning: \"总览\".opt is 9: pressing the button emits nothing (1 opens a display, 2 goes to a navigation node, 3 starts a program)",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
    // The key stands at byte 319, past the first 256 bytes, and at character 120.
    QTest::newRow("columns count characters past 256 bytes")
        << QByteArray("{\"1\": {\"name\": \"" + QByteArray("报").repeated(100) + "\", \"nmae\": 1, \"opt\": 1, \"icon\": \"a.png\", \"data\": \"d\"}}")
        << QStringList{F + ":1:120: warning: \"1\".nmae is not a member the module reads (did you mean \"name\"?)",
                       F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}
        << 1;
}

// The lines are compared first. When they differ the test ends there, so an exit code mismatch is
// reported only for rows whose text is right.
void ConfigCheckerTest::diagnostics()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QFETCH(int, exitCode);
    // Not one of the exit codes, so a result that was not filled in cannot pass for 0.
    int result = -1;
    QCOMPARE(check(content, &result), expected);
    QCOMPARE(result, exitCode);
}

// Three images are named and none can be found, but the cause is one. The checker is expected to
// say so once, and to place it at the first name it met in the text.
void ConfigCheckerTest::missingImageFolderIsOneWarning()
{
    ConfigChecker checker(F, QDir(m_tree.root() + QStringLiteral("/no-such-folder")));
    QCOMPARE(checker.check(R"({"separator": "sep.png", "1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d"},
                               "2": {"name": "B", "opt": 1, "icon": "b.png", "data": "d"}})"),
             ConfigChecker::Warnings);
    // A failed comparison leaves the test here, which also keeps first() from being called on an
    // empty list.
    QCOMPARE(checker.diagnostics().size(), 1);
    const Diagnostic &only = checker.diagnostics().first();
    QCOMPARE(only.text, QStringLiteral("the image folder ") + m_tree.root()
                            + QStringLiteral("/no-such-folder does not exist: no icon or separator image is shown"));
    QCOMPARE(only.line, 1);
    // The separator's value: its key runs from column 2 to 12, then come the colon and a space.
    QCOMPARE(only.column, 15);
}

// Three entries cover the three parts of the JSON report: one whose payload is rewritten, one that
// is hidden, and one that is shown although its "used" has the wrong type.
void ConfigCheckerTest::jsonHoldsDiagnosticsSummaryAndBar()
{
    ConfigChecker checker(F, QDir(m_tree.imageDir()));
    checker.check("{\"separator\": \"sep.png\",\n"
                  " \"1\": {\"name\": \"Alarms\", \"opt\": 2, \"icon\": \"a.png\", \"data\": \"alarms/2\"},\n"
                  " \"2\": {\"name\": \"Reports\", \"used\": 2},\n"
                  " \"3\": {\"name\": \"Trends\", \"used\": \"1\", \"opt\": 1, \"icon\": \"a.png\", \"data\": \"t\"}}");
    const QJsonObject json = jsonOf(checker);
    QCOMPARE(json.value(QStringLiteral("file")).toString(), F);
    QCOMPARE(json.value(QStringLiteral("result")).toInt(), 1);
    // The whole object is compared, so a member that is added to the summary later has to be added
    // here as well. Entry 3's "1" reads as 0 and not as a number that hides it, hence 2 shown.
    QCOMPARE(json.value(QStringLiteral("summary")).toObject(),
             (QJsonObject{{QStringLiteral("entries"), 3}, {QStringLiteral("shown"), 2}, {QStringLiteral("hidden"), 1},
                          {QStringLiteral("errors"), 0}, {QStringLiteral("warnings"), 1}}));

    const QJsonArray diagnostics = json.value(QStringLiteral("diagnostics")).toArray();
    // Two notes, on the rewritten payload and the hidden entry, and one warning. The notes are
    // listed here although the summary has no count for them.
    QCOMPARE(diagnostics.size(), 3);
    // The path gives the key and the member as separate strings, so a reader need not take the
    // quoted name in the text apart.
    QCOMPARE(diagnostics.at(2).toObject(),
             (QJsonObject{{QStringLiteral("severity"), QStringLiteral("warning")},
                          {QStringLiteral("line"), 4},
                          {QStringLiteral("column"), 34},
                          {QStringLiteral("path"), QJsonArray{QStringLiteral("3"), QStringLiteral("used")}},
                          {QStringLiteral("text"),
                           QStringLiteral("\"3\".used is a string, not a whole number: it reads as 0; write 1 without quotes")}}));

    const QJsonObject bar = json.value(QStringLiteral("bar")).toObject();
    // Separators stand between buttons: two buttons have one between them. The hidden entry adds
    // none.
    QCOMPARE(bar.value(QStringLiteral("separators")).toInt(), 1);
    QCOMPARE(bar.value(QStringLiteral("hidden")).toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("2")}, {QStringLiteral("caption"), QStringLiteral("Reports")}}}));
    const QJsonArray buttons = bar.value(QStringLiteral("buttons")).toArray();
    QCOMPARE(buttons.size(), 2);
    // The payload is what the host receives, alarms/0, and "rewritten" tells that it differs from
    // the alarms/2 in the text. The position counts from 0, unlike lines and columns.
    QCOMPARE(buttons.at(0).toObject(),
             (QJsonObject{{QStringLiteral("position"), 0},
                          {QStringLiteral("key"), QStringLiteral("1")},
                          {QStringLiteral("caption"), QStringLiteral("Alarms")},
                          {QStringLiteral("icon"), QStringLiteral("a.png")},
                          {QStringLiteral("signal"), QStringLiteral("onNavigationClicked")},
                          {QStringLiteral("payload"), QStringLiteral("alarms/0")},
                          {QStringLiteral("rewritten"), true}}));
    // Entry 2 is hidden and therefore not among the buttons, so the second button is entry 3.
    QCOMPARE(buttons.at(1).toObject().value(QStringLiteral("key")).toString(), QStringLiteral("3"));
    QCOMPARE(buttons.at(1).toObject().value(QStringLiteral("rewritten")).toBool(), false);
}

// The signal column holds a JSON value and not a string, so that a row can ask for null, which is
// neither an empty string nor a missing member.
void ConfigCheckerTest::jsonButtonFields_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QJsonValue>("signal");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("navigation with a 2") << QByteArray(R"({"name": "A", "opt": 2, "data": "a/2"})")
                                         << QJsonValue(QStringLiteral("onNavigationClicked")) << "a/0" << true;
    // The same signal as the row above, but with no 2 to replace. "rewritten" tells of a change
    // that took place, not of the kind of button.
    QTest::newRow("navigation without a 2") << QByteArray(R"({"name": "A", "opt": 2, "data": "a/1"})")
                                            << QJsonValue(QStringLiteral("onNavigationClicked")) << "a/1" << false;
    // The replacement belongs to navigation alone: the 2 in a display's payload comes through as
    // it was written.
    QTest::newRow("display with a 2") << QByteArray(R"({"name": "A", "opt": 1, "data": "a/2"})")
                                      << QJsonValue(QStringLiteral("onGraphClicked")) << "a/2" << false;
    QTest::newRow("program") << QByteArray(R"({"name": "A", "opt": 3, "data": "run 2"})")
                             << QJsonValue(QStringLiteral("onExternClicked")) << "run 2" << false;
    // The payload is still reported although no signal would carry it.
    QTest::newRow("a press emits nothing") << QByteArray(R"({"name": "A", "opt": 7, "data": "a/2"})") << QJsonValue() << "a/2" << false;
    // With no "opt" the value is 0, which emits nothing, and the absent payload is written as an
    // empty string.
    QTest::newRow("no opt at all") << QByteArray(R"({"name": "A"})") << QJsonValue() << "" << false;
}

void ConfigCheckerTest::jsonButtonFields()
{
    QFETCH(QByteArray, entry);
    QFETCH(QJsonValue, signal);
    QFETCH(QString, payload);
    QFETCH(bool, rewritten);
    ConfigChecker checker(F, QDir(m_tree.imageDir()));
    (void)checker.check("{\"1\": " + entry + "}");
    // If the report has no buttons, at(0) gives an undefined value and so an empty object, and the
    // check for "signal" below fails in place of a crash.
    const QJsonObject button =
        jsonOf(checker).value(QStringLiteral("bar")).toObject().value(QStringLiteral("buttons")).toArray().at(0).toObject();
    // The member has to be written even when its value is null, so its presence is asked for
    // separately from its value.
    QVERIFY(button.contains(QStringLiteral("signal")));
    QCOMPARE(button.value(QStringLiteral("signal")), signal);
    QCOMPARE(button.value(QStringLiteral("payload")).toString(), payload);
    QCOMPARE(button.value(QStringLiteral("rewritten")).toBool(), rewritten);
}

void ConfigCheckerTest::jsonLeavesOutThePlaceOfWholeFileFindings()
{
    // A finding about the whole file has no place, rather than 0:0; "result" is the exit status.
    ConfigChecker checker(m_tree.root() + QStringLiteral("/no-such.json"), QDir(m_tree.imageDir()));
    // run() reads the file by its name, while the other tests mostly hand the text to check().
    // Here there is none to read.
    QCOMPARE(checker.run(), ConfigChecker::Errors);
    const QJsonObject json = jsonOf(checker);
    QCOMPARE(json.value(QStringLiteral("result")).toInt(), 2);
    const QJsonObject finding = json.value(QStringLiteral("diagnostics")).toArray().at(0).toObject();
    QCOMPARE(finding.value(QStringLiteral("severity")).toString(), QStringLiteral("error"));
    // Asking whether the member is there matters: value() turned into a number would give 0 for a
    // missing line as well as for a written 0.
    QVERIFY(!finding.contains(QStringLiteral("line")));
    QVERIFY(!finding.contains(QStringLiteral("column")));
    // Nothing was read, so there is nothing to count. A summary of zeros would look like a file
    // that was read and found empty.
    QVERIFY(!json.contains(QStringLiteral("summary")));
}

void ConfigCheckerTest::aFileThatCannotBeReadIsNamedOnOneLine()
{
    // A terminal's escape and a line end in the name are shown as the file's name is shown.
    ConfigChecker checker(m_tree.root() + QStringLiteral("/gone\x1b[2J\n.json"), QDir(m_tree.imageDir()));
    // The file does not exist, so the name reaches the message through the same path as in the
    // test before.
    QCOMPARE(checker.run(), ConfigChecker::Errors);
    QCOMPARE(checker.diagnostics().size(), 1);
    // The doubled backslashes are single ones in the message: the escape character is shown as six
    // plain characters and the line end as two, and the finding stays on one line. The tree's root
    // is put in as it is.
    QCOMPARE(checker.diagnostics().constFirst().text, QStringLiteral("cannot read the file (no such file %1/gone\\u001b[2J\\n.json): the "
                                                                     "module shows its error button")
                                                          .arg(m_tree.root()));
}

void ConfigCheckerTest::aKeyWithARawNulIsAnError()
{
    // The length is given because the text holds NUL bytes: without it the array would end at the
    // first of them, inside the second key. The count of 67 covers the text up to its last brace
    // and has to follow any change to the literal.
    const QByteArray text("{\"1\": {\"name\": \"A\", \"opt\": 1, \"icon\": \"a.png\"}, \"\0x\": {}, \"\0y\": {}}", 67);
    ConfigChecker checker(F, QDir(m_tree.imageDir()));
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 takes "\0x" and "\0y" for one key: which copy counts cannot be told.
    QCOMPARE(checker.check(text), ConfigChecker::Errors);
    // The checker also records the condition, so a caller can ask for it without searching the
    // messages.
    QVERIFY(checker.hasCutKeys());
    QCOMPARE(checker.diagnostics().constFirst().severity, Diagnostic::Error);
    QVERIFY(checker.diagnostics().constFirst().text.contains(QStringLiteral("raw NUL byte")));
#else
    // Qt 6 keeps the two keys apart, so this is no error there. The exact outcome is left open,
    // because the entries with nothing in them draw findings of their own.
    QVERIFY(checker.check(text) != ConfigChecker::Errors);
    QVERIFY(!checker.hasCutKeys());
#endif
}

// Each row gives the number of members and the indexes, from 0, of the two that share a key. The
// first index is the smaller one.
void ConfigCheckerTest::theCopyCalledIgnoredIsTheOneTheModuleDrops_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Qt 5 may keep the first copy in objects of more than 16 members.
    QTest::newRow("16 members, first and middle") << 16 << 0 << 8;
    // One member more than the row above and the same two places, so the two rows differ only in
    // which side of the threshold they are on.
    QTest::newRow("17 members, first and middle") << 17 << 0 << 8;
    QTest::newRow("17 members, middle and last") << 17 << 8 << 16;
    QTest::newRow("17 members, first and last") << 17 << 0 << 16;
    QTest::newRow("40 members, side by side") << 40 << 20 << 21;
    QTest::newRow("200 members, fourth and middle") << 200 << 3 << 100;
}

// Builds an object with one key given twice, asks Qt's own parser which copy it kept, and requires
// the checker to call the other one ignored. Since the answer comes from the Qt in use, the test
// holds whether the first or the last copy wins.
void ConfigCheckerTest::theCopyCalledIgnoredIsTheOneTheModuleDrops()
{
    QFETCH(int, size);
    QFETCH(int, first);
    QFETCH(int, second);
    // One member a line, so that a copy's line tells which one it is.
    QByteArrayList members;
    for (int i = 0; i < size; ++i) {
        // The two copies share the key "d" and the rest are numbered, so nothing else repeats. The
        // caption carries the index and is what tells the copies apart after parsing.
        const QByteArray key = i == first || i == second ? QByteArray("d") : QByteArray::number(i);
        members << '"' + key + "\": {\"name\": \"N" + QByteArray::number(i) + "\", \"opt\": 1, \"icon\": \"a.png\", \"data\": \"d\"}";
    }
    const QByteArray text = "{\n" + members.join(",\n") + "\n}\n";
    const QString read = QJsonDocument::fromJson(text).object().value(QStringLiteral("d")).toObject().value(QStringLiteral("name")).toString();
    // Anything but the first copy's caption is taken to be the second's. The comparison on the
    // next line then confirms it, so a failed parse does not slip through as "second".
    const int kept = read == QStringLiteral("N%1").arg(first) ? first : second;
    QCOMPARE(read, QStringLiteral("N%1").arg(kept));
    const int ignored = kept == first ? second : first;

    ConfigChecker checker(F, QDir(m_tree.imageDir()));
    QCOMPARE(checker.check(text), ConfigChecker::Warnings);
    // Makes sure there is exactly one warning, which the search below needs: it dereferences what
    // it finds without comparing it with the end.
    QCOMPARE(checker.warnings(), 1);
    // Searched by severity because notes may stand beside the warning, for instance on the order
    // of the keys.
    const auto warning = *std::find_if(checker.diagnostics().cbegin(), checker.diagnostics().cend(),
                                       [](const Diagnostic &d) { return d.severity == Diagnostic::Warning; });
    QCOMPARE(warning.line, ignored + 2);
    QCOMPARE(warning.text, QStringLiteral("\"d\" is given again on line %1; this copy is ignored").arg(kept + 2));
    // Not only the message but also the model must come from the copy Qt kept; otherwise the
    // report would describe one button and the module show another.
    QCOMPARE(checker.model().entries.value(QStringLiteral("d")).name, read);
}

void ConfigCheckerTest::aFileBeyondTheModulesBoundIsAnError()
{
    // Valid JSON: only its size makes the module show its error button. What the text holds
    // is said all the same, for the author who makes it smaller.
    const QByteArray valid = R"({"1": {"name": "A", "opt": 9, "icon": "a.png", "data": "d"}})";
    // Spaces after the last brace are valid JSON, so the padding changes the size and nothing
    // else. The result is exactly as long as the limit.
    const QByteArray bound = valid + QByteArray(int(RegularFile::configurationLimit) - valid.size(), ' ');
    const QString opt = F + QStringLiteral(":1:28: warning: \"1\".opt is 9: pressing the button emits nothing (1 opens a "
                                           "display, 2 goes to a navigation node, 3 starts a program)");
    int result = -1;
    // At the limit the file is still read, and the one finding is the ordinary warning.
    QCOMPARE(check(bound, &result), (QStringList{opt, F + ": 1 entry, 1 shown, 0 hidden; 1 warning"}));
    QCOMPARE(result, int(ConfigChecker::Warnings));
    // One more space makes 67108865 bytes. The size error has no place and comes first, and what
    // is found in the text follows it. The outcome rises to Errors while the warning is still
    // counted.
    QCOMPARE(check(bound + ' ', &result),
             (QStringList{F + ": error: the file holds 67108865 bytes, more than the module reads (67108864): it logs a parse "
                              "error and shows its error button; what follows is said of the text as if the module read it",
                          opt, F + ": 1 entry, 1 shown, 0 hidden; 1 error, 1 warning"}));
    QCOMPARE(result, int(ConfigChecker::Errors));

    // The bar is the module's: its error button, whichever way the text came.
    ConfigChecker checker(F, QDir(m_tree.imageDir()));
    // The same checker is used for both rounds: first with the bare text, then with its parse
    // given. The second must not be able to skip the size check because the parse is already
    // there.
    for (int given = 0; given < 2; ++given) {
        QCOMPARE(given ? checker.check(IndexedText{bound + ' ', QJsonDocument::fromJson(bound + ' '), {}, {}}) : checker.check(bound + ' '),
                 ConfigChecker::Errors);
        QVERIFY(checker.model().errorBar());
        QVERIFY(checker.model().buttons.isEmpty());
        const QJsonObject bar = jsonOf(checker).value(QStringLiteral("bar")).toObject();
        QCOMPARE(bar.value(QStringLiteral("errorBar")), QJsonValue(true));
        // The list is present and empty, so a reader of the report can go through it without
        // asking first.
        QCOMPARE(bar.value(QStringLiteral("buttons")), QJsonValue(QJsonArray()));
        // The summary describes the text, which has one entry, while the bar describes what the
        // module shows, which is none of it.
        QCOMPARE(jsonOf(checker).value(QStringLiteral("summary")).toObject().value(QStringLiteral("entries")), QJsonValue(1));
    }
}

void ConfigCheckerTest::positionsAreCountedInTheText()
{
    // Random texts of one-, two-, three- and four-byte characters and line ends, across the
    // samples columns are counted from; positions asked for in runs forward, as findings
    // mostly come, and in jumps back and forth. Each is what a count from the start says.
    const QByteArrayList pieces{"a", "\n", "\xC3\xA9", "\xE6\x8A\xA5", "\xF0\x9F\x98\x80", "  ", "\r\n"};
    // Fixed seeds make the texts and the steps the same on every run, so a failure that names its
    // seed can be repeated.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator random(seed);
        // About one text in four begins with a byte-order mark. The count starts after it, so the
        // first character is at 1:1 either way.
        QByteArray text = random.bounded(4) == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        const int start = int(text.size());
        const int length = int(random.bounded(3000));
        // Positions are asked for only at these offsets, so the inside of a character, or the gap
        // between a carriage return and its line feed, is not among the questions.
        QVector<int> starts; // where characters start
        while (text.size() < length) {
            starts << int(text.size());
            text += pieces.at(int(random.bounded(int(pieces.size()))));
        }
        // The end of the text is a place as well: errors about something unfinished are put there.
        starts << int(text.size());
        // One object answers all sixty questions on a text. Whatever it remembers from one answer
        // to speed up the next is thereby put to the test, forward and backward.
        const JsonMembers source(text);
        QStringList steps;
        int at = int(random.bounded(int(starts.size())));
        for (int step = 0; step < 60; ++step) {
            // Two steps in three go forward by up to 39 characters, stopping at the end of the
            // text; the third jumps to any place, which may be behind.
            at = random.bounded(3) ? qMin(at + int(random.bounded(40)), int(starts.size()) - 1) : int(random.bounded(int(starts.size())));
            const int offset = starts.at(at);
            int line = 1;
            int column = 1;
            for (int i = start; i < offset; ++i) {
                if (text.at(i) == '\n') {
                    ++line;
                    // Only the line feed ends a line. A carriage return before it counts as a
                    // character, which shows in no later column because the line is over.
                    column = 1;
                } else if ((uchar(text.at(i)) & 0xC0) != 0x80) {
                    // The bytes after the first in a UTF-8 character have the form 10xxxxxx, and
                    // these are skipped. E6 8A A5 therefore counts once, for E6, and a four-byte
                    // character also takes one column.
                    ++column;
                }
            }
            const JsonMembers::Position found = source.locate(offset);
            // The offsets asked for so far are kept because an answer may depend on the ones
            // before it; the failing offset alone might not show the mistake.
            steps << QString::number(offset);
            QVERIFY2(found.line == line && found.column == column,
                     qPrintable(QStringLiteral("seed %1, offsets %2: %3:%4, counted %5:%6")
                                    .arg(seed)
                                    .arg(steps.join(QLatin1Char(' ')))
                                    .arg(found.line)
                                    .arg(found.column)
                                    .arg(line)
                                    .arg(column)));
        }
    }
}

// The kinds are listed in the order of diagnostics(), which is not the order of the text report:
// several rows below have a finding that stands earlier in the text but comes later in the list.
void ConfigCheckerTest::findingsCarryTheirKind_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("kinds");
    // Lets the kinds be written as a plain list in braces, which the stream operator of a row
    // would not take.
    const auto row = [](const char *name, const QByteArray &content, const QStringList &kinds) {
        QTest::newRow(name) << content << kinds;
    };
    row("empty", "", {"empty-file"});
    // The error and the note that explains it have kinds of their own, so a reader can tell the
    // hint from the fault.
    row("not JSON", R"({"1": {"name": "A",}})", {"parse-error", "parse-hint"});
    row("an array", "[1]", {"top-level-array"});
    // Two complete entries, so the repeated key is the one thing to report.
    row("a key given twice", R"({"1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d"}, "1": {"name": "B", "opt": 1, "icon": "a.png", "data": "d"}})",
        {"duplicate-key"});
    // One slip in each of four members, in the order they are written: 1.5, a number in quotes,
    // 1e12, which is whole but beyond 32 bits, and a misspelt name.
    row("members", R"({"1": {"name": "A", "opt": 1.5, "used": "1", "icon": "a.png", "data": "d", "web": 1e12, "nmae": 1}})",
        {"fractional-number", "wrong-type", "out-of-range", "unknown-member"});
    row("a press that emits nothing", R"({"1": {"name": "A", "opt": 9, "icon": "a.png", "data": "d"}})", {"no-signal"});
    // The icon stands before "data" in the text, yet its finding comes second in the list.
    row("a navigation payload and an image that is not one", R"({"1": {"name": "A", "opt": 2, "icon": "text.png", "data": "a/2"}})",
        {"payload-rewritten", "not-an-image"});
    row("an image that blocks", R"({"1": {"name": "A", "opt": 1, "icon": "fifo.png", "data": "d"}})", {"image-not-a-file"});
    // Reading SVG depends on a plugin of the Qt installation. Without it the image would be
    // reported as something else, so the row is left out.
    if (QImageReader::supportedImageFormats().contains("svg"))
        row("an SVG that names a file", R"({"1": {"name": "A", "opt": 1, "icon": "names.svg", "data": "d"}})", {"image-refers-to-files"});
    // The warning that every entry is hidden comes last, as it is known only after the entries
    // have been seen. In the text report it would come first, at 1:1.
    row("nothing shown", R"({"separator": 1, "2": {"used": 2}})", {"separator-not-a-string", "hidden-entry", "all-hidden"});
    row("a blank button", R"({"1": {"name": " ", "opt": 1, "data": "d"}})", {"empty-button"});
    // Entries 1 and 3 share the letter A, as case makes no difference. The doubled mark in entry 2
    // stands for the character itself and sets no letter, so it takes no part.
    row("two captions with one Alt letter", R"({"1": {"name": "&Alarms", "opt": 1, "icon": "a.png", "data": "d"}, "2": {"name": "Fish && Chips", "opt": 1, "icon": "a.png", "data": "d"}, "3": {"name": "&archive", "opt": 1, "icon": "a.png", "data": "d"}})",
        {"shared-alt-letter"});
    QByteArray many = "{";
    // The loop includes the limit, which makes one button more than allowed. Keys are padded to
    // five digits so that their order as text is their order as numbers; otherwise a second kind
    // would appear in the list.
    for (int i = 0; i <= ButtonInfoSchema::buttonLimit; ++i)
        many += (i ? ",\n\"" : "\"") + QByteArray::number(i).rightJustified(5, '0') + R"(": {"name": "A", "opt": 1, "icon": "a.png", "data": "d"})";
    row("more buttons than a bar takes", many + "}", {"too-many-buttons"});
    // "10" comes before "9" as text although it is the larger number.
    row("numbers as text", R"({"10": {"name": "A", "opt": 1, "icon": "a.png", "data": "d"}, "9": {"name": "B", "opt": 1, "icon": "a.png", "data": "d"}})",
        {"keys-ordered-as-text"});
}

// The kinds are read from the checker itself, with no report in between, and the whole list is
// compared: order, repeats and extra findings all count.
void ConfigCheckerTest::findingsCarryTheirKind()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, kinds);
    ConfigChecker checker(F, QDir(m_tree.imageDir()));
    (void)checker.check(content);
    QStringList found;
    for (const Diagnostic &diagnostic : checker.diagnostics())
        found << Diagnostic::kindId(diagnostic.kind);
    QCOMPARE(found, kinds);
}

// The entries are named in the order of the bar, 1 before 2, though entry 2 is written first.
// Entry 3 has a letter too, but no other entry uses E, so it must not be mentioned.
void ConfigCheckerTest::aSharedAltLetterNamesEveryEntry()
{
    const QStringList lines = check(R"({"2": {"name": "&Archive", "opt": 1, "icon": "a.png", "data": "d"},
        "1": {"name": "&Alarms", "opt": 1, "icon": "a.png", "data": "d"}, "3": {"name": "Tr&ends", "opt": 1, "icon": "a.png", "data": "d"}})");
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral(R"(entry "1" ("&Alarms") and entry "2" ("&Archive") share the Alt letter A)")), qPrintable(all));
    QVERIFY2(!all.contains(QLatin1String("Tr&ends")), qPrintable(all));
}

void ConfigCheckerTest::kindIdsAreDistinct()
{
    // A report names a rule by its kind's id: two kinds under one id would be one rule.
    QSet<QString> ids;
    // The kinds are taken to be numbered from 0 to kindCount - 1 without a gap, since each number
    // is cast to a kind. A kind added past the count would not be tested.
    for (int kind = 0; kind < Diagnostic::kindCount; ++kind) {
        const QString id = Diagnostic::kindId(Diagnostic::Kind(kind));
        // The number is printed here and not the id, which would tell nothing when it is empty or
        // "unknown".
        QVERIFY2(!id.isEmpty() && id != QLatin1String("unknown"), qPrintable(QString::number(kind)));
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids << id;
    }
}

// One row for each file directly in the corpus folder that parses, named after the file. The
// folder's path is compiled in.
void ConfigCheckerTest::textFindingsAreInLineOrder_data()
{
    QTest::addColumn<QByteArray>("content");
    QDirIterator corpus(QStringLiteral(BGW_CORPUS_DIR), QDir::Files);
    while (corpus.hasNext()) {
        QFile file(corpus.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A parse error's hints follow the error they explain, wherever they stand.
        const QByteArray text = file.readAll();
        // An array parses too and is kept; what is left out are the texts with a parse error, for
        // which the order does not hold.
        if (!QJsonDocument::fromJson(text).isNull())
            QTest::newRow(qPrintable(corpus.fileName())) << text;
    }
}

// Reads the places back from the printed lines and requires that they do not go down. A finding
// without a place, about the whole file, may only come before the first one that has one.
void ConfigCheckerTest::textFindingsAreInLineOrder()
{
    // As an editor lists them: the findings of the whole top level (key order, keys given
    // twice) come in among the entries' own, where they stand.
    QFETCH(QByteArray, content);
    const QStringList lines = check(content);
    QVector<QPair<int, int>> places;
    // The file name is escaped because its dot would otherwise match any character. A summary line
    // has a space after the name's colon and not a number, so it does not match.
    const QRegularExpression place(QStringLiteral("^%1:(\\d+):(\\d+): ").arg(QRegularExpression::escape(F)));
    for (const QString &line : lines) {
        const QRegularExpressionMatch found = place.match(line);
        // A match adds its place as a pair, which compares by line first and then by column. The
        // last line is exempt from the check below it, because the summary has no place and
        // belongs at the end.
        if (found.hasMatch())
            places << qMakePair(found.captured(1).toInt(), found.captured(2).toInt());
        else if (!places.isEmpty() && line.startsWith(F + QStringLiteral(": ")) && line != lines.last())
            QFAIL(qPrintable(QStringLiteral("a finding about the whole file after one with a place:\n") + lines.join(QLatin1Char('\n'))));
    }
    // Equal neighbours are in order, so two findings at one value pass.
    QVERIFY2(std::is_sorted(places.cbegin(), places.cend()), qPrintable(lines.join(QLatin1Char('\n'))));
}

// Runs the tests with a core application and no window system, so they work on a machine without a
// display. The include after it brings in the meta-object code, which a class with Q_OBJECT needs
// when it is defined in a source file.
QTEST_GUILESS_MAIN(ConfigCheckerTest)
#include "tst_configchecker.moc"

