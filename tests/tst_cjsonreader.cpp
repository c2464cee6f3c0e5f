/*
 * Tests how CJsonReader turns a JSON file into a separator name and a table of ButtonInfo entries
 * sorted by key. A test first arranges the files in the shared m_tree, then constructs the reader,
 * which takes no path and reads during construction, and finally compares what the accessors
 * return. Tests that look at logging create a LogCapture before the reader, since a record is made
 * while the file is being read. The tests cover field conversion, odd and duplicate keys, files
 * that fail to parse, and the walk through folders that decides which file is opened.
 */
#include "CJsonReader.h"
#include "LogCapture.h"
#include "TestDataTree.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTest>

Q_DECLARE_METATYPE(ButtonInfo)

class CJsonReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void readsEveryFieldAndTheSeparator();
    // Qt Test pairs a slot with the one of the same name plus _data and runs the test once for
    // every row, so the two must be renamed together.
    void numberFields_data();
    void numberFields();
    void textFields_data();
    void textFields();
    void entryThatIsNoObjectTakesDefaults_data();
    void entryThatIsNoObjectTakesDefaults();
    void unknownMembersAreIgnored();
    void keysComeInCodeUnitOrder();
    void separator_data();
    void separator();
    void duplicateKeysMakeOneEntry();
    void lookupOfAbsentKeyGivesDefaultAndAddsNothing();
    void accessorsHandOutCopies();

    void unparsableFileLogsOneError_data();
    void unparsableFileLogsOneError();
    void missingFileLogsOneError();
    void recordNamesTheFileTried_data();
    void recordNamesTheFileTried();
    void fileThatParsesLogsNothing_data();
    void fileThatParsesLogsNothing();

    void missingDirectoryStepsAreSkipped();
    void eachReaderReadsTheFileAnew();
    void readingWritesNothing();

private:
    // Shared by the tests, some of which delete folders from it; init() therefore resets it. The
    // reader is given no path, so this tree has to be in place before a reader is constructed.
    TestDataTree m_tree;
};

namespace {

// A failed QCOMPARE returns from this helper and not from the calling test. The test is still
// recorded as failed, but the caller's next lines run.
void compareInfo(const ButtonInfo &actual, const ButtonInfo &expected)
{
    QCOMPARE(actual.name, expected.name);
    QCOMPARE(actual.used, expected.used);
    QCOMPARE(actual.opt, expected.opt);
    QCOMPARE(actual.icon, expected.icon);
    QCOMPARE(actual.web, expected.web);
    QCOMPARE(actual.data, expected.data);
    QCOMPARE(actual.webData, expected.webData);
}

// Checks for a ButtonInfo that nothing was read into.
void verifyDefault(const ButtonInfo &info)
{
    compareInfo(info, ButtonInfo());
    // QString's == treats a null and an empty string as equal, so compareInfo() would accept
    // either. These two checks tell a field left untouched from one set to "".
    QVERIFY(info.name.isNull());
    QVERIFY(info.data.isNull());
}

// Builds the expected log message by parsing the same bytes with Qt itself, so the error number
// and wording follow the Qt in use instead of being fixed here.
QString parserMessage(const QByteArray &content, const QString &file)
{
    QJsonParseError error;
    QJsonDocument::fromJson(content, &error);
    // The number goes in first and cannot contain a percent sign. The two-argument arg() then
    // fills %2 and %3 in one pass, so a sequence such as %3 inside the error text would not be
    // replaced by the path.
    return QStringLiteral("CJsonReader error: %1, string: %2, file: %3").arg(int(error.error)).arg(error.errorString(), file);
}

} // namespace

// Qt Test calls this before every test function and again before every data row, so a row may
// remove folders or overwrite the file without affecting the next.
void CJsonReaderTest::init()
{
    m_tree.reset();
}

void CJsonReaderTest::readsEveryFieldAndTheSeparator()
{
    m_tree.writeConfig(R"({
        "separator": "sep.png",
        "1": {"name": "Übersicht 总览", "used": 1, "opt": 2, "icon": "a.png", "web": 7,
              "data": "node/12", "webData": "http://example.invalid/x"}
    })");
    LogCapture log;
    CJsonReader reader;
    QCOMPARE(reader.getSeparator(), QStringLiteral("sep.png"));
    const auto table = reader.getButtonInfoMap();
    // The separator stands in the same JSON object as the entries, yet its key must not show up in
    // the table.
    QCOMPARE(table.keys(), QStringList{QStringLiteral("1")});
    ButtonInfo expected;
    expected.name = QStringLiteral("Übersicht 总览");
    expected.used = 1;
    expected.opt = 2;
    expected.icon = QStringLiteral("a.png");
    expected.web = 7;
    expected.data = QStringLiteral("node/12");
    expected.webData = QStringLiteral("http://example.invalid/x");
    // The same entry is checked by both routes, from the whole table and by single lookup, which
    // must agree.
    compareInfo(table.value(QStringLiteral("1")), expected);
    compareInfo(reader.getButtonInfo(QStringLiteral("1")), expected);
    QVERIFY(log.records().empty());
}

// A number comes through when it is whole and fits an int, however it is written: 2.0 gives 2 and
// 1e3 gives 1000. Everything else gives 0, with no rounding and no conversion from text or
// booleans.
void CJsonReaderTest::numberFields_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("expected");

    QTest::newRow("whole") << QByteArray("2") << 2;
    QTest::newRow("zero fraction") << QByteArray("2.0") << 2;
    QTest::newRow("exponent") << QByteArray("1e3") << 1000;
    QTest::newRow("negative") << QByteArray("-1") << -1;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("int32 max") << QByteArray("2147483647") << 2147483647;
    // Written as a subtraction because 2147483648 on its own does not fit an int.
    QTest::newRow("int32 min") << QByteArray("-2147483648") << int(-2147483647 - 1);
    // One above the largest int, 2147483647. The result is 0, neither clamped to the maximum nor
    // wrapped to a negative number.
    QTest::newRow("above int32") << QByteArray("2147483648") << 0;
    QTest::newRow("below int32") << QByteArray("-2147483649") << 0;
    QTest::newRow("huge") << QByteArray("1e300") << 0;
    QTest::newRow("fraction") << QByteArray("2.5") << 0;
    QTest::newRow("tiny fraction") << QByteArray("1e-9") << 0;
    QTest::newRow("digits as text") << QByteArray("\"2\"") << 0;
    QTest::newRow("true") << QByteArray("true") << 0;
    QTest::newRow("false") << QByteArray("false") << 0;
    QTest::newRow("null") << QByteArray("null") << 0;
    QTest::newRow("array") << QByteArray("[2]") << 0;
    QTest::newRow("object") << QByteArray("{\"v\": 2}") << 0;
}

void CJsonReaderTest::numberFields()
{
    QFETCH(QByteArray, json);
    QFETCH(int, expected);
    // The same value in all three number fields; the other fields are left out.
    m_tree.writeConfig("{\"k\": {\"used\": " + json + ", \"opt\": " + json + ", \"web\": " + json + "}}");
    CJsonReader reader;
    const ButtonInfo info = reader.getButtonInfo(QStringLiteral("k"));
    QCOMPARE(info.used, expected);
    QCOMPARE(info.opt, expected);
    QCOMPARE(info.web, expected);
    QVERIFY(info.name.isEmpty());
    QVERIFY(info.icon.isEmpty());
}

// Values that are not strings give an empty string and are not converted, so 5 does not become
// "5". QCOMPARE takes null and empty strings as equal, so these rows do not tell the two apart.
void CJsonReaderTest::textFields_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << QByteArray("\"abc\"") << QStringLiteral("abc");
    QTest::newRow("empty text") << QByteArray("\"\"") << QString();
    // The raw literal hands the backslashes to the JSON parser as they stand; the expected value
    // is an ordinary literal, in which the C++ compiler resolves them.
    QTest::newRow("escapes") << QByteArray(R"("a\"b\\c\u4e2d\n")") << QStringLiteral("a\"b\\c中\n");
    // The two escapes are the halves of one character above U+FFFF, which QString holds as two
    // code units.
    QTest::newRow("surrogate pair") << QByteArray(R"("\ud83d\ude00")") << QStringLiteral("😀");
    QTest::newRow("number") << QByteArray("5") << QString();
    QTest::newRow("true") << QByteArray("true") << QString();
    QTest::newRow("null") << QByteArray("null") << QString();
    QTest::newRow("array") << QByteArray("[\"a\"]") << QString();
    QTest::newRow("object") << QByteArray("{}") << QString();
}

void CJsonReaderTest::textFields()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    m_tree.writeConfig("{\"k\": {\"name\": " + json + ", \"icon\": " + json + ", \"data\": " + json
                       + ", \"webData\": " + json + "}}");
    CJsonReader reader;
    const ButtonInfo info = reader.getButtonInfo(QStringLiteral("k"));
    QCOMPARE(info.name, expected);
    QCOMPARE(info.icon, expected);
    QCOMPARE(info.data, expected);
    QCOMPARE(info.webData, expected);
    QCOMPARE(info.used, 0);
}

// The array row wraps an object with usable fields, so a reader that looked inside the array would
// show up through "x" or 1.
void CJsonReaderTest::entryThatIsNoObjectTakesDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("string") << QByteArray("\"Alarm\"");
    QTest::newRow("number") << QByteArray("3");
    QTest::newRow("array") << QByteArray("[{\"name\": \"x\", \"opt\": 1}]");
    QTest::newRow("true") << QByteArray("true");
    QTest::newRow("null") << QByteArray("null");
}

void CJsonReaderTest::entryThatIsNoObjectTakesDefaults()
{
    QFETCH(QByteArray, json);
    m_tree.writeConfig("{\"odd\": " + json + ", \"fine\": {\"name\": \"Fine\"}}");
    CJsonReader reader;
    const auto table = reader.getButtonInfoMap();
    // A key whose value is not an object is kept with default fields, not dropped.
    QCOMPARE(table.size(), 2);
    QVERIFY(table.contains(QStringLiteral("odd")));
    verifyDefault(table.value(QStringLiteral("odd")));
    QCOMPARE(table.value(QStringLiteral("fine")).name, QStringLiteral("Fine"));
}

void CJsonReaderTest::unknownMembersAreIgnored()
{
    // Member names match by exact spelling and case, and nested objects are not searched: the opt
    // of 1 inside "extra" must leave the entry's own opt at 0.
    m_tree.writeConfig(R"({"k": {"icno": "a.png", "Name": "upper", "name": "lower", "extra": {"opt": 1}}})");
    CJsonReader reader;
    ButtonInfo expected;
    expected.name = QStringLiteral("lower");
    compareInfo(reader.getButtonInfo(QStringLiteral("k")), expected);
}

void CJsonReaderTest::keysComeInCodeUnitOrder()
{
    // Written in an order that is none of the expected ones.
    m_tree.writeConfig(R"({"2": {}, "b": {}, "10": {}, "B": {}, "1": {}, "": {}, " 1": {}, "é": {}, "😀": {}, "中": {}})");
    CJsonReader reader;
    // Keys compare as text, not as numbers: "10" precedes "2" because '1' (0x31) is below '2'
    // (0x32), and "1" precedes "10" as its prefix. Capitals precede small letters, 'B' being 0x42
    // and 'b' 0x62.
    const QStringList expected{QString(), QStringLiteral(" 1"), QStringLiteral("1"), QStringLiteral("10"),
                               QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("b"),
                               QStringLiteral("é"), QStringLiteral("中"), QStringLiteral("😀")};
    QCOMPARE(reader.getButtonInfoMap().keys(), expected);
}

void CJsonReaderTest::separator_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("alone") << QByteArray(R"({"separator": "line.png"})") << QStringLiteral("line.png")
                           << QStringList();
    QTest::newRow("with entries") << QByteArray(R"({"1": {}, "separator": "line.png", "2": {}})")
                                  << QStringLiteral("line.png") << QStringList{QStringLiteral("1"), QStringLiteral("2")};
    // A separator of the wrong type reads as empty, but the key stays reserved and does not turn
    // into an entry. The object row shows the same for a value that could pass as one.
    QTest::newRow("number") << QByteArray(R"({"separator": 5, "1": {}})") << QString()
                            << QStringList{QStringLiteral("1")};
    QTest::newRow("object") << QByteArray(R"({"separator": {"name": "x"}})") << QString() << QStringList();
    // The reserved key is case-sensitive. "SEPARATOR" sorts first because 'E' (0x45) is below 'e'
    // (0x65).
    QTest::newRow("other case is an entry")
        << QByteArray(R"({"Separator": "line.png", "SEPARATOR": {}})") << QString()
        << QStringList{QStringLiteral("SEPARATOR"), QStringLiteral("Separator")};
    QTest::newRow("none") << QByteArray(R"({"1": {}})") << QString() << QStringList{QStringLiteral("1")};
}

void CJsonReaderTest::separator()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, separator);
    QFETCH(QStringList, keys);
    m_tree.writeConfig(json);
    CJsonReader reader;
    QCOMPARE(reader.getSeparator(), separator);
    QCOMPARE(reader.getButtonInfoMap().keys(), keys);
}

// Which copy wins is left open; the test demands one entry, holding the name of one of the two
// copies.
void CJsonReaderTest::duplicateKeysMakeOneEntry()
{
    m_tree.writeConfig(R"({"1": {"name": "first"}, "1": {"name": "second"}})");
    CJsonReader reader;
    const auto table = reader.getButtonInfoMap();
    QCOMPARE(table.size(), 1);
    const QString name = table.value(QStringLiteral("1")).name;
    QVERIFY2(name == QStringLiteral("first") || name == QStringLiteral("second"), qPrintable(name));
}

void CJsonReaderTest::lookupOfAbsentKeyGivesDefaultAndAddsNothing()
{
    m_tree.writeConfig(R"({"separator": "s.png", "1": {"name": "One", "opt": 1}})");
    CJsonReader reader;
    // "separator" is present in the file but is no entry, and "01" must not match "1" by numeric
    // value.
    for (const QString &key : {QStringLiteral("2"), QStringLiteral("separator"), QString(), QStringLiteral("01")})
        verifyDefault(reader.getButtonInfo(key));
    // Looking a key up with a non-const operator[] on a Qt map would insert it, and the four
    // misses above would then raise this count.
    QCOMPARE(reader.getButtonInfoMap().size(), 1);
    QCOMPARE(reader.getButtonInfo(QStringLiteral("1")).name, QStringLiteral("One"));
}

// Qt strings and containers share their data until one holder writes. Each change below must
// therefore detach the caller's copy and leave the reader's data as it was.
void CJsonReaderTest::accessorsHandOutCopies()
{
    m_tree.writeConfig(R"({"separator": "s.png", "1": {"name": "One", "data": "22"}})");
    CJsonReader reader;
    auto table = reader.getButtonInfoMap();
    table[QStringLiteral("1")].data = QStringLiteral("00");
    table.insert(QStringLiteral("new"), ButtonInfo());
    ButtonInfo info = reader.getButtonInfo(QStringLiteral("1"));
    info.data.replace(QLatin1Char('2'), QLatin1Char('0'));
    QString separator = reader.getSeparator();
    separator.append(QLatin1Char('x'));

    QCOMPARE(reader.getButtonInfoMap().size(), 1);
    QCOMPARE(reader.getButtonInfo(QStringLiteral("1")).data, QStringLiteral("22"));
    QCOMPARE(reader.getSeparator(), QStringLiteral("s.png"));
}

void CJsonReaderTest::unparsableFileLogsOneError_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("whitespace") << QByteArray(" \n\t ");
    QTest::newRow("truncated") << QByteArray(R"({"1": {"name": "One")");
    QTest::newRow("trailing comma") << QByteArray(R"({"1": {},})");
    QTest::newRow("unquoted key") << QByteArray(R"({1: {}})");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"1\": {\"name\": \"\xff\xfe\"}}");
    // The length is passed because a QByteArray made from a plain pointer stops at the first NUL.
    // Here 9 characters of valid JSON plus the NUL make 10.
    QTest::newRow("NUL byte") << QByteArray("{\"1\": {}}\0", 10);
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // The brackets balance, so depth alone makes this fail: Qt's parser refuses nesting beyond a
    // fixed limit.
    QTest::newRow("deep nesting") << QByteArray(5000, '[') + QByteArray(5000, ']');
    QTest::newRow("two documents") << QByteArray("{} {}");
}

void CJsonReaderTest::unparsableFileLogsOneError()
{
    QFETCH(QByteArray, content);
    // Valid content goes in first and is then replaced. Had the second write not taken effect, the
    // reader would return an entry and a separator, and the checks below would fail.
    m_tree.writeConfig(R"({"separator": "s.png", "1": {}})");
    m_tree.writeConfig(content);
    LogCapture log;
    CJsonReader reader;
    QVERIFY(reader.getButtonInfoMap().isEmpty());
    QVERIFY(reader.getSeparator().isEmpty());

    QCOMPARE(log.records().size(), size_t(1));
    const LogRecord &record = log.records().front();
    QCOMPARE(record.level, 40000);
    QCOMPARE(QString::fromStdString(record.message), parserMessage(content, m_tree.configPath()));
    QCOMPARE(QString::fromStdString(record.file), QStringLiteral("config/CJsonReader.cpp"));
    QVERIFY(record.line > 0);
    // The expected text includes the return type and parameters, so changing the signature of
    // readJson means changing this string. The line number is merely required to be positive, so
    // that edits to the reader do not break the test.
    QCOMPARE(QString::fromStdString(record.function), QStringLiteral("void CJsonReader::readJson(const QString&)"));
}

void CJsonReaderTest::missingFileLogsOneError()
{
    // Passes if the file was removed or was not there to begin with; either way none is left.
    QVERIFY(QFile::remove(m_tree.configPath()) || !QFile::exists(m_tree.configPath()));
    LogCapture log;
    CJsonReader reader;
    QVERIFY(reader.getButtonInfoMap().isEmpty());
    QVERIFY(reader.getSeparator().isEmpty());
    QCOMPARE(log.records().size(), size_t(1));
    // Pinned once to the letter: a missing file reads as empty text, and the record says
    // where the file was looked for.
    QCOMPARE(QString::fromStdString(log.records().front().message),
             QStringLiteral("CJsonReader error: 5, string: illegal value, file: ") + m_tree.configPath());
}

void CJsonReaderTest::recordNamesTheFileTried_data()
{
    QTest::addColumn<QString>("missing"); // the folder taken away, below the tree's root
    QTest::addColumn<QString>("tried");   // where the walk then looks, below the root

    // The step into "data" succeeds and the one into "model" fails, so the search stays in "data".
    // In the next row both steps fail and it stays at the root.
    QTest::newRow("no model folder") << "data/model" << "data/ButtonGroupWidget.json";
    QTest::newRow("no data folder") << "data" << "ButtonGroupWidget.json";
}

void CJsonReaderTest::recordNamesTheFileTried()
{
    QFETCH(QString, missing);
    QFETCH(QString, tried);
    // A program that is not where the tree expects it: each step of the walk that cannot be
    // taken is skipped, and the record says which file that left.
    QVERIFY(QDir(m_tree.root() + QLatin1Char('/') + missing).removeRecursively());
    LogCapture log;
    CJsonReader reader;
    QVERIFY(reader.getButtonInfoMap().isEmpty());
    QCOMPARE(log.records().size(), size_t(1));
    // Compares just the end of the message, which carries the path; the parser's number and
    // wording are checked by other tests.
    QVERIFY(QString::fromStdString(log.records().front().message)
                .endsWith(QStringLiteral(", file: ") + m_tree.root() + QLatin1Char('/') + tried));
}

// Content that parses but has the wrong shape counts as no error: it gives defaults or an empty
// table, and nothing is logged.
void CJsonReaderTest::fileThatParsesLogsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("entries");

    QTest::newRow("empty object") << QByteArray("{}") << 0;
    QTest::newRow("top-level array") << QByteArray(R"([{"1": {"name": "x"}}])") << 0;
    QTest::newRow("only a separator") << QByteArray(R"({"separator": "s.png"})") << 0;
    // Two entries remain, "1" and "2", both with defaults; the separator key is not counted.
    QTest::newRow("wrong types everywhere") << QByteArray(R"({"separator": [], "1": 5, "2": {"used": "x"}})") << 2;
    QTest::newRow("UTF-8 key") << QByteArray("{\"\xe4\xb8\xad\": {}}") << 1;
}

void CJsonReaderTest::fileThatParsesLogsNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(int, entries);
    m_tree.writeConfig(content);
    LogCapture log;
    CJsonReader reader;
    QCOMPARE(reader.getButtonInfoMap().size(), entries);
    QVERIFY(log.records().empty());
}

void CJsonReaderTest::missingDirectoryStepsAreSkipped()
{
    // No "model": the file is looked for in the data directory itself.
    QVERIFY(QDir(m_tree.modelDir()).removeRecursively());
    // Each file in this test has a key naming its own location, so the key that comes back tells
    // which file was opened.
    m_tree.writeFile(m_tree.dataDir() + QStringLiteral("/ButtonGroupWidget.json"), R"({"in data": {}})");
    {
        CJsonReader reader;
        QCOMPARE(reader.getButtonInfoMap().keys(), QStringList{QStringLiteral("in data")});
    }

    // No "data" either: "model" is then tried below the root, and without it the root itself.
    QVERIFY(QDir(m_tree.dataDir()).removeRecursively());
    const QString atRoot = m_tree.root() + QStringLiteral("/ButtonGroupWidget.json");
    m_tree.writeFile(atRoot, R"({"at root": {}})");
    {
        CJsonReader reader;
        QCOMPARE(reader.getButtonInfoMap().keys(), QStringList{QStringLiteral("at root")});
    }
    QVERIFY(QDir().mkpath(m_tree.root() + QStringLiteral("/model")));
    const QString rootModel = m_tree.root() + QStringLiteral("/model/ButtonGroupWidget.json");
    // The file at the root still exists at this point, so finding "root model" proves that an
    // existing folder takes precedence over staying at the root.
    m_tree.writeFile(rootModel, R"({"root model": {}})");
    {
        CJsonReader reader;
        QCOMPARE(reader.getButtonInfoMap().keys(), QStringList{QStringLiteral("root model")});
    }
    // These files lie in the root, outside the data folder, and are removed so that none is left
    // for the next user of the shared tree.
    QVERIFY(QFile::remove(atRoot));
    QVERIFY(QDir(m_tree.root() + QStringLiteral("/model")).removeRecursively());
}

// The first reader is queried only after the file has changed and still returns the old content,
// so the accessors do not go back to the file.
void CJsonReaderTest::eachReaderReadsTheFileAnew()
{
    m_tree.writeConfig(R"({"1": {"name": "before"}})");
    CJsonReader first;
    m_tree.writeConfig(R"({"1": {"name": "after"}, "2": {}})");
    CJsonReader second;
    QCOMPARE(first.getButtonInfoMap().size(), 1);
    QCOMPARE(first.getButtonInfo(QStringLiteral("1")).name, QStringLiteral("before"));
    QCOMPARE(second.getButtonInfoMap().size(), 2);
    QCOMPARE(second.getButtonInfo(QStringLiteral("1")).name, QStringLiteral("after"));
}

void CJsonReaderTest::readingWritesNothing()
{
    m_tree.writeConfig(R"({"separator": "s.png", "1": {"name": "One"}})");
    m_tree.writeImage(QStringLiteral("s.png"));
    const QByteArray before = m_tree.snapshot();
    {
        // The inner scope destroys the reader before the second snapshot, so anything written on
        // destruction would be noticed as well.
        CJsonReader reader;
        QCOMPARE(reader.getButtonInfoMap().size(), 1);
    }
    QCOMPARE(m_tree.snapshot(), before);
}

// Runs the tests under a QCoreApplication, without a GUI. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CJsonReaderTest)
#include "tst_cjsonreader.moc"
