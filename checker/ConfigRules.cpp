/*
 * Walks a parsed configuration's top level once and records as findings where its members would be
 * dropped, defaulted or shown otherwise than written. Values and names come from a ValueSource,
 * positions from its JsonMembers text. checkTop drives the walk: it settles which copy of a
 * repeated key counts, checks the separator and each entry, and then applies the rules that need
 * all entries together, on key order and shared Alt letters. Entry checks leave state behind for
 * these last rules, so the order of the calls matters. If the source refuses a value the walk
 * stops early, and apply() returns false.
 */
#include "ConfigRules.h"

#include "BarModel.h"
#include "ButtonInfoSchema.h"
#include "Findings.h"
#include "ImageRules.h"
#include "Quoted.h"
#include "Spelling.h"
#include "ValueSource.h"

#include <QJsonObject>

#include <algorithm>
#include <map>

namespace {

using Kind = Diagnostic::Kind;
using Member = JsonMembers::Member;

// A boolean is named by its own value, so a message says "is true" and not "is a boolean". These
// words and "null" are JSON's own and stay untranslated. Whole and fractional numbers are both
// Double to Qt.
QString describe(const QJsonValue &value)
{
    switch (value.type()) {
    //: What a JSON value is, in "X is a string, not an object".
    case QJsonValue::String: return ConfigRules::tr("a string");
    case QJsonValue::Double: return ConfigRules::tr("a number");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return ConfigRules::tr("an array");
    case QJsonValue::Object: return ConfigRules::tr("an object");
    default: return QStringLiteral("null");
    }
}

// The text starts with a space and ends without one, so that it can be appended to a finished
// message. It is empty when no known member is close enough.
QString suggestion(const QString &member)
{
    QStringList names;
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields)
        names << field.member;
    const QString meant = Spelling::closest(member, names);
    return meant.isNull() ? QString() : ConfigRules::tr(" (did you mean \"%1\"?)").arg(meant);
}

// At most nine digits are taken, so the value stays below 10^9: it fits an int for toInt() and the
// 30 bits checkOrder gives it. "007" counts as a whole number; "", "-1" and "1.5" do not.
bool isWholeNumber(const QString &key)
{
    return !key.isEmpty() && key.size() <= 9 && std::all_of(key.cbegin(), key.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The same test on the key's bytes, without making a QString. A default-constructed QLatin1String
// is empty and so fails, which checkOrder relies on for keys it has no bytes for.
bool isWholeNumber(QLatin1String key)
{
    return !key.isEmpty() && key.size() <= 9
        && std::all_of(key.data(), key.data() + key.size(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// The state of one walk. It holds references to the value source and the findings, which must
// outlive it. Some of the fields carry results from one entry's check to a later step, so an
// object serves a single apply().
class ConfigRulesPrivate
{
public:
    ConfigRulesPrivate(ValueSource &valueSource, Findings &found, const QDir &imageDir)
        : values(valueSource)
        , source(valueSource.text())
        , findings(found)
        , images(valueSource, found, imageDir)
    {
    }

    void checkTop();
    // The members that the module keeps, each name once, of an object's members in source
    // order; path: the object's.
    QVector<Member> lastCopies(QVector<Member> members, const QStringList &path);
    void checkKey(const Member &entry);
    // Whether the entry makes a button.
    bool checkEntry(const Member &entry);
    const ButtonInfoSchema::Field *fieldOf(const Member &member) const;
    void checkMember(const Member &entry, const Member &member, const QJsonValue &value);
    void checkShown(const Member &entry, const ButtonInfo &info, const QVector<Member> &members);
    void checkSeparator(const Member &member);
    // kept: the top-level members kept; entries and shown: the indexes of entries and of
    // those that make buttons.
    void checkOrder(const QVector<Member> &kept, const QVector<int> &entries, const QVector<int> &shown);
    void checkAltLetters();
    QString nameOf(const Member &member) const { return values.nameOf(member); }

    ValueSource &values;
    // The text behind values, used for positions and for comparing keys as they are written.
    const JsonMembers &source;
    Findings &findings;
    ImageRules images;
    // Both counts stay 0 until checkTop has gone through all the entries, so they are still 0
    // after an array at the top level or a refused value.
    int entries = 0;
    int shown = 0;
    bool cutKeys = false;
    // Each entry taken from the module's own table, where keys Qt compares in ways that
    // cannot be followed stand.
    bool exact = false;
    // The room for an entry's members, kept from one entry to the next.
    QVector<Member> entryMembers;
    // The entry's "opt" is written but does not read as written: that finding says what it
    // does, once.
    bool optMistyped = false;
    // The shown entries whose captions have an Alt letter, by letter.
    struct AltLetterUse
    {
        QString key;
        QString caption;
        // Where the caption stands in the text, for the finding checkAltLetters may place there.
        int offset;
    };
    // An ordered map, so that findings on shared letters come out in the same order on each run.
    // checkShown fills it, so hidden entries are not in it.
    std::map<QChar, QVector<AltLetterUse>> altLetters;
};

ConfigRules::ConfigRules(ValueSource &values, Findings &findings, const QDir &imageDir)
    : d(std::make_unique<ConfigRulesPrivate>(values, findings, imageDir))
{
}

// Defined here, where ConfigRulesPrivate is complete, as the unique_ptr needs that to delete it.
ConfigRules::~ConfigRules() = default;

// After false the findings and counts cover only part of the text and must not be used:
// ConfigCheckerPrivate::checkText then starts again with the whole text parsed.
bool ConfigRules::apply()
{
    d->checkTop();
    return !d->values.refused();
}

int ConfigRules::entries() const
{
    return d->entries;
}

int ConfigRules::shown() const
{
    return d->shown;
}

bool ConfigRules::cutKeys() const
{
    return d->cutKeys;
}

// Takes the members by value because it writes each one's full name into its copy before
// comparing. The result keeps the source order. For the keys a, b, a, where the last copy counts,
// it returns b and the second a, and reports the first a with the line of the second.
QVector<JsonMembers::Member> ConfigRulesPrivate::lastCopies(QVector<Member> members, const QStringList &path)
{
    // Of members with one name Qt's parser keeps one (mostly the last); every other copy is
    // ignored.
    for (Member &member : members)
        member.name = nameOf(member);
    // One such key is enough to put the whole object in doubt, so only the first is reported.
    const auto cut = std::find_if(members.cbegin(), members.cend(), &JsonMembers::cutAtNul);
    if (cut != members.cend()) {
        const QStringList cutPath = path + QStringList{cut->name};
        findings.add(Kind::NulInKey, Diagnostic::Error, cut->keyOffset, cutPath,
                     ConfigRules::tr("%1 is written with a raw NUL byte: JSON does not allow one, and the "
                                     "module's Qt compares keys only up to it, so which copy of a key "
                                     "counts cannot be told; write it as \\u0000")
                         .arg(Diagnostic::pathText(cutPath)));
        cutKeys = true;
    }
    // A negative index means that the order of the names is certain.
    const int unsure = JsonMembers::orderUnsure(members);
    if (unsure >= 0) {
        const QStringList unsurePath = path + QStringList{members.at(unsure).name};
        findings.add(Kind::UnsureKeyOrder, Diagnostic::Error, members.at(unsure).keyOffset, unsurePath,
                     ConfigRules::tr("%1 escapes a surrogate (\\uD800 to \\uDFFF) beside keys with characters "
                                     "from U+E000 up: the module's Qt orders such keys inconsistently, "
                                     "so which copy of a key counts cannot be told; write the characters "
                                     "themselves, not their escapes")
                         .arg(Diagnostic::pathText(unsurePath)));
        cutKeys = true;
    }
    // For each member, the index of the copy that counts in its place. A member that is its own
    // kept copy is the one Qt holds.
    const QVector<int> keptCopy = JsonMembers::keptCopies(members);
    QVector<Member> kept;
    for (int i = 0; i < members.size(); ++i) {
        const Member &member = members.at(i);
        const Member &counting = members.at(keptCopy.at(i));
        if (keptCopy.at(i) == i) {
            kept << member;
            continue;
        }
        const QStringList memberPath = path + QStringList{member.name};
        findings.add(Kind::DuplicateKey, Diagnostic::Warning, member.keyOffset, memberPath,
                     ConfigRules::tr("%1 is given again on line %2; this copy is ignored")
                         .arg(Diagnostic::pathText(memberPath))
                         .arg(source.locate(counting.keyOffset).line));
    }
    return kept;
}

void ConfigRulesPrivate::checkTop()
{
    // Findings on the configuration as a whole, such as too many buttons or no entries, are placed
    // here, since they belong to no single member.
    const int top = source.topOffset();
    if (values.topIsArray()) {
        findings.add(Kind::TopLevelArray, Diagnostic::Error, top, {},
                     ConfigRules::tr("the top level is an array, not an object: the module reads no entries and shows "
                                     "its error button"));
        return;
    }
    const QVector<Member> members = values.topMembers();
    // Mostly every key is given once, written plainly: then no name need be made.
    const QVector<Member> kept = values.namesOnce(members) ? members : lastCopies(members, {});
    // kept is a subsequence of members in the same order, so one walk along both finds the dropped
    // copies: a member whose key offset is not that of the next kept one was dropped. With keys at
    // 1, 8 and 15 and those at 8 and 15 kept, only the member at 1 goes to ignore().
    if (kept.size() != members.size()) {
        // The copies Qt ignores are read too.
        int next = 0;
        for (const Member &member : qAsConst(members)) {
            if (next < kept.size() && kept.at(next).keyOffset == member.keyOffset) {
                ++next;
                continue;
            }
            values.ignore(member);
        }
    }
    // Where Qt's keys cannot be followed, each entry is what the module's own table holds.
    exact = cutKeys;
    // Grown a member at a time, a vector of a million is copied into new memory at each
    // doubling: it takes its size once.
    QVector<int> entryIndexes;
    // Both vectors hold indexes into kept, not into members, and checkOrder must be given the same
    // kept.
    QVector<int> shownIndexes;
    entryIndexes.reserve(kept.size());
    shownIndexes.reserve(kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        const Member &member = kept.at(i);
        // The separator image is not an entry: it enters neither count, so a file with nothing
        // else still gets the finding for no entries.
        if (source.isNamed(member, ButtonInfoSchema::separatorMember)) {
            checkSeparator(member);
            if (values.refused())
                return;
            continue;
        }
        entryIndexes << i;
        if (checkEntry(member))
            shownIndexes << i;
        // Nothing after a refused value is worth checking, as the caller discards this walk. The
        // counts below are then never set.
        if (values.refused())
            return;
    }
    entries = int(entryIndexes.size());
    shown = int(shownIndexes.size());
    // With such keys, the members counted in the text and the entries in the module's table can
    // differ in number, so the table's counts replace them.
    if (exact) {
        entries = int(values.model().entries.size());
        shown = int(values.model().buttons.size());
    }
    // checkOrder reads shown to tell whether its list is cut short, so the counts must be set by
    // now. checkAltLetters needs the letters of all the entries, which the loop above collected.
    checkOrder(kept, entryIndexes, shownIndexes);
    checkAltLetters();
    if (shown > ButtonInfoSchema::buttonLimit) {
        findings.add(Kind::TooManyButtons, Diagnostic::Error, top, {},
                     ConfigRules::tr("%1 entries are shown, more than a bar takes: the module shows the first %2 buttons "
                                     "and logs an ERROR record")
                         .arg(shown)
                         .arg(ButtonInfoSchema::buttonLimit));
    }

    // With no entries shown is 0 too, so this case comes first and the finding for an all-hidden
    // bar is left to files that do have entries.
    if (entries == 0)
        findings.add(Kind::NoEntries, Diagnostic::Error, top, {}, ConfigRules::tr("no button entries: the module shows its error button"));
    else if (shown == 0)
        findings.add(Kind::AllHidden, Diagnostic::Warning, top, {}, ConfigRules::tr("every entry is hidden: the bar is empty"));
}

// An empty string is a valid way to have no separators and gives no finding. Only a non-empty one
// is checked as an image; no entry member is named for it, hence the null.
void ConfigRulesPrivate::checkSeparator(const Member &member)
{
    const QJsonValue value = values.topValue(member);
    if (!value.isString()) {
        const QString name = nameOf(member);
        findings.add(Kind::SeparatorNotAString, Diagnostic::Warning, member.valueOffset, {name},
                     ConfigRules::tr("%1 is %2, not a string: no separators are shown").arg(quoted(name), describe(value)));
    } else if (!value.toString().isEmpty()) {
        images.check(member, nullptr, value.toString(), member.valueOffset);
    }
}

void ConfigRulesPrivate::checkKey(const Member &entry)
{
    // The span from keyOffset to keyEnd includes both quotes, so 2 is taken off. For a separator
    // name of nine characters, keys flagged ascii are compared from 7 to 11 bytes. Others have no
    // upper bound, because their bytes can outnumber their characters. This spares most keys the
    // cost of making a name.
    const int bytes = entry.keyEnd - entry.keyOffset - 2;
    const int separatorSize = ButtonInfoSchema::separatorMember.size();
    if (source.isNamed(entry, QLatin1String("$schema"))) {
        findings.add(Kind::SchemaEntry, Diagnostic::Warning, entry.keyOffset, {nameOf(entry)},
                     ConfigRules::tr("\"$schema\" becomes a button: the module makes a button of every top-level member "
                                     "but \"separator\""));
    } else if (bytes == 0) {
        findings.add(Kind::EmptyKey, Diagnostic::Note, entry.keyOffset, {QString()},
                     ConfigRules::tr("entry \"\" has the empty key: it is the bar's first entry, and its button has no "
                                     "object name"));
    } else if (bytes >= separatorSize - 2 && (!entry.ascii || bytes <= separatorSize + 2)) {
        // A name has at most as many characters as its key has bytes.
        const QString name = nameOf(entry);
        const QString separator = ButtonInfoSchema::separatorMember;
        if (Spelling::looksLike(name, separator)) {
            findings.add(Kind::SeparatorMisspelt, Diagnostic::Warning, entry.keyOffset, {name},
                         ConfigRules::tr("%1 is a button entry, not the separator image (did you mean \"%2\"?)")
                             .arg(quoted(name), separator));
        }
    }
}

bool ConfigRulesPrivate::checkEntry(const Member &entry)
{
    using namespace ButtonInfoSchema;
    // The key is checked whatever the value turns out to be, so a misspelt separator given as a
    // string gets both its key finding and the one for not being an object.
    checkKey(entry);
    const QJsonValue value = values.topValue(entry);
    // The module's own conversion of the value Qt kept: Qt holds every kept key's name but
    // where keys are cut at a NUL, and there the module's own table is read.
    const ButtonInfo info = exact ? values.model().entries.value(nameOf(entry)) : toButtonInfo(value);
    if (!value.isObject()) {
        const QString key = nameOf(entry);
        findings.add(Kind::EntryNotAnObject, Diagnostic::Warning, entry.valueOffset, {key},
                     ConfigRules::tr("entry %1 is %2, not an object: its button has no caption and does nothing")
                         .arg(quoted(key), describe(value)));
        // There are no members to look at, but the entry still counts as shown unless its
        // converted value is hidden, as the module makes a button for it.
        return info.used != hiddenUsed;
    }

    const QJsonObject object = value.toObject();
    // The swap takes over the memory of the last entry's members without copying. The early return
    // above comes before it, so that path has nothing to give back.
    QVector<Member> members;
    members.swap(entryMembers);
    source.spansAt(entry.valueOffset, &members);
    // A QJsonObject holds one value per name, so its size falls short of the number of members
    // written when a name is repeated. Only then, or when names cannot be told apart simply, are
    // the names made and compared.
    const QVector<Member> kept =
        ValueSource::eachOnce(members, int(object.size())) ? members : lastCopies(members, {nameOf(entry)});
    // Reset for each entry before its members are checked: checkMember sets it and checkShown
    // reads it, so the loop has to run between the two.
    optMistyped = false;
    for (const Member &member : kept)
        checkMember(entry, member, values.valueIn(object, member));

    // A hidden entry has had its members' types checked above, but the rules on captions, signals,
    // payloads and icons are skipped, as nobody sees its button. Its Alt letter is not collected
    // either.
    if (info.used == hiddenUsed) {
        const QString key = nameOf(entry);
        findings.add(Kind::HiddenEntry, Diagnostic::Note, entry.keyOffset, {key},
                     ConfigRules::tr("entry %1 (%2) is hidden: \"used\" is 2").arg(quoted(key), quoted(info.name)));
    } else {
        checkShown(entry, info, kept);
    }
    // The room is kept for the next entry.
    entryMembers.swap(members);
    return info.used != hiddenUsed;
}

// Returns a pointer into the schema's own table, or null for a member the schema does not list.
const ButtonInfoSchema::Field *ConfigRulesPrivate::fieldOf(const Member &member) const
{
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
        if (source.isNamed(member, field.member))
            return &field;
    }
    return nullptr;
}

// Compares one member's value with the type its schema field expects. An unknown member is
// reported at its key, a mismatched one at its value, and a member that fits costs no text.
void ConfigRulesPrivate::checkMember(const Member &entry, const Member &member, const QJsonValue &value)
{
    using namespace ButtonInfoSchema;
    const auto path = [&] { return QStringList{nameOf(entry), nameOf(member)}; };
    const Field *field = fieldOf(member);
    if (!field) {
        findings.add(Kind::UnknownMember, Diagnostic::Warning, member.keyOffset, path(),
                     ConfigRules::tr("%1 is not a member the module reads").arg(Diagnostic::pathText(path()))
                         + suggestion(nameOf(member)));
        return;
    }
    const Mismatch mismatched = mismatch(field->type, value);
    // Most members are fine: their texts are made only when there is something to say.
    if (mismatched == Mismatch::None)
        return;
    // A numeric field points at the ButtonInfo member it fills, so "opt" is told by where its
    // value goes, not by its name. Any kind of mismatch sets the flag, which keeps checkShown from
    // reporting the resulting 0 a second time.
    if (field->number == &ButtonInfo::opt)
        optMistyped = true;
    // Where it says more than the 0, what the member does then, and where the value plainly
    // means one of the right type, what to write: each in a whole sentence, for translators.
    const bool emitsNothing = field->number == &ButtonInfo::opt;
    // Null when the value suggests nothing to write. For "opt": "1", if the meant value is 1, the
    // message ends by saying to write 1 without quotes.
    const QString meant = meantValue(field->type, value);
    const QString where = Diagnostic::pathText(path());
    QString text;
    // Mismatch::None has already returned above; its case only names the enumerator in the switch.
    switch (mismatched) {
    case Mismatch::None:
        return;
    case Mismatch::WrongType:
        if (field->type == FieldType::Text)
            text = meant.isNull() ? ConfigRules::tr("%1 is %2, not a string: it reads as empty").arg(where, describe(value))
                                  : ConfigRules::tr("%1 is %2, not a string: it reads as empty; write %3, in quotes")
                                        .arg(where, describe(value), meant);
        else if (emitsNothing)
            text = meant.isNull()
                ? ConfigRules::tr("%1 is %2, not a whole number: it reads as 0, which emits nothing").arg(where, describe(value))
                : ConfigRules::tr("%1 is %2, not a whole number: it reads as 0, which emits nothing; write %3 without quotes")
                      .arg(where, describe(value), meant);
        else
            text = meant.isNull() ? ConfigRules::tr("%1 is %2, not a whole number: it reads as 0").arg(where, describe(value))
                                  : ConfigRules::tr("%1 is %2, not a whole number: it reads as 0; write %3 without quotes")
                                        .arg(where, describe(value), meant);
        findings.add(Kind::WrongType, Diagnostic::Warning, member.valueOffset, path(), text);
        return;
    case Mismatch::Fractional:
        // The number is quoted from the source, so 1.50 appears as it was typed. Both places are
        // filled by one arg() call, so a "%2" inside a key is not taken for a place to fill.
        text = emitsNothing ? ConfigRules::tr("%1 is %2, not a whole number: it reads as 0, which emits nothing")
                            : ConfigRules::tr("%1 is %2, not a whole number: it reads as 0");
        findings.add(Kind::FractionalNumber, Diagnostic::Warning, member.valueOffset, path(),
                     text.arg(where, source.sourceOf(member)));
        return;
    // A whole number that an int cannot hold, such as 3000000000, ends up as 0 and is not clamped
    // to the nearest limit.
    case Mismatch::OutOfRange:
        text = emitsNothing ? ConfigRules::tr("%1 is %2, outside the 32-bit range: it reads as 0, which emits nothing")
                            : ConfigRules::tr("%1 is %2, outside the 32-bit range: it reads as 0");
        findings.add(Kind::OutOfRange, Diagnostic::Warning, member.valueOffset, path(),
                     text.arg(where, source.sourceOf(member)));
        return;
    }
}

// Judges the entry as the module converted it, so a mistyped member is seen here with its default.
// members must be the kept copies, or at() could point at a copy that is ignored.
void ConfigRulesPrivate::checkShown(const Member &entry, const ButtonInfo &info, const QVector<Member> &members)
{
    using namespace ButtonInfoSchema;
    // Messages, names and paths are made only for what is reported: most entries have
    // nothing to say.
    const auto key = [&] { return nameOf(entry); };
    const auto entryName = [&] { return quoted(key()); };
    // Where the member's value stands, or the entry's key when the member is not written, so a
    // missing "icon" is still reported at a real place in the text.
    const auto at = [&](const char *member) {
        const auto found = std::find_if(members.cbegin(), members.cend(),
                                        [&](const Member &m) { return source.isNamed(m, QLatin1String(member)); });
        return found == members.cend() ? entry.keyOffset : found->valueOffset;
    };
    const auto memberPath = [&](const char *member) { return QStringList{key(), QLatin1String(member)}; };

    // A caption of blanks, or of a lone mnemonic mark, reads as none does: the bar and a
    // screen reader take it so. Only blanks and marks can read so; most captions are not looked at again.
    const bool noCaption = std::all_of(info.name.cbegin(), info.name.cend(),
                                       [](QChar c) { return c.isSpace() || c == QLatin1Char('&'); })
        && readsBlank(spokenCaption(info.name));
    // At most one of these three findings is made. A caption of "&" that reads as blank gives the
    // first without an icon and the second with one. In the third, 1 is taken off the shown length
    // because the ellipsis is part of it.
    if (noCaption && info.icon.isEmpty())
        findings.add(Kind::EmptyButton, Diagnostic::Warning, entry.keyOffset, {key()},
                     info.name.isEmpty()
                         ? ConfigRules::tr("entry %1 has neither caption nor icon: it draws an empty button").arg(entryName())
                         : ConfigRules::tr("entry %1 has neither caption nor icon (its caption %2 reads as nothing): it "
                                           "draws an empty button")
                               .arg(entryName(), quoted(info.name)));
    else if (noCaption)
        findings.add(Kind::NoCaption, Diagnostic::Warning, at("name"), memberPath("name"),
                     info.name.isEmpty()
                         ? ConfigRules::tr("entry %1 has no caption: its button shows only its icon, and a screen reader "
                                           "calls it %2")
                               .arg(entryName(), quoted(spokenName(key(), info)))
                         : ConfigRules::tr("entry %1 has no caption (%2 reads as nothing): its button shows only its "
                                           "icon, and a screen reader calls it %3")
                               .arg(entryName(), quoted(info.name), quoted(spokenName(key(), info))));
    else if (info.name.size() > captionLimit)
        findings.add(Kind::LongCaption, Diagnostic::Warning, at("name"), memberPath("name"),
                     ConfigRules::tr("entry %1's caption has %2 characters: the bar shows the first %3 and an ellipsis "
                                     "(the signals carry it whole)")
                         .arg(entryName())
                         .arg(info.name.size())
                         .arg(shownCaption(info.name).size() - 1));

    // A null letter means the caption has no mnemonic. The others are only collected here, because
    // a clash shows once all the entries have been seen.
    const QChar letter = mnemonicOf(info.name);
    if (!letter.isNull())
        altLetters[letter].push_back({key(), info.name, at("name")});

    // A mistyped "opt" has already been reported with its effect. A missing one has not, so it is
    // reported here, at the entry's key, when the default has no signal.
    if (!signalName(info.opt) && !optMistyped) {
        findings.add(Kind::NoSignal, Diagnostic::Warning, at("opt"), memberPath("opt"),
                     ConfigRules::tr("%1 is %2: pressing the button emits nothing (1 opens a display, 2 goes to a "
                                     "navigation node, 3 starts a program)")
                         .arg(Diagnostic::pathText(memberPath("opt")))
                         .arg(info.opt));
    }
    // Only asked of entries that do emit something: without a signal, a missing payload makes no
    // difference. An absent "data" and one written as "" are the same here.
    if (signalName(info.opt) && info.data.isEmpty()) {
        const QString text = info.opt == OpenGraph
            ? ConfigRules::tr("entry %1 has no payload (\"data\" is empty): pressing it opens a display without saying which")
            : info.opt == GoToNavigationNode
            ? ConfigRules::tr("entry %1 has no payload (\"data\" is empty): pressing it goes to a navigation node without "
                              "saying which")
            : ConfigRules::tr("entry %1 has no payload (\"data\" is empty): pressing it starts a program without saying which");
        findings.add(Kind::NoPayload, Diagnostic::Warning, at("data"), memberPath("data"), text.arg(entryName()));
    }
    // navigationNode is also what BarModel::fromDocument applies to the payload, so the message
    // shows what the host receives: "A12-2" arrives as "A10-0".
    if (info.opt == GoToNavigationNode && info.data.contains(QLatin1Char('2'))) {
        findings.add(Kind::PayloadRewritten, Diagnostic::Note, at("data"), memberPath("data"),
                     ConfigRules::tr("%1 %2 reaches the host as %3: a navigation entry's every \"2\" becomes \"0\"")
                         .arg(Diagnostic::pathText(memberPath("data")), quoted(info.data), quoted(navigationNode(info.data))));
    }

    // An entry without an icon and without a readable caption was already reported as an empty
    // button, so the finding for a missing icon is kept for those with a caption.
    if (!info.icon.isEmpty())
        images.check(entry, "icon", info.icon, at("icon"));
    else if (!noCaption)
        findings.add(Kind::NoIcon, Diagnostic::Warning, at("icon"), memberPath("icon"),
                     ConfigRules::tr("entry %1 has no icon").arg(entryName()));
}

// Runs after all entries are checked and reports each letter once, however many entries share it.
void ConfigRulesPrivate::checkAltLetters()
{
    for (auto &[letter, uses] : altLetters) {
        if (uses.size() < 2)
            continue;
        // In the bar's order.
        std::sort(uses.begin(), uses.end(), [](const AltLetterUse &a, const AltLetterUse &b) { return a.key < b.key; });
        QStringList named;
        for (const AltLetterUse &use : qAsConst(uses))
            named << ConfigRules::tr("entry %1 (%2)").arg(quoted(use.key), quoted(use.caption));
        // Joins all but the last with commas: three entries read "a, b and c", two read "a and b".
        // There are at least two here, so the first part is never empty.
        const QString list = ConfigRules::tr("%1 and %2").arg(named.mid(0, named.size() - 1).join(ConfigRules::tr(", ")), named.last());
        // In bar order the second entry is the first one to clash, so the finding is placed at its
        // caption.
        const AltLetterUse &second = uses.at(1);
        findings.add(Kind::SharedAltLetter, Diagnostic::Warning, second.offset, {second.key, QStringLiteral("name")},
                     ConfigRules::tr("%1 share the Alt letter %2: Alt+%2 only moves the focus between their buttons and "
                                     "presses none")
                         .arg(list, letter));
    }
}

// Hidden entries take part in deciding whether the two orders differ, but only shown ones are
// listed. Fewer than two whole-number keys give no note, and other keys are left out of the
// comparison.
void ConfigRulesPrivate::checkOrder(const QVector<Member> &kept, const QVector<int> &entryIndexes,
                                    const QVector<int> &shownIndexes)
{
    // Keys are compared as text: "10" comes before "2". Say so when the keys are numbers
    // whose order as numbers differs.
    const int listed = 12;
    QStringList order;
    if (exact) {
        const BarModel &model = values.model();
        QStringList numbers;
        // A QMap gives its keys in text order, so it is enough to ask whether the numbers rise
        // along it: "1", "10", "2" do not. Equal values such as "01" and "1" do not count as out
        // of order.
        for (auto key = model.entries.keyBegin(); key != model.entries.keyEnd(); ++key) {
            if (isWholeNumber(*key))
                numbers << *key;
        }
        if (numbers.size() < 2 || std::is_sorted(numbers.cbegin(), numbers.cend(), [](const QString &a, const QString &b) {
                return a.toInt() < b.toInt();
            }))
            return;
        for (int i = 0; i < model.buttons.size() && i < listed; ++i)
            order << model.buttons.at(i).key;
    } else {
        // Whole numbers are ASCII digits, which sort as text alike as bytes and as UTF-16.
        // Sorted as numbers, and of one value the one with more leading zeros first, as text
        // has it, they are in their order as text when each stands before the next as text
        // too: integers sort faster than texts.
        constexpr int indexBits = 30;
        QVector<QLatin1String> numbers;
        QVector<quint64> sorted;
        numbers.reserve(entryIndexes.size());
        sorted.reserve(entryIndexes.size());
        // Owns the bytes of keys written with escapes, as numbers holds only views. It must live
        // as long as numbers does. When the list grows, the byte arrays move but the bytes they
        // own stay in place.
        QByteArrayList escaped;
        for (const int i : entryIndexes) {
            const Member &entry = kept.at(i);
            // Stays empty for a key that is neither plain ASCII nor escaped. Such a key cannot be
            // all digits, and the test below drops it.
            QLatin1String text;
            if (entry.ascii) {
                text = source.asciiName(entry);
            } else if (entry.escaped) {
                const QString name = nameOf(entry);
                if (!isWholeNumber(name))
                    continue;
                escaped << name.toLatin1();
                text = QLatin1String(escaped.last());
            }
            if (!isWholeNumber(text))
                continue;
            // Packs value, length and index into 64 bits so that one integer comparison orders
            // them. "10" gives value 10 and 15 - 2 = 13, "010" gives 10 and 15 - 3 = 12, so "010"
            // sorts first, as it does as text.
            quint64 value = 0;
            for (const char digit : text)
                value = value * 10 + quint64(digit - '0');
            // A value below 10^9 < 2^30, 4 bits for the length, 30 for the index.
            sorted << ((value << 4 | quint64(15 - text.size())) << indexBits | quint64(numbers.size()));
            // Appended only after the packing, so that the size used there is this number's own
            // index.
            numbers << text;
        }
        std::sort(sorted.begin(), sorted.end());
        // The low 30 bits lead back to the text. For the keys 1, 2 and 10, sorted by value, the
        // pair 2 and 10 is found, because "10" stands before "2" as text, and the note is made.
        const auto textAfter = [&numbers](quint64 a, quint64 b) {
            constexpr quint64 index = (quint64(1) << indexBits) - 1;
            return numbers.at(int(b & index)) < numbers.at(int(a & index));
        };
        if (numbers.size() < 2 || std::adjacent_find(sorted.cbegin(), sorted.cend(), textAfter) == sorted.cend())
            return;
        // The bar's first buttons: the shown entries first in the order of their keys.
        QVector<int> first(qMin(int(shownIndexes.size()), listed));
        // Picks the first twelve in text order without sorting all the shown entries. Names are
        // made only when one of the two keys is not plain ASCII; otherwise the bytes are compared
        // directly.
        std::partial_sort_copy(shownIndexes.cbegin(), shownIndexes.cend(), first.begin(), first.end(), [&](int a, int b) {
            const Member &x = kept.at(a);
            const Member &y = kept.at(b);
            return x.ascii && y.ascii ? source.asciiName(x) < source.asciiName(y) : nameOf(x) < nameOf(y);
        });
        for (const int i : qAsConst(first))
            order << nameOf(kept.at(i));
    }
    // The list stops at twelve keys, so the mark says that the bar goes on. It depends on shown,
    // which checkTop sets before the call.
    if (shown > listed)
        order << QStringLiteral("…");
    findings.add(Kind::KeysOrderedAsText, Diagnostic::Note, source.topOffset(), {},
                 ConfigRules::tr("the bar follows the keys' order as text, not as numbers: %1").arg(order.join(QStringLiteral(", "))));
}
