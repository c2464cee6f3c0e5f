/*
 * Edits a JSON object as text, replacing only the bytes an edit concerns so that the rest of the
 * layout stays. An edit first passes parses(), then checks its arguments and finds the members by
 * name, and only then changes m_text through replace(). That keeps the index of top-level members,
 * m_top and m_kept, in step with the text, or marks it for a new scan. Most edits end in
 * keepsOtherCopies(), which can take the edit back, and then reread(), which brings m_object up to
 * date. Refusals go through fail().
 */
#include "ConfigEditor.h"

#include "ButtonInfoSchema.h"
#include "JsonMembers.h"
#include "Quoted.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// The brackets let a bare string or number be parsed, since Qt takes only an array or object as a
// document. The size must be 1: "1, 2" would make an array of two and an empty text an array of
// none.
bool isJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + json + ']', &error);
    return error.error == QJsonParseError::NoError && document.array().size() == 1;
}

// Expects text that isJson() accepts; for anything that does not parse, the array is empty and the
// result is an undefined value.
QJsonValue jsonValue(const QByteArray &json)
{
    return QJsonDocument::fromJson('[' + json + ']').array().at(0);
}

QString fieldNames()
{
    QStringList names;
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields)
        names << field.member;
    return names.join(QStringLiteral(", "));
}

} // namespace

// A number member is written anew from the value toNumber() gives, so its spelling may change; the
// text of any other member comes back byte for byte. The callers run typed() first, so the text is
// known to parse.
QByteArray ConfigEditor::canonical(const QString &member, const QByteArray &json)
{
    const ButtonInfoSchema::Field *field = ButtonInfoSchema::findField(member);
    if (!field || field->type != ButtonInfoSchema::FieldType::Number)
        return json;
    return QByteArray::number(ButtonInfoSchema::toNumber(jsonValue(json)));
}

// m_given keeps the text as it came, for error messages after edits. The two byte arrays share
// their data until the first edit detaches m_text.
ConfigEditor::ConfigEditor(const QByteArray &text, Values values)
    : m_text(text)
    , m_given(text)
    , m_values(values)
{
}

// Leaves the escaping to Qt by writing an array of one string and cutting off its brackets: a"b
// becomes ["a\"b"] and then "a\"b".
QByteArray ConfigEditor::jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Text that already is a JSON string is kept with its own escapes, and anything else is quoted:
// Trends gains quotes, "Trends" stays as it is, and "a" b, which is no JSON value, is quoted whole
// with its inner quotes escaped.
QByteArray ConfigEditor::textValue(const QString &text)
{
    QByteArray json = text.toUtf8();
    if (json.startsWith('"') && isJson(json) && jsonValue(json).isString())
        return json;
    return jsonString(text);
}

bool ConfigEditor::typed(const QString &member, const QByteArray &json)
{
    using namespace ButtonInfoSchema;
    const Field *field = findField(member);
    if (!field)
        return fail(QStringLiteral("%1 is not a member the module reads (%2)").arg(quoted(member), fieldNames()));
    // isJson() must come first, since jsonValue() has nothing to give for text that does not
    // parse.
    if (isJson(json) && mismatch(field->type, jsonValue(json)) == Mismatch::None)
        return true;
    if (field->type == FieldType::Text)
        return fail(QStringLiteral("%1 takes a string, not %2").arg(quoted(member), QString::fromUtf8(json)));
    return fail(QStringLiteral("%1 takes a whole number from %2 to %3, not %4")
                    .arg(quoted(member))
                    .arg(qint64(numberMinimum))
                    .arg(qint64(numberMaximum))
                    .arg(QString::fromUtf8(json)));
}

// Returns false in every case, so that a caller can record the reason and leave in one statement.
bool ConfigEditor::fail(const QString &error)
{
    m_error = error;
    return false;
}

// The gate of every edit: it clears the error of the last call and, the first time, reads the text
// and builds the index. m_parsed is set only on success, so a text that was refused is read and
// refused again at the next call.
bool ConfigEditor::parses()
{
    m_error.clear();
    // Every edit keeps the text a JSON object (the property test holds the engine to it):
    // one parse per text is enough.
    if (m_parsed)
        return true;
    if (isBlank()) {
        // A new file: an empty bar, which the first entry makes an object.
        m_parsed = true;
        // No member means no repeated key; keepCopiesOf() relies on this once the first entry is
        // written.
        m_distinct = true;
        return true;
    }
    // Tried first because it spares a document of the whole text. It also sets m_leftToTheCheck,
    // which decides below whether m_given may be dropped, so the order matters. If it fails, the
    // whole parse that follows accepts the text after all or finds the error to report.
    const bool inPieces = parsesInPieces();
    // The text as given is needed again only where its values were left to the check.
    if (!m_leftToTheCheck)
        m_given = QByteArray();
    if (inPieces) {
        m_parsed = true;
        return true;
    }
    QJsonDocument document;
    const QString problem = notAnObject(m_text, &document);
    if (!problem.isEmpty())
        return fail(problem);
    // From here on m_object mirrors the text, and m_whole tells reread() to keep it so. A text
    // read in pieces has no such object.
    m_object = document.object();
    m_whole = true;
    // Qt's object holds each name once: where it holds as many members as the text, none is
    // given twice.
    const JsonMembers source(m_text);
    m_top = source.membersAt(source.topOffset());
    // For {"a": 1, "a": 2} the object holds 1 member and the text 2, so m_distinct is false. It
    // has to be set before keepCopiesOf(), which reads it.
    m_distinct = m_object.size() == m_top.size();
    keepCopiesOf(m_top);
    m_indexed = true;
    // Which copy of a key the module reads is not certain then: no edit could say what it changes.
    const QVector<JsonMembers::Member> &members = topMembers();
    const auto cut = std::find_if(members.cbegin(), members.cend(), &JsonMembers::cutAtNul);
    if (cut != members.cend())
        return fail(QStringLiteral("the key %1 is written with a raw NUL byte, which JSON does not allow: write it as "
                                   "\\u0000 first")
                        .arg(quoted(cut->name)));
    // A negative result means that no key is in doubt; otherwise it is the index of the key to
    // name in the error.
    const int unsure = JsonMembers::orderUnsure(members);
    if (unsure >= 0)
        return fail(QStringLiteral("the key %1 escapes a surrogate beside keys with characters from U+E000 up, which "
                                   "the module's Qt orders inconsistently: write its characters, not their escapes, "
                                   "first")
                        .arg(quoted(members.at(unsure).name)));
    m_parsed = true;
    return true;
}

// Returns an empty string when the text is an object, else the reason why not. The document is
// filled in either case, and the caller may use it only after an empty result.
QString ConfigEditor::notAnObject(const QByteArray &text, QJsonDocument *document)
{
    QJsonParseError error;
    *document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("the file does not parse (%1 at %2): fix it first")
            .arg(error.errorString(), JsonMembers(text).position(error.offset));
    if (!document->isObject())
        return QStringLiteral("the file's top level is not an object");
    return QString();
}

// Parses a value that was left to the check at the moment an edit is about to touch it. Without
// this an edit could work on offsets inside a value that is not JSON.
bool ConfigEditor::changeable(const JsonMembers::Member &member)
{
    if (!m_leftToTheCheck)
        return true;
    bool parses = false;
    (void)JsonMembers(m_text).parsedValue(member, &parses);
    if (parses)
        return true;
    QJsonDocument ignored;
    // The text as given is parsed, not the edited one, so that the position in the message is one
    // the user finds in the file.
    const QString problem = notAnObject(m_given, &ignored);
    return fail(problem.isEmpty() ? QStringLiteral("the file does not parse: fix it first") : problem);
}

bool ConfigEditor::parsesInPieces()
{
    // The text is JSON where the object's own punctuation is and each value is: a key in
    // plain ASCII is one, and none of them is cut at a NUL or escaped. Qt reads each value as
    // it reads it within the whole.
    const JsonMembers source(m_text);
    QVector<JsonMembers::Member> members;
    bool wellFormed = false;
    const int end = source.spansAt(source.topOffset(), &members, &wellFormed);
    // A key that is not plain ASCII, or anything but blanks after the closing brace, sends the
    // text to the whole parse instead.
    if (!wellFormed || !source.blankFrom(end)
        || !std::all_of(members.cbegin(), members.cend(), [](const JsonMembers::Member &m) { return m.ascii; }))
        return false;
    // No field of the editor is changed until this loop has passed, so a return of false leaves
    // the state clean for the whole parse. The names are filled in here because later lookups
    // compare them.
    for (JsonMembers::Member &member : members) {
        bool parses = m_values == Values::ParsedByTheCheck;
        if (!parses)
            (void)source.parsedValue(member, &parses);
        if (!parses)
            return false;
        member.name = source.name(member);
    }
    // Values that were not parsed above are remembered as such, and changeable() then parses each
    // one before an edit goes into it or removes it.
    m_leftToTheCheck = m_values == Values::ParsedByTheCheck;
    m_top = members;
    m_distinct = !source.repeatsAName(m_top);
    keepCopiesOf(m_top);
    m_indexed = true;
    return true;
}

// Gives the index, scanning the text again if the last edit could not move it. The reference shows
// later edits too, so a caller that makes several replacements from one set of offsets takes a
// copy. The assertion scans the whole text at each call, in builds that have assertions on.
const QVector<JsonMembers::Member> &ConfigEditor::topMembers()
{
    if (!m_indexed) {
        const JsonMembers source(m_text);
        m_top = source.membersAt(source.topOffset());
        keepCopiesOf(m_top);
        m_indexed = true;
    }
    Q_ASSERT_X(indexIsFresh(), "ConfigEditor::topMembers", "the index differs from a fresh scan of the text");
    return m_top;
}

// m_kept holds, for each member, the index of the copy the module reads. For keys a, b, a of which
// the third is read, that is 2, 1, 2; where no key repeats, it is 0, 1, 2. Edits refuse a key that
// is already there, so m_distinct stays true once it is.
void ConfigEditor::keepCopiesOf(const QVector<JsonMembers::Member> &members)
{
    if (m_distinct) {
        QVector<int> own(members.size());
        std::iota(own.begin(), own.end(), 0);
        m_kept = own;
        return;
    }
    m_kept = JsonMembers::keptCopies(members);
}

// Updates m_object for the given keys alone, which spares a parse of the whole text after each
// edit. It returns true in every case, so that edits can end with it.
bool ConfigEditor::reread(const QStringList &keys)
{
    // The index is made again here where an edit could not move it: it is what members() gives.
    const QVector<JsonMembers::Member> &members = topMembers();
    if (!m_whole)
        return true;
    for (const QString &key : keys) {
        const auto named = std::find_if(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == key; });
        // The key went with the edit, as the old name does after renameKey(), so the object loses
        // it too.
        if (named == members.cend()) {
            m_object.remove(key);
            continue;
        }
        // The first member of that name need not be the one that is read; m_kept leads to the copy
        // whose value belongs in the object.
        const JsonMembers::Member &read = members.at(m_kept.at(int(named - members.cbegin())));
        m_object.insert(key, jsonValue(m_text.mid(read.valueOffset, read.valueEnd - read.valueOffset)));
    }
    Q_ASSERT_X(objectIsFresh(), "ConfigEditor::reread", "the object differs from a parse of the text");
    return true;
}

bool ConfigEditor::objectIsFresh() const
{
    return QJsonDocument::fromJson(m_text).object() == m_object;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
namespace {

// A member that maps to another index is a copy that the module ignores, so one such member means
// a repeated key.
bool repeats(const QVector<int> &kept)
{
    for (int i = 0; i < kept.size(); ++i) {
        if (kept.at(i) != i)
            return true;
    }
    return false;
}

} // namespace
#endif

// To be called before the edit: gives the text to put back should the edit change which copy of a
// key is read. A null array tells keepsOtherCopies() that there is nothing to compare. With entry
// given, the members inside that entry are looked at for copies as well.
QByteArray ConfigEditor::textToRestore(const QString *entry)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // No edit makes a copy of a key: where the text has none, Qt 5 cannot come to keep
    // another one, and the text need not be kept (a copy of it would cost a copy of the
    // whole text when the edit detaches it).
    const QVector<JsonMembers::Member> &members = topMembers();
    if (repeats(m_kept))
        return m_text;
    const auto named = std::find_if(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return entry && m.name == *entry; });
    if (named != members.cend()
        && repeats(JsonMembers::keptCopies(JsonMembers(m_text).membersAt(members.at(m_kept.at(int(named - members.cbegin()))).valueOffset))))
        return m_text;
#else
    Q_UNUSED(entry)
#endif
    return QByteArray();
}

// Compares the text before and after an edit as Qt reads them and undoes the edit if more changed
// than was meant. Keys in touched may differ, each pair in moved gives a new key and the old key
// whose value it must now hold, and entry with member names the one value inside an entry that may
// differ.
bool ConfigEditor::keepsOtherCopies(const QByteArray &before, const QStringList &touched,
                                    const QVector<QPair<QString, QString>> &moved, const QString *entry,
                                    const QString &member)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (before.isNull())
        return true;
    // Whatever the edit does not mean to change reads as it did. The key that changed may be
    // the empty one: none is told apart from it.
    using Changed = std::optional<QString>;
    // Walks the old object only, so a key that is new does not count as a change, while one that
    // vanished does: its value is then undefined.
    const auto changedIn = [](const QJsonObject &was, const QJsonObject &now, const QStringList &skip) -> Changed {
        for (auto m = was.constBegin(); m != was.constEnd(); ++m) {
            if (!skip.contains(m.key()) && now.value(m.key()) != m.value())
                return m.key();
        }
        return std::nullopt;
    };
    const QJsonObject was = QJsonDocument::fromJson(before).object();
    const QJsonObject now = QJsonDocument::fromJson(m_text).object();
    Changed changed = changedIn(was, now, entry ? touched + QStringList{*entry} : touched);
    // The entry was left out of the comparison above because its value did change; here its other
    // members are held to what they were.
    if (!changed && entry)
        changed = changedIn(was.value(*entry).toObject(), now.value(*entry).toObject(), {member});
    // After a rename of a to b the pair is {b, a}: the new b must equal the old a.
    for (const auto &move : moved) {
        if (!changed && now.value(move.first) != was.value(move.second))
            changed = move.second;
    }
    if (!changed)
        return true;
    m_text = before;
    // The index describes the edited text, so it is dropped along with it. m_object needs no
    // undoing, because reread() runs only after this method has returned true.
    m_indexed = false;
    return fail(QStringLiteral("this edit would change which copy of %1 the module reads: the module's Qt sorts more "
                               "than 16 members in an order that keeps any one of a key's copies; remove the copies "
                               "it ignores first (check names them)")
                    .arg(quoted(*changed)));
#else
    Q_UNUSED(before)
    Q_UNUSED(touched)
    Q_UNUSED(moved)
    Q_UNUSED(entry)
    Q_UNUSED(member)
    return true;
#endif
}

// Appends the index of every copy of the key, in ascending order, which lets removeEntry() and
// renameKey() work from the back. The caller passes an empty list. The separator is refused
// because it is no entry, even where it stands in the text.
bool ConfigEditor::findEntry(const QString &key, QVector<int> *copies)
{
    const QVector<JsonMembers::Member> &members = topMembers();
    // Every copy that Qt's parser takes for the same member as one named key.
    const QVector<int> &kept = m_kept;
    const auto named = std::find_if(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == key; });
    // The test for cend() comes first, as the body reads the position of named; with no such key
    // the list stays empty and the call fails below.
    for (int i = 0; named != members.cend() && i < members.size(); ++i) {
        if (kept.at(i) == kept.at(int(named - members.cbegin())))
            *copies << i;
    }
    if (key == ButtonInfoSchema::separatorMember || copies->isEmpty())
        return fail(QStringLiteral("there is no entry %1").arg(quoted(key)));
    return true;
}

// The text changes before the index moves, since moveIndex() reads a changed key from the new
// text. An index that is already stale stays so until topMembers() scans again.
void ConfigEditor::replace(int begin, int end, const QByteArray &with)
{
    m_text.replace(begin, end - begin, with);
    if (m_indexed)
        m_indexed = moveIndex(begin, end, with);
}

// Moves the index along with a replacement, so that an edit need not scan the text again. Here
// begin and end are offsets in the old text, while m_text is already the new one. A false result
// means that the edit fits none of the cases, and makes topMembers() scan afresh.
bool ConfigEditor::moveIndex(int begin, int end, const QByteArray &with)
{
    using Member = JsonMembers::Member;
    // Replacing 3 bytes by 5 gives 2, which is added to each offset behind the edit.
    const int delta = int(with.size()) - (end - begin);
    const auto shift = [delta](Member &member) {
        member.keyOffset += delta;
        member.keyEnd += delta;
        member.valueOffset += delta;
        member.valueEnd += delta;
    };
    // The copies of the index that callers hold keep their offsets: this one detaches.
    QVector<Member> &top = m_top;
    // The last member that starts at or before the edit.
    const int at = int(std::upper_bound(top.cbegin(), top.cend(), begin,
                                        [](int offset, const Member &m) { return offset < m.keyOffset; })
                       - top.cbegin())
        - 1;
    // With at == -1 the edit lies before the first member, so it can be in no key or value.
    if (at >= 0) {
        Member &member = top[at];
        // An insertion right at valueEnd is not inside the value: for a value from 10 to 15, an
        // insertion at 15 adds a new member behind it and is handled further down.
        if (begin >= member.valueOffset && begin < member.valueEnd && end <= member.valueEnd) {
            // Within a value: nothing but offsets changes.
            member.valueEnd += delta;
            std::for_each(top.begin() + at + 1, top.end(), shift);
            return true;
        }
        if (begin >= member.keyOffset && end <= member.keyEnd) {
            // Within a key: the member has a new name.
            const QByteArray key = m_text.mid(member.keyOffset, member.keyEnd + delta - member.keyOffset);
            // The new key is scanned in a small object of its own, which yields its name and flags
            // just as a scan of the whole text would.
            const QVector<Member> named = JsonMembers('{' + key + ": 0}").membersAt(0);
            if (named.size() != 1)
                return false;
            member.name = named.first().name;
            member.cutAtNul = named.first().cutAtNul;
            member.escaped = named.first().escaped;
            member.ascii = named.first().ascii;
            member.keyEnd += delta;
            member.valueOffset += delta;
            member.valueEnd += delta;
            std::for_each(top.begin() + at + 1, top.end(), shift);
            keepCopiesOf(top);
            return true;
        }
    }
    // Between members: the ones the edit covers go, and the ones it writes come in their place.
    int first = at + 1;
    // An edit that starts at this member's key covers the member, which then goes; one that starts
    // inside it would leave a part behind, and that takes a new scan.
    if (at >= 0 && top.at(at).valueEnd > begin) {
        if (top.at(at).keyOffset < begin)
            return false;
        first = at;
    }
    // Ends up one past the last member the edit covers. It equals first for a plain insertion, and
    // a member covered only in part again calls for a new scan.
    int last = first;
    while (last < top.size() && top.at(last).keyOffset < end) {
        if (top.at(last).valueEnd > end)
            return false;
        ++last;
    }
    // The separator that appendMember() writes in front of a member is skipped: for a comma, a
    // line end and four spaces, lead is 6. Text that then starts with no quote, such as the braces
    // of a new file, is left to a new scan.
    int lead = 0;
    while (lead < with.size() && QByteArrayLiteral(" \t\r\n,").contains(with.at(lead)))
        ++lead;
    QVector<Member> written;
    if (lead < with.size()) {
        if (with.at(lead) != '"')
            return false;
        written = JsonMembers('{' + with.mid(lead) + '}').membersAt(0);
        if (written.isEmpty())
            return false;
        for (Member &member : written) {
            // In the small object the first key stands at 1, behind the added brace. With begin 20
            // and lead 6 it stands at 26 in the text, so 25 is added to each offset.
            const int to = begin + lead - 1;
            member.keyOffset += to;
            member.keyEnd += to;
            member.valueOffset += to;
            member.valueEnd += to;
        }
    }
    // Done before the erase and insert, while last still counts in the old list; the written
    // members already have their final offsets.
    std::for_each(top.begin() + last, top.end(), shift);
    top.erase(top.begin() + first, top.begin() + last);
    for (int i = 0; i < written.size(); ++i)
        top.insert(first + i, written.at(i));
    keepCopiesOf(top);
    return true;
}

bool ConfigEditor::indexIsFresh() const
{
    const JsonMembers source(m_text);
    const QVector<JsonMembers::Member> scanned = source.membersAt(source.topOffset());
    return std::equal(scanned.cbegin(), scanned.cend(), m_top.cbegin(), m_top.cend(),
                      [](const JsonMembers::Member &a, const JsonMembers::Member &b) {
                          return a.name == b.name && a.keyOffset == b.keyOffset && a.keyEnd == b.keyEnd
                              && a.valueOffset == b.valueOffset && a.valueEnd == b.valueEnd;
                      })
        && JsonMembers::keptCopies(scanned) == m_kept;
}

// An empty text is blank as well, and so is one that holds only a byte order mark, whose three
// bytes are passed over. Braces without members are not.
bool ConfigEditor::isBlank() const
{
    const int start = m_text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return std::all_of(m_text.cbegin() + start, m_text.cend(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool ConfigEditor::startsLine(int offset) const
{
    while (offset > 0 && (m_text.at(offset - 1) == ' ' || m_text.at(offset - 1) == '\t'))
        --offset;
    return offset == 0 || m_text.at(offset - 1) == '\n';
}

// One CRLF anywhere makes all new line ends CRLF, so that an edit does not add the other kind to
// such a file.
QByteArray ConfigEditor::lineEnd() const
{
    return m_text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
}

// Gives the spaces and tabs between the start of the line and offset, or nothing when something
// else stands before offset on that line.
QByteArray ConfigEditor::indentBefore(int offset) const
{
    int start = offset;
    while (start > 0 && (m_text.at(start - 1) == ' ' || m_text.at(start - 1) == '\t'))
        --start;
    if (start > 0 && m_text.at(start - 1) != '\n')
        return QByteArray();
    return m_text.mid(start, offset - start);
}

void ConfigEditor::appendMember(int objectOffset, const QByteArray &name, const QByteArray &value)
{
    const QByteArray member = name + ": " + value;
    if (isBlank()) {
        // A new file takes the bundled sample's layout.
        const int start = m_text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const QByteArray end = lineEnd();
        // Starts behind a byte order mark, so the mark survives, and replaces all the blanks after
        // it.
        replace(start, int(m_text.size()), '{' + end + sampleIndent + member + end + '}' + end);
        return;
    }
    const JsonMembers source(m_text);
    // The top level's members are in the index; an entry's are few.
    const QVector<JsonMembers::Member> members = objectOffset == source.topOffset() ? topMembers() : source.membersAt(objectOffset);
    if (members.isEmpty()) {
        // "{}", "{ }" or "{\n}": the member goes just inside the brace; at the top level on
        // a line of its own, as in the bundled sample.
        const int end = source.valueEnd(objectOffset) - 1;
        const bool top = objectOffset == source.topOffset();
        // Whatever blanks stood between the braces are replaced along with the insertion.
        replace(objectOffset + 1, end, top ? lineEnd() + sampleIndent + member + lineEnd() : member);
        return;
    }
    // After the last member, on a line of its own when that one stands on its own.
    const JsonMembers::Member &last = members.last();
    // For {"a": 1} a new b gives {"a": 1, "b": 2}. Where a stands on a line of its own, the new
    // member gets its own line with the same indent.
    const QByteArray separator = startsLine(last.keyOffset) ? ',' + lineEnd() + indentBefore(last.keyOffset) : QByteArray(", ");
    replace(last.valueEnd, last.valueEnd, separator + member);
}

// Writes the given object in the shape of the entry whose value starts at neighbour: one member to
// a line if that one spans lines, else all on one line. A negative neighbour means there is none
// to follow, and gives one line.
QByteArray ConfigEditor::layoutLike(const QByteArray &value, int neighbour) const
{
    const JsonMembers given(value);
    const QVector<JsonMembers::Member> members = given.membersAt(given.topOffset());
    const JsonMembers source(m_text);
    const int end = neighbour < 0 ? 0 : source.valueEnd(neighbour);
    const QVector<JsonMembers::Member> inner = neighbour < 0 ? QVector<JsonMembers::Member>() : source.membersAt(neighbour);
    const bool ownLines = !inner.isEmpty() && m_text.mid(neighbour, end - neighbour).contains('\n');
    QByteArrayList parts;
    for (const JsonMembers::Member &member : members)
        parts << value.mid(member.keyOffset, member.keyEnd - member.keyOffset) + ": "
                     + canonical(member.name, value.mid(member.valueOffset, member.valueEnd - member.valueOffset));
    if (parts.isEmpty())
        return "{}";
    if (!ownLines)
        return '{' + parts.join(", ") + '}';
    const QByteArray innerIndent = indentBefore(inner.first().keyOffset);
    // end - 1 is the neighbour's closing brace; if that shares its line with a member, there is no
    // indent to copy and this is empty.
    const QByteArray closing = indentBefore(end - 1);
    return '{' + lineEnd() + innerIndent + parts.join(',' + lineEnd() + innerIndent) + lineEnd() + closing + '}';
}

bool ConfigEditor::setMember(const QString &key, const QString &member, const QByteArray &json)
{
    if (!parses())
        return false;
    if (!typed(member, json))
        return false;
    QVector<int> copies;
    if (!findEntry(key, &copies))
        return false;
    const QByteArray before = textToRestore(&key);
    // Held by value, because replace() moves the index while the offsets are still in use.
    const JsonMembers::Member entry = topMembers().at(m_kept.at(copies.first()));
    if (!changeable(entry))
        return false;
    if (m_text.at(entry.valueOffset) != '{')
        return fail(QStringLiteral("entry %1 is not an object").arg(quoted(key)));
    const QVector<JsonMembers::Member> members = JsonMembers(m_text).membersAt(entry.valueOffset);
    const auto found = std::find_if(members.cbegin(), members.cend(),
                                    [&](const JsonMembers::Member &m) { return m.name == member; });
    const QByteArray written = canonical(member, json);
    if (found != members.cend()) {
        // If the member is repeated within the entry, the copy that is read is the one to change;
        // changing another would have no effect on the module.
        const JsonMembers::Member &read = members.at(JsonMembers::keptCopies(members).at(int(found - members.cbegin())));
        replace(read.valueOffset, read.valueEnd, written);
    } else {
        appendMember(entry.valueOffset, jsonString(member), written);
    }
    return keepsOtherCopies(before, {}, {}, &key, member) && reread({key});
}

bool ConfigEditor::setSeparator(const QByteArray &json)
{
    if (!parses())
        return false;
    if (!isJson(json) || !jsonValue(json).isString())
        return fail(QStringLiteral("\"separator\" takes a string, the image's file name, not %1").arg(QString::fromUtf8(json)));
    const QByteArray before = textToRestore();
    const JsonMembers source(m_text);
    const QVector<JsonMembers::Member> members = topMembers();
    const auto found = std::find_if(members.cbegin(), members.cend(), [](const JsonMembers::Member &m) {
        return m.name == ButtonInfoSchema::separatorMember;
    });
    if (found != members.cend()) {
        // Of several separators, only the one that is read gets the new value.
        const JsonMembers::Member &read = members.at(m_kept.at(int(found - members.cbegin())));
        if (!changeable(read))
            return false;
        replace(read.valueOffset, read.valueEnd, json);
    } else {
        appendMember(source.topOffset(), jsonString(ButtonInfoSchema::separatorMember), json);
    }
    return keepsOtherCopies(before, {ButtonInfoSchema::separatorMember}) && reread({ButtonInfoSchema::separatorMember});
}

bool ConfigEditor::addEntry(const QString &key, const QByteArray &entry)
{
    return insertEntry(key, entry, nullptr);
}

bool ConfigEditor::addEntryAfter(const QString &after, const QString &key, const QByteArray &entry)
{
    return insertEntry(key, entry, &after);
}

bool ConfigEditor::insertEntry(const QString &key, const QByteArray &entry, const QString *after)
{
    if (!parses())
        return false;
    QVector<int> afterCopies;
    if (after && !findEntry(*after, &afterCopies))
        return false;
    if (key == ButtonInfoSchema::separatorMember)
        return fail(QStringLiteral("\"separator\" names the separator image, not an entry"));
    if (!isJson(entry) || !jsonValue(entry).isObject())
        return fail(QStringLiteral("%1 is not a JSON object").arg(QString::fromUtf8(entry)));
    const JsonMembers given(entry);
    const QVector<JsonMembers::Member> givenMembers = given.membersAt(given.topOffset());
    // Each given member must be one the schema knows and of its type, and all are checked before
    // the text is touched, so a refusal changes nothing.
    for (const JsonMembers::Member &member : givenMembers) {
        if (!typed(member.name, entry.mid(member.valueOffset, member.valueEnd - member.valueOffset)))
            return false;
    }
    const JsonMembers source(m_text);
    const QVector<JsonMembers::Member> members = topMembers();
    if (std::any_of(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == key; }))
        return fail(QStringLiteral("there is an entry %1 already").arg(quoted(key)));
    // Laid out as the last entry that is an object is.
    int neighbour = -1;
    for (const JsonMembers::Member &member : members) {
        if (member.name != ButtonInfoSchema::separatorMember && m_text.at(member.valueOffset) == '{')
            neighbour = member.valueOffset;
    }
    const QByteArray value = layoutLike(entry, neighbour);
    const QByteArray was = textToRestore();
    // The new entry goes behind the copy that the module reads. -1 stands for no place given, and
    // like a place behind the last member it means appending.
    const int before = afterCopies.isEmpty() ? -1 : m_kept.at(afterCopies.first());
    if (before < 0 || before + 1 == members.size()) {
        appendMember(source.topOffset(), jsonString(key), value);
        return keepsOtherCopies(was, {key}) && reread({key});
    }
    // Between two members: on a line of its own when the one before stands on its own.
    const JsonMembers::Member &previous = members.at(before);
    const QByteArray separator = startsLine(previous.keyOffset) ? ',' + lineEnd() + indentBefore(previous.keyOffset) : QByteArray(", ");
    // The comma that followed the previous member stays where it is and now separates the new
    // entry from the next one.
    replace(previous.valueEnd, previous.valueEnd, separator + jsonString(key) + ": " + value);
    return keepsOtherCopies(was, {key}) && reread({key});
}

// Removes every copy of the key; if just the read one went, another copy would take its place.
bool ConfigEditor::removeEntry(const QString &key)
{
    if (!parses())
        return false;
    QVector<int> copies;
    if (!findEntry(key, &copies))
        return false;
    const QVector<JsonMembers::Member> &found = topMembers();
    if (!std::all_of(copies.cbegin(), copies.cend(), [&](int copy) { return changeable(found.at(copy)); }))
        return false;
    const QByteArray before = textToRestore();
    // From the last copy back, so that earlier offsets stay true.
    for (int c = int(copies.size()) - 1; c >= 0; --c) {
        const JsonMembers source(m_text);
        // A new copy in each round, since the last removal moved the offsets. The indexes in
        // copies stay true, because only members behind them have gone.
        const QVector<JsonMembers::Member> members = topMembers();
        const int index = copies.at(c);
        const JsonMembers::Member &member = members.at(index);
        if (members.size() == 1) {
            // The braces stay, with a line end between them where there was one, and no blanks.
            const int top = source.topOffset();
            const int close = source.valueEnd(top) - 1;
            replace(top + 1, close, m_text.mid(top + 1, close - top - 1).contains('\n') ? lineEnd() : QByteArray());
        } else if (index + 1 < members.size() && startsLine(members.at(index + 1).keyOffset) && !startsLine(member.keyOffset)) {
            // The last member of a line that others share: the next line stays where it is.
            if (index > 0) {
                // Takes the comma before the member and leaves the one after it: with a and b on
                // one line and c on the next, removing b leaves a, its comma and the line end.
                replace(members.at(index - 1).valueEnd, member.valueEnd, QByteArray());
            } else {
                // The first member shares the brace's line, so everything up to the line end goes,
                // its comma included. The search is sure to end, as the next member starts a line.
                int lineEnd = member.valueEnd;
                while (m_text.at(lineEnd) != '\n' && m_text.at(lineEnd) != '\r')
                    ++lineEnd;
                replace(source.topOffset() + 1, lineEnd, QByteArray());
            }
        } else if (index + 1 < members.size())
            replace(member.keyOffset, members.at(index + 1).keyOffset, QByteArray());
        else if (index > 0)
            replace(members.at(index - 1).valueEnd, member.valueEnd, QByteArray());
        else
            replace(member.keyOffset, member.valueEnd, QByteArray());
    }
    return keepsOtherCopies(before, {key}) && reread({key});
}

bool ConfigEditor::renameKey(const QString &from, const QString &to)
{
    if (!parses())
        return false;
    if (to == ButtonInfoSchema::separatorMember)
        return fail(QStringLiteral("\"separator\" names the separator image, not an entry"));
    QVector<int> copies;
    if (!findEntry(from, &copies))
        return false;
    const JsonMembers source(m_text);
    const QVector<JsonMembers::Member> members = topMembers();
    // A key may be renamed to itself, which writes it anew in the form jsonString() gives.
    if (from != to && std::any_of(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == to; }))
        return fail(QStringLiteral("there is an entry %1 already").arg(quoted(to)));
    const QByteArray before = textToRestore();
    const QByteArray name = jsonString(to);
    // All copies get the new name, or one left behind would show up under the old one. Going from
    // the last to the first keeps the offsets in members true.
    for (int c = int(copies.size()) - 1; c >= 0; --c) {
        const JsonMembers::Member &member = members.at(copies.at(c));
        replace(member.keyOffset, member.keyEnd, name);
    }
    return keepsOtherCopies(before, {from, to}, {{to, from}}) && reread({from, to});
}

bool ConfigEditor::findPair(const QString &a, const QString &b, QVector<int> *copiesA, QVector<int> *copiesB)
{
    return parses() && findEntry(a, copiesA) && findEntry(b, copiesB);
}

bool ConfigEditor::swapKeys(const QString &a, const QString &b)
{
    QVector<int> copiesA;
    QVector<int> copiesB;
    if (!findPair(a, b, &copiesA, &copiesB))
        return false;
    if (a == b)
        return true;
    const QVector<JsonMembers::Member> members = topMembers();
    // Copies of both keys can alternate in the text, so their renames are put in one list and
    // sorted to run from the back.
    QVector<QPair<int, QByteArray>> renames;
    for (int index : qAsConst(copiesA))
        renames << qMakePair(index, jsonString(b));
    for (int index : qAsConst(copiesB))
        renames << qMakePair(index, jsonString(a));
    std::sort(renames.begin(), renames.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    const QByteArray before = textToRestore();
    // Partway through, both entries carry the same name, so the index is right again only after
    // the last rename and topMembers() must not be called in between.
    for (const auto &rename : qAsConst(renames)) {
        const JsonMembers::Member &member = members.at(rename.first);
        replace(member.keyOffset, member.keyEnd, rename.second);
    }
    return keepsOtherCopies(before, {a, b}, {{a, b}, {b, a}}) && reread({a, b});
}

bool ConfigEditor::swapEntries(const QString &a, const QString &b)
{
    QVector<int> copiesA;
    QVector<int> copiesB;
    if (!findPair(a, b, &copiesA, &copiesB))
        return false;
    const QVector<JsonMembers::Member> members = topMembers();
    // The copies the module reads trade places; the ones it ignores stay.
    const int readA = m_kept.at(copiesA.first());
    const int readB = m_kept.at(copiesB.first());
    const JsonMembers::Member &first = members.at(qMin(readA, readB));
    const JsonMembers::Member &second = members.at(qMax(readA, readB));
    // Equal offsets mean both names lead to the same value, as when a and b are the same key.
    if (first.valueOffset == second.valueOffset)
        return true;
    const QByteArray firstValue = m_text.mid(first.valueOffset, first.valueEnd - first.valueOffset);
    const QByteArray secondValue = m_text.mid(second.valueOffset, second.valueEnd - second.valueOffset);
    // The later one first, so that the earlier offsets stay true.
    replace(second.valueOffset, second.valueEnd, firstValue);
    replace(first.valueOffset, first.valueEnd, secondValue);
    // The keys keep their places and their number, so which copy is read cannot change, and
    // keepsOtherCopies() is not needed here.
    return reread({a, b});
}
