/*
 * Edits a JSON configuration by splicing single stretches of its text, so bytes outside a splice
 * stay as their writer left them. An edit parses first, which gives the index of top-level members
 * and their offsets, then tests its arguments, and only then writes. Edits that add, remove or
 * rename keys, or set a member, build a KeptCopyGuard before the first write and finish through
 * done(); those that only trade values between entries go straight to reread(). A key may stand in
 * the text more than once, so lookups go through keptCopies() to the copy that counts. Refused
 * arguments leave their message in m_error.
 */
#include "ConfigEditor.h"

#include "ButtonInfoSchema.h"
#include "ConfigText.h"
#include "JsonMembers.h"
#include "KeptCopyGuard.h"
#include "Quoted.h"
#include "Spelling.h"
#include "TextLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <algorithm>

namespace {

// The brackets let a bare value such as 2 or "x" be parsed as a document. They also make the count
// matter: "1, 2" parses as an array of two and empty input as an array of none, and both are
// refused.
bool isJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + json + ']', &error);
    return error.error == QJsonParseError::NoError && document.array().size() == 1;
}

// Meant for text that isJson() accepts: where parsing fails, the array is empty and at(0) gives an
// undefined value.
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

// A number member's value as a whole number is written (2, not 2.0 or " 2"); any other as given.
QByteArray canonical(const QString &member, const QByteArray &json)
{
    // Relies on typed() having accepted the value, since the number is converted here without a
    // further test.
    const ButtonInfoSchema::Field *field = ButtonInfoSchema::findField(member);
    if (!field || field->type != ButtonInfoSchema::FieldType::Number)
        return json;
    return QByteArray::number(ButtonInfoSchema::toNumber(jsonValue(json)));
}

// The range is half open: end is the offset just past the last byte, as valueEnd and keyEnd are.
QByteArray source(const QByteArray &text, int begin, int end)
{
    return text.mid(begin, end - begin);
}

} // namespace

ConfigEditor::ConfigEditor(const QByteArray &text, Values values)
    : m_text(std::make_unique<ConfigText>(text, values == Values::ParsedByTheCheck))
{
}

// Defined here, where ConfigText is a complete type, because the unique_ptr has to delete it.
ConfigEditor::~ConfigEditor() = default;

QByteArray ConfigEditor::text() const
{
    return m_text->text();
}

bool ConfigEditor::leftToTheCheck() const
{
    return m_text->leftToTheCheck();
}

QJsonDocument ConfigEditor::document() const
{
    return m_text->document();
}

const QVector<JsonMembers::Member> &ConfigEditor::members() const
{
    return m_text->members();
}

const QVector<int> &ConfigEditor::keptCopies() const
{
    return m_text->keptCopies();
}

// QJsonDocument writes only arrays and objects, so the string is written as the one element of an
// array and the brackets are cut off. The text a"b becomes ["a\"b"] and then "a\"b", with quotes
// and escapes in place.
QByteArray ConfigEditor::jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Text that is already a complete JSON string is taken as it stands; anything else is quoted. So
// abc and "abc" both give "abc", while "abc without its closing quote is plain text and gives
// "\"abc".
QByteArray ConfigEditor::textValue(const QString &text)
{
    QByteArray json = text.toUtf8();
    if (json.startsWith('"') && isJson(json) && jsonValue(json).isString())
        return json;
    return jsonString(text);
}

// Clears the message of an earlier failure, so every edit calls this before anything that may set
// a new one. The member index is consulted only after it succeeds.
bool ConfigEditor::parses()
{
    m_error.clear();
    return m_text->parses(&m_error);
}

// Returns false so that a caller can set the message and give up in one statement.
bool ConfigEditor::fail(const QString &error)
{
    m_error = error;
    return false;
}

// Tests the name first and then the value, and changes nothing but the error. Callers run it
// before their first write, so a refused value leaves the text as it was.
bool ConfigEditor::typed(const QString &member, const QByteArray &json)
{
    using namespace ButtonInfoSchema;
    const Field *field = findField(member);
    if (!field) {
        QStringList names;
        for (const Field &known : fields)
            names << known.member;
        // Null here means that no known name is within two letters of the one written, so the
        // message makes no guess.
        const QString meant = Spelling::closest(member, names);
        if (meant.isNull())
            return fail(tr("%1 is not a member the module reads (%2)").arg(quoted(member), fieldNames()));
        return fail(tr("%1 is not a member the module reads (%2): did you mean %3?")
                        .arg(quoted(member), fieldNames(), quoted(meant)));
    }
    // isJson() has to come first: jsonValue() would turn unparsable text into an undefined value,
    // and the mismatch would be judged on that.
    if (isJson(json) && mismatch(field->type, jsonValue(json)) == Mismatch::None)
        return true;
    // Where the value plainly means one of the right type, the error says what to write.
    const QString meant = isJson(json) ? meantValue(field->type, jsonValue(json)) : QString();
    if (field->type == FieldType::Text && meant.isNull())
        return fail(tr("%1 takes a string, not %2").arg(quoted(member), QString::fromUtf8(json)));
    if (field->type == FieldType::Text)
        return fail(tr("%1 takes a string, not %2: write %3, in quotes").arg(quoted(member), QString::fromUtf8(json), meant));
    // Passing through qint64 makes the bounds print as plain whole numbers, without a fraction or
    // an exponent.
    const QString minimum = QString::number(qint64(numberMinimum));
    const QString maximum = QString::number(qint64(numberMaximum));
    if (meant.isNull())
        return fail(tr("%1 takes a whole number from %2 to %3, not %4")
                        .arg(quoted(member), minimum, maximum, QString::fromUtf8(json)));
    return fail(tr("%1 takes a whole number from %2 to %3, not %4: write %5 without quotes")
                    .arg(quoted(member), minimum, maximum, QString::fromUtf8(json), meant));
}

// Appends to copies the index of each copy of the key, in ascending order; the callers that write
// from the last copy back depend on that order. The list must come in empty.
bool ConfigEditor::findEntry(const QString &key, QVector<int> *copies)
{
    const QVector<JsonMembers::Member> &members = m_text->topMembers();
    // Every copy that Qt's parser takes for the same member as one named key.
    const QVector<int> &kept = m_text->keptCopies();
    const auto named = std::find_if(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == key; });
    // Copies belong together when they share the same kept index. If kept is {2, 1, 2}, asking for
    // the key of member 0 gives 0 and 2. The test of named comes first because without a match
    // there is no index to compare with.
    for (int i = 0; named != members.cend() && i < members.size(); ++i) {
        if (kept.at(i) == kept.at(int(named - members.cbegin())))
            *copies << i;
    }
    // The separator is a top-level member too, but not an entry, so asking for it is answered like
    // a missing key.
    if (key == ButtonInfoSchema::separatorMember || copies->isEmpty())
        return fail(tr("there is no entry %1").arg(quoted(key)));
    return true;
}

// The order matters: the lookups need the index that parsing gives. The first failure stops the
// chain, so the error is about a when both keys are missing.
bool ConfigEditor::findPair(const QString &a, const QString &b, QVector<int> *copiesA, QVector<int> *copiesB)
{
    return parses() && findEntry(a, copiesA) && findEntry(b, copiesB);
}

bool ConfigEditor::changeable(const JsonMembers::Member &member)
{
    return m_text->changeable(member, &m_error);
}

void ConfigEditor::write(const TextLayout::Splice &splice)
{
    m_text->replace(splice.begin, splice.end, splice.with);
}

// Both name and value must already be JSON text, the name with its quotes. The object is told by
// the offset of its value in the current text, so the offset must be taken after any earlier
// write.
void ConfigEditor::appendMember(int objectOffset, const QByteArray &name, const QByteArray &value)
{
    const QByteArray &text = m_text->text();
    // Stays empty for a blank text, which has no object to scan yet.
    QVector<JsonMembers::Member> members;
    if (!TextLayout::isBlank(text)) {
        const JsonMembers scanned(text);
        // The top level's members are in the index; an entry's are few.
        members = objectOffset == scanned.topOffset() ? m_text->topMembers() : scanned.membersAt(objectOffset);
    }
    write(TextLayout::appended(text, objectOffset, members, name + ": " + value));
}

// Called after the last splice, with the same guard that was built before the first one. The text
// is reread only when the guard holds; otherwise the guard's message is left in m_error.
bool ConfigEditor::done(KeptCopyGuard &guard, const QStringList &keys)
{
    return guard.holds(&m_error) && m_text->reread(keys);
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
    // Built before any write, since it has to know the text as it was. It is given the entry and
    // the member that are about to change.
    KeptCopyGuard guard(*m_text, {{}, {}, key, member});
    // Whichever copy is looked up, keptCopies() leads to the same one, so the first will do.
    const JsonMembers::Member entry = m_text->topMembers().at(m_text->keptCopies().at(copies.first()));
    if (!changeable(entry))
        return false;
    const QByteArray &text = m_text->text();
    if (text.at(entry.valueOffset) != '{')
        return fail(tr("entry %1 is not an object").arg(quoted(key)));
    const QVector<JsonMembers::Member> members = JsonMembers(text).membersAt(entry.valueOffset);
    // An entry can hold a member twice as well. The first match by name only serves to find the
    // kept copy, and that one's value is replaced, as a change to an ignored copy would have no
    // effect.
    const auto found = std::find_if(members.cbegin(), members.cend(),
                                    [&](const JsonMembers::Member &m) { return m.name == member; });
    // Numbers lose their written form here: 2.0 is stored as 2.
    const QByteArray written = canonical(member, json);
    if (found != members.cend()) {
        const JsonMembers::Member &read = members.at(JsonMembers::keptCopies(members).at(int(found - members.cbegin())));
        write({read.valueOffset, read.valueEnd, written});
    } else {
        appendMember(entry.valueOffset, jsonString(member), written);
    }
    return done(guard, {key});
}

bool ConfigEditor::setSeparator(const QByteArray &json)
{
    if (!parses())
        return false;
    // Tested apart from typed(), which knows only the members of an entry.
    if (!isJson(json) || !jsonValue(json).isString())
        return fail(tr("\"separator\" takes a string, the image's file name, not %1").arg(QString::fromUtf8(json)));
    const QString separator = ButtonInfoSchema::separatorMember;
    KeptCopyGuard guard(*m_text, {{separator}, {}, std::nullopt, QString()});
    const QVector<JsonMembers::Member> members = m_text->topMembers();
    const auto found = std::find_if(members.cbegin(), members.cend(), [](const JsonMembers::Member &m) {
        return m.name == ButtonInfoSchema::separatorMember;
    });
    // Only the value is replaced, so the key keeps its spelling and place. With no separator yet,
    // one is added at the top level.
    if (found != members.cend()) {
        const JsonMembers::Member &read = members.at(m_text->keptCopies().at(int(found - members.cbegin())));
        if (!changeable(read))
            return false;
        write({read.valueOffset, read.valueEnd, json});
    } else {
        appendMember(JsonMembers(m_text->text()).topOffset(), jsonString(separator), json);
    }
    return done(guard, {separator});
}

bool ConfigEditor::addEntry(const QString &key, const QByteArray &entry)
{
    return insertEntry(key, entry, nullptr);
}

bool ConfigEditor::addEntryAfter(const QString &after, const QString &key, const QByteArray &entry)
{
    return insertEntry(key, entry, &after);
}

// A null after puts the entry at the end; otherwise it follows the kept copy of that key. All
// tests come before the write in placeEntry(), so one bad member refuses the whole entry.
bool ConfigEditor::insertEntry(const QString &key, const QByteArray &entry, const QString *after)
{
    if (!parses())
        return false;
    QVector<int> afterCopies;
    if (after && !findEntry(*after, &afterCopies))
        return false;
    if (key == ButtonInfoSchema::separatorMember)
        return fail(tr("\"separator\" names the separator image, not an entry"));
    if (!isJson(entry) || !jsonValue(entry).isObject())
        return fail(tr("%1 is not a JSON object").arg(QString::fromUtf8(entry)));
    // The given text is scanned rather than read into a QJsonObject, which would sort the members
    // and lose the way they are written. Keys are copied byte for byte, and so are values other
    // than numbers.
    const JsonMembers given(entry);
    const QVector<JsonMembers::Member> givenMembers = given.membersAt(given.topOffset());
    QByteArrayList written;
    for (const JsonMembers::Member &member : givenMembers) {
        const QByteArray value = source(entry, member.valueOffset, member.valueEnd);
        if (!typed(member.name, value))
            return false;
        written << source(entry, member.keyOffset, member.keyEnd) + ": " + canonical(member.name, value);
    }
    const QVector<JsonMembers::Member> members = m_text->topMembers();
    if (std::any_of(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == key; }))
        return fail(tr("there is an entry %1 already").arg(quoted(key)));
    const QByteArray &text = m_text->text();
    // Laid out as the last entry that is an object is.
    int neighbour = -1;
    // Each match overwrites the one before, so the last object wins; -1 stays when there is none
    // to imitate.
    for (const JsonMembers::Member &member : members) {
        if (member.name != ButtonInfoSchema::separatorMember && text.at(member.valueOffset) == '{')
            neighbour = member.valueOffset;
    }
    const QByteArray value = TextLayout::objectLike(text, written, neighbour);
    return placeEntry(key, value, afterCopies.isEmpty() ? -1 : m_text->keptCopies().at(afterCopies.first()));
}

// Expects a key that is not in use and a value that is JSON. The index is that of the member to
// follow: with three members, -1 and 2 both append, while 0 inserts between the first and the
// second.
bool ConfigEditor::placeEntry(const QString &key, const QByteArray &value, int index)
{
    KeptCopyGuard guard(*m_text, {{key}, {}, std::nullopt, QString()});
    const QVector<JsonMembers::Member> &members = m_text->topMembers();
    const QByteArray &text = m_text->text();
    if (index < 0 || index + 1 == members.size()) {
        appendMember(JsonMembers(text).topOffset(), jsonString(key), value);
    } else {
        // Between two members: on a line of its own when the one before stands on its own.
        const JsonMembers::Member &previous = members.at(index);
        // Begin and end are the same offset, so nothing is replaced and the new member goes in
        // right behind the previous value.
        write({previous.valueEnd, previous.valueEnd, TextLayout::separatorAfter(text, previous) + jsonString(key) + ": " + value});
    }
    return done(guard, {key});
}

// Reads the index, so the text must have been parsed before.
bool ConfigEditor::freeKey(const QString &key)
{
    if (key == ButtonInfoSchema::separatorMember)
        return fail(tr("\"separator\" names the separator image, not an entry"));
    const QVector<JsonMembers::Member> &members = m_text->topMembers();
    if (std::any_of(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == key; }))
        return fail(tr("there is an entry %1 already").arg(quoted(key)));
    return true;
}

bool ConfigEditor::duplicateEntry(const QString &key, const QString &newKey)
{
    if (!parses())
        return false;
    QVector<int> copies;
    if (!findEntry(key, &copies) || !freeKey(newKey))
        return false;
    // The bytes of the kept copy are duplicated, spacing included, and placed directly after it.
    const int read = m_text->keptCopies().at(copies.first());
    const JsonMembers::Member entry = m_text->topMembers().at(read);
    if (!changeable(entry))
        return false;
    return placeEntry(newKey, source(m_text->text(), entry.valueOffset, entry.valueEnd), read);
}

// Every copy goes, not just the kept one: a copy left behind would become the one that is read,
// and the entry would come back with other values.
bool ConfigEditor::removeEntry(const QString &key)
{
    if (!parses())
        return false;
    QVector<int> copies;
    if (!findEntry(key, &copies))
        return false;
    const QVector<JsonMembers::Member> &found = m_text->topMembers();
    // All copies are tested before the first is removed, so that a refusal does not leave the key
    // half removed.
    if (!std::all_of(copies.cbegin(), copies.cend(), [&](int copy) { return changeable(found.at(copy)); }))
        return false;
    KeptCopyGuard guard(*m_text, {{key}, {}, std::nullopt, QString()});
    // From the last copy back, so that earlier offsets stay true.
    for (int c = int(copies.size()) - 1; c >= 0; --c)
        write(TextLayout::removed(m_text->text(), m_text->topMembers(), copies.at(c)));
    return done(guard, {key});
}

// Renames all copies of the key, since one left under the old name would become an entry of its
// own.
bool ConfigEditor::renameKey(const QString &from, const QString &to)
{
    if (!parses())
        return false;
    if (to == ButtonInfoSchema::separatorMember)
        return fail(tr("\"separator\" names the separator image, not an entry"));
    QVector<int> copies;
    if (!findEntry(from, &copies))
        return false;
    const QVector<JsonMembers::Member> members = m_text->topMembers();
    // Renaming a key to itself is let through; it writes the key anew in the spelling jsonString()
    // gives.
    if (from != to && std::any_of(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == to; }))
        return fail(tr("there is an entry %1 already").arg(quoted(to)));
    KeptCopyGuard guard(*m_text, {{from, to}, {{to, from}}, std::nullopt, QString()});
    const QByteArray name = jsonString(to);
    // Offsets in members date from before the first write. Going from the last copy to the first
    // keeps them true even where the new name has another length.
    for (int c = int(copies.size()) - 1; c >= 0; --c) {
        const JsonMembers::Member &member = members.at(copies.at(c));
        write({member.keyOffset, member.keyEnd, name});
    }
    return done(guard, {from, to});
}

// Only the keys are rewritten, so each value stays at its place in the text and comes to stand
// under the other key. swapEntries() does the reverse and moves the values.
bool ConfigEditor::swapKeys(const QString &a, const QString &b)
{
    QVector<int> copiesA;
    QVector<int> copiesB;
    if (!findPair(a, b, &copiesA, &copiesB))
        return false;
    // Tested after the lookup, so that a key that does not exist is still reported.
    if (a == b)
        return true;
    const QVector<JsonMembers::Member> members = m_text->topMembers();
    QVector<QPair<int, QByteArray>> renames;
    for (int index : qAsConst(copiesA))
        renames << qMakePair(index, jsonString(b));
    for (int index : qAsConst(copiesB))
        renames << qMakePair(index, jsonString(a));
    // The copies of a and b may alternate, so both lists are merged and written from the end: a at
    // 0 and 3 with b at 1 gives 3, 1, 0.
    std::sort(renames.begin(), renames.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    KeptCopyGuard guard(*m_text, {{a, b}, {{a, b}, {b, a}}, std::nullopt, QString()});
    for (const auto &rename : qAsConst(renames)) {
        const JsonMembers::Member &member = members.at(rename.first);
        write({member.keyOffset, member.keyEnd, rename.second});
    }
    return done(guard, {a, b});
}

bool ConfigEditor::swapEntries(const QString &a, const QString &b)
{
    QVector<int> copiesA;
    QVector<int> copiesB;
    if (!findPair(a, b, &copiesA, &copiesB))
        return false;
    const QVector<JsonMembers::Member> members = m_text->topMembers();
    // The copies the module reads trade places; the ones it ignores stay. Keys do not move:
    // no other copy of a key comes to be kept, and no guard is needed.
    const QVector<int> &kept = m_text->keptCopies();
    const int readA = kept.at(copiesA.first());
    const int readB = kept.at(copiesB.first());
    // The two are ordered by place in the text, not by argument, because the writes below depend
    // on which comes later.
    const JsonMembers::Member &first = members.at(qMin(readA, readB));
    const JsonMembers::Member &second = members.at(qMax(readA, readB));
    if (first.valueOffset == second.valueOffset)
        return true;
    // Both values are copied out before the first write changes the text they are cut from.
    const QByteArray firstValue = source(m_text->text(), first.valueOffset, first.valueEnd);
    const QByteArray secondValue = source(m_text->text(), second.valueOffset, second.valueEnd);
    // The later one first, so that the earlier offsets stay true.
    write({second.valueOffset, second.valueEnd, firstValue});
    write({first.valueOffset, first.valueEnd, secondValue});
    return m_text->reread({a, b});
}

// The return value says whether the entry could be judged, and isHidden carries the answer; it is
// set only on success.
bool ConfigEditor::hidden(int index, bool *isHidden)
{
    const JsonMembers::Member &member = m_text->topMembers().at(index);
    if (!changeable(member))
        return false;
    const QJsonValue value = jsonValue(source(m_text->text(), member.valueOffset, member.valueEnd));
    *isHidden = ButtonInfoSchema::toButtonInfo(value).used == ButtonInfoSchema::hiddenUsed;
    return true;
}

// Fills order with member indices, one for each position. Say the text holds c, a and a hidden b,
// at 0, 1 and 2: for moving c the order is {1, 0}, as b has no position, and for moving b it is
// {1, 2, 0}, as a hidden entry moves among all.
bool ConfigEditor::moveOrder(int index, bool entryHidden, QVector<int> *order)
{
    const QVector<JsonMembers::Member> &members = m_text->topMembers();
    const QVector<int> &kept = m_text->keptCopies();
    // The module makes its buttons in the order of a QMap of the keys.
    QMap<QString, int> entries;
    for (int i = 0; i < members.size(); ++i) {
        // Ignored copies make no button, so only a member that is its own kept copy counts.
        if (kept.at(i) != i || members.at(i).name == ButtonInfoSchema::separatorMember)
            continue;
        bool isHidden = false;
        // The moved entry itself is not asked about, as the caller has done so. That it is always
        // entered means the caller can rely on finding it in order.
        if (!entryHidden && i != index && !hidden(i, &isHidden))
            return false;
        if (!isHidden)
            entries.insert(members.at(i).name, i);
    }
    order->clear();
    order->reserve(entries.size());
    for (const int member : qAsConst(entries))
        order->append(member);
    return true;
}

// Moves values while the keys stay, because position follows from the key's sort order and not
// from the place in the text. With keys a, b, c, d holding A, B, C, D, moving a to position 2
// leaves B, C, A, D.
bool ConfigEditor::moveEntry(const QString &key, int position)
{
    if (!parses())
        return false;
    QVector<int> copies;
    if (!findEntry(key, &copies))
        return false;
    const int read = m_text->keptCopies().at(copies.first());
    bool entryHidden = false;
    QVector<int> order;
    if (!hidden(read, &entryHidden) || !moveOrder(read, entryHidden, &order))
        return false;
    const int last = int(order.size()) - 1;
    if (position < 0 || position > last) {
        if (entryHidden)
            return fail(tr("there is no position %1 for %2, which is hidden and moves among all entries, in key order, "
                           "at positions 0 to %3")
                            .arg(position)
                            .arg(quoted(key))
                            .arg(last));
        return fail(tr("there is no position %1 in the bar, whose buttons are at positions 0 to %2 (a hidden entry has "
                       "none)")
                        .arg(position)
                        .arg(last));
    }
    // Found for certain, since moveOrder() includes the moved entry whether it is hidden or not.
    const int from = int(order.indexOf(read));
    if (from == position)
        return true;
    // Each entry on the way takes its neighbour's value, towards where the moved one was; the
    // moved one's value goes to the position. The values are taken before any is written.
    const QVector<JsonMembers::Member> &members = m_text->topMembers();
    const QByteArray &text = m_text->text();
    const auto valueOf = [&](int at) {
        const JsonMembers::Member &member = members.at(order.at(at));
        return source(text, member.valueOffset, member.valueEnd);
    };
    const int step = from < position ? 1 : -1;
    QVector<TextLayout::Splice> writes;
    QStringList keys;
    // Runs from the old position to the new one, both included, in either direction; entries
    // outside that range are untouched. For a move from 0 to 2, positions 0 and 1 take the values
    // of 1 and 2, and position 2 takes that of 0.
    for (int at = from; at != position + step; at += step) {
        const JsonMembers::Member &member = members.at(order.at(at));
        writes << TextLayout::Splice{member.valueOffset, member.valueEnd, valueOf(at == position ? from : at + step)};
        keys << member.name;
    }
    // The later ones first, so that the earlier offsets stay true. Keys do not move: no other
    // copy of a key comes to be kept, and no guard is needed.
    std::sort(writes.begin(), writes.end(), [](const TextLayout::Splice &a, const TextLayout::Splice &b) { return a.begin > b.begin; });
    for (const TextLayout::Splice &splice : qAsConst(writes))
        write(splice);
    return m_text->reread(keys);
}
