// The editing engine: exact edits on small texts, refusals that leave the text alone, a
// generated run of random operations on the fuzzers' corpus, and the atomic save.
#include "BarModel.h"
#include "ButtonInfoSchema.h"
#include "ConfigEditor.h"
#include "ConfigFile.h"
#include "JsonMembers.h"
#include "PendingSave.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

class ConfigEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edits_data();
    void edits();
    void aTextIsEditedOnlyWhereQtParsesIt_data();
    void aTextIsEditedOnlyWhereQtParsesIt();
    void refusalsLeaveTheTextAlone_data();
    void refusalsLeaveTheTextAlone();
    void randomOperationsKeepEverythingElse_data();
    void randomOperationsKeepEverythingElse();
    void sequencesOnOneEditor_data();
    void sequencesOnOneEditor();
    void saveReplacesTheFileAndKeepsItsPermissions();
    void saveThroughALinkWritesTheFileItNames();
    void aKeyWithARawNulLeavesNoEditCertain();
    void keysQtOrdersInconsistentlyLeaveNoEditCertain();
    void editsChangeTheCopyTheModuleReads_data();
    void anEditThatWouldChangeWhichCopyCountsIsRefused();
    void noEditChangesWhatAnotherKeyReads_data();
    void noEditChangesWhatAnotherKeyReads();
    void editsChangeTheCopyTheModuleReads();
    void aChangeJustBeforeTheRenameIsNotOverwritten_data();
    void aChangeJustBeforeTheRenameIsNotOverwritten();
    void aSaveSeesTheFileAsItIsNotAsItWasRead_data();
    void aSaveSeesTheFileAsItIsNotAsItWasRead();
    void saveAsRootKeepsAnotherUsersOwnerAndMode_data();
    void saveAsRootKeepsAnotherUsersOwnerAndMode();
    void saveRefusesAFileChangedOnDisk();
    void saveOfAFileThatIsGoneSaysWhy();
    void createMakesAFileOnlyWhereNoneIs_data();
    void createMakesAFileOnlyWhereNoneIs();
};

namespace {

enum Op { Set, Separator, Add, Remove, Rename, Swap, SwapEntries, AddAfter, Move, Duplicate };

struct Operation
{
    Op op;
    QString key;
    QString other; // member, new key, second key or position
    QByteArray json;
    // What an author types for the value on edit's command line (--set, --separator), when
    // the operation is made from it.
    QString typed = QString();
};

bool apply(ConfigEditor &editor, const Operation &o)
{
    switch (o.op) {
    case Set: return editor.setMember(o.key, o.other, o.json);
    case Separator: return editor.setSeparator(o.json);
    case Add: return editor.addEntry(o.key, o.json);
    case Remove: return editor.removeEntry(o.key);
    case Rename: return editor.renameKey(o.key, o.other);
    case Swap: return editor.swapKeys(o.key, o.other);
    case SwapEntries: return editor.swapEntries(o.key, o.other);
    case AddAfter: return editor.addEntryAfter(o.other, o.key, o.json);
    case Move: return editor.moveEntry(o.key, o.other.toInt());
    case Duplicate: return editor.duplicateEntry(o.key, o.other);
    }
    return false;
}

QJsonValue value(const QByteArray &json)
{
    return QJsonDocument::fromJson('[' + json + ']').array().at(0);
}

// What the operation means for the file's content, or false when the engine must refuse.
// Whether a value suits a member: a string for a text member, a whole 32-bit number for a
// number member.
bool suits(const QString &member, const QJsonValue &v)
{
    const ButtonInfoSchema::Field *field = ButtonInfoSchema::findField(member);
    if (!field)
        return false;
    if (field->type == ButtonInfoSchema::FieldType::Text)
        return v.isString();
    return v.isDouble() && v.toDouble() == std::floor(v.toDouble()) && v.toDouble() >= -2147483648.0
        && v.toDouble() <= 2147483647.0;
}

// The keys among which a move of key trades values, in bar order: the buttons for a shown
// entry, every entry for a hidden one.
QStringList moveOrder(const QJsonObject &top, const QString &key)
{
    const ButtonInfoSchema::Table table = ButtonInfoSchema::toTable(top);
    const bool hidden = table.entries.value(key).used == ButtonInfoSchema::hiddenUsed;
    QStringList order;
    for (auto entry = table.entries.constBegin(); entry != table.entries.constEnd(); ++entry) {
        if (hidden || entry->used != ButtonInfoSchema::hiddenUsed)
            order << entry.key();
    }
    return order;
}

bool intend(QJsonObject &top, const Operation &o)
{
    const QString separator = ButtonInfoSchema::separatorMember;
    const bool isEntry = o.key != separator && top.contains(o.key);
    switch (o.op) {
    case Set: {
        if (!isEntry || !top.value(o.key).isObject() || !suits(o.other, value(o.json)))
            return false;
        QJsonObject entry = top.value(o.key).toObject();
        entry.insert(o.other, value(o.json));
        top.insert(o.key, entry);
        return true;
    }
    case Separator:
        if (!value(o.json).isString())
            return false;
        top.insert(separator, value(o.json));
        return true;
    case AddAfter:
        if (o.other == separator || !top.contains(o.other))
            return false;
        Q_FALLTHROUGH();
    case Add: {
        if (o.key == separator || top.contains(o.key))
            return false;
        const QJsonObject entry = value(o.json).toObject();
        for (auto member = entry.constBegin(); member != entry.constEnd(); ++member) {
            if (!suits(member.key(), member.value()))
                return false;
        }
        top.insert(o.key, value(o.json));
        return true;
    }
    case Remove:
        if (!isEntry)
            return false;
        top.remove(o.key);
        return true;
    case Rename:
        if (!isEntry || o.other == separator || (o.other != o.key && top.contains(o.other)))
            return false;
        top.insert(o.other, top.take(o.key));
        return true;
    case Swap:
    case SwapEntries: {
        if (!isEntry || o.other == separator || !top.contains(o.other))
            return false;
        const QJsonValue a = top.value(o.key);
        top.insert(o.key, top.value(o.other));
        top.insert(o.other, a);
        return true;
    }
    case Move: {
        if (!isEntry)
            return false;
        const QStringList order = moveOrder(top, o.key);
        const int position = o.other.toInt();
        if (position < 0 || position >= order.size())
            return false;
        QVector<QJsonValue> values;
        for (const QString &key : order)
            values << top.value(key);
        values.move(int(order.indexOf(o.key)), position);
        for (int i = 0; i < order.size(); ++i)
            top.insert(order.at(i), values.at(i));
        return true;
    }
    case Duplicate:
        if (!isEntry || o.other == separator || top.contains(o.other))
            return false;
        top.insert(o.other, top.value(o.key));
        return true;
    }
    return false;
}

// The bytes an operation may change, in the text before it.
QPair<int, int> allowed(const QByteArray &text, const Operation &o)
{
    const JsonMembers source(text);
    const QVector<JsonMembers::Member> members = source.membersAt(source.topOffset());
    const int end = source.valueEnd(source.topOffset());
    int from = end;
    int to = 0;
    const auto cover = [&](int a, int b) {
        from = qMin(from, a);
        to = qMax(to, b);
    };
    QStringList keys = o.op == Swap || o.op == SwapEntries ? QStringList{o.key, o.other}
                     : o.op == Separator                   ? QStringList{ButtonInfoSchema::separatorMember}
                     : o.op == Duplicate                   ? QStringList{o.other}
                                                           : QStringList{o.key};
    if (o.op == Move) {
        // The entries from the moved one to its new place.
        const QStringList order = moveOrder(QJsonDocument::fromJson(text).object(), o.key);
        const int at = int(order.indexOf(o.key));
        const int position = o.other.toInt();
        keys = order.mid(qMin(at, position), qAbs(position - at) + 1);
    }
    // Copies that Qt's parser takes for one member change together.
    const QVector<int> kept = JsonMembers::keptCopies(members);
    QSet<int> groups;
    for (int i = 0; i < members.size(); ++i) {
        if (keys.contains(members.at(i).name))
            groups.insert(kept.at(i));
    }
    for (int i = 0; i < members.size(); ++i) {
        const JsonMembers::Member &m = members.at(i);
        // Trading entries moves the copies the module reads, and nothing else.
        if (!groups.contains(kept.at(i)) || ((o.op == SwapEntries || o.op == Move) && kept.at(i) != i))
            continue;
        if (o.op == Rename || o.op == Swap)
            cover(m.keyOffset, m.keyEnd);
        else if (o.op == Remove)
            cover(i > 0 ? members.at(i - 1).valueEnd : source.topOffset() + 1, i + 1 < members.size() ? members.at(i + 1).keyOffset : m.valueEnd);
        else
            cover(m.valueOffset, m.valueEnd);
    }
    // A blank text is an empty object: the first member makes the whole of it.
    if (end == source.topOffset())
        return {text.startsWith("\xEF\xBB\xBF") ? 3 : 0, int(text.size())};
    // After the entry named, before the member that follows it.
    if (o.op == AddAfter || o.op == Duplicate) {
        const QString &after = o.op == Duplicate ? o.key : o.other;
        for (int i = 0; i + 1 < members.size(); ++i) {
            if (members.at(i).name == after && kept.at(i) == i)
                return {members.at(i).valueEnd, members.at(i + 1).keyOffset};
        }
    }
    // A new member goes after the last one, before the closing brace.
    if (to == 0 || o.op == Add || o.op == AddAfter || o.op == Duplicate)
        cover(members.isEmpty() ? source.topOffset() + 1 : members.last().valueEnd, end - 1);
    // Removing the only entry leaves the braces, and a line end between them where there was one.
    if (o.op == Remove && !members.isEmpty()
        && std::all_of(kept.cbegin(), kept.cend(), [&](int k) { return groups.contains(k); }))
        cover(source.topOffset() + 1, end - 1);
    if (o.op == Set && to > 0) {
        // The copy the module reads counts: only it may change.
        for (int i = 0; i < members.size(); ++i) {
            if (members.at(i).name == o.key)
                return {members.at(kept.at(i)).valueOffset, members.at(kept.at(i)).valueEnd};
        }
    }
    return {from, to};
}

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether every top-level member starts a line and ends it (but for its comma), and the
// closing brace stands on a line of its own: the layout of one entry per line.
bool oneEntryPerLine(const QByteArray &text)
{
    const JsonMembers source(text);
    const QVector<JsonMembers::Member> members = source.membersAt(source.topOffset());
    const auto startsLine = [&](int offset) {
        while (offset > 0 && blank(text.at(offset - 1)))
            --offset;
        return offset > 0 && text.at(offset - 1) == '\n';
    };
    const auto endsLine = [&](int offset) {
        while (offset < text.size() && blank(text.at(offset)))
            ++offset;
        if (offset < text.size() && text.at(offset) == ',')
            ++offset;
        while (offset < text.size() && blank(text.at(offset)))
            ++offset;
        return offset < text.size() && (text.at(offset) == '\n' || text.at(offset) == '\r');
    };
    for (const JsonMembers::Member &member : members) {
        if (!startsLine(member.keyOffset) || !endsLine(member.valueEnd))
            return false;
    }
    return members.isEmpty() || startsLine(source.valueEnd(source.topOffset()) - 1);
}

// For each top-level member, its name and whether it starts a line.
QVector<QPair<QString, bool>> lineStarts(const QByteArray &text)
{
    const JsonMembers source(text);
    QVector<QPair<QString, bool>> starts;
    const QVector<JsonMembers::Member> members = source.membersAt(source.topOffset());
    for (const JsonMembers::Member &member : members) {
        int offset = member.keyOffset;
        while (offset > 0 && blank(text.at(offset - 1)))
            --offset;
        starts << qMakePair(member.name, offset > 0 && text.at(offset - 1) == '\n');
    }
    return starts;
}

// Whether the members the operation leaves start a line where they did: no line folded
// onto another, none split.
bool linesKept(const QByteArray &before, const QByteArray &after, const Operation &o)
{
    QVector<QPair<QString, bool>> kept = lineStarts(before);
    const QVector<QPair<QString, bool>> now = lineStarts(after);
    if (o.op == Remove) {
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const QPair<QString, bool> &m) { return m.first == o.key; }),
                   kept.end());
        // What followed a removed member on its line may start that line now.
        return kept.size() == now.size()
            && std::equal(kept.cbegin(), kept.cend(), now.cbegin(),
                          [](const QPair<QString, bool> &a, const QPair<QString, bool> &b) { return !a.second || b.second; });
    }
    const auto same = [](const QPair<QString, bool> &a, const QPair<QString, bool> &b) { return a.second == b.second; };
    if (now.size() == kept.size())
        return std::equal(kept.cbegin(), kept.cend(), now.cbegin(), same);
    // One member added, wherever it went.
    for (int added = 0; now.size() == kept.size() + 1 && added < now.size(); ++added) {
        QVector<QPair<QString, bool>> others = now;
        others.remove(added);
        if (std::equal(kept.cbegin(), kept.cend(), others.cbegin(), same))
            return true;
    }
    return false;
}

bool hasTrailingBlanks(const QByteArray &text)
{
    for (int i = 1; i < text.size(); ++i) {
        if ((text.at(i) == '\n' || text.at(i) == '\r') && blank(text.at(i - 1)))
            return true;
    }
    return !text.isEmpty() && blank(text.back());
}

// Every number member of the entry's copy that the module reads (or the one named) is
// written as a whole number is, with no fraction, exponent or white space.
bool numbersCanonical(const QByteArray &text, const QString &key, const QString &only)
{
    const JsonMembers source(text);
    const QVector<JsonMembers::Member> top = source.membersAt(source.topOffset());
    const QVector<int> kept = JsonMembers::keptCopies(top);
    for (int i = 0; i < top.size(); ++i) {
        if (top.at(i).name != key || kept.at(i) != i)
            continue;
        const QVector<JsonMembers::Member> members = source.membersAt(top.at(i).valueOffset);
        for (const JsonMembers::Member &member : members) {
            const ButtonInfoSchema::Field *field = ButtonInfoSchema::findField(member.name);
            const QString written = source.sourceOf(member);
            if (field && field->type == ButtonInfoSchema::FieldType::Number && (only.isEmpty() || member.name == only)
                && written != QString::number(source.valueOf(member).toInt()))
                return false;
        }
    }
    return true;
}

// Qt 5 may keep another copy of a key given twice among more than 16 members once the keys
// change: the engine refuses such an edit, and may only where an object is that big.
bool refusedForAnotherCopy(const ConfigEditor &editor, const QByteArray &text)
{
    if (!editor.error().contains(QStringLiteral("would change which copy")))
        return false;
    const JsonMembers scanned(text);
    const QVector<JsonMembers::Member> keys = scanned.membersAt(scanned.topOffset());
    const bool big = keys.size() >= 16 || std::any_of(keys.cbegin(), keys.cend(), [&](const JsonMembers::Member &m) {
        return scanned.membersAt(m.valueOffset).size() >= 16;
    });
    return QT_VERSION < QT_VERSION_CHECK(6, 0, 0) && big && editor.text() == text;
}

// Whether after is before with only the bytes [from, to) of before replaced.
bool onlyChanged(const QByteArray &before, const QByteArray &after, int from, int to)
{
    const int tail = int(before.size()) - to;
    return after.size() >= from + tail && after.left(from) == before.left(from) && after.right(tail) == before.right(tail);
}

QByteArray randomValue(QRandomGenerator &random)
{
    static const QByteArray values[] = {R"("Alarme")", R"("a \"quoted\" \\ value")", R"("总览 ü")", R"("")", "2", "0", "-1",
                                        "2.0", "1.5", "true", "null", R"([1, "x"])", R"({"nested": {"a": 1}})",
                                        R"("\u0032\ud83d\ude00")", "2147483648"};
    return values[random.bounded(int(std::size(values)))];
}

QString randomKey(QRandomGenerator &random, const QJsonObject &top)
{
    static const QString fresh[] = {QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("a\"b"), QStringLiteral("ä"),
                                    QString(), QStringLiteral("separator"), QStringLiteral("\\")};
    const QStringList keys = top.keys();
    if (!keys.isEmpty() && random.bounded(3) > 0)
        return keys.at(random.bounded(int(keys.size())));
    return fresh[random.bounded(int(std::size(fresh)))];
}

Operation randomOperation(QRandomGenerator &random, const QJsonObject &top)
{
    static const QString members[] = {QStringLiteral("name"), QStringLiteral("used"), QStringLiteral("opt"), QStringLiteral("icon"),
                                      QStringLiteral("data"), QStringLiteral("web"), QStringLiteral("webData"), QStringLiteral("colour")};
    static const QByteArray entries[] = {R"({"name": "New", "used": 1, "opt": 1, "icon": "i.png", "data": "d2"})", "{}",
                                         R"({"name":"x\"y","opt":2})"};
    Operation o{Op(random.bounded(10)), randomKey(random, top), QString(), QByteArray()};
    switch (o.op) {
    case Set:
        o.other = members[random.bounded(int(std::size(members)))];
        o.json = randomValue(random);
        break;
    case Separator: o.json = random.bounded(2) ? QByteArray(R"("sep.png")") : randomValue(random); break;
    case Add: o.json = entries[random.bounded(int(std::size(entries)))]; break;
    case AddAfter:
        o.json = entries[random.bounded(int(std::size(entries)))];
        o.other = randomKey(random, top);
        break;
    case Rename:
    case Swap:
    case SwapEntries:
    case Duplicate: o.other = randomKey(random, top); break;
    case Move: o.other = QString::number(random.bounded(-1, int(top.size()) + 1)); break;
    case Remove: break;
    }
    return o;
}

QString describe(const Operation &o)
{
    static const char *const names[] = {"set",          "separator", "add",  "remove",   "rename", "swap",
                                        "swap entries", "add after", "move", "duplicate"};
    return QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(names[o.op]), o.key, o.other, QString::fromUtf8(o.json));
}

// An operation edit's command line can give, made from what an author types: a text member
// and the separator take the words as text (a JSON string literal as that string), a number
// member takes them as JSON.
Operation randomTypedOperation(QRandomGenerator &random, const QJsonObject &top)
{
    static const QString members[] = {QStringLiteral("name"), QStringLiteral("used"), QStringLiteral("opt"), QStringLiteral("icon"),
                                      QStringLiteral("data"), QStringLiteral("web"), QStringLiteral("colour")};
    static const QString texts[] = {QStringLiteral("Alarms"), QStringLiteral("\"quoted\""), QStringLiteral("a \"b\" \\ c"),
                                    QStringLiteral("总览 ü"), QString(), QStringLiteral("2"), QStringLiteral("{\"x\": 1}")};
    static const QString numbers[] = {QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral(" 2"), QStringLiteral("-0"),
                                      QStringLiteral("1e1"), QStringLiteral("1.5"), QStringLiteral("true"), QStringLiteral("x"),
                                      QStringLiteral("2147483648"), QStringLiteral("-2147483648")};
    static const QByteArray entries[] = {R"({"name": "New", "used": 1, "opt": 1, "icon": "i.png", "data": "d2"})", "{}",
                                         R"({"name":"x\"y","opt":2.0, "used": 1E0})", R"({"colour": 1})"};
    static const Op ops[] = {Set, Separator, Add, Remove, Rename, SwapEntries, Move};
    Operation o{ops[random.bounded(int(std::size(ops)))], randomKey(random, top), QString(), QByteArray()};
    switch (o.op) {
    case Set: {
        o.other = members[random.bounded(int(std::size(members)))];
        const ButtonInfoSchema::Field *field = ButtonInfoSchema::findField(o.other);
        const bool number = field && field->type == ButtonInfoSchema::FieldType::Number;
        o.typed = number ? numbers[random.bounded(int(std::size(numbers)))] : texts[random.bounded(int(std::size(texts)))];
        o.json = number ? o.typed.toUtf8() : ConfigEditor::textValue(o.typed);
        break;
    }
    case Separator:
        o.typed = texts[random.bounded(int(std::size(texts)))];
        o.json = ConfigEditor::textValue(o.typed);
        break;
    case Add: o.json = entries[random.bounded(int(std::size(entries)))]; break;
    case Rename:
    case SwapEntries: o.other = randomKey(random, top); break;
    case Move: o.other = QString::number(random.bounded(-1, int(top.size()) + 1)); break;
    default: break;
    }
    return o;
}

// The operation as edit's words; empty when the command line cannot say it (a key with "=",
// or with a NUL, which ends a program's argument).
QStringList editWords(const Operation &o)
{
    for (const QChar c : {QChar(u'='), QChar(0)}) {
        if (o.key.contains(c) || o.other.contains(c))
            return {};
    }
    switch (o.op) {
    case Set: return {QStringLiteral("--set"), o.key + QLatin1Char('.') + o.other + QLatin1Char('=') + o.typed};
    case Separator: return {QStringLiteral("--separator"), o.typed};
    case Add: return {QStringLiteral("--add"), o.key + QLatin1Char('=') + QString::fromUtf8(o.json)};
    case Remove: return {QStringLiteral("--remove"), o.key};
    case Rename: return {QStringLiteral("--rename"), o.key + QLatin1Char('=') + o.other};
    case SwapEntries: return {QStringLiteral("--swap"), o.key + QLatin1Char('=') + o.other};
    case Move: return {QStringLiteral("--move"), o.key + QLatin1Char('=') + o.other};
    default: return {};
    }
}

// A configuration file holding text, in a folder of its own, removed with it.
struct FileOnDisk
{
    explicit FileOnDisk(const QByteArray &text) { TestDataTree().writeFile(path, text); }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ButtonGroupWidget.json"));
};

// Whether the editor's index of its text is what a scan of the text finds: each top-level
// member where it stands, and the copy Qt keeps of each.
bool indexedAsScanned(const ConfigEditor &editor)
{
    const JsonMembers scanned(editor.text());
    const QVector<JsonMembers::Member> members = scanned.membersAt(scanned.topOffset());
    const auto same = [](const JsonMembers::Member &a, const JsonMembers::Member &b) {
        return a.name == b.name && a.escaped == b.escaped && a.keyOffset == b.keyOffset && a.keyEnd == b.keyEnd
            && a.valueOffset == b.valueOffset && a.valueEnd == b.valueEnd;
    };
    // Element by element: Qt 6's == hands memcmp a null pointer for an empty vector.
    const QVector<int> kept = JsonMembers::keptCopies(members);
    return std::equal(members.cbegin(), members.cend(), editor.members().cbegin(), editor.members().cend(), same)
        && std::equal(kept.cbegin(), kept.cend(), editor.keptCopies().cbegin(), editor.keptCopies().cend());
}

} // namespace


void ConfigEditorTest::edits_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("after");

    const QByteArray block = "{\n    \"1\": {\"name\": \"A\", \"x-note\": 1},\n    \"2\": {\"name\": \"B\"}\n}\n";
    QTest::newRow("set an existing member, unknown members kept")
        << block << int(Set) << "1" << "name" << QByteArray(R"("Alarme")")
        << QByteArray("{\n    \"1\": {\"name\": \"Alarme\", \"x-note\": 1},\n    \"2\": {\"name\": \"B\"}\n}\n");
    QTest::newRow("set a new member at the end of the entry")
        << block << int(Set) << "2" << "opt" << QByteArray("3")
        << QByteArray("{\n    \"1\": {\"name\": \"A\", \"x-note\": 1},\n    \"2\": {\"name\": \"B\", \"opt\": 3}\n}\n");
    QTest::newRow("add follows the neighbours' indentation")
        << block << int(Add) << "3" << "" << QByteArray(R"({"name":"C","opt":1})")
        << QByteArray("{\n    \"1\": {\"name\": \"A\", \"x-note\": 1},\n    \"2\": {\"name\": \"B\"},\n    \"3\": {\"name\": \"C\", \"opt\": 1}\n}\n");
    QTest::newRow("add after an entry: between it and the next, on a line of its own")
        << block << int(AddAfter) << "10" << "1" << QByteArray(R"({"name": "C"})")
        << QByteArray("{\n    \"1\": {\"name\": \"A\", \"x-note\": 1},\n    \"10\": {\"name\": \"C\"},\n    \"2\": {\"name\": \"B\"}\n}\n");
    QTest::newRow("add after the last entry")
        << block << int(AddAfter) << "3" << "2" << QByteArray(R"({"name": "C"})")
        << QByteArray("{\n    \"1\": {\"name\": \"A\", \"x-note\": 1},\n    \"2\": {\"name\": \"B\"},\n    \"3\": {\"name\": \"C\"}\n}\n");
    QTest::newRow("add after an entry on one line")
        << QByteArray(R"({"": {}, "b": {}})") << int(AddAfter) << "a" << "" << QByteArray("{}") << QByteArray(R"({"": {}, "a": {}, "b": {}})");
    QTest::newRow("add after a key given twice: after the copy the module reads")
        << QByteArray(R"({"1": {"name": "old"}, "2": {}, "1": {"name": "A"}, "3": {}})") << int(AddAfter) << "15" << "1" << QByteArray("{}")
        << QByteArray(R"({"1": {"name": "old"}, "2": {}, "1": {"name": "A"}, "15": {}, "3": {}})");
    QTest::newRow("add among entries of one member a line")
        << QByteArray("{\r\n  \"1\": {\r\n    \"name\": \"A\"\r\n  }\r\n}")
        << int(Add) << "2" << "" << QByteArray(R"({"name": "B", "opt": 2})")
        << QByteArray("{\r\n  \"1\": {\r\n    \"name\": \"A\"\r\n  },\r\n  \"2\": {\r\n    \"name\": \"B\",\r\n    \"opt\": 2\r\n  }\r\n}");
    QTest::newRow("remove the first entry")
        << block << int(Remove) << "1" << "" << QByteArray()
        << QByteArray("{\n    \"2\": {\"name\": \"B\"}\n}\n");
    QTest::newRow("remove the last entry")
        << block << int(Remove) << "2" << "" << QByteArray()
        << QByteArray("{\n    \"1\": {\"name\": \"A\", \"x-note\": 1}\n}\n");
    QTest::newRow("rename keeps the byte-order mark and the value")
        << QByteArray("\xEF\xBB\xBF{\"1\": {\"name\": \"A\"}}") << int(Rename) << "1" << "a\"b" << QByteArray()
        << QByteArray("\xEF\xBB\xBF{\"a\\\"b\": {\"name\": \"A\"}}");
    QTest::newRow("swap gives two entries each other's place")
        << block << int(Swap) << "1" << "2" << QByteArray()
        << QByteArray("{\n    \"2\": {\"name\": \"A\", \"x-note\": 1},\n    \"1\": {\"name\": \"B\"}\n}\n");
    QTest::newRow("a key given twice: the last copy is set, the other kept")
        << QByteArray(R"({"1": {"name": "old"}, "1": {"name": "A"}})") << int(Set) << "1" << "name" << QByteArray(R"("B")")
        << QByteArray(R"({"1": {"name": "old"}, "1": {"name": "B"}})");
    QTest::newRow("a key given twice: the copy the module reads trades places")
        << QByteArray(R"({"1": {"name": "old"}, "2": {"name": "B"}, "1": {"name": "A"}})") << int(SwapEntries) << "2" << "1"
        << QByteArray() << QByteArray(R"({"1": {"name": "old"}, "2": {"name": "A"}, "1": {"name": "B"}})");
    const QByteArray three = R"({"1": {"name": "A"}, "2": {"name": "B"}, "3": {"name": "C"}})";
    QTest::newRow("move further on: the entries between move back one place, the keys stay")
        << three << int(Move) << "1" << "2" << QByteArray() << QByteArray(R"({"1": {"name": "B"}, "2": {"name": "C"}, "3": {"name": "A"}})");
    QTest::newRow("move back one place: Design's Move left")
        << three << int(Move) << "3" << "1" << QByteArray() << QByteArray(R"({"1": {"name": "A"}, "2": {"name": "C"}, "3": {"name": "B"}})");
    QTest::newRow("move to where it is: nothing changes") << three << int(Move) << "2" << "1" << QByteArray() << three;
    const QByteArray withHidden = R"({"1": {"name": "A"}, "2": {"name": "H", "used": 2}, "3": {"name": "C"}, "separator": "s.png"})";
    QTest::newRow("a shown entry moves among the buttons: a hidden one between stays")
        << withHidden << int(Move) << "3" << "0" << QByteArray()
        << QByteArray(R"({"1": {"name": "C"}, "2": {"name": "H", "used": 2}, "3": {"name": "A"}, "separator": "s.png"})");
    QTest::newRow("a hidden entry moves among all entries")
        << withHidden << int(Move) << "2" << "0" << QByteArray()
        << QByteArray(R"({"1": {"name": "H", "used": 2}, "2": {"name": "A"}, "3": {"name": "C"}, "separator": "s.png"})");
    QTest::newRow("a move counts in bar order, not in text order")
        << QByteArray(R"({"2": {"name": "B"}, "10": {"name": "J"}, "1": {"name": "A"}})") << int(Move) << "1" << "2" << QByteArray()
        << QByteArray(R"({"2": {"name": "A"}, "10": {"name": "B"}, "1": {"name": "J"}})");
    QTest::newRow("a key given twice: the copy the module reads moves")
        << QByteArray(R"({"1": {"name": "old"}, "2": {"name": "B"}, "1": {"name": "A"}})") << int(Move) << "1" << "1" << QByteArray()
        << QByteArray(R"({"1": {"name": "old"}, "2": {"name": "A"}, "1": {"name": "B"}})");
    QTest::newRow("duplicate: a copy byte for byte, unknown members too, right after it")
        << block << int(Duplicate) << "1" << "1.1" << QByteArray()
        << QByteArray("{\n    \"1\": {\"name\": \"A\", \"x-note\": 1},\n    \"1.1\": {\"name\": \"A\", \"x-note\": 1},\n"
                      "    \"2\": {\"name\": \"B\"}\n}\n");
    QTest::newRow("duplicate a key given twice: the copy the module reads, after it")
        << QByteArray(R"({"1": {"name": "old"}, "2": {}, "1": {"name": "A", "opt": 2.0}, "3": {}})") << int(Duplicate) << "1" << "15"
        << QByteArray() << QByteArray(R"({"1": {"name": "old"}, "2": {}, "1": {"name": "A", "opt": 2.0}, "15": {"name": "A", "opt": 2.0}, "3": {}})");
    QTest::newRow("remove the only entry: no blanks left")
        << QByteArray("{\n    \"1\": {\"name\": \"A\"}\n}\n") << int(Remove) << "1" << "" << QByteArray() << QByteArray("{\n}\n");
    QTest::newRow("add into an emptied file: the sample's layout")
        << QByteArray("{\r\n}\r\n") << int(Add) << "1" << "" << QByteArray(R"({"name": "A", "used": 1.0})")
        << QByteArray("{\r\n    \"1\": {\"name\": \"A\", \"used\": 1}\r\n}\r\n");
    QTest::newRow("add into {}: the sample's layout")
        << QByteArray("{}") << int(Add) << "1" << "" << QByteArray(R"({"name": "A"})") << QByteArray("{\n    \"1\": {\"name\": \"A\"}\n}");
    QTest::newRow("add into an empty file")
        << QByteArray("\n") << int(Add) << "1" << "" << QByteArray(R"({"name": "A"})") << QByteArray("{\n    \"1\": {\"name\": \"A\"}\n}\n");
    QTest::newRow("the separator into an empty file")
        << QByteArray() << int(Separator) << "" << "" << QByteArray(R"("s.png")") << QByteArray("{\n    \"separator\": \"s.png\"\n}\n");
    QTest::newRow("add after an entry on the brace's line, one a line after it")
        << QByteArray("{\"1\": {},\n\t\"2\": {}\n}") << int(Add) << "3" << "" << QByteArray("{}")
        << QByteArray("{\"1\": {},\n\t\"2\": {},\n\t\"3\": {}\n}");
    QTest::newRow("remove the last entry of a shared line: the next line stays")
        << QByteArray("{\n  \"1\": {}, \"2\": {},\n  \"3\": {}\n}") << int(Remove) << "2" << "" << QByteArray()
        << QByteArray("{\n  \"1\": {},\n  \"3\": {}\n}");
    QTest::newRow("remove an entry on the brace's line: the next line stays")
        << QByteArray("{ \"1\": {},\n  \"2\": {}\n}") << int(Remove) << "1" << "" << QByteArray()
        << QByteArray("{\n  \"2\": {}\n}");
    QTest::newRow("a key given twice goes with every copy")
        << QByteArray(R"({"1": {"name": "old"}, "2": {}, "1": {"name": "A"}})") << int(Remove) << "1" << "" << QByteArray()
        << QByteArray(R"({"2": {}})");
    QTest::newRow("swap with itself changes nothing")
        << block << int(Swap) << "1" << "1" << QByteArray() << block;
    QTest::newRow("separator set where it stands")
        << QByteArray(R"({"1": {}, "separator": "a.png"})") << int(Separator) << "" << "" << QByteArray(R"("b.png")")
        << QByteArray(R"({"1": {}, "separator": "b.png"})");
    QTest::newRow("separator added")
        << QByteArray("{\n\t\"1\": {}\n}") << int(Separator) << "" << "" << QByteArray(R"("b.png")")
        << QByteArray("{\n\t\"1\": {},\n\t\"separator\": \"b.png\"\n}");
    QTest::newRow("into an empty entry")
        << QByteArray(R"({"1": {}})") << int(Set) << "1" << "used" << QByteArray("2") << QByteArray(R"({"1": {"used": 2}})");
}

void ConfigEditorTest::edits()
{
    QFETCH(QByteArray, before);
    QFETCH(int, op);
    QFETCH(QString, key);
    QFETCH(QString, other);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, after);
    ConfigEditor editor(before);
    QVERIFY2(apply(editor, {Op(op), key, other, json}), qPrintable(editor.error()));
    QCOMPARE(editor.text(), after);
}

void ConfigEditorTest::aTextIsEditedOnlyWhereQtParsesIt_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray deep = QByteArray(70, '[') + QByteArray(70, ']');
    const QByteArray tooDeep = QByteArray(3000, '[') + QByteArray(3000, ']');
    // Top levels of plain ASCII keys, well formed, which the engine reads value by value.
    QTest::newRow("plain") << QByteArray(R"({"1": {"name": "A", "opt": 1}, "2": "x", "3": [1, {"a": null}]})");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("a byte-order mark") << QByteArray("\xEF\xBB\xBF{\"1\": {}}");
    QTest::newRow("white space after") << QByteArray("{\"1\": {}}\n\t \r\n");
    QTest::newRow("a control character in a key") << QByteArray("{\"a\x01\": {}, \"1\": {}}");
    QTest::newRow("a value that is not JSON") << QByteArray(R"({"1": {"name": tru}})");
    QTest::newRow("a top-level value that is not JSON") << QByteArray(R"({"1": {}, "2": 01})");
    QTest::newRow("a number with a leading zero") << QByteArray(R"({"1": {"opt": 01}})");
    QTest::newRow("a bad escape in a value") << QByteArray(R"({"1": {"name": "a\q"}})");
    QTest::newRow("an array left open in a value") << QByteArray(R"({"1": {"name": [1, 2}})");
    QTest::newRow("a string left open in a value") << QByteArray(R"({"1": {"name": "a}, "2": {}})");
    QTest::newRow("bytes that are not UTF-8 in a value") << QByteArray("{\"1\": {\"name\": \"\xff\xfe\"}}");
    QTest::newRow("an ignored copy that is not JSON") << QByteArray(R"({"1": {"name": tru}, "1": {}})");
    QTest::newRow("a separator that is not JSON") << QByteArray(R"({"separator": tru, "1": {}})");
    QTest::newRow("a comma too many") << QByteArray(R"({"1": {},})");
    QTest::newRow("a comma missing") << QByteArray(R"({"1": {} "2": {}})");
    QTest::newRow("a colon missing") << QByteArray(R"({"1" {}})");
    QTest::newRow("text after the object") << QByteArray(R"({"1": {}} x)");
    QTest::newRow("a second object") << QByteArray(R"({"1": {}} {})");
    QTest::newRow("the object left open") << QByteArray(R"({"1": {})");
    QTest::newRow("a value nested deep") << "{\"1\": " + deep + "}";
    QTest::newRow("a value nested deeper than Qt reads") << "{\"1\": " + tooDeep + "}";
    // Others, which are parsed whole.
    QTest::newRow("an escaped key") << QByteArray(R"({"\u0031": {"name": tru}})");
    QTest::newRow("a key beyond ASCII") << QByteArray(R"({"ä": {}, "1": {}})");
}

void ConfigEditorTest::aTextIsEditedOnlyWhereQtParsesIt()
{
    QFETCH(QByteArray, text);
    // Qt's parse of the whole text, which the module makes, decides.
    QJsonParseError qtError{};
    const bool qtParses = QJsonDocument::fromJson(text, &qtError).isObject();
    ConfigEditor editor(text);
    const bool edited = editor.setSeparator(R"("s.png")");
    QVERIFY2(edited == qtParses, qPrintable(editor.error()));
    // Values left to a check of the result: the same result where Qt parses the text, and
    // where it does not, the same refusal or a result that must be checked first.
    ConfigEditor deferred(text, ConfigEditor::Values::ParsedByTheCheck);
    const bool deferredEdited = deferred.setSeparator(R"("s.png")");
    if (qtParses)
        QVERIFY2(deferredEdited && deferred.text() == editor.text(), qPrintable(deferred.error()));
    else if (deferredEdited)
        QVERIFY2(deferred.leftToTheCheck() && !QJsonDocument::fromJson(deferred.text()).isObject(),
                 "an edit of a text that does not parse made one that does: the check would pass it");
    else
        QCOMPARE(deferred.error(), editor.error());
    if (!edited) {
        QVERIFY2(editor.error().startsWith(QStringLiteral("the file does not parse (%1 at ").arg(qtError.errorString())), qPrintable(editor.error()));
        QCOMPARE(editor.text(), text);
        return;
    }
    QCOMPARE(QJsonDocument::fromJson(editor.text()).object().value(QStringLiteral("separator")).toString(), QStringLiteral("s.png"));
    QVERIFY(indexedAsScanned(editor));
}

void ConfigEditorTest::refusalsLeaveTheTextAlone_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    const QByteArray file = R"({"1": {"name": "A"}, "2": "not an object", "separator": "s.png"})";
    QTest::newRow("unparsable") << QByteArray("{\"1\": {},}") << int(Set) << "1" << "name" << QByteArray(R"("B")")
                                << "the file does not parse (object is missing after a comma at 1:11): fix it first";
    QTest::newRow("no such key") << file << int(Set) << "9" << "name" << QByteArray(R"("B")") << "there is no entry \"9\"";
    QTest::newRow("new key exists") << file << int(Rename) << "1" << "2" << QByteArray() << "there is an entry \"2\" already";
    QTest::newRow("added after no entry") << file << int(AddAfter) << "3" << "9" << QByteArray("{}") << "there is no entry \"9\"";
    QTest::newRow("added after the separator") << file << int(AddAfter) << "3" << "separator" << QByteArray("{}")
                                               << "there is no entry \"separator\"";
    QTest::newRow("added key exists") << file << int(Add) << "1" << "" << QByteArray("{}") << "there is an entry \"1\" already";
    QTest::newRow("not JSON") << file << int(Set) << "1" << "name" << QByteArray("Alarme") << "\"name\" takes a string, not Alarme";
    QTest::newRow("number for a text member") << file << int(Set) << "1" << "name" << QByteArray("5") << "\"name\" takes a string, not 5: write \"5\", in quotes";
    QTest::newRow("text for a number member") << file << int(Set) << "1" << "used" << QByteArray(R"("yes")")
                                              << "\"used\" takes a whole number from -2147483648 to 2147483647, not \"yes\"";
    QTest::newRow("several values for a number member") << file << int(Set) << "1" << "opt" << QByteArray("1, 2")
                                                        << "\"opt\" takes a whole number from -2147483648 to 2147483647, not 1, 2";
    QTest::newRow("fraction for a number member") << file << int(Set) << "1" << "opt" << QByteArray("1.5")
                                                  << "\"opt\" takes a whole number from -2147483648 to 2147483647, not 1.5";
    QTest::newRow("number out of range") << file << int(Set) << "1" << "web" << QByteArray("2147483648")
                                         << "\"web\" takes a whole number from -2147483648 to 2147483647, not 2147483648";
    QTest::newRow("separator not a string") << file << int(Separator) << "" << "" << QByteArray("3")
                                            << "\"separator\" takes a string, the image's file name, not 3";
    QTest::newRow("added entry with a mistyped member") << file << int(Add) << "3" << "" << QByteArray(R"({"name": "C", "opt": "1"})")
                                                        << "\"opt\" takes a whole number from -2147483648 to 2147483647, not \"1\": "
                                                           "write 1 without quotes";
    QTest::newRow("added entry with a number for a text") << file << int(Add) << "3" << "" << QByteArray(R"({"name": 12})")
                                                          << "\"name\" takes a string, not 12: write \"12\", in quotes";
    QTest::newRow("a number member given a number in quotes") << file << int(Set) << "1" << "used" << QByteArray(R"("-2")")
                                                              << "\"used\" takes a whole number from -2147483648 to 2147483647, "
                                                                 "not \"-2\": write -2 without quotes";
    QTest::newRow("a misspelt member") << file << int(Set) << "1" << "Nmae" << QByteArray(R"("B")")
                                       << "\"Nmae\" is not a member the module reads (name, used, opt, icon, web, data, "
                                          "webData): did you mean \"name\"?";
    QTest::newRow("added entry with an unknown member") << file << int(Add) << "3" << "" << QByteArray(R"({"colour": "red"})")
                                                        << "\"colour\" is not a member the module reads (name, used, opt, icon, web, data, webData)";
    QTest::newRow("added entry not an object") << file << int(Add) << "3" << "" << QByteArray("[1]") << "[1] is not a JSON object";
    QTest::newRow("unknown member") << file << int(Set) << "1" << "colour" << QByteArray("1")
                                    << "\"colour\" is not a member the module reads (name, used, opt, icon, web, data, webData)";
    QTest::newRow("entry not an object") << file << int(Set) << "2" << "name" << QByteArray(R"("B")") << "entry \"2\" is not an object";
    QTest::newRow("separator is no entry") << file << int(Remove) << "separator" << "" << QByteArray() << "there is no entry \"separator\"";
    QTest::newRow("renamed to the separator") << file << int(Rename) << "1" << "separator" << QByteArray()
                                              << "\"separator\" names the separator image, not an entry";
    QTest::newRow("move past the last button") << file << int(Move) << "1" << "2" << QByteArray()
                                               << "there is no position 2 in the bar, whose buttons are at positions 0 to 1 (a "
                                                  "hidden entry has none)";
    QTest::newRow("move to a negative position") << file << int(Move) << "2" << "-1" << QByteArray()
                                                 << "there is no position -1 in the bar, whose buttons are at positions 0 to 1 "
                                                    "(a hidden entry has none)";
    QTest::newRow("move a hidden entry past the last entry")
        << QByteArray(R"({"1": {"used": 2}, "2": {}, "separator": "s.png"})") << int(Move) << "1" << "2" << QByteArray()
        << "there is no position 2 for \"1\", which is hidden and moves among all entries, in key order, at positions 0 to 1";
    QTest::newRow("move no entry") << file << int(Move) << "9" << "0" << QByteArray() << "there is no entry \"9\"";
    QTest::newRow("move the separator") << file << int(Move) << "separator" << "0" << QByteArray()
                                        << "there is no entry \"separator\"";
    QTest::newRow("duplicate under a key that is there") << file << int(Duplicate) << "1" << "2" << QByteArray()
                                                         << "there is an entry \"2\" already";
    QTest::newRow("duplicate under the separator's name") << file << int(Duplicate) << "1" << "separator" << QByteArray()
                                                          << "\"separator\" names the separator image, not an entry";
    QTest::newRow("duplicate no entry") << file << int(Duplicate) << "9" << "10" << QByteArray() << "there is no entry \"9\"";
    QTest::newRow("top level array") << QByteArray("[{}]") << int(Remove) << "1" << "" << QByteArray() << "the file's top level is not an object";
}

void ConfigEditorTest::refusalsLeaveTheTextAlone()
{
    QFETCH(QByteArray, before);
    QFETCH(int, op);
    QFETCH(QString, key);
    QFETCH(QString, other);
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    ConfigEditor editor(before);
    QVERIFY(!apply(editor, {Op(op), key, other, json}));
    QCOMPARE(editor.error(), error);
    QCOMPARE(editor.text(), before);
}

void ConfigEditorTest::randomOperationsKeepEverythingElse_data()
{
    QTest::addColumn<QByteArray>("start");
    QDirIterator corpus(QStringLiteral(BGW_CORPUS_DIR), QDir::Files);
    while (corpus.hasNext()) {
        QFile file(corpus.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        if (QJsonDocument::fromJson(text).isObject())
            QTest::newRow(qPrintable(corpus.fileName())) << text;
    }
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("crlf and tabs") << QByteArray("{\r\n\t\"1\": {\r\n\t\t\"name\": \"A\"\r\n\t}\r\n}\r\n");
}

void ConfigEditorTest::randomOperationsKeepEverythingElse()
{
    QFETCH(QByteArray, start);
    // A fixed seed per file: a failure comes back the same way.
    QRandomGenerator random(quint32(qHash(start)));
    QByteArray text = start;
    QJsonObject top = QJsonDocument::fromJson(text).object();
    int applied = 0;
    for (int step = 0; step < 2000; ++step) {
        const Operation o = randomOperation(random, top);
        const QString what = describe(o) + QStringLiteral(" on\n") + QString::fromUtf8(text);
        QJsonObject intended = top;
        // A key written with a raw NUL byte (told apart by less than its name on Qt 5)
        // leaves no edit certain: each is refused.
        const JsonMembers scanned(text);
        const QVector<JsonMembers::Member> keys = scanned.membersAt(scanned.topOffset());
        const bool cut = std::any_of(keys.cbegin(), keys.cend(), &JsonMembers::cutAtNul) || JsonMembers::orderUnsure(keys) >= 0;
        const bool possible = !cut && intend(intended, o);
        ConfigEditor editor(text);
        const bool done = apply(editor, o);
        if (possible && !done && refusedForAnotherCopy(editor, text))
            continue;
        QVERIFY2(done == possible, qPrintable(what + QStringLiteral("\n") + editor.error()));
        if (!done) {
            QCOMPARE(editor.text(), text);
            continue;
        }
        ++applied;
        QJsonParseError error;
        const QJsonDocument result = QJsonDocument::fromJson(editor.text(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(what + QStringLiteral("\ngave\n") + QString::fromUtf8(editor.text())));
        QVERIFY2(result.object() == intended, qPrintable(what + QStringLiteral("\ngave\n") + QString::fromUtf8(editor.text())));
        // The checker's model of the result is the intended bar.
        const BarModel model = BarModel::fromText(editor.text());
        const ButtonInfoSchema::Table table = ButtonInfoSchema::toTable(intended);
        QCOMPARE(model.entries.keys(), table.entries.keys());
        QCOMPARE(model.separator, table.separator);
        // Nothing outside what the operation touches has changed.
        const QPair<int, int> region = allowed(text, o);
        QVERIFY2(onlyChanged(text, editor.text(), region.first, region.second),
                 qPrintable(what + QStringLiteral("\nchanged more than %1-%2:\n").arg(region.first).arg(region.second)
                            + QString::fromUtf8(editor.text())));
        text = editor.text();
        top = intended;
    }
    // Enough of them apply, but on a text that leaves no edit certain (a raw NUL in a key, on
    // Qt 5): there none does, and the text is still the one it started as.
    const JsonMembers end(text);
    const QVector<JsonMembers::Member> keys = end.membersAt(end.topOffset());
    if (std::any_of(keys.cbegin(), keys.cend(), &JsonMembers::cutAtNul) || JsonMembers::orderUnsure(keys) >= 0)
        QCOMPARE(applied, 0);
    else
        QVERIFY(applied > 300);
    qInfo("%d of 2000 operations applied, the rest refused", applied);
}

void ConfigEditorTest::sequencesOnOneEditor_data()
{
    randomOperationsKeepEverythingElse_data();
    QTest::newRow("empty text") << QByteArray();
    QTest::newRow("the bundled sample") << ConfigFile::read(QStringLiteral(BGW_SAMPLE_CONFIG));
    QTest::newRow("entries on lines of their own and on shared ones")
        << QByteArray("{ \"1\": {\"name\": \"A\"},\n  \"2\": {}, \"3\": {\"opt\": 1},\n  \"4\": {},\n  \"5\": {}, \"6\": {}}\n");
    QTest::newRow("three entries, one a line") << QByteArray("{\n    \"1\": {\"name\": \"A\"},\n    \"2\": {\"name\": \"B\"},\n"
                                                             "    \"3\": {\"name\": \"C\"}\n}\n");
}

void ConfigEditorTest::sequencesOnOneEditor()
{
    QFETCH(QByteArray, start);
    const JsonMembers scanned(start);
    const QVector<JsonMembers::Member> startKeys = scanned.membersAt(scanned.topOffset());
    // A key written with a raw NUL byte (told apart by less than its name on Qt 5) leaves
    // no edit certain: each is refused.
    const bool cut = std::any_of(startKeys.cbegin(), startKeys.cend(), &JsonMembers::cutAtNul)
                     || JsonMembers::orderUnsure(startKeys) >= 0;
    const bool laidOut = oneEntryPerLine(start) || QJsonDocument::fromJson(start).object().isEmpty();
    const bool trailingBlanks = hasTrailingBlanks(start);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int applied = 0;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        // Half the sequences are made of what edit's command line can say, and run through it too.
        const bool typed = seed % 2 == 0;
        QRandomGenerator random(seed * 7919U + quint32(qHash(start)));
        const int length = 1 + random.bounded(20);
        ConfigEditor editor(start);
        QByteArray fresh = start;
        QJsonObject model = QJsonDocument::fromJson(start).object();
        QString steps;
        QStringList words;
        bool allApplied = true;
        for (int step = 0; step < length; ++step) {
            const Operation o = typed ? randomTypedOperation(random, model) : randomOperation(random, model);
            const QByteArray before = editor.text();
            steps += QStringLiteral("\n  ") + describe(o);
            const QStringList said = editWords(o);
            if (said.isEmpty())
                words.clear();
            else if (step == 0 || !words.isEmpty())
                words += said;
            const auto why = [&](const QString &what) {
                return (QStringLiteral("seed %1, steps:%2\n%3 on\n%4\ngave\n%5\n%6")
                                      .arg(seed)
                                      .arg(steps, what, QString::fromUtf8(before), QString::fromUtf8(editor.text()), editor.error()))
                    .toLocal8Bit();
            };
            QJsonObject intended = model;
            const bool possible = !cut && intend(intended, o);
            const bool done = apply(editor, o);
            ConfigEditor single(fresh);
            const bool doneAlone = apply(single, o);
            fresh = single.text();
            QVERIFY2(done == possible || (possible && refusedForAnotherCopy(editor, before)),
                     why(QStringLiteral("the engine's answer differs from the model's")).constData());
            QVERIFY2(doneAlone == done, why(QStringLiteral("one editor and a fresh one answer differently")).constData());
            QVERIFY2(editor.text() == single.text(), why(QStringLiteral("one editor and a fresh one differ")).constData());
            if (!done) {
                allApplied = false;
                QVERIFY2(editor.text() == before, why(QStringLiteral("a refusal changed the text")).constData());
                continue;
            }
            ++applied;
            QJsonParseError error;
            const QJsonDocument result = QJsonDocument::fromJson(editor.text(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, why(QStringLiteral("the result does not parse")).constData());
            QVERIFY2(result.object() == intended, why(QStringLiteral("the result is not the model's")).constData());
            // What a check of the result is given instead of a parse and a scan of it.
            const QJsonDocument parsed = editor.document();
            QVERIFY2(parsed.isNull() || parsed.object() == intended, why(QStringLiteral("the editor's reading of its text is not Qt's")).constData());
            QVERIFY2(indexedAsScanned(editor), why(QStringLiteral("the editor's index is not what a scan of its text finds")).constData());
            const QPair<int, int> region = allowed(before, o);
            QVERIFY2(onlyChanged(before, editor.text(), region.first, region.second),
                     why(QStringLiteral("changed more than bytes %1-%2").arg(region.first).arg(region.second)).constData());
            if (o.op == Set || o.op == Add)
                QVERIFY2(numbersCanonical(editor.text(), o.key, o.op == Set ? o.other : QString()), why(QStringLiteral("a number is not written as one")).constData());
            QVERIFY2(linesKept(before, editor.text(), o), why(QStringLiteral("a line was folded or split")).constData());
            if (laidOut)
                QVERIFY2(oneEntryPerLine(editor.text()), why(QStringLiteral("an entry is not on a line of its own")).constData());
            if (!trailingBlanks)
                QVERIFY2(!hasTrailingBlanks(editor.text()), why(QStringLiteral("a line ends in blanks")).constData());
            model = intended;
        }
        if (!typed || words.isEmpty())
            continue;
        // The same sequence as one command: all of it, or nothing when any step is refused.
        const QString path = dir.filePath(QStringLiteral("seed%1.json").arg(seed));
        TestDataTree().writeFile(path, start);
        struct stat written {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &written), 0);
        const ToolResult run = runTool(QStringLiteral(BGW_STAGED_PREVIEW), QStringList{QStringLiteral("edit"), path} + words);
        const QByteArray expected = allApplied ? editor.text() : start;
        QVERIFY2(ConfigFile::read(path) == expected,
                 qPrintable(QStringLiteral("seed %1, edit %2 gave\n%3\n%4")
                                .arg(seed)
                                .arg(words.join(QLatin1Char(' ')), QString::fromUtf8(ConfigFile::read(path)), run.err)));
        QVERIFY2(run.exitCode == (allApplied ? 0 : 2), qPrintable(QStringLiteral("seed %1, edit %2: exit %3\n%4")
                                                                      .arg(seed)
                                                                      .arg(words.join(QLatin1Char(' ')))
                                                                      .arg(run.exitCode)
                                                                      .arg(run.err)));
        if (expected != start) {
            // The check edit runs on what it wrote takes the editor's reading of the text: it
            // says what a check of the file says.
            const ToolResult check = runTool(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("check"), path});
            QVERIFY2(run.out == check.out, qPrintable(QStringLiteral("seed %1, edit %2 said\n%3\nwhere check says\n%4")
                                                          .arg(seed)
                                                          .arg(words.join(QLatin1Char(' ')), run.out.join(QLatin1Char('\n')),
                                                               check.out.join(QLatin1Char('\n')))));
        }
        if (expected == start) {
            struct stat after {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
            QVERIFY2(after.st_ino == written.st_ino && after.st_mtim.tv_nsec == written.st_mtim.tv_nsec
                         && after.st_mtim.tv_sec == written.st_mtim.tv_sec,
                     qPrintable(QStringLiteral("seed %1, edit %2 wrote a file it left as it was").arg(seed).arg(words.join(QLatin1Char(' ')))));
        }
    }
    QVERIFY(cut ? applied == 0 : applied > 0);
}

void ConfigEditorTest::saveReplacesTheFileAndKeepsItsPermissions()
{
    const FileOnDisk file("{}");
    const QString &path = file.path;
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    QString error;
    QVERIFY2(ConfigFile::save(path, "{}", R"({"1": {}})", &error), qPrintable(error));
    QCOMPARE(ConfigFile::read(path), QByteArray(R"({"1": {}})"));
    const QFile::Permissions ugo = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(path) & ugo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QVERIFY2(after.st_ino != before.st_ino, "the file was written in place, not renamed over");
    QCOMPARE(QDir(file.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void ConfigEditorTest::saveThroughALinkWritesTheFileItNames()
{
    // The preview's private tree links to the author's file; authors link theirs too.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/ButtonGroupWidget.json"));
    const QString link = dir.filePath(QStringLiteral("ButtonGroupWidget.json"));
    TestDataTree().writeFile(target, "{}");
    QVERIFY(QFile::link(QStringLiteral("real/ButtonGroupWidget.json"), link));

    QString error;
    QVERIFY2(ConfigFile::save(link, "{}", R"({"1": {}})", &error), qPrintable(error));
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(ConfigFile::read(target), QByteArray(R"({"1": {}})"));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void ConfigEditorTest::saveRefusesAFileChangedOnDisk()
{
    const FileOnDisk file(R"({"changed": "by someone else"})");
    const QString &path = file.path;
    QString error;
    QVERIFY(!ConfigFile::save(path, "{}", R"({"1": {}})", &error));
    QCOMPARE(error, path + QStringLiteral(" changed on disk since it was read; it is not overwritten"));
    QCOMPARE(ConfigFile::read(path), QByteArray(R"({"changed": "by someone else"})"));
}

void ConfigEditorTest::saveOfAFileThatIsGoneSaysWhy()
{
    QTemporaryDir dir;
    // A file in a folder that is gone by the time of the save.
    const QString path = dir.filePath(QStringLiteral("gone/ButtonGroupWidget.json"));
    QString error;
    QVERIFY(!ConfigFile::save(path, "{}", "{}", &error));
    QVERIFY2(error.startsWith(QStringLiteral("cannot read ") + path + QStringLiteral(" again before saving: ")), qPrintable(error));
}

void ConfigEditorTest::createMakesAFileOnlyWhereNoneIs_data()
{
    QTest::addColumn<QString>("there"); // what stands at the path before: nothing, a file, a link
    QTest::newRow("nothing, its folders not made yet") << QString();
    QTest::newRow("a file made meanwhile") << QStringLiteral("file");
    QTest::newRow("a link to nowhere") << QStringLiteral("link");
}

void ConfigEditorTest::createMakesAFileOnlyWhereNoneIs()
{
    QFETCH(QString, there);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site/data/model/ButtonGroupWidget.json"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.json"));
    if (!there.isEmpty())
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (there == QLatin1String("file"))
        TestDataTree().writeFile(path, "theirs");
    if (there == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, path));
    QString error;
    const bool made = ConfigFile::create(path, "{\n}\n", &error);
    QCOMPARE(made, there.isEmpty());
    if (!made) {
        QVERIFY2(error.contains(path), qPrintable(error));
        // Nothing written through a link either.
        QVERIFY(!QFileInfo::exists(elsewhere));
        if (there == QLatin1String("file"))
            QCOMPARE(ConfigFile::read(path), QByteArray("theirs"));
        return;
    }
    QCOMPARE(ConfigFile::read(path), QByteArray("{\n}\n"));
    // The mode a new file takes, and no temporary file left beside it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status{};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 0777, 0666 & ~mask);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void ConfigEditorTest::aKeyWithARawNulLeavesNoEditCertain()
{
    const QByteArray text("{\"1\": {\"name\": \"A\"}, \"\0x\": {}}", 30);
    ConfigEditor editor(text);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(!editor.setMember(QStringLiteral("1"), QStringLiteral("name"), R"("B")"));
    QVERIFY2(editor.error().contains(QStringLiteral("raw NUL byte")), qPrintable(editor.error()));
    QCOMPARE(editor.text(), text);
#else
    // Qt 6 compares whole keys: such a key is one like any other.
    QVERIFY2(editor.setMember(QStringLiteral("1"), QStringLiteral("name"), R"("B")"), qPrintable(editor.error()));
#endif
}

void ConfigEditorTest::keysQtOrdersInconsistentlyLeaveNoEditCertain()
{
    // Escaped surrogates beside U+FF01, and a key given twice: Qt orders the keys by code units
    // and by code points at once, so which copy it keeps cannot be told.
    const QByteArray text(R"({"1": {"name": "A"}, "\ud83d\ude00": {}, "\uff01": {}, "1": {"name": "B"}})");
    ConfigEditor editor(text);
    QVERIFY(!editor.setMember(QStringLiteral("1"), QStringLiteral("name"), R"("C")"));
    QVERIFY2(editor.error().contains(QStringLiteral("orders inconsistently")), qPrintable(editor.error()));
    QCOMPARE(editor.text(), text);
}

void ConfigEditorTest::editsChangeTheCopyTheModuleReads_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Qt 5 may keep the first of two copies in objects of more than 16 members.
    for (const int op : {int(Set), int(Separator), int(SwapEntries)}) {
        for (const int size : {16, 17, 40}) {
            const int middle = size / 2;
            const QVector<QPair<int, int>> places{{0, middle}, {middle, size - 1}, {middle, middle + 1}, {0, size - 1}};
            for (const auto &place : places)
                QTest::addRow("%s, %d members, copies at %d and %d", op == Set ? "set" : op == Separator ? "separator" : "swap entries",
                              size, place.first, place.second)
                    << op << size << place.first << place.second;
        }
    }
    // An entry of that many members with "name" given twice.
    QTest::newRow("set in an entry of 17 members") << -1 << 17 << 0 << 8;
    QTest::newRow("set in an entry of 40 members") << -1 << 40 << 20 << 21;
}

void ConfigEditorTest::editsChangeTheCopyTheModuleReads()
{
    QFETCH(int, op);
    QFETCH(int, size);
    QFETCH(int, first);
    QFETCH(int, second);
    // The copies are "d" (or "separator"); the entry "1" stands in their place in an entry's test.
    const QString copied = op == Separator ? ButtonInfoSchema::separatorMember : QStringLiteral("d");
    QByteArrayList members;
    for (int i = 0; i < size; ++i) {
        const QByteArray number = QByteArray::number(i);
        if (op < 0)
            members << (i == first || i == second ? "\"name\": \"N" + number + '"' : "\"x" + number + "\": " + number);
        else if (i != first && i != second)
            members << '"' + number + "\": {\"name\": \"N" + number + "\"}";
        else
            members << '"' + copied.toUtf8() + "\": " + (op == Separator ? "\"s" + number + ".png\"" : "{\"name\": \"N" + number + "\"}");
    }
    const QByteArray text = op < 0 ? "{\"1\": {" + members.join(", ") + "}}" : '{' + members.join(", ") + '}';
    const QJsonObject before = QJsonDocument::fromJson(text).object();
    // "1" is neither copy in the top-level tests (first is 0 or more than 1 there).
    const int other = first == 1 || second == 1 ? 2 : 1;
    ConfigEditor editor(text);
    bool done = false;
    if (op == Set)
        done = editor.setMember(copied, QStringLiteral("name"), R"("New")");
    else if (op == Separator)
        done = editor.setSeparator(R"("new.png")");
    else if (op == SwapEntries)
        done = editor.swapEntries(copied, QString::number(other));
    else
        done = editor.setMember(QStringLiteral("1"), QStringLiteral("name"), R"("New")");
    QVERIFY2(done, qPrintable(editor.error()));
    const QJsonObject after = QJsonDocument::fromJson(editor.text()).object();
    const auto nameOf = [](const QJsonObject &top, const QString &key) { return top.value(key).toObject().value(QStringLiteral("name")); };
    if (op == Separator) {
        QCOMPARE(after.value(copied).toString(), QStringLiteral("new.png"));
    } else if (op == SwapEntries) {
        QCOMPARE(nameOf(after, copied), nameOf(before, QString::number(other)));
        QCOMPARE(nameOf(after, QString::number(other)), nameOf(before, copied));
    } else {
        QCOMPARE(nameOf(after, op == Set ? copied : QStringLiteral("1")).toString(), QStringLiteral("New"));
    }
}

void ConfigEditorTest::anEditThatWouldChangeWhichCopyCountsIsRefused()
{
    // 16 members, "d" first and in the middle: Qt reads the second copy. With a 17th, Qt 5
    // reads the first.
    QByteArrayList members;
    for (int i = 0; i < 16; ++i)
        members << '"' + (i == 0 || i == 8 ? QByteArray("d") : QByteArray::number(i)) + "\": {\"name\": \"N" + QByteArray::number(i) + "\"}";
    const QByteArray text = '{' + members.join(", ") + '}';
    ConfigEditor editor(text);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(!editor.addEntry(QStringLiteral("new"), R"({"name": "New"})"));
    QCOMPARE(editor.error(), QStringLiteral("this edit would change which copy of \"d\" the module reads: the module's Qt "
                                            "sorts more than 16 members in an order that keeps any one of a key's copies; "
                                            "remove the copies it ignores first (check names them)"));
    QCOMPARE(editor.text(), text);
#else
    QVERIFY2(editor.addEntry(QStringLiteral("new"), R"({"name": "New"})"), qPrintable(editor.error()));
    QCOMPARE(QJsonDocument::fromJson(editor.text()).object().value(QStringLiteral("d")).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("N8"));
#endif
}

void ConfigEditorTest::noEditChangesWhatAnotherKeyReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("operation"); // remove KEY, or set KEY MEMBER JSON
    QTest::addColumn<bool>("applies"); // else it may be refused
    // Keys given more than once, among more than 16 members and then fewer: on Qt 5 which
    // copy counts may change with the count. The empty key is a key like any other.
    QTest::newRow("a remove that changes the empty key's copy")
        << QByteArray("{\n    \"\xc3\xa9\": {},\n    \"separator2\": {},\n    \" \": {},\n    \"a\": {},\n    \" \": {},\n"
                      "    \"separator2\": {},\n    \"\\u0031\": {},\n    \" \": {},\n    \"x.y\": {},\n    \"\xc3\xa9\": {},\n"
                      "    \"\\u00e9\": {},\n    \"\": {},\n    \"2\": {},\n    \"\xc3\xa9\": {},\n    \"x.y\": {},\n    \"a\": {},\n"
                      "    \"\": 1\n}\n")
        << QStringList{QStringLiteral("remove"), QStringLiteral("a")} << false;
    QByteArrayList members;
    for (int i = 0; i < 17; ++i)
        members << '"' + QByteArray::number(i % 16) + "\": {\"name\": \"N" + QByteArray::number(i) + "\"}";
    members << R"("": {"name": "E"})";
    QTest::newRow("a caption of the empty key's entry")
        << '{' + members.join(", ") + '}' << QStringList{QStringLiteral("set"), QString(), QStringLiteral("name"), QStringLiteral("\"F\"")}
        << true;
}

void ConfigEditorTest::noEditChangesWhatAnotherKeyReads()
{
    // What the module reads of every other key is as it was, or the edit is refused and the
    // text is as it was.
    QFETCH(QByteArray, text);
    QFETCH(QStringList, operation);
    QFETCH(bool, applies);
    const QString key = operation.at(1);
    const QJsonObject before = QJsonDocument::fromJson(text).object();
    for (const ConfigEditor::Values values : {ConfigEditor::Values::ParsedHere, ConfigEditor::Values::ParsedByTheCheck}) {
        ConfigEditor editor(text, values);
        const bool applied = operation.first() == QLatin1String("remove")
            ? editor.removeEntry(key)
            : editor.setMember(key, operation.at(2), operation.at(3).toUtf8());
        if (!applied) {
            QVERIFY2(!applies, qPrintable(editor.error()));
            QCOMPARE(editor.text(), text);
            continue;
        }
        const QJsonObject after = QJsonDocument::fromJson(editor.text()).object();
        QJsonObject others = after;
        others.remove(key);
        QJsonObject othersBefore = before;
        othersBefore.remove(key);
        QCOMPARE(others, othersBefore);
        if (operation.first() == QLatin1String("remove"))
            QVERIFY(!after.contains(key));
        else
            QCOMPARE(after.value(key).toObject().value(operation.at(2)), QJsonDocument::fromJson('[' + operation.at(3).toUtf8() + ']').array().at(0));
    }
}

namespace {

// What a file held when it was read, and what another program wrote in its place since.
void changesOnDisk()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("now");
    // Larger than the pieces a file is compared in.
    const QByteArray large = "{\"1\": {\"name\": \"" + QByteArray(3 << 20, 'a') + "\"}}";
    QByteArray lastByte = large;
    lastByte[lastByte.size() - 3] = 'b';
    QByteArray atAPiece = large;
    atAPiece[1 << 20] = 'b';
    QTest::newRow("another text") << QByteArray("{}") << QByteArray(R"({"theirs": {}})");
    QTest::newRow("one byte other, the same size") << QByteArray(R"({"1": {"name": "A"}})") << QByteArray(R"({"1": {"name": "B"}})");
    QTest::newRow("the same bytes and more") << QByteArray(R"({"1": {}})") << QByteArray("{\"1\": {}}\n");
    QTest::newRow("the first bytes only") << QByteArray("{\"1\": {}}\n") << QByteArray(R"({"1": {}})");
    QTest::newRow("emptied") << QByteArray("{}") << QByteArray();
    QTest::newRow("large, its last bytes other") << large << lastByte;
    QTest::newRow("large, a piece's first byte other") << large << atAPiece;
}

} // namespace

void ConfigEditorTest::aChangeJustBeforeTheRenameIsNotOverwritten_data()
{
    changesOnDisk();
}

void ConfigEditorTest::aChangeJustBeforeTheRenameIsNotOverwritten()
{
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, now);
    const FileOnDisk file(read);
    const QString &path = file.path;
    PendingSave save(path, read, R"({"1": {}})");
    QString error;
    QVERIFY2(save.prepare(&error), qPrintable(error));
    // Another program writes while the new text is on its way.
    TestDataTree().writeFile(path, now);
    QVERIFY(!save.commit(&error));
    QCOMPARE(error, path + QStringLiteral(" changed on disk since it was read; it is not overwritten"));
    QCOMPARE(ConfigFile::read(path), now);
    QCOMPARE(QDir(file.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void ConfigEditorTest::aSaveSeesTheFileAsItIsNotAsItWasRead_data()
{
    changesOnDisk();
    QTest::newRow("unchanged") << QByteArray(R"({"1": {}})") << QByteArray(R"({"1": {}})");
}

void ConfigEditorTest::aSaveSeesTheFileAsItIsNotAsItWasRead()
{
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, now);
    const FileOnDisk file(now);
    const QString &path = file.path;
    // A save told what was read makes its text from what the file holds now.
    QByteArray given;
    const auto produce = [&](const QByteArray &onDisk, QByteArray *text, QString *) {
        given = onDisk;
        *text = onDisk + ' ';
        return true;
    };
    QString error;
    QByteArray written;
    QVERIFY2(ConfigFile::save(path, produce, &error, nullptr, &written, read), qPrintable(error));
    QVERIFY(given == now);
    QVERIFY(written == now + ' ');
    QVERIFY(ConfigFile::read(path) == now + ' ');
}

void ConfigEditorTest::saveAsRootKeepsAnotherUsersOwnerAndMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0600, the host user's own") << 0600;
    QTest::newRow("0444, read-only for all") << 0444;
    QTest::newRow("0400") << 0400;
}

void ConfigEditorTest::saveAsRootKeepsAnotherUsersOwnerAndMode()
{
    QFETCH(int, mode);
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const FileOnDisk file("{}");
    const QString &path = file.path;
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
    QVERIFY(::chmod(name.constData(), mode_t(mode)) == 0);
    QString error;
    QVERIFY2(ConfigFile::save(path, "{}", R"({"1": {}})", &error), qPrintable(error));
    struct stat saved{};
    QVERIFY(::stat(name.constData(), &saved) == 0);
    QCOMPARE(int(saved.st_uid), 65534);
    QCOMPARE(int(saved.st_gid), 65534);
    QCOMPARE(int(saved.st_mode & 07777), mode);
    QCOMPARE(ConfigFile::read(path), QByteArray(R"({"1": {}})"));
}

QTEST_GUILESS_MAIN(ConfigEditorTest)
#include "tst_configeditor.moc"
