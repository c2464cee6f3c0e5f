// The edit command as scripts run it: operations in order, all or nothing, a diff with
// --dry-run, the checker's findings afterwards, and a file that a failed save leaves intact.
#include "FolderLock.h"
#include "RegularFile.h"
#include "SmallDisk.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Line and column numbers expected further down refer to this text: entry "1" stands at 3:5 and
// entry "3" at 4:5. Entry "1" has no "data", so the checker gives one warning on the untouched
// sample; entry "3" has a payload and gives none. The gap at key "2" leaves room for renames, and
// a changed space or line break here breaks the byte comparisons.
const char sample[] = "{\n    \"separator\": \"s.png\",\n    \"1\": {\"name\": \"Overview\", \"opt\": 1, \"icon\": \"i.png\"},\n"
                      "    \"3\": {\"name\": \"Alarms\", \"opt\": 2, \"icon\": \"i.png\", \"data\": \"a\"}\n}\n";

} // namespace

// Qt Test calls the private slots in the order they are declared, feeds a test from the slot of
// the same name ending in _data, and calls init() before each row. The tests start the staged
// command as a separate process and judge it from outside, by exit status, output and the state of
// the file on disk. One folder serves the whole object, so what a test leaves beside the model
// file or in the folder's permissions is still there for the next.
class EditCommandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void operationsApplyInOrder();
    void anyErrorLeavesTheFileUntouched_data();
    void anyErrorLeavesTheFileUntouched();
    void aFileThatDoesNotParseIsNotEdited_data();
    void aFileThatDoesNotParseIsNotEdited();
    void valuesFollowTheMemberTable_data();
    void valuesFollowTheMemberTable();
    void eachOperationSeesTheOnesBefore_data();
    void eachOperationSeesTheOnesBefore();
    void aResultEqualToTheFileIsNotWritten_data();
    void aResultEqualToTheFileIsNotWritten();
    void dryRunPrintsTheDiffAndWritesNothing();
    void dryRunFindingsAreOfTheEditedText_data();
    void dryRunFindingsAreOfTheEditedText();
    void aDryRunWhoseDiffFailsSaysSo_data();
    void aDryRunWhoseDiffFailsSaysSo();
    void editsReachWhatTheModuleReads_data();
    void editsReachWhatTheModuleReads();
    void aFolderThatCannotTakeTheSaveLeavesTheOriginal();
    void aSaveThatCannotKeepTheOwnerIsRefused();
    void twoSavesAtOnceLoseNoChange();
    void aSaveThatWaitedChecksWhatItWrote();
    void aLinkSwappedInDuringTheSaveLeadsItNowhereElse_data();
    void aLinkSwappedInDuringTheSaveLeadsItNowhereElse();
    void aRemovedLeftoverIsTold();
    void aChangeTooWideToShowIsTold();
    void namesAreShownOnOneLineAndFound_data();
    void namesAreShownOnOneLineAndFound();
    void aFullDiskFailsTheSchema();
    void wordsThatAreNotUtf8AreRefused_data();
    void wordsThatAreNotUtf8AreRefused();
    void aFileBeyondTheToolsBoundIsRefusedUnread();

private:
    // Runs the edit command on m_file with the given operations. Tests that need another
    // environment, user or file, or a process running alongside, start the command themselves.
    ToolResult edit(const QStringList &arguments);
    // program and arguments made to run as nobody (root's rights dropped); why not, if not.
    static QString asNobody(QString *program, QStringList *arguments);
    // The file's bytes as they are now, read afresh at each call. A file that cannot be opened
    // gives an empty array, which differs from sample, so a comparison with the sample also fails
    // when the file is gone.
    QByteArray content() const;

    // Made once with the test object and removed with it, not between tests.
    QTemporaryDir m_dir;
    // The same path in each test, set by init(). It is absolute, and the command's messages are
    // expected to repeat it in just this form.
    QString m_file;
};

// Runs before each test function and each data row, so a row never starts from the text an earlier
// row saved. Other files in the folder are left as they are.
void EditCommandTest::init()
{
    // mkpath() also succeeds when the folder is there already, which it is from the second call
    // on.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("model")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("back_pixmap")));
    // The two pictures bear the names the sample gives as icon and separator. The complete lists
    // of findings expected below have none about a picture.
    QImage(4, 4, QImage::Format_RGB32).save(m_dir.filePath(QStringLiteral("back_pixmap/i.png")));
    QImage(4, 4, QImage::Format_RGB32).save(m_dir.filePath(QStringLiteral("back_pixmap/s.png")));
    m_file = m_dir.filePath(QStringLiteral("model/ButtonGroupWidget.json"));
    // Puts the sample back whatever the previous test did to the file. Tests that need other text
    // overwrite it again before they run the command.
    TestDataTree().writeFile(m_file, sample);
}

ToolResult EditCommandTest::edit(const QStringList &arguments)
{
    // The file comes before the operations, and the working folder is the temporary one. The
    // arguments go to the process as a list, so no shell sees them and values with blanks or
    // quotes need no escaping.
    return runTool(QStringLiteral(BGW_STAGED_PREVIEW), QStringList{QStringLiteral("edit"), m_file} + arguments, m_dir.path());
}

QByteArray EditCommandTest::content() const
{
    QFile file(m_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void EditCommandTest::operationsApplyInOrder()
{
    // Renamed first, then set under the new key: the order given is the order applied.
    const ToolResult result = edit({QStringLiteral("--rename"), QStringLiteral("3=2"), QStringLiteral("--set"),
                                    QStringLiteral("2.name=Alarme"), QStringLiteral("--set=2.used=2"),
                                    QStringLiteral("--add"), QStringLiteral(R"(4={"name": "Logbook", "opt": 3})")});
    // The checker's warnings do not alter the status: three are expected in this run, and it still
    // has to exit with 0.
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The renamed entry stays where "3" stood, its new member "used" goes after its last one, and
    // the added entry goes to the end. "--set=2.used=2" shows that the option may be joined to its
    // value: the first equals sign ends the option, the next one ends KEY.MEMBER. In the findings
    // below, the hidden entry "2" is a note and is not counted: one warning for "1" and two for
    // "4" make the 3 in the summary.
    QCOMPARE(content(), QByteArray("{\n    \"separator\": \"s.png\",\n    \"1\": {\"name\": \"Overview\", \"opt\": 1, \"icon\": \"i.png\"},\n"
                                   "    \"2\": {\"name\": \"Alarme\", \"opt\": 2, \"icon\": \"i.png\", \"data\": \"a\", \"used\": 2},\n"
                                   "    \"4\": {\"name\": \"Logbook\", \"opt\": 3}\n}\n"));
    // Then the checker on the result.
    QCOMPARE(result.out, (QStringList{m_file + QStringLiteral(":3:5: warning: entry \"1\" has no payload (\"data\" is empty): pressing it "
                                                              "opens a display without saying which"),
                                      m_file + QStringLiteral(":4:5: note: entry \"2\" (\"Alarme\") is hidden: \"used\" is 2"),
                                      m_file + QStringLiteral(":5:5: warning: entry \"4\" has no payload (\"data\" is empty): pressing it "
                                                              "starts a program without saying which"),
                                      m_file + QStringLiteral(":5:5: warning: entry \"4\" has no icon"),
                                      m_file + QStringLiteral(": 3 entries, 2 shown, 1 hidden; 3 warnings")}));
}

// A row holds the arguments and the beginning of the message, which repeats the failing operation
// as typed, so that a script with several operations can tell which one was refused.
void EditCommandTest::anyErrorLeavesTheFileUntouched_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The first operation is valid by itself. It must not reach the file once the second has
    // failed, which is the all or nothing rule; the message names the second one only.
    QTest::newRow("second of two fails") << QStringList{"--set", "1.name=Ok", "--set", "3.colour=1"}
                                         << "bgw-preview edit: --set 3.colour=1: \"colour\" is not a member the module reads";
    QTest::newRow("no such key") << QStringList{"--remove", "9"} << "bgw-preview edit: --remove 9: there is no entry \"9\"";
    QTest::newRow("new key exists") << QStringList{"--rename", "1=3"} << "bgw-preview edit: --rename 1=3: there is an entry \"3\" already";
    QTest::newRow("object not JSON") << QStringList{"--add", "5={name: x}"} << "bgw-preview edit: --add 5={name: x}: {name: x} is not a JSON object";
    QTest::newRow("malformed") << QStringList{"--set", "1name=x"} << "bgw-preview edit: --set 1name=x: takes KEY.MEMBER=VALUE";
    QTest::newRow("unknown option") << QStringList{"--sett", "1.name=x"} << "bgw-preview edit: Unknown option 'sett'.";
    QTest::newRow("text for a number") << QStringList{"--set", "1.used=yes"}
                                       << "bgw-preview edit: --set 1.used=yes: \"used\" takes a whole number from -2147483648 to 2147483647, not yes";
    // A list is not split and its first number is not taken: the whole text "1,2" is refused and
    // quoted.
    QTest::newRow("several values for a number") << QStringList{"--set", "1.opt=1,2"}
                                                 << "bgw-preview edit: --set 1.opt=1,2: \"opt\" takes a whole number from -2147483648 to 2147483647, not 1,2";
    // The sample has two buttons, so the positions are 0 and 1, and the separator takes none. A
    // well-formed number past the end gets this message, unlike the malformed positions below.
    QTest::newRow("move past the last button") << QStringList{"--move", "1=2"}
                                               << "bgw-preview edit: --move 1=2: there is no position 2 in the bar, whose buttons "
                                                  "are at positions 0 to 1";
    // A position is plain digits: a sign, a blank, a fraction or nothing at all is a matter of
    // form. So is 99999999999, which does not fit a 32-bit integer; it gets the message about form
    // and not the one about a missing position.
    for (const QString &position : {QStringLiteral("x"), QStringLiteral("+1"), QStringLiteral(" 1"), QStringLiteral("-1"),
                                    QString(), QStringLiteral("1.0"), QStringLiteral("99999999999")})
        QTest::newRow(qPrintable(QStringLiteral("move to \"%1\"").arg(position)))
            << QStringList{"--move", "1=" + position}
            << "bgw-preview edit: --move 1=" + position + ": takes KEY=POSITION, a place in the bar counted from 0";
    QTest::newRow("move without a position") << QStringList{"--move", "1"}
                                             << "bgw-preview edit: --move 1: takes KEY=POSITION, a place in the bar counted from 0";
    QTest::newRow("move no entry") << QStringList{"--move", "9=0"} << "bgw-preview edit: --move 9=0: there is no entry \"9\"";
    QTest::newRow("swap without a second key") << QStringList{"--swap", "1"} << "bgw-preview edit: --swap 1: takes KEY=KEY";
    QTest::newRow("swap with no such entry") << QStringList{"--swap", "1=9"} << "bgw-preview edit: --swap 1=9: there is no entry \"9\"";
    // --add takes JSON, where 5 is a number and so no caption. With --set the same 5 would be
    // taken as the text "5", as the first row of valuesFollowTheMemberTable_data() has it.
    QTest::newRow("added entry with a mistyped member") << QStringList{"--add", R"(5={"name": 5})"}
                                                        << "bgw-preview edit: --add 5={\"name\": 5}: \"name\" takes a string, not 5";
}

void EditCommandTest::anyErrorLeavesTheFileUntouched()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ToolResult result = edit(arguments);
    // Status 2 is what the refusals in this test program are expected to give. The text is checked
    // separately and by its beginning, so the command may add further help after it.
    QVERIFY2(result.exitCode == 2, qPrintable(QStringLiteral("exit status %1: %2").arg(result.exitCode).arg(result.err)));
    QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
    QCOMPARE(content(), QByteArray(sample));
}

void EditCommandTest::aFileThatDoesNotParseIsNotEdited_data()
{
    // Each text is refused by Qt's own parser too, which the test confirms first. The rows differ
    // in where the bad value lies in relation to the edit, because an edit that looked at the
    // touched entry alone could overlook it.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("arguments");
    // Top levels of plain ASCII keys, well formed, where the value that is not JSON is the
    // one the edit changes or removes, or another.
    const QByteArray broken = R"({"1": {"name": tru, "opt": 1}, "2": {"name": "B"}})";
    QTest::newRow("the value changed") << broken << QStringList{"--set", "1.name=A"};
    QTest::newRow("a member added to it") << broken << QStringList{"--set", "1.icon=i.png"};
    QTest::newRow("the value removed") << broken << QStringList{"--remove", "1"};
    QTest::newRow("another value") << broken << QStringList{"--set", "2.name=A"};
    QTest::newRow("moved by a rename") << broken << QStringList{"--rename", "1=3"};
    QTest::newRow("an entry added") << broken << QStringList{"--add", "4={}"};
    QTest::newRow("the separator replaced") << QByteArray(R"({"separator": tru, "1": {}})") << QStringList{"--separator", "s.png"};
    // With a key given twice, the copy that counts is the last one. The bad value stands in the
    // first, and taking that copy out would leave good JSON; the file is refused all the same,
    // since it is the text as read that has to parse.
    QTest::newRow("a copy the module ignores removed") << QByteArray(R"({"1": {"name": tru}, "1": {}})") << QStringList{"--remove", "1"};
    QTest::newRow("a copy the module ignores beside") << QByteArray(R"({"1": {"name": tru}, "1": {}})") << QStringList{"--set", "1.name=A"};
    // 01 is no JSON number, because of its leading zero. The operation itself changes nothing, as
    // the caption is "A" already, yet the answer must be the parse error and not that there is
    // nothing to change.
    QTest::newRow("nothing to change") << QByteArray(R"({"1": {"name": "A"}, "2": 01})") << QStringList{"--set", "1.name=A"};
    // Two errors at once: the text is broken and there is no entry "9". The test expects the parse
    // error, so parsing has to come before the search for the key.
    QTest::newRow("no such entry") << broken << QStringList{"--set", "9.name=A"};
    QTest::newRow("a dry run") << broken << QStringList{"--set", "2.name=A", "--dry-run"};
    QTest::newRow("a second operation") << broken << QStringList{"--set", "2.name=A", "--remove", "1"};
}

void EditCommandTest::aFileThatDoesNotParseIsNotEdited()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, arguments);
    QJsonParseError qtError{};
    // Guards the row itself: if Qt accepted the text, the test would stop here. The error kept in
    // qtError also gives the words expected in the command's message further down.
    QVERIFY(QJsonDocument::fromJson(text, &qtError).isNull());
    TestDataTree().writeFile(m_file, text);
    // Taken after the row's text is written and before the command runs, so that a difference
    // later can come from the command alone.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &before), 0);
    const ToolResult result = edit(arguments);
    QVERIFY2(result.exitCode == 2, qPrintable(QStringLiteral("exit status %1: %2").arg(result.exitCode).arg(result.err)));
    // What a whole parse of the file says, as for any text that does not parse.
    QVERIFY2(result.err.contains(QStringLiteral(": the file does not parse (%1 at ").arg(qtError.errorString())), qPrintable(result.err));
    // Neither a diff nor findings may appear, in the dry run row either: output about a text that
    // does not parse could be taken for a result.
    QVERIFY2(result.out.isEmpty(), qPrintable(result.out.join(QLatin1Char('\n'))));
    QCOMPARE(content(), text);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &after), 0);
    // Equal content is not proof enough, since a save of the same bytes would pass. A save by a
    // new file renamed into place would change the inode, and one in place would change the
    // modification time, compared down to the nanosecond.
    QVERIFY(after.st_ino == before.st_ino && after.st_mtim.tv_sec == before.st_mtim.tv_sec
            && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
}

void EditCommandTest::valuesFollowTheMemberTable_data()
{
    // What a value becomes depends on the member: "name" and "data" take text, "opt" and "used"
    // whole numbers. So 2 is written as a number for "used", while 5 becomes "5" for "name".
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("line"); // entry "1" as it is written afterwards
    // The beginning of entry "1" up to its last member, without the closing brace. Rows that add a
    // member append the rest: with R"(, "data": ""},)" the line ends in "icon": "i.png", "data":
    // ""}, and its comma is there because entry "3" follows.
    const QByteArray before = R"("1": {"name": "Overview", "opt": 1, "icon": "i.png")";
    QTest::newRow("a number as a caption is text") << QStringList{"--set", "1.name=5"}
                                                   << QByteArray(R"("1": {"name": "5", "opt": 1, "icon": "i.png"},)");
    // The quotes belong to the value typed and are read as a JSON string. They do not end up in
    // the caption as escaped characters.
    QTest::newRow("a JSON string literal is its string") << QStringList{"--set", R"(1.name="2")"}
                                                         << QByteArray(R"("1": {"name": "2", "opt": 1, "icon": "i.png"},)");
    QTest::newRow("an empty value is empty text") << QStringList{"--set", "1.data="} << before + R"(, "data": ""},)";
    QTest::newRow("commas stay text") << QStringList{"--set", "1.data=1,2"} << before + R"(, "data": "1,2"},)";
    QTest::newRow("a dot in the value stays in it") << QStringList{"--set", "1.data=a.b"} << before + R"(, "data": "a.b"},)";
    QTest::newRow("a number member takes a whole number") << QStringList{"--set", "1.used=2"} << before + R"(, "used": 2},)";
    // 2.0 is a whole number by value, and it is written in the short form 2. The test is on the
    // value, not on how it was typed.
    QTest::newRow("a whole number written with a fraction") << QStringList{"--set", "1.used=2.0"} << before + R"(, "used": 2},)";
    // A leading blank is accepted for a number here, while --move refuses " 1" as a position: the
    // two are read by different rules.
    QTest::newRow("a number after a blank") << QStringList{"--set", "1.used= 2"} << before + R"(, "used": 2},)";
    // 3e0 is 3 times 10 to the power 0, so 3. The member exists, so its value is replaced between
    // "name" and "icon" and the order of the members stays.
    QTest::newRow("a number set where it stands") << QStringList{"--set", "1.opt=3e0"}
                                                  << QByteArray(R"("1": {"name": "Overview", "opt": 3, "icon": "i.png"},)");
}

void EditCommandTest::valuesFollowTheMemberTable()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, line);
    const ToolResult result = edit(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The four blanks in front and the line feed behind make this a match of the whole line, so a
    // member too many at the end would fail it.
    QVERIFY2(content().contains("    " + line + '\n'), content().constData());
}

void EditCommandTest::eachOperationSeesTheOnesBefore_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("after");
    // Builds the expected file in the layout the command keeps: an entry to a line, four blanks in
    // front, a comma after all but the last. lines({one, two}) gives "{\n    one,\n    two\n}\n"
    // with the two texts filled in.
    const auto lines = [](const QByteArrayList &entries) { return "{\n    " + entries.join(",\n    ") + "\n}\n"; };
    const QByteArray one = R"("1": {"name": "A"})";
    const QByteArray two = R"("2": {"name": "B"})";
    const QByteArray three = R"("3": {"name": "C"})";
    // The value typed as {"name":"N"} is expected with a blank after the colon: an added entry is
    // written in the file's layout and not as typed. Removing "3" afterwards must leave a single
    // comma between "2" and the new "9".
    QTest::newRow("add, then remove another") << QStringList{"--add", R"(9={"name":"N"})", "--remove", "3"}
                                              << lines({one, two, R"("9": {"name": "N"})"});
    QTest::newRow("add, then set it") << QStringList{"--add", R"(9={"name":"N"})", "--set", "9.name=Q"}
                                      << lines({one, two, three, R"("9": {"name": "Q"})"});
    QTest::newRow("add, then rename it") << QStringList{"--add", R"(7={"name":"X"})", "--rename", "7=8"}
                                         << lines({one, two, three, R"("8": {"name": "X"})"});
    // The last operation touches an older entry to show that an entry added and removed again
    // leaves nothing behind, no comma and no blank line.
    QTest::newRow("add, then remove it") << QStringList{"--add", R"(7={"name":"X"})", "--remove", "7", "--set", "3.opt=1"}
                                         << lines({one, two, R"("3": {"name": "C", "opt": 1})"});
    // An entry added again goes to the end, not to the place it had. The text order becomes 1, 3,
    // 2.
    QTest::newRow("remove, then add it again") << QStringList{"--remove", "2", "--add", R"(2={"name":"D"})"}
                                               << lines({one, three, R"("2": {"name": "D"})"});
    // "Alarms" is five bytes longer than "A", so whatever follows entry "1" moves by five. A
    // removal that worked with places found before the first operation would cut at the wrong
    // bytes; the next two rows try the same at the end of the file and with a shorter value.
    QTest::newRow("a longer value, then remove the next") << QStringList{"--set", "1.name=Alarms", "--remove", "2"}
                                                          << lines({R"("1": {"name": "Alarms"})", three});
    QTest::newRow("a longer value, then remove the last") << QStringList{"--set", "2.name=Alarms", "--remove", "3"}
                                                          << lines({one, R"("2": {"name": "Alarms"})"});
    QTest::newRow("a shorter value, then set the next") << QStringList{"--set", "1.name=", "--set", "2.opt=2"}
                                                        << lines({R"("1": {"name": ""})", R"("2": {"name": "B", "opt": 2})", three});
    // With no entry left, the new one must come without a comma in front of it. The row after this
    // one stops at the empty object and expects its two braces on lines of their own.
    QTest::newRow("remove every entry, then add one") << QStringList{"--remove", "1", "--remove", "2", "--remove", "3", "--add", "4={}"}
                                                      << lines({R"("4": {})"});
    QTest::newRow("remove every entry") << QStringList{"--remove", "1", "--remove", "2", "--remove", "3"} << QByteArray("{\n}\n");
    // The keys stay in text order; the values move.
    QTest::newRow("add, then move it to the front") << QStringList{"--add", R"(4={"name":"D"})", "--move", "4=0"}
                                                    << lines({R"("1": {"name": "D"})", R"("2": {"name": "A"})",
                                                              R"("3": {"name": "B"})", R"("4": {"name": "C"})"});
    // After the swap, the value of the old "1" stands under key "3". The --set must find it there,
    // so "opt" goes to the entry named "A" and not to "C".
    QTest::newRow("swap, then set the one that moved") << QStringList{"--swap", "1=3", "--set", "3.opt=1"}
                                                       << lines({R"("1": {"name": "C"})", two, R"("3": {"name": "A", "opt": 1})"});
    // Positions count shown buttons. With "2" hidden the bar is "1" at 0 and "3" at 1, so moving
    // "1" to 1 exchanges the values A and C and B stays under "2". Were hidden entries counted,
    // position 1 would be that of "2" and B would move.
    QTest::newRow("hide, then move past it") << QStringList{"--set", "2.used=2", "--move=1=1"}
                                             << lines({R"("1": {"name": "C"})", R"("2": {"name": "B", "used": 2})",
                                                       R"("3": {"name": "A"})"});
}

void EditCommandTest::eachOperationSeesTheOnesBefore()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, after);
    // Three entries with a caption and nothing else, so that the checks concern keys, places and
    // commas. This replaces the sample that init() wrote.
    TestDataTree().writeFile(m_file, "{\n    \"1\": {\"name\": \"A\"},\n    \"2\": {\"name\": \"B\"},\n    \"3\": {\"name\": \"C\"}\n}\n");
    const ToolResult result = edit(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(content(), after);
}

void EditCommandTest::aResultEqualToTheFileIsNotWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a caption it has") << QStringList{"--set", "1.name=Overview"};
    // 1.0 and 1 are the same whole number, and the number is written as 1, so the text comes out
    // as it was.
    QTest::newRow("a number it has, written otherwise") << QStringList{"--set", "1.opt=1.0"};
    QTest::newRow("added and removed") << QStringList{"--add", "5={}", "--remove", "5"};
    // The operations do change the text in between. What counts is the final text against the
    // file, not whether an operation did something; the added and removed entry above rests on the
    // same rule.
    QTest::newRow("renamed and back") << QStringList{"--rename", "1=2", "--rename", "2=1"};
    QTest::newRow("the separator it has") << QStringList{"--separator", "s.png"};
    QTest::newRow("with --dry-run") << QStringList{"--set", "1.name=Overview", "--dry-run"};
}

void EditCommandTest::aResultEqualToTheFileIsNotWritten()
{
    QFETCH(QStringList, arguments);
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &before), 0);
    const ToolResult result = edit(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The comparison is with the whole output: this one sentence and no findings after it. The dry
    // run row gets the same sentence, in place of an empty diff.
    QCOMPARE(result.out, QStringList{QStringLiteral("bgw-preview edit: nothing to change; %1 is as it was").arg(m_file)});
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &after), 0);
    // The same inode and the same time of modification show that no save took place. The content
    // alone could not tell, as a save would have written equal bytes.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(content(), QByteArray(sample));
}

void EditCommandTest::dryRunFindingsAreOfTheEditedText_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("arguments");
    // The whole list is compared, in order and with its summary line, so a finding of the text
    // before the edit would show up as a line too many or too few. In the second row, column 36
    // counts characters: the 9 that --set puts in is the 36th character of its line but the 37th
    // byte, since the key "é" takes two bytes.
    QTest::addColumn<QStringList>("findings"); // after the diff, each line after the file's name
    QTest::newRow("a top level of plain ASCII keys")
        << QByteArray(sample) << QStringList{"--set", "3.used=2"}
        << QStringList{":3:5: warning: entry \"1\" has no payload (\"data\" is empty): pressing it opens a display without saying which",
                       ":4:5: note: entry \"3\" (\"Alarms\") is hidden: \"used\" is 2", ": 2 entries, 1 shown, 1 hidden; 1 warning"};
    // Not taken in pieces: the file is parsed whole, and the check takes the edit's parse.
    QTest::newRow("a key that is not ASCII")
        << QByteArray("{\n    \"1\": {\"name\": \"Overview\", \"opt\": 1, \"icon\": \"i.png\", \"data\": \"d\"},\n"
                      "    \"\xc3\xa9\": {\"name\": \"Alarms\", \"opt\": 2, \"icon\": \"i.png\", \"data\": \"a\"}\n}\n")
        << QStringList{"--set", "\u00e9.opt=9"}
        << QStringList{":3:36: warning: \"\u00e9\".opt is 9: pressing the button emits nothing (1 opens a display, 2 goes to a "
                       "navigation node, 3 starts a program)",
                       ": 2 entries, 2 shown, 0 hidden; 1 warning"};
}

void EditCommandTest::dryRunFindingsAreOfTheEditedText()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, findings);
    TestDataTree().writeFile(m_file, before);
    // A dry run writes nothing, so the file still holds the old text when the findings are made.
    // They have to come from the edited text in memory, not from reading the file again.
    const ToolResult result = edit(arguments << QStringLiteral("--dry-run"));
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(content(), before);
    // Findings begin with the path and a colon, while the header lines of the diff begin with "---
    // " or "+++ " and changed lines with a sign; the filter therefore parts the two. The path is
    // escaped because its dots would otherwise match other characters.
    const QStringList told = result.out.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(m_file) + QStringLiteral(":")));
    QStringList expected;
    for (const QString &finding : qAsConst(findings))
        expected << m_file + finding;
    QCOMPARE(told, expected);
}

void EditCommandTest::editsReachWhatTheModuleReads_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("after");
    // Of two members with one name the module reads the last, so the edit goes to "B" and leaves
    // "A" alone. Changing the first copy would alter the file without changing what the module
    // shows.
    QTest::newRow("a member given twice: the copy the module reads")
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "name": "B"}})") << QStringList{"--set", "1.name=C"}
        << QByteArray(R"({"1": {"name": "A", "opt": 1, "name": "C"}})");
    // The three bytes of the mark stay in front, although they are no part of the JSON. The file
    // is a single line, so the new member follows on that line after a comma and a blank, and not
    // on a line of its own.
    QTest::newRow("a new separator after a byte-order mark")
        << QByteArray("\xEF\xBB\xBF{\"1\": {}}") << QStringList{"--separator", "s.png"}
        << QByteArray("\xEF\xBB\xBF{\"1\": {}, \"separator\": \"s.png\"}");
    QTest::newRow("a new separator after leading white space")
        << QByteArray("\n  {\"1\": {}}") << QStringList{"--separator", "s.png"}
        << QByteArray("\n  {\"1\": {}, \"separator\": \"s.png\"}");
}

void EditCommandTest::editsReachWhatTheModuleReads()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, after);
    TestDataTree().writeFile(m_file, before);
    const ToolResult result = edit(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(content(), after);
}

void EditCommandTest::dryRunPrintsTheDiffAndWritesNothing()
{
    const ToolResult result = edit({QStringLiteral("--set"), QStringLiteral("3.name=Alarme"), QStringLiteral("--dry-run")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(content(), QByteArray(sample));
    const QStringList diff = result.out.mid(0, 7);
    // An absolute path is named once, as diff -u names it.
    QCOMPARE(diff.at(0), QStringLiteral("--- ") + m_file);
    QCOMPARE(diff.at(1), QStringLiteral("+++ ") + m_file);
    // The first character is the diff's sign and the four blanks after it are the file's own
    // indentation. Old and new line are both looked for, since a diff that shows one of them would
    // not tell what changes.
    QVERIFY(result.out.contains(QStringLiteral("-    \"3\": {\"name\": \"Alarms\", \"opt\": 2, \"icon\": \"i.png\", \"data\": \"a\"}")));
    QVERIFY(result.out.contains(QStringLiteral("+    \"3\": {\"name\": \"Alarme\", \"opt\": 2, \"icon\": \"i.png\", \"data\": \"a\"}")));
    // The summary comes after the diff and closes the output. Its one warning is the payload that
    // entry "1" lacks in the sample; the new caption of "3" adds none.
    QCOMPARE(result.out.last(), m_file + QStringLiteral(": 2 entries, 2 shown, 0 hidden; 1 warning"));
}

void EditCommandTest::aDryRunWhoseDiffFailsSaysSo_data()
{
    // The body of a shell script that stands in for diff; an empty one means that no diff is put
    // on the path. diff itself exits with 0 for equal files, 1 for different ones and 2 for
    // trouble, so 1 alone fits an edit that changes the text.
    QTest::addColumn<QByteArray>("diff");
    QTest::addColumn<QString>("said");
    QTest::newRow("no diff on the path") << QByteArray() << "diff cannot be started";
    QTest::newRow("diff in trouble") << QByteArray("echo 'diff: out of memory' >&2; exit 2") << "diff failed: diff: out of memory";
    // Equal is no possible answer here: the caption does change, so a diff that reports no
    // difference cannot be right and must not pass for an empty result.
    QTest::newRow("diff that says they are alike") << QByteArray("exit 0") << "diff failed with status 0";
    // $$ is the script's own process number. It ends by a signal and so has no exit status to
    // report, which needs a message of its own.
    QTest::newRow("diff killed") << QByteArray("kill -9 $$") << "diff ended by a signal";
}

// A dry run that shows nothing reads as no change: one whose diff could not be made fails.
void EditCommandTest::aDryRunWhoseDiffFailsSaysSo()
{
    QFETCH(QByteArray, diff);
    QFETCH(QString, said);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    if (!diff.isEmpty()) {
        // The first line names /bin/sh by its full path, and echo, exit and kill are built into
        // the shell, so the script runs although the path has no other folder on it.
        TestDataTree().writeFile(bin.filePath(QStringLiteral("diff")), "#!/bin/sh\n" + diff + '\n');
        QVERIFY(QFile::setPermissions(bin.filePath(QStringLiteral("diff")), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The path is replaced and not extended. With the usual folders still on it, the system's diff
    // would be found and the first row could not fail.
    environment.insert(QStringLiteral("PATH"), bin.path());
    const ToolResult result = runTool(QStringLiteral(BGW_STAGED_PREVIEW),
                                      {QStringLiteral("edit"), m_file, QStringLiteral("--set"), QStringLiteral("3.name=Alarme"),
                                       QStringLiteral("--dry-run")},
                                      m_dir.path(), environment);
    QCOMPARE(result.exitCode, 2);
    // The file's name comes right before the reason, so a script that edits several files can tell
    // which dry run failed.
    QVERIFY2(result.err.contains(m_file + QStringLiteral(": ") + said), qPrintable(result.err));
    QVERIFY2(result.out.isEmpty(), qPrintable(result.out.join(QLatin1Char('\n'))));
    QCOMPARE(content(), QByteArray(sample));
}

// Rewrites both arguments in place and returns an empty string on success; otherwise they are
// unchanged and the text says why, for QSKIP. Program P with {edit, F} becomes setpriv with {the
// options, P, edit, F}. The list is rebuilt before the program is replaced, because the new list
// needs the old program's path.
QString EditCommandTest::asNobody(QString *program, QStringList *arguments)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return QStringLiteral("setpriv (util-linux) is needed to drop root's rights");
    // Setting user and group is not enough: root's supplementary groups would go along and could
    // still grant access, so they are cleared as well.
    const QStringList nobody{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    // A trial under the same rights: test -x fails if nobody may not execute the program or may
    // not pass through a folder on the way to it. Without it, a checkout in a private home folder
    // would look like a failure of the command under test.
    if (runTool(setpriv, nobody + QStringList{QStringLiteral("test"), QStringLiteral("-x"), *program}).exitCode != 0)
        return QStringLiteral("nobody may not run the staged preview from this checkout's folder");
    *arguments = nobody + QStringList{*program} + *arguments;
    *program = setpriv;
    return QString();
}

void EditCommandTest::aSaveThatCannotKeepTheOwnerIsRefused()
{
    // root's file, that anybody may write, in a folder nobody's group may write: nobody's
    // save could write it, but not give the new file root's owner and group back. (A folder
    // that every user may write, not sticky, is refused before that.)
    if (::geteuid() != 0)
        QSKIP("needs root, to have a file of another user's at hand");
    const QString folder = QFileInfo(m_file).absolutePath();
    const QFile::Permissions everybody = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // QTemporaryDir makes its folder for its owner alone. Others must be able to pass through it
    // to reach the model folder, but not write in it, which gives mode 0755.
    QVERIFY(QFile::setPermissions(m_dir.path(), everybody & ~(QFile::WriteGroup | QFile::WriteOther)));
    // Owner root, group nobody: together with the group's write permission set next, nobody can
    // create and rename files in this folder. So the save gets as far as the question of the owner
    // instead of failing at the folder.
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), 0, 65534), 0);
    QVERIFY(QFile::setPermissions(folder, everybody & ~QFile::WriteOther));
    // Read and write for everybody, mode 0666. The refusal expected below thus cannot come from
    // the file's own permissions.
    QVERIFY(QFile::setPermissions(m_file, everybody & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
    QString program = QStringLiteral(BGW_STAGED_PREVIEW);
    QStringList arguments{QStringLiteral("edit"), m_file, QStringLiteral("--set"), QStringLiteral("1.name=New")};
    const QString unable = asNobody(&program, &arguments);
    if (!unable.isEmpty())
        QSKIP(qPrintable(unable));
    // The command runs in the system's temporary folder, not in m_dir as edit() would have it. The
    // file is given by its absolute path, so the working folder makes no difference to the result.
    const ToolResult result = runTool(program, arguments, QDir::tempPath());
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.startsWith(QStringLiteral("bgw-preview edit: cannot keep ") + m_file
                                   + QStringLiteral("'s owner root and group root (")),
             qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("; it is not saved")), qPrintable(result.err));
    QCOMPARE(content(), QByteArray(sample));
    QCOMPARE(QFileInfo(m_file).ownerId(), 0u);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void EditCommandTest::aFolderThatCannotTakeTheSaveLeavesTheOriginal()
{
    // The folder takes no new file, so no temporary one; the file itself could be written.
    const QString folder = QFileInfo(m_file).absolutePath();
    // Others may pass through the outer folder, so that it is the model folder, made read-only
    // next, that stops the save.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                    | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                              | QFile::ReadGroup | QFile::ExeGroup));
    // Nobody is neither the file's owner nor in its group, so the permissions for others apply and
    // include writing. Overwriting the file in place would work, but a failure halfway would then
    // cost the original.
    QVERIFY(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    QString program = QStringLiteral(BGW_STAGED_PREVIEW);
    QStringList arguments{QStringLiteral("edit"), m_file, QStringLiteral("--set"), QStringLiteral("1.name=New")};
    // An ordinary user runs the command directly. For root the test would prove nothing without
    // the change of user, as root can write in a folder of mode 0555.
    if (::geteuid() == 0) {
        // Permissions do not stop root: the command runs as nobody.
        const QString unable = asNobody(&program, &arguments);
        if (!unable.isEmpty())
            QSKIP(qPrintable(unable));
    }
    const ToolResult result = runTool(program, arguments, QDir::tempPath());
    // Done before the first comparison, because a failed one leaves the function at once. A folder
    // still read-only would then get in the way of the tests that follow and of removing the
    // temporary folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.startsWith(QStringLiteral("bgw-preview edit: cannot write ") + m_file + QStringLiteral(": ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("is read-only for this user")), qPrintable(result.err));
    QCOMPARE(content(), QByteArray(sample));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void EditCommandTest::twoSavesAtOnceLoseNoChange()
{
    // Two scripts change two entries of one file at the same moment, many times over.
    for (int round = 0; round < 150; ++round) {
        // Both processes are started before either is waited for, so their reading and saving can
        // overlap. The file is not reset between rounds: each starts from what the last one left.
        QProcess first;
        QProcess second;
        first.setWorkingDirectory(m_dir.path());
        second.setWorkingDirectory(m_dir.path());
        // New names in each round, A0 and B0, then A1 and B1. With fixed names a lost change would
        // go unnoticed, since the value would still be there from the round before.
        const QString a = QStringLiteral("A%1").arg(round);
        const QString b = QStringLiteral("B%1").arg(round);
        first.start(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("edit"), m_file, QStringLiteral("--set"), QStringLiteral("1.name=") + a});
        second.start(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("edit"), m_file, QStringLiteral("--set"), QStringLiteral("3.name=") + b});
        QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
        const QByteArray text = content();
        const QString errors = QString::fromUtf8(first.readAllStandardError() + second.readAllStandardError());
        // Either both changes are in, or the one that could not wait said who held it up.
        const bool bothSaved = first.exitCode() == 0 && second.exitCode() == 0;
        // An edit may give up if another process keeps the lock too long, but it must say so. A
        // failure for another reason ends the test with the round and both statuses.
        QVERIFY2(bothSaved || errors.contains(QStringLiteral(" holds the lock)")),
                 qPrintable(QStringLiteral("round %1: exit %2 and %3: %4").arg(round).arg(first.exitCode()).arg(second.exitCode()).arg(errors)));
        // If one edit gave up, its name is rightly missing, so the text is checked only when both
        // reported success. Then both names must be in it: a save based on the text from before
        // the other's save would have dropped one.
        if (bothSaved)
            QVERIFY2(text.contains("\"name\": \"" + a.toUtf8() + '"') && text.contains("\"name\": \"" + b.toUtf8() + '"'),
                     qPrintable(QStringLiteral("round %1 lost a change:\n%2").arg(round).arg(QString::fromUtf8(text))));
    }
}

namespace {

// How many of the process's open files are the one named.
int openings(qint64 pid, const QString &folder)
{
    // /proc lists a process's descriptors as links to what they have open. Some lead to pipes or
    // sockets, which are no files with a path, hence the System filter. A process that has ended
    // gives an empty list and so a count of 0.
    const QFileInfoList open = QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return int(std::count_if(open.cbegin(), open.cend(), [&](const QFileInfo &fd) { return fd.symLinkTarget() == folder; }));
}

} // namespace

void EditCommandTest::aSaveThatWaitedChecksWhatItWrote()
{
    // Another save holds the writers' lock while edit reads the file, and writes a new entry:
    // edit applies its operation to that text, and its findings are of what it wrote.
    const QString folder = QFileInfo(m_file).canonicalPath();
    // The lock is taken through a descriptor of the folder, which therefore stays open until after
    // unlock(). O_CLOEXEC keeps it from the command started below, which must get at the folder by
    // itself.
    const int held = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(held >= 0);
    FolderLock lock;
    QString error;
    QString note;
    // A note counts as a failure too: the test needs a lock obtained without anything to remark
    // on.
    QVERIFY2(lock.lock(held, folder, 0, &error, &note) && note.isEmpty(), qPrintable(error + note));
    const QString lockFile = lock.lockFile();
    QProcess editing;
    editing.setWorkingDirectory(m_dir.path());
    // An empty caption is a change that is easy to find in the result, and it concerns another
    // entry than the one written while the command waits.
    editing.start(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("edit"), m_file, QStringLiteral("--set"), QStringLiteral("1.name=")});
    // Waiting: edit has the lock file open (not the child before its exec, which has this
    // process's descriptor of it still).
    const QString staged = QFileInfo(QStringLiteral(BGW_STAGED_PREVIEW)).canonicalFilePath();
    // Two conditions, because the open lock file alone says too little: right after the fork the
    // child still has this process's copy. Once /proc shows the staged program as the executable,
    // the exec is done and that copy closed, so one opening is the command's own. Nothing is
    // written before this point, since the command has to read the old text first.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(editing.processId())) == staged
                                 && openings(editing.processId(), lockFile) == 1,
                             60000);
    // The text "\n}\n" occurs once in the sample, at its end, so the new entry is put in before
    // the closing brace. The entry brings findings of its own, which makes those of the text first
    // read differ from those of the text saved.
    const QByteArray theirs = QByteArray(sample).replace("\n}\n", ",\n    \"4\": {\"name\": \"Trends\", \"opt\": 5}\n}\n");
    TestDataTree().writeFile(m_file, theirs);
    // The other save is finished before the lock is given up. Released earlier, the command could
    // go on before the new entry was in the file.
    lock.unlock();
    ::close(held);
    QVERIFY(editing.waitForFinished(60000));
    const QString errors = QString::fromUtf8(editing.readAllStandardError());
    QVERIFY2(editing.exitCode() == 0 && errors.contains(QStringLiteral("changed on disk since it was read (another save)")), qPrintable(errors));
    // Both changes must be there: the other save's entry "4" and the command's empty caption.
    // Writing out the text read at the start would have lost the entry.
    QCOMPARE(content(), QByteArray(theirs).replace("\"Overview\"", "\"\""));
    const QStringList said = QString::fromUtf8(editing.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A separate check of the saved file supplies the expected lines, so the test does not depend
    // on their wording. The command's findings must be the same, line by line.
    const ToolResult check = runTool(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("check"), m_file}, m_dir.path());
    QCOMPARE(said, check.out);
}

void EditCommandTest::aLinkSwappedInDuringTheSaveLeadsItNowhereElse_data()
{
    // Two ways for another user to be able to swap names in the folder: owning it, or finding it
    // open to all. The rows also differ in the file's owner, which a save has to keep.
    QTest::addColumn<bool>("nobodysFolder"); // else root's folder and file, the folder open to all
    QTest::newRow("nobody's folder and file") << true;
    QTest::newRow("root's file in a folder anybody may write") << false;
}

void EditCommandTest::aLinkSwappedInDuringTheSaveLeadsItNowhereElse()
{
    // root edits the file while nobody swaps it with a link to a file only root may write,
    // over and over.
    QFETCH(bool, nobodysFolder);
    if (::geteuid() != 0)
        QSKIP("needs root, to edit another user's file");
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        QSKIP("the swapping user's side is a python3 script");
    // A folder of its own, because owners and permissions are changed below and the other tests
    // share m_dir.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("model")));
    const QString folder = dir.filePath(QStringLiteral("model"));
    const QString file = folder + QStringLiteral("/ButtonGroupWidget.json");
    TestDataTree().writeFile(file, sample);
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    if (nobodysFolder) {
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        QCOMPARE(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    } else {
        // Mode 0777 without the sticky bit: any user may rename entries in the folder, including a
        // file that belongs to root.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("root-only")));
    // Nobody cannot enter this folder, so a change to the file in it could come only from the
    // command, which runs as root.
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("root-only")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString secret = dir.filePath(QStringLiteral("root-only/ButtonGroupWidget.json"));
    TestDataTree().writeFile(secret, sample); // a file the edit would take, were it reached
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    struct stat before{};
    QCOMPARE(::stat(QFile::encodeName(secret).constData(), &before), 0);
    // The link lies in the same folder as the file, so that the two names can be exchanged there.
    const QString link = folder + QStringLiteral("/swap");
    QCOMPARE(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(link).constData()), 0);
    // lchown() changes the owner of the link itself. chown() would follow it and give away the
    // file it points to.
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);

    // renameat2 exchanges the two names in one step, so the file's name is at no time missing: it
    // is now the file, now the link. The loop ends when the stop file appears, or after 30 seconds
    // should the test fail before making it. The count it prints holds successful exchanges and
    // shows later that the race took place.
    const QString swapper = QStringLiteral(
        "import ctypes, os, sys, time\n"
        "libc = ctypes.CDLL(None, use_errno=True)\n"
        "a, b = os.fsencode(sys.argv[1]), os.fsencode(sys.argv[2])\n"
        "end = time.monotonic() + 30\n"
        "swaps = 0\n"
        "while time.monotonic() < end and not os.path.exists(sys.argv[3]):\n"
        "    swaps += libc.renameat2(-100, a, -100, b, 2) == 0\n"
        "print(swaps)\n");
    QString program = python;
    QStringList arguments{QStringLiteral("-c"), swapper, file, link, dir.filePath(QStringLiteral("stop"))};
    const QString unable = asNobody(&program, &arguments);
    if (!unable.isEmpty())
        QSKIP(qPrintable(unable));
    QProcess swapping;
    swapping.setWorkingDirectory(dir.path());
    swapping.start(program, arguments);
    // The edits start once the other process is running. Its count is checked at the end, so a
    // script that failed at once is noticed there.
    QVERIFY(swapping.waitForStarted());
    QElapsedTimer running;
    running.start();
    int saved = 0;
    int edits = 0;
    // A few seconds of edits, each one a chance for the swap to land between two steps.
    // Three at a time, for more chances.
    while (running.elapsed() < 4000) {
        // edits++ gives each run a caption of its own, R0, R1, R2 and so on, so that an edit has
        // something to save and does not stop at having nothing to change.
        QProcess editing[3];
        for (QProcess &edit : editing)
            edit.start(QStringLiteral(BGW_STAGED_PREVIEW),
                       {QStringLiteral("edit"), file, QStringLiteral("--set"), QStringLiteral("1.name=R%1").arg(edits++)});
        // A refused edit is no failure here, since the command may find the link in the file's
        // place. The normal exit is asked for first because the exit code has no meaning for a
        // process that crashed.
        for (QProcess &edit : editing) {
            QVERIFY(edit.waitForFinished(60000));
            if (edit.exitStatus() == QProcess::NormalExit && edit.exitCode() == 0)
                ++saved;
        }
    }
    // Ends the swapping, which looks for this file before each exchange. It lies in the outer
    // folder, which nobody can read but not write.
    TestDataTree().writeFile(dir.filePath(QStringLiteral("stop")), "");
    QVERIFY(swapping.waitForFinished(30000));
    // The race was run: the file was swapped many times while the edits ran.
    const QByteArray swaps = swapping.readAllStandardOutput().trimmed();
    // With few exchanges the comparisons below would pass without having tested anything. More
    // than 1000 are therefore required, and the script's own errors are shown if there are fewer.
    QVERIFY2(swapping.exitCode() == 0 && swaps.toLongLong() > 1000, swaps + swapping.readAllStandardError());
    struct stat after{};
    QCOMPARE(::stat(QFile::encodeName(secret).constData(), &after), 0);
    QFile kept(secret);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray(sample));
    // The same inode means that no new file was renamed over this one. Owner and mode are compared
    // as well, because a save that carries them over could change them here without touching the
    // text.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(int(after.st_uid), 0);
    QCOMPARE(int(after.st_mode & 07777), 0600);
    // For information: how many edits get through depends on timing, so no number is required.
    qInfo("%d of %d edits saved while the file was swapped %s times", saved, edits, swaps.constData());
}

void EditCommandTest::aRemovedLeftoverIsTold()
{
    // The name follows the pattern of the command's temporary copies: a dot, the file's name, a
    // marker and six characters. Its last part is made up, as no running save uses it.
    const QString leftover = QFileInfo(m_file).absolutePath() + QStringLiteral("/.ButtonGroupWidget.json.~bgw-saving-Ab12Cd");
    TestDataTree().writeFile(leftover, "{}");
    const ToolResult result = edit({QStringLiteral("--set"), QStringLiteral("1.name=New")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The whole error output is compared, so this is all that is said. It is a remark and not an
    // error: the status is 0 and the edit goes through.
    QCOMPARE(result.err, QStringLiteral("bgw-preview edit: removed %1, a temporary copy an interrupted save left behind\n").arg(leftover));
    QVERIFY(!QFile::exists(leftover));
}

void EditCommandTest::aChangeTooWideToShowIsTold()
{
    // A whole configuration on one line, with a payload of some megabytes.
    const QByteArray wide = "{\"1\": {\"name\": \"Overview\", \"opt\": 1, \"data\": \"" + QByteArray(4 << 20, 'x') + "\"}}";
    // 4 << 20 is 4194304 bytes of payload on a single line. A diff would print that line twice for
    // a change of a few bytes.
    TestDataTree().writeFile(m_file, wide);
    const ToolResult result = edit({QStringLiteral("--set"), QStringLiteral("1.name=Alarms"), QStringLiteral("--dry-run")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(content(), wide);
    QVERIFY(!result.out.isEmpty());
    // Column 17 is the first letter of the caption: {"1": {"name": " takes 16 characters.
    // "Overview" has 8 bytes and "Alarms" 6, so the line gets 2 bytes shorter, which is the size
    // expected for the new text.
    QCOMPARE(result.out.first(), m_file + QStringLiteral(": the change is too wide to show as a diff: it is on line 1 from column 17 "
                                                         "(8 bytes there become 6, on lines of %1 and %2 bytes)")
                                              .arg(wide.size())
                                              .arg(wide.size() - 2));
    // The findings are still printed, so the other lines are checked too. 1000 characters are
    // plenty for a message and far below the payload.
    for (const QString &line : result.out)
        QVERIFY2(line.size() < 1000, "a line of the change was printed");
}

void EditCommandTest::namesAreShownOnOneLineAndFound_data()
{
    QTest::addColumn<QByteArray>("name"); // in the model folder
    QTest::addColumn<QString>("shown");
    QTest::newRow("a terminal's escape") << QByteArray("\x1b]0;owned\x07.json") << QStringLiteral("\\u001b]0;owned\\u0007.json");
    // 0xE9 is "é" in Latin-1, but followed by a dot it is no UTF-8. Such a byte is shown as \x and
    // two capital digits, which sets it apart from a character's escape.
    QTest::newRow("a byte that is not UTF-8") << QByteArray("caf\xe9.json") << QStringLiteral("caf\\xE9.json");
}

void EditCommandTest::namesAreShownOnOneLineAndFound()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_file).absolutePath());
    const QByteArray path = folder + '/' + name;
    // The file is made with the system call, because a name that is no valid text may not survive
    // the way through a QString. The path stays a byte array for opening, reading and removing.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    // sizeof counts the terminating null of the array, which is no part of the text, hence the 1
    // taken off.
    QCOMPARE(::write(fd, sample, sizeof sample - 1), ssize_t(sizeof sample - 1));
    ::close(fd);
    // The name goes to the command as bytes: the shell's printf makes them.
    QString octal;
    // Three octal digits for each byte, with zeros in front: 0x1b gives \033 and 0xE9 gives \351.
    // The fixed width keeps a digit that follows in the name from being read as part of the
    // escape.
    for (const char c : qAsConst(name))
        octal += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
    // With sh -c, the first word after the script is $0 and the next $1, here the program and the
    // folder. exec puts the command in the shell's place, so the status is the command's own.
    const ToolResult result = runTool(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" edit \"$1/$(printf '%1')\" --set 3.used=2").arg(octal),
                                       QStringLiteral(BGW_STAGED_PREVIEW), QFile::decodeName(folder)});
    QByteArray after(4096, '\0');
    const int reading = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // A failed open or read leaves an empty array, and the check for the new member then fails
    // with it. The file is read and removed before the first check, so that a failure does not
    // leave the odd name to later tests.
    after.resize(reading < 0 ? 0 : int(qMax<ssize_t>(::read(reading, after.data(), size_t(after.size())), 0)));
    if (reading >= 0)
        ::close(reading);
    ::unlink(path.constData());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The member went into the file with the raw name. A command that had turned the name into
    // text and back would have missed it.
    QVERIFY2(after.contains(R"("data": "a", "used": 2})"), after.constData());
    const QString shownPath = QFile::decodeName(folder) + QLatin1Char('/') + shown;
    // Every line names the file as shown, and the file is the one changed.
    QVERIFY(!result.out.isEmpty());
    for (const QString &line : result.out)
        QVERIFY2(line.startsWith(shownPath + QLatin1Char(':')), qPrintable(line));
    QVERIFY(result.out.contains(shownPath + QStringLiteral(":4:5: note: entry \"3\" (\"Alarms\") is hidden: \"used\" is 2")));
}

void EditCommandTest::wordsThatAreNotUtf8AreRefused_data()
{
    // Bytes of another encoding (Latin-1's "é"): the file is UTF-8, and no text it can hold
    // is what was typed.
    QTest::addColumn<QByteArrayList>("words");
    // The operation as the message repeats it, with the bad byte written as \xE9. An option joined
    // to its value is shown with a blank between them, as the separator's row has it.
    QTest::addColumn<QString>("shown");
    QTest::newRow("a caption") << QByteArrayList{"--set", "1.name=Caf\xe9"} << QStringLiteral("--set 1.name=Caf\\xE9");
    QTest::newRow("the separator") << QByteArrayList{"--separator=s\xe9.png"} << QStringLiteral("--separator s\\xE9.png");
    QTest::newRow("a new key") << QByteArrayList{"--rename", "1=\xe9"} << QStringLiteral("--rename 1=\\xE9");
    QTest::newRow("an added entry's caption") << QByteArrayList{"--add", "5={\"name\": \"\xe9\"}"}
                                              << QStringLiteral("--add 5={\"name\": \"\\xE9\"}");
}

void EditCommandTest::wordsThatAreNotUtf8AreRefused()
{
    QFETCH(QByteArrayList, words);
    QFETCH(QString, shown);
    // The words go to the command as bytes: the shell's printf makes them.
    QString script = QStringLiteral("exec \"$0\" edit \"$1\"");
    // Adds one quoted printf for each word. Writing all bytes in octal means that neither the
    // shell nor printf meets a quote or a percent sign from the word, and the double quotes around
    // it keep 5={"name": "..."} one argument in spite of its blank.
    for (const QByteArray &word : qAsConst(words)) {
        QString octal;
        for (const char c : word)
            octal += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
        script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
    }
    const ToolResult result = runTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral(BGW_STAGED_PREVIEW), m_file});
    QVERIFY2(result.exitCode == 2, qPrintable(QStringLiteral("exit status %1: %2").arg(result.exitCode).arg(result.err)));
    // The refusal names the operation first, then the reason. No replacement character may be
    // stored in place of the byte, so the file must still equal the sample.
    QVERIFY2(result.err.startsWith(QStringLiteral("bgw-preview edit: %1: ").arg(shown)), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("not UTF-8")), qPrintable(result.err));
    QCOMPARE(content(), QByteArray(sample));
}

void EditCommandTest::aFullDiskFailsTheSchema()
{
    const SmallDisk disk(64);
    // Where such a disk cannot be set up, the test is skipped with the reason it gives, not
    // failed.
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    // The disk is full before the command starts, so the write of the schema has no room.
    QVERIFY(disk.fill());
    const QString output = disk.path() + QStringLiteral("/schema.json");
    const ToolResult result = runTool(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("schema"), output});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.startsWith(QStringLiteral("bgw-preview schema: cannot write %1: ").arg(output)), qPrintable(result.err));
    QVERIFY(!QFile::exists(output));
    // Hidden files are listed too, so a temporary copy under a name with a dot would show up. The
    // file that filled the disk has to be the one thing there.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filler")});
}

void EditCommandTest::aFileBeyondTheToolsBoundIsRefusedUnread()
{
    // Blanks the file system does not store: the size alone has the file refused, untouched.
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // One byte past the limit, the smallest size to be refused. The sample's text stays at the
    // start and the added part reads as null bytes.
    QVERIFY(file.resize(RegularFile::toolsLimit + 1));
    file.close();
    const QFileInfo before(m_file);
    const ToolResult result = edit({QStringLiteral("--set"), QStringLiteral("1.name=B")});
    QCOMPARE(result.exitCode, 2);
    // The whole error output: the size is given as the reason, and no parse error appears,
    // although the null bytes after the text are not JSON.
    QCOMPARE(result.err, QStringLiteral("bgw-preview edit: %1 is larger than %2 bytes\n").arg(m_file).arg(RegularFile::toolsLimit));
    const QFileInfo after(m_file);
    QCOMPARE(after.size(), RegularFile::toolsLimit + 1);
    QCOMPARE(after.lastModified(), before.lastModified());
    QCOMPARE(after.fileTime(QFileDevice::FileMetadataChangeTime), before.fileTime(QFileDevice::FileMetadataChangeTime));
}

// The main function sets up an application object without a window system, so the tests run where
// there is no display. Writing the pictures with QImage needs none either.
QTEST_GUILESS_MAIN(EditCommandTest)
#include "tst_editcommand.moc"
