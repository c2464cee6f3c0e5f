/*
 * Checks a button bar configuration and collects findings on what the module will make of it. A
 * check first tries to go through the text piece by piece, parsing each top-level value on its
 * own, and falls back to a whole parse when that cannot work; both ways meet in checkTop, which
 * walks the members and sends each on to the separator, entry, member and image checks. Findings,
 * counts and flags live in the object and are cleared by start() at the beginning of each attempt.
 * The bar model is made only when asked for, and the text and JSON outputs read the state the last
 * check left.
 */
#include "ConfigChecker.h"

#include "ButtonInfoSchema.h"
#include "ImageFile.h"
#include "NativePath.h"
#include "ParseHint.h"
#include "Quoted.h"
#include "RegularFile.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>

namespace {

// Words for a finding's "is ..." part. Booleans are named by their value; null and an undefined
// value both come out as "null".
QString describe(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return QStringLiteral("a string");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("null");
    }
}

// Edit distance, for "did you mean" on misspelt member names.
int distance(const QString &a, const QString &b)
{
    // One row of the usual table is enough: before round i, row[j] is the distance from the first
    // i - 1 characters of a to the first j of b. "icn" against "icon" ends at 1.
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            // The three choices are dropping a character of a, adding one of b, and replacing or
            // keeping one. diagonal is the previous round's value one column to the left, which is
            // why the old row[j] is saved before being overwritten.
            row[j] = qMin(qMin(row[j] + 1, row[j - 1] + 1), diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1));
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Differences of case alone always match; otherwise two edits are allowed, with the written name
// lowered first. "Icn" is one edit from "icon" and passes.
bool looksLike(const QString &written, const QString &meant)
{
    return written.compare(meant, Qt::CaseInsensitive) == 0 || distance(written.toLower(), meant) <= 2;
}

// Gives the first field in the table's order that is close enough, not the closest, and an empty
// string when none is, so callers can append the result as it comes.
QString suggestion(const QString &member)
{
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
        if (looksLike(member, field.member))
            return QStringLiteral(" (did you mean \"") + field.member + QStringLiteral("\"?)");
    }
    return QString();
}

// "2".used, the way a member is written in messages.
QString pathText(const QStringList &path)
{
    QString text = quoted(path.value(0));
    for (int i = 1; i < path.size(); ++i)
        text += QLatin1Char('.') + path.at(i);
    return text;
}

// Nine digits at most, so the value, up to 999999999, fits an int and the 30 bits checkOrder gives
// it. Leading zeros are accepted; signs, blanks and digits outside ASCII are not.
bool isWholeNumber(const QString &key)
{
    return !key.isEmpty() && key.size() <= 9 && std::all_of(key.cbegin(), key.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The same rule on bytes, so that plain keys need no QString. The two have to agree, since
// checkOrder uses both.
bool isWholeNumber(QLatin1String key)
{
    return !key.isEmpty() && key.size() <= 9
        && std::all_of(key.data(), key.data() + key.size(), [](char c) { return c >= '0' && c <= '9'; });
}

QString counted(int count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

} // namespace

ConfigChecker::ConfigChecker(const QString &filePath, const QDir &imageDir)
    : m_filePath(filePath)
    , m_imageDir(imageDir)
{
}

ConfigChecker::~ConfigChecker() = default;

// A file that cannot be read still gives a result: the reason becomes the only finding.
ConfigChecker::Result ConfigChecker::run()
{
    QByteArray text;
    QString problem;
    if (!RegularFile::read(m_filePath, &text, &problem, RegularFile::toolsLimit)) {
        // The reason names the file as it was given; on one line, as every finding is.
        if (!m_filePath.isEmpty())
            problem.replace(m_filePath, NativePath::display(m_filePath));
        return cannotRead(problem);
    }
    return check(text);
}

ConfigChecker::Result ConfigChecker::cannotRead(const QString &problem)
{
    // Clears what an earlier check left, so the unreadable file has no summary and its model is
    // that of an empty text.
    start();
    report(Diagnostic::Error, -1, {}, QStringLiteral("cannot read the file (") + problem + QStringLiteral("): the module shows its error button"));
    return m_result = Errors;
}

ConfigChecker::Result ConfigChecker::check(const QByteArray &text)
{
    return checkText(text, {}, {});
}

// Tries the pieces first and parses the whole text only if they fail. The index and the kept
// copies may be empty; they save checkPieces the work of finding them.
ConfigChecker::Result ConfigChecker::checkText(const QByteArray &text, const QVector<Member> &top, const QVector<int> &kept)
{
    start();
    if (checkPieces(text, top, kept))
        return m_result = errors() ? Errors : warnings() ? Warnings : Clean;
    // The failed attempt may have left findings, counts and flags behind, so everything begins
    // again; otherwise the same things would be reported twice.
    start();
    reportTheModulesBound(text);
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        // start() left an index of an empty text, and locating the error needs the real one.
        m_source = std::make_unique<JsonMembers>(text);
        // The model counts as made already, so model() hands out this one, with the real error in
        // place of the empty text's.
        m_model.error = error;
        reportParseError(text);
        return m_result = Errors;
    }
    return checkParsed(text, parsed, {});
}

ConfigChecker::Result ConfigChecker::check(const QByteArray &text, const QJsonDocument &parsed,
                                           const QVector<JsonMembers::Member> &top, const QVector<int> &kept)
{
    // A null document means there is no parse to use, so the text is checked from the beginning,
    // with the index still of use.
    if (parsed.isNull())
        return checkText(text, top, kept);
    Q_ASSERT_X(parsed == QJsonDocument::fromJson(text), "ConfigChecker::check", "the parse given is not the text's");
    start();
    reportTheModulesBound(text);
    return checkParsed(text, parsed, top);
}

// Puts every result of a check back to the state of a file that could not be read. It has to run
// before any report() of the attempt, as it clears the findings. The image cache goes too, so
// files changed since the last check are looked at afresh.
void ConfigChecker::start()
{
    m_diagnostics.clear();
    m_cutKeys = false;
    m_imageDirReported = false;
    m_imageDirExists = m_imageDir.exists();
    m_images.clear();
    m_source = std::make_unique<JsonMembers>(QByteArray());
    // What the module makes of a file it cannot read, or of a text that does not parse.
    m_parsed = QJsonDocument();
    m_text = QByteArray();
    m_isParsed = false;
    m_beyondTheModulesBound = false;
    m_pieces = false;
    m_piecesFailed = false;
    m_top = QJsonObject();
    m_model = BarModel::fromText(QByteArray());
    m_modelMade = true;
    m_entries = 0;
    m_shown = 0;
}

// What a host would get. Above the module's size limit that is the model of an empty text,
// whatever the text holds; the checks themselves use textModel(), which does not apply the limit.
const BarModel &ConfigChecker::model() const
{
    if (m_beyondTheModulesBound) {
        static const BarModel unread = BarModel::fromText(QByteArray());
        return unread;
    }
    return textModel();
}

const BarModel &ConfigChecker::textModel() const
{
    if (!m_modelMade) {
        // After a check by pieces there is no parsed document to build from, so the first request
        // parses the whole text here.
        m_model = m_pieces ? BarModel::fromText(m_text) : BarModel::fromDocument(m_parsed);
        m_modelMade = true;
    }
    return m_model;
}

void ConfigChecker::reportTheModulesBound(const QByteArray &text)
{
    // A text of exactly the limit is still read by the module. The finding does not end the check,
    // but as an error it decides the result.
    if (text.size() <= RegularFile::configurationLimit)
        return;
    // The tools read more than the module does: what the text holds is said all the same,
    // for the author who makes it smaller.
    m_beyondTheModulesBound = true;
    report(Diagnostic::Error, -1, {},
           QStringLiteral("the file holds %1 bytes, more than the module reads (%2): it logs a parse error and "
                          "shows its error button; what follows is said of the text as if the module read it")
               .arg(text.size())
               .arg(RegularFile::configurationLimit));
}

// Returns false when the pieces cannot settle the matter; the caller then has to start over, since
// members may already have been reported.
bool ConfigChecker::checkPieces(const QByteArray &text, const QVector<Member> &given, const QVector<int> &kept)
{
    // A whole parse holds every entry at once, several times the text's size. Where the top
    // level is an object of keys written in plain ASCII, each value is parsed on its own,
    // as it is needed, to the same values: the text is JSON when each value is and the
    // object's own punctuation is. Anything else, or a value Qt does not take, has the whole
    // text parsed instead, which then also says where and why it is not JSON.
    m_source = std::make_unique<JsonMembers>(text);
    QVector<Member> members = given;
    if (members.isEmpty()) {
        bool wellFormed = false;
        const int end = m_source->spansAt(m_source->topOffset(), &members, &wellFormed);
        // Anything but white space after the top-level object means the text is not JSON as a
        // whole, even if every value in it is.
        if (!wellFormed || !m_source->blankFrom(end))
            return false;
    } else {
        // The caller's index of a text whose punctuation is JSON's, as the edit command's.
        Q_ASSERT_X(sameMembers(given, m_source->membersAt(m_source->topOffset())), "ConfigChecker::check",
                   "the index given is not the text's");
        Q_ASSERT_X(kept.isEmpty() || kept == JsonMembers::keptCopies(m_source->membersAt(m_source->topOffset())),
                   "ConfigChecker::check", "the copies given are not the ones Qt keeps");
    }
    if (!std::all_of(members.cbegin(), members.cend(), [](const Member &m) { return m.ascii; }))
        return false;
    reportTheModulesBound(text);
    m_text = text;
    // Set before checkTop, because topValue and the test for repeated keys choose their way by it.
    m_pieces = true;
    m_isParsed = true;
    m_modelMade = false;
    // The kept copies are indexes into the caller's member list, so they mean nothing for an index
    // made here.
    checkTop(members, given.isEmpty() ? QVector<int>() : kept);
    return !m_piecesFailed;
}

ConfigChecker::Result ConfigChecker::checkParsed(const QByteArray &text, const QJsonDocument &parsed,
                                                 const QVector<Member> &top)
{
    m_source = std::make_unique<JsonMembers>(text);
    m_parsed = parsed;
    m_isParsed = true;
    // The bar is made only for those who ask for it: the check needs no table of entries.
    m_modelMade = false;
    Q_ASSERT_X(top.isEmpty() || sameMembers(top, m_source->membersAt(m_source->topOffset())), "ConfigChecker::check",
               "the index given is not the text's");
    checkTop(top, {});
    return m_result = errors() ? Errors : warnings() ? Warnings : Clean;
}

int ConfigChecker::errors() const
{
    return int(std::count_if(m_diagnostics.cbegin(), m_diagnostics.cend(),
                             [](const Diagnostic &d) { return d.severity == Diagnostic::Error; }));
}

int ConfigChecker::warnings() const
{
    return int(std::count_if(m_diagnostics.cbegin(), m_diagnostics.cend(),
                             [](const Diagnostic &d) { return d.severity == Diagnostic::Warning; }));
}

// An offset of -1 stands for a finding about the file as a whole: line and column are left at
// their defaults, and the outputs print a position only for a line above 0.
void ConfigChecker::report(Diagnostic::Severity severity, int offset, const QStringList &path, const QString &text)
{
    Diagnostic diagnostic;
    diagnostic.severity = severity;
    if (offset >= 0 && m_source) {
        const JsonMembers::Position at = m_source->locate(offset);
        diagnostic.line = at.line;
        diagnostic.column = at.column;
    }
    diagnostic.path = path;
    diagnostic.text = text;
    m_diagnostics << diagnostic;
}

void ConfigChecker::reportParseError(const QByteArray &text)
{
    // The first character that is not white space lies at or past the end, so there is nothing to
    // point at; an empty file and a blank one get different words.
    if (m_source->topOffset() >= text.size()) {
        report(Diagnostic::Error, -1, {},
               (text.isEmpty() ? QStringLiteral("the file is empty") : QStringLiteral("the file holds only white space"))
                   + QStringLiteral(": the module logs a parse error and shows its error button"));
        return;
    }
    report(Diagnostic::Error, m_model.error.offset, {},
           m_model.error.errorString() + QStringLiteral(": the module logs it and shows its error button"));
    // The hint has an offset of its own, because the cause can lie away from the place where the
    // parser gave up.
    const ParseHint hint = ParseHint::find(text, m_model.error.offset);
    if (!hint.text.isEmpty())
        report(Diagnostic::Note, hint.offset, {}, hint.text);
}

// Tests for null, not empty: the empty key is a name already made and need not be read from the
// text again.
QString ConfigChecker::nameOf(const Member &member) const
{
    return member.name.isNull() ? m_source->name(member) : member.name;
}

// Returns the members that count, in text order and with their names filled in, and reports the
// rest. It is for lists where a name may repeat or a key is written unusually; callers skip it for
// the plain case.
QVector<JsonMembers::Member> ConfigChecker::lastCopies(QVector<Member> members, const QStringList &path)
{
    // Of members with one name Qt's parser keeps one (mostly the last); every other copy is
    // ignored.
    for (Member &member : members)
        member.name = nameOf(member);
    const auto cut = std::find_if(members.cbegin(), members.cend(), &JsonMembers::cutAtNul);
    if (cut != members.cend()) {
        const QStringList cutPath = path + QStringList{cut->name};
        report(Diagnostic::Error, cut->keyOffset, cutPath,
               pathText(cutPath) + QStringLiteral(" is written with a raw NUL byte: JSON does not allow one, and the "
                                                  "module's Qt compares keys only up to it, so which copy of a key "
                                                  "counts cannot be told; write it as \\u0000"));
        // Says that Qt's choice of copies cannot be followed. For the top level, checkTop reads
        // this straight after the call and turns to the module's own table.
        m_cutKeys = true;
    }
    const int unsure = JsonMembers::orderUnsure(members);
    if (unsure >= 0) {
        const QStringList unsurePath = path + QStringList{members.at(unsure).name};
        report(Diagnostic::Error, members.at(unsure).keyOffset, unsurePath,
               pathText(unsurePath) + QStringLiteral(" escapes a surrogate (\\uD800 to \\uDFFF) beside keys with characters "
                                                     "from U+E000 up: the module's Qt orders such keys inconsistently, "
                                                     "so which copy of a key counts cannot be told; write the characters "
                                                     "themselves, not their escapes"));
        m_cutKeys = true;
    }
    // For each member the index of the copy Qt keeps, its own index if it is that copy. Keys "1",
    // "2", "1" with the last one kept give 2, 1, 2: the first member is reported as ignored, the
    // other two are returned.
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
        report(Diagnostic::Warning, member.keyOffset, memberPath,
               pathText(memberPath) + QStringLiteral(" is given again on line ")
                   + QString::number(m_source->locate(counting.keyOffset).line)
                   + QStringLiteral("; this copy is ignored"));
    }
    return kept;
}

// Compares offsets as well as names, so an index taken from another version of the text does not
// pass. The assertions use it on what callers hand in.
bool ConfigChecker::sameMembers(const QVector<Member> &a, const QVector<Member> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const Member &x, const Member &y) {
        return x.name == y.name && x.cutAtNul == y.cutAtNul && x.escaped == y.escaped && x.ascii == y.ascii
            && x.keyOffset == y.keyOffset && x.keyEnd == y.keyEnd && x.valueOffset == y.valueOffset
            && x.valueEnd == y.valueEnd;
    });
}

// The quick test that spares most lists the search for repeated names. A text with "a" twice has
// two members where Qt's object has one, so the counts differ.
bool ConfigChecker::eachOnce(const QVector<Member> &members, int qtMembers)
{
    // Qt keeps a member for each name: as many as the text holds, written plainly, is each
    // name once. Escaped keys may be one name written two ways, and Qt 5 cuts keys at a NUL.
    return members.size() == qtMembers
        && std::none_of(members.cbegin(), members.cend(), [](const Member &m) { return m.escaped || m.cutAtNul; });
}

QJsonValue ConfigChecker::valueIn(const QJsonObject &object, const Member &member) const
{
    // The value Qt's parse gave the copy it kept; the text is read again only where Qt kept
    // another copy's key (cut at a raw NUL, an error said already).
    const auto found = member.ascii ? object.constFind(m_source->asciiName(member)) : object.constFind(nameOf(member));
    return found != object.constEnd() ? found.value() : m_source->valueOf(member);
}

QJsonValue ConfigChecker::topValue(const Member &member)
{
    if (!m_pieces)
        return valueIn(m_top, member);
    bool parses = false;
    QJsonValue value = m_source->parsedValue(member, &parses);
    // Once a value has failed, the flag stays up until the next start(). Callers have to look at
    // it after each value; what was reported meanwhile is thrown away with the attempt.
    m_piecesFailed = m_piecesFailed || !parses;
    return value;
}

// Walks the top level in a fixed order: settle which copies count, check each of them, then
// compare the order and the totals. Both arguments may be empty, in which case the members are
// found here.
void ConfigChecker::checkTop(const QVector<Member> &given, const QVector<int> &copies)
{
    const int top = m_source->topOffset();
    // In a check by pieces the document is null, so this does not apply there; spansAt has found
    // an object by then.
    if (m_parsed.isArray()) {
        report(Diagnostic::Error, top, {},
               QStringLiteral("the top level is an array, not an object: the module reads no entries and shows "
                              "its error button"));
        return;
    }
    m_top = m_parsed.object();
    QVector<Member> members = given;
    if (members.isEmpty())
        m_source->spansAt(top, &members);
    // Mostly every key is given once, written plainly: then no name need be made. Of keys in
    // plain ASCII a caller's copies Qt keeps say so without a table of the names.
    const auto own = [&copies] {
        for (int i = 0; i < copies.size(); ++i) {
            if (copies.at(i) != i)
                return false;
        }
        return true;
    };
    // Three ways to the same answer, the cheapest that applies. With a whole parse the number of
    // members is compared with Qt's; with a caller's copies, 0, 1, 2 means each member is its own
    // kept copy while 2, 1, 2 does not; otherwise the index itself is asked for a repeated name.
    const bool once = !m_pieces           ? eachOnce(members, int(m_top.size()))
                    : copies.size() == members.size() ? own()
                                                    : !m_source->repeatsAName(members);
    const QVector<Member> kept = once ? members : lastCopies(members, {});
    if (m_pieces && kept.size() != members.size()) {
        // The copies Qt ignores must be JSON too.
        int next = 0;
        // kept is a subsequence of members, so one index walks along with the loop and the key
        // offset tells a kept member from an ignored one. The kept ones are parsed later, in
        // checkSeparator or checkEntry; here only the validity of the others matters.
        for (const Member &member : qAsConst(members)) {
            if (next < kept.size() && kept.at(next).keyOffset == member.keyOffset) {
                ++next;
                continue;
            }
            bool parses = false;
            (void)m_source->parsedValue(member, &parses);
            m_piecesFailed = m_piecesFailed || !parses;
        }
    }
    // Where Qt's keys cannot be followed, each entry is what the module's own table holds.
    m_exact = m_cutKeys;
    // Grown a member at a time, a vector of a million is copied into new memory at each
    // doubling: it takes its size once.
    QVector<int> entries;
    QVector<int> shown;
    entries.reserve(kept.size());
    shown.reserve(kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        const Member &member = kept.at(i);
        // The separator is no entry, so it stays out of the counts and the order.
        if (m_source->isNamed(member, ButtonInfoSchema::separatorMember)) {
            checkSeparator(member);
            // The attempt is lost once a value fails to parse, so the rest is not worth checking;
            // checkPieces returns false for it.
            if (m_piecesFailed)
                return;
            continue;
        }
        entries << i;
        if (checkEntry(member))
            shown << i;
        if (m_piecesFailed)
            return;
    }
    // Set before checkOrder, which uses m_shown to tell whether its list is cut short.
    m_entries = int(entries.size());
    m_shown = int(shown.size());
    // When copies cannot be told apart by the text, the number of kept members may differ from
    // what the module holds, so the counts come from its table.
    if (m_exact) {
        m_entries = int(textModel().entries.size());
        m_shown = int(textModel().buttons.size());
    }
    checkOrder(kept, entries, shown);

    // With no entries nothing can be shown either, so only the stronger of the two findings is
    // given.
    if (m_entries == 0)
        report(Diagnostic::Error, top, {}, QStringLiteral("no button entries: the module shows its error button"));
    else if (m_shown == 0)
        report(Diagnostic::Warning, top, {}, QStringLiteral("every entry is hidden: the bar is empty"));
}

// A value that is not a string is worth a warning; an empty string is a plain way to have no
// separators and passes in silence.
void ConfigChecker::checkSeparator(const Member &member)
{
    const QJsonValue value = topValue(member);
    if (!value.isString()) {
        const QString name = nameOf(member);
        report(Diagnostic::Warning, member.valueOffset, {name},
               quoted(name) + QStringLiteral(" is ") + describe(value)
                   + QStringLiteral(", not a string: no separators are shown"));
    } else if (!value.toString().isEmpty()) {
        checkImage(member, nullptr, value.toString(), member.valueOffset);
    }
}

void ConfigChecker::checkKey(const Member &entry)
{
    // The span includes both quotes: "abc" covers five bytes and gives 3. These are bytes as
    // written, so an escape counts in full.
    const int bytes = entry.keyEnd - entry.keyOffset - 2;
    const int separatorSize = ButtonInfoSchema::separatorMember.size();
    if (m_source->isNamed(entry, QLatin1String("$schema"))) {
        report(Diagnostic::Warning, entry.keyOffset, {nameOf(entry)},
               QStringLiteral("\"$schema\" becomes a button: the module makes a button of every top-level member "
                              "but \"separator\""));
    } else if (bytes == 0) {
        report(Diagnostic::Note, entry.keyOffset, {QString()},
               QStringLiteral("entry \"\" has the empty key: it is the bar's first entry, and its button has no "
                              "object name"));
    } else if (bytes >= separatorSize - 2 && (!entry.ascii || bytes <= separatorSize + 2)) {
        // A name has at most as many characters as its key has bytes.
        const QString name = nameOf(entry);
        const QString separator = ButtonInfoSchema::separatorMember;
        // Names whose lengths differ by more than two cannot be within two edits, so the distance
        // is not computed for them. "seperator" is one edit away and gets the warning.
        if (qAbs(name.size() - separator.size()) <= 2 && looksLike(name, separator)) {
            report(Diagnostic::Warning, entry.keyOffset, {name},
                   quoted(name) + QStringLiteral(" is a button entry, not the separator image (did you mean \"")
                       + separator + QStringLiteral("\"?)"));
        }
    }
}

// Returns whether the entry gets a button. Its members are checked even when it is hidden; what
// the button would show and do is looked at only when it is shown.
bool ConfigChecker::checkEntry(const Member &entry)
{
    using namespace ButtonInfoSchema;
    checkKey(entry);
    const QJsonValue value = topValue(entry);
    // The module's own conversion of the value Qt kept: Qt holds every kept key's name but
    // where keys are cut at a NUL, and there the module's own table is read.
    const ButtonInfo info = m_exact ? textModel().entries.value(nameOf(entry)) : toButtonInfo(value);
    if (!value.isObject()) {
        const QString key = nameOf(entry);
        report(Diagnostic::Warning, entry.valueOffset, {key},
               QStringLiteral("entry ") + quoted(key) + QStringLiteral(" is ") + describe(value)
                   + QStringLiteral(", not an object: its button has no caption and does nothing"));
        // Even a value that is no object makes a button, unless its converted form counts as
        // hidden.
        return info.used != hiddenUsed;
    }

    const QJsonObject object = value.toObject();
    QVector<Member> members;
    // Borrows the vector's memory for this call and gives it back at the end. The early return
    // above comes before the loan, so the room is not lost there.
    members.swap(m_entryMembers);
    m_source->spansAt(entry.valueOffset, &members);
    // Repeated members inside the entry are reported by lastCopies; only the copies that count are
    // checked further.
    const QVector<Member> kept = eachOnce(members, int(object.size())) ? members : lastCopies(members, {nameOf(entry)});
    for (const Member &member : kept)
        checkMember(entry, member, valueIn(object, member));

    if (info.used == hiddenUsed) {
        const QString key = nameOf(entry);
        report(Diagnostic::Note, entry.keyOffset, {key},
               QStringLiteral("entry ") + quoted(key) + QStringLiteral(" (") + quoted(info.name)
                   + QStringLiteral(") is hidden: \"used\" is 2"));
    } else {
        checkShown(entry, info, kept);
    }
    // The room is kept for the next entry.
    m_entryMembers.swap(members);
    return info.used != hiddenUsed;
}

// Compares against the text, so no name is made for a known member. Null means the module does not
// read it.
const ButtonInfoSchema::Field *ConfigChecker::fieldOf(const Member &member) const
{
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
        if (m_source->isNamed(member, field.member))
            return &field;
    }
    return nullptr;
}

// An unknown member is reported at its key, a bad value at the value, so the position leads to
// what has to be changed.
void ConfigChecker::checkMember(const Member &entry, const Member &member, const QJsonValue &value)
{
    using namespace ButtonInfoSchema;
    const auto path = [&] { return QStringList{nameOf(entry), nameOf(member)}; };
    const Field *field = fieldOf(member);
    if (!field) {
        report(Diagnostic::Warning, member.keyOffset, path(),
               pathText(path()) + QStringLiteral(" is not a member the module reads") + suggestion(nameOf(member)));
        return;
    }
    // For a number field, "1" in quotes is the wrong type, 1.5 is fractional and 3000000000 is out
    // of range, being above 2147483647. The last two are quoted as the author wrote them, since "a
    // number" would not show what is wrong.
    switch (mismatch(field->type, value)) {
    case Mismatch::None:
        break;
    case Mismatch::WrongType:
        report(Diagnostic::Warning, member.valueOffset, path(),
               pathText(path()) + QStringLiteral(" is ") + describe(value)
                   + (field->type == FieldType::Text ? QStringLiteral(", not a string: it reads as empty")
                                                     : QStringLiteral(", not a whole number: it reads as 0")));
        break;
    case Mismatch::Fractional:
        report(Diagnostic::Warning, member.valueOffset, path(),
               pathText(path()) + QStringLiteral(" is ") + m_source->sourceOf(member)
                   + QStringLiteral(", not a whole number: it reads as 0"));
        break;
    case Mismatch::OutOfRange:
        report(Diagnostic::Warning, member.valueOffset, path(),
               pathText(path()) + QStringLiteral(" is ") + m_source->sourceOf(member)
                   + QStringLiteral(", outside the 32-bit range: it reads as 0"));
        break;
    }
}

void ConfigChecker::checkShown(const Member &entry, const ButtonInfo &info, const QVector<Member> &members)
{
    using namespace ButtonInfoSchema;
    // Messages, names and paths are made only for what is reported: most entries have
    // nothing to say.
    const auto key = [&] { return nameOf(entry); };
    const auto entryName = [&] { return QStringLiteral("entry ") + quoted(key()); };
    // Points at the value of the named member, or at the entry's key when the entry does not have
    // that member and there is no value to point at.
    const auto at = [&](const char *member) {
        const auto found = std::find_if(members.cbegin(), members.cend(),
                                        [&](const Member &m) { return m_source->isNamed(m, QLatin1String(member)); });
        return found == members.cend() ? entry.keyOffset : found->valueOffset;
    };
    const auto memberPath = [&](const char *member) { return QStringList{key(), QLatin1String(member)}; };

    // A caption of blanks, or of a lone mnemonic mark, reads as none does: the bar and a
    // screen reader take it so. Only blanks and marks can read so; most captions are not looked at again.
    const bool noCaption = std::all_of(info.name.cbegin(), info.name.cend(),
                                       [](QChar c) { return c.isSpace() || c == QLatin1Char('&'); })
        && readsBlank(spokenCaption(info.name));
    // Adds the caption to the message when there is one that only looks blank, and nothing when it
    // is simply empty. before has to open the parenthesis that is closed here.
    const auto readsAsNothing = [&](const char *before) {
        return info.name.isEmpty() ? QString()
                                   : QLatin1String(before) + quoted(info.name) + QStringLiteral(" reads as nothing)");
    };
    // At most one caption finding per entry. The case with neither caption nor icon comes first
    // and covers both, which is why the icon check at the end stays silent when there is no
    // caption.
    if (noCaption && info.icon.isEmpty())
        report(Diagnostic::Warning, entry.keyOffset, {key()},
               entryName() + QStringLiteral(" has neither caption nor icon") + readsAsNothing(" (its caption ")
                   + QStringLiteral(": it draws an empty button"));
    else if (noCaption)
        report(Diagnostic::Warning, at("name"), memberPath("name"),
               entryName() + QStringLiteral(" has no caption") + readsAsNothing(" (")
                   + QStringLiteral(": its button shows only its icon, and a screen reader calls it ") + quoted(spokenName(key(), info)));
    else if (info.name.size() > captionLimit)
        report(Diagnostic::Warning, at("name"), memberPath("name"),
               entryName() + QStringLiteral("'s caption has %1 characters: the bar shows the first %2 and an ellipsis "
                                            "(the signals carry it whole)")
                                 .arg(info.name.size())
                                 .arg(shownCaption(info.name).size() - 1));

    // No signal name means that opt is none of the three known actions. The payload is then not
    // asked for, as nothing would carry it.
    if (!signalName(info.opt)) {
        report(Diagnostic::Warning, at("opt"), memberPath("opt"),
               pathText(memberPath("opt")) + QStringLiteral(" is ") + QString::number(info.opt)
                   + QStringLiteral(": pressing the button emits nothing (1 opens a display, 2 goes to a "
                                    "navigation node, 3 starts a program)"));
    }
    if (signalName(info.opt) && info.data.isEmpty()) {
        const char *action = info.opt == OpenGraph            ? "opens a display"
                           : info.opt == GoToNavigationNode ? "goes to a navigation node"
                                                            : "starts a program";
        report(Diagnostic::Warning, at("data"), memberPath("data"),
               entryName() + QStringLiteral(" has no payload (\"data\" is empty): pressing it %1 without saying which")
                                 .arg(QLatin1String(action)));
    }
    // Only a note, since the button works; it gives both spellings because the host receives
    // something other than what the file says.
    if (info.opt == GoToNavigationNode && info.data.contains(QLatin1Char('2'))) {
        report(Diagnostic::Note, at("data"), memberPath("data"),
               pathText(memberPath("data")) + QLatin1Char(' ') + quoted(info.data)
                   + QStringLiteral(" reaches the host as ") + quoted(navigationNode(info.data))
                   + QStringLiteral(": a navigation entry's every \"2\" becomes \"0\""));
    }

    if (!info.icon.isEmpty())
        checkImage(entry, "icon", info.icon, at("icon"));
    else if (!noCaption)
        report(Diagnostic::Warning, at("icon"), memberPath("icon"), entryName() + QStringLiteral(" has no icon"));
}

// Remembers what was found for each name as written, so two spellings of one path are looked at
// separately. Use the returned reference before looking up another name, which may move the
// table's contents.
const ConfigChecker::Image &ConfigChecker::imageState(const QString &name)
{
    const auto known = m_images.constFind(name);
    if (known != m_images.constEnd())
        return *known;
    Image image;
    // The module's own look: the header only, nothing decoded.
    image.file = ImageFile::header(m_imageDir.absoluteFilePath(name));
    image.absolute = QDir::isAbsolutePath(name);
    const QString clean = QDir::cleanPath(name);
    // The path is cleaned first: "x/../a.png" stays in the folder, "x/../../a.png" becomes
    // "../a.png" and climbs. The slash in the prefix keeps a file named "..a.png" from counting.
    image.climbs = clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"));
    return *m_images.insert(name, image);
}

// owner is the entry, with member naming its field, or the separator itself with member null;
// paths and wording follow from that. One image can get two findings: where its name leads, and
// what is there.
void ConfigChecker::checkImage(const Member &owner, const char *member, const QString &name, int offset)
{
    // Paths and texts are made only for what is reported.
    const auto path = [&] { return member ? QStringList{nameOf(owner), QLatin1String(member)} : QStringList{nameOf(owner)}; };
    const auto what = [&] { return member ? pathText(path()) : QStringLiteral("separator image"); };
    if (!m_imageDirExists) {
        // One word for the folder says it all; a line per image would bury the rest.
        if (!m_imageDirReported) {
            report(Diagnostic::Warning, offset, path(),
                   QStringLiteral("the image folder ") + NativePath::display(m_imageDir.absolutePath())
                       + QStringLiteral(" does not exist: no icon or separator image is shown"));
        }
        // Holds for the rest of this check; start() clears it again.
        m_imageDirReported = true;
        return;
    }
    // Each image is looked at once, however many entries name it.
    const Image &look = imageState(name);
    // Names that reach out of the image folder work, but the bar then depends on files that
    // no one looks for there.
    if (look.absolute) {
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name)
                   + QStringLiteral(" is an absolute path: the module takes it as it stands, not from the image folder"));
    } else if (look.climbs) {
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" climbs out of the image folder with \"../\""));
    }
    const auto file = [&] { return NativePath::display(m_imageDir.absoluteFilePath(name)); };
    const ImageFile::Image &image = look.file;
    // Two states are errors, a path that is no regular file and an image too large to decode; the
    // others are warnings, so they do not make the check's result an error.
    switch (image.state) {
    case ImageFile::State::Readable:
        break;
    case ImageFile::State::Missing:
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" does not exist (looked for ") + file()
                   + QLatin1Char(')'));
        break;
    case ImageFile::State::Unreachable:
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" cannot be looked for: its folder cannot be read (") + file()
                   + QStringLiteral("): the module shows no image for it"));
        break;
    case ImageFile::State::NotAFile:
        // Opening a FIFO blocks until a writer comes: a module that tried would hang the host.
        report(Diagnostic::Error, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" is not a regular file (") + file()
                   + QStringLiteral("): the module shows no image for it"));
        break;
    case ImageFile::State::Empty:
        // Files of /proc say they are empty, and some block whoever reads them.
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" is empty (") + file()
                   + QStringLiteral("): the module shows no image for it"));
        break;
    // arg applies to the literal alone, since the call binds before the additions. The names
    // joined around it can therefore hold a percent sign and a digit without being taken for a
    // placeholder.
    case ImageFile::State::TooManyPixels:
        // A few kilobytes of file can decode to gigabytes.
        report(Diagnostic::Error, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" would decode to %1 pixels (%2x%3), more than %4x%4 (")
                                                             .arg(image.pixels)
                                                             .arg(image.size.width())
                                                             .arg(image.size.height())
                                                             .arg(ImageFile::sideLimit)
                   + file() + QStringLiteral("): the module shows no image for it"));
        break;
    case ImageFile::State::NotAnImage:
        report(Diagnostic::Warning, offset, path(),
               what() + QLatin1Char(' ') + quoted(name) + QStringLiteral(" cannot be read as an image (") + file()
                   + QLatin1Char(')'));
        break;
    }
}

void ConfigChecker::checkOrder(const QVector<Member> &kept, const QVector<int> &entries, const QVector<int> &shown)
{
    // Keys are compared as text: "10" comes before "2". Say so when the keys are numbers
    // whose order as numbers differs.
    const int listed = 12;
    QStringList order;
    // Here the keys come from the module's map, which is in text order already, so it is enough to
    // test whether they also rise as numbers: "1", "10", "2" does not.
    if (m_exact) {
        QStringList numbers;
        for (auto key = textModel().entries.keyBegin(); key != textModel().entries.keyEnd(); ++key) {
            if (isWholeNumber(*key))
                numbers << *key;
        }
        if (numbers.size() < 2 || std::is_sorted(numbers.cbegin(), numbers.cend(), [](const QString &a, const QString &b) {
                return a.toInt() < b.toInt();
            }))
            return;
        for (int i = 0; i < textModel().buttons.size() && i < listed; ++i)
            order << textModel().buttons.at(i).key;
    } else {
        // Whole numbers are ASCII digits, which sort as text alike as bytes and as UTF-16.
        // Sorted as numbers, and of one value the one with more leading zeros first, as text
        // has it, they are in their order as text when each stands before the next as text
        // too: integers sort faster than texts.
        constexpr int indexBits = 30;
        QVector<QLatin1String> numbers;
        QVector<quint64> sorted;
        numbers.reserve(entries.size());
        sorted.reserve(entries.size());
        // numbers holds views, not copies. The bytes of decoded keys live here and have to last as
        // long as numbers does; the plain ones point into the text.
        QByteArrayList escaped;
        for (const int i : entries) {
            const Member &entry = kept.at(i);
            QLatin1String text;
            // A key that is neither plain ASCII nor escaped holds other characters and cannot be a
            // whole number; its text stays empty and the test below drops it.
            if (entry.ascii) {
                text = m_source->asciiName(entry);
            } else if (entry.escaped) {
                const QString name = nameOf(entry);
                if (!isWholeNumber(name))
                    continue;
                escaped << name.toLatin1();
                text = QLatin1String(escaped.last());
            }
            if (!isWholeNumber(text))
                continue;
            quint64 value = 0;
            for (const char digit : text)
                value = value * 10 + quint64(digit - '0');
            // A value below 10^9 < 2^30, 4 bits for the length, 30 for the index.
            sorted << ((value << 4 | quint64(15 - text.size())) << indexBits | quint64(numbers.size()));
            numbers << text;
        }
        std::sort(sorted.begin(), sorted.end());
        // True when b, the larger as a number, stands before a as text: for 2 and 10, "10" < "2".
        // One such pair of neighbours is enough to show that the two orders differ.
        const auto textAfter = [&numbers](quint64 a, quint64 b) {
            constexpr quint64 index = (quint64(1) << indexBits) - 1;
            return numbers.at(int(b & index)) < numbers.at(int(a & index));
        };
        if (numbers.size() < 2 || std::adjacent_find(sorted.cbegin(), sorted.cend(), textAfter) == sorted.cend())
            return;
        // The bar's first buttons: the shown entries first in the order of their keys.
        QVector<int> first(qMin(int(shown.size()), listed));
        // Finds the first twelve without sorting every shown entry. The views are compared when
        // both keys are plain; if either is not, both names are made.
        std::partial_sort_copy(shown.cbegin(), shown.cend(), first.begin(), first.end(), [&](int a, int b) {
            const Member &x = kept.at(a);
            const Member &y = kept.at(b);
            return x.ascii && y.ascii ? m_source->asciiName(x) < m_source->asciiName(y) : nameOf(x) < nameOf(y);
        });
        for (const int i : qAsConst(first))
            order << nameOf(kept.at(i));
    }
    // More than twelve shown buttons means that the list above was cut short.
    if (m_shown > listed)
        order << QStringLiteral("…");
    report(Diagnostic::Note, m_source->topOffset(), {},
           QStringLiteral("the bar follows the keys' order as text, not as numbers: ") + order.join(QStringLiteral(", ")));
}

// Empty when there was no readable, parsed text, as counts would then mean nothing. Errors are
// named only if there are any, warnings always, so an unremarkable file ends in "0 warnings".
QString ConfigChecker::summary() const
{
    if (!m_isParsed)
        return QString();
    const int entries = m_entries;
    const int shown = m_shown;
    const int errorCount = errors();
    return NativePath::display(m_filePath) + QStringLiteral(": ") + counted(entries, "entry", "entries") + QStringLiteral(", ")
        + QString::number(shown) + QStringLiteral(" shown, ") + QString::number(entries - shown)
        + QStringLiteral(" hidden; ") + (errorCount ? counted(errorCount, "error", "errors") + QStringLiteral(", ") : QString())
        + counted(warnings(), "warning", "warnings");
}

// One line per finding in the file:line:column form that editors and terminals pick up, without
// the position when the finding has none, and the summary last if there is one.
void ConfigChecker::writeText(QTextStream &out) const
{
    for (const Diagnostic &diagnostic : m_diagnostics) {
        out << NativePath::display(m_filePath);
        if (diagnostic.line > 0)
            out << ':' << diagnostic.line << ':' << diagnostic.column;
        out << ": " << Diagnostic::severityName(diagnostic.severity) << ": " << diagnostic.text << '\n';
    }
    const QString line = summary();
    if (!line.isEmpty())
        out << line << '\n';
}

QJsonObject ConfigChecker::toJson() const
{
    QJsonArray diagnostics;
    for (const Diagnostic &diagnostic : m_diagnostics) {
        QJsonObject object{{QStringLiteral("severity"), Diagnostic::severityName(diagnostic.severity)},
                           {QStringLiteral("path"), QJsonArray::fromStringList(diagnostic.path)},
                           {QStringLiteral("text"), diagnostic.text}};
        if (diagnostic.line > 0) {
            object.insert(QStringLiteral("line"), diagnostic.line);
            object.insert(QStringLiteral("column"), diagnostic.column);
        }
        diagnostics << object;
    }

    QJsonArray buttons;
    // Asking for the model may parse the whole text here, after a check by pieces. The this-> is
    // needed because the local name hides the method from its own initializer.
    const BarModel &model = this->model();
    for (const BarButton &button : model.buttons) {
        // A button that emits nothing gets a null signal rather than an empty string, and
        // "rewritten" tells that the host receives something other than the file's data.
        buttons << QJsonObject{{QStringLiteral("position"), button.position},
                               {QStringLiteral("key"), button.key},
                               {QStringLiteral("caption"), button.info.name},
                               {QStringLiteral("icon"), button.info.icon},
                               {QStringLiteral("signal"), button.signal.isEmpty() ? QJsonValue() : QJsonValue(button.signal)},
                               {QStringLiteral("payload"), button.payload},
                               {QStringLiteral("rewritten"), button.payload != button.info.data}};
    }
    // Hidden entries are not among the model's buttons, so they are picked out of the full table,
    // in key order.
    QJsonArray hidden;
    for (auto entry = model.entries.constBegin(); entry != model.entries.constEnd(); ++entry) {
        if (entry->used == ButtonInfoSchema::hiddenUsed)
            hidden << QJsonObject{{QStringLiteral("key"), entry.key()}, {QStringLiteral("caption"), entry->name}};
    }
    const int entries = m_entries;
    const int shown = m_shown;
    QJsonObject result{{QStringLiteral("file"), m_filePath},
                       {QStringLiteral("result"), int(m_result)},
                       {QStringLiteral("diagnostics"), diagnostics}};
    // The summary counts what the text holds, while the bar below is what the host gets. For a
    // file above the module's limit the two differ: the entries are counted, but the bar is the
    // error bar.
    if (m_isParsed) {
        result.insert(QStringLiteral("summary"), QJsonObject{{QStringLiteral("entries"), entries},
                                                             {QStringLiteral("shown"), shown},
                                                             {QStringLiteral("hidden"), entries - shown},
                                                             {QStringLiteral("errors"), errors()},
                                                             {QStringLiteral("warnings"), warnings()}});
    }
    result.insert(QStringLiteral("bar"), QJsonObject{{QStringLiteral("errorBar"), model.errorBar()},
                                                     {QStringLiteral("separator"), model.separator},
                                                     {QStringLiteral("separators"), model.separators()},
                                                     {QStringLiteral("buttons"), buttons},
                                                     {QStringLiteral("hidden"), hidden}});
    return result;
}
