#include "ConfigText.h"

#include "Quoted.h"
#include "TextLayout.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <algorithm>
#include <numeric>

namespace {

QJsonValue jsonValue(const QByteArray &json)
{
    return QJsonDocument::fromJson('[' + json + ']').array().at(0);
}

} // namespace

ConfigText::ConfigText(const QByteArray &text, bool valuesLeftToTheCheck)
    : m_text(text)
    , m_given(text)
    , m_valuesLeftToTheCheck(valuesLeftToTheCheck)
{
}

bool ConfigText::parses(QString *error)
{
    // Every edit keeps the text a JSON object (the property test holds the engine to it):
    // one parse per text is enough.
    if (m_parsed)
        return true;
    if (TextLayout::isBlank(m_text)) {
        // A new file: an empty bar, which the first entry makes an object.
        m_parsed = true;
        m_distinct = true;
        return true;
    }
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
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    m_object = document.object();
    m_whole = true;
    // Qt's object holds each name once: where it holds as many members as the text, none is
    // given twice.
    const JsonMembers source(m_text);
    m_top = source.membersAt(source.topOffset());
    m_distinct = m_object.size() == m_top.size();
    keepCopiesOf(m_top);
    m_indexed = true;
    // Which copy of a key the module reads is not certain then: no edit could say what it changes.
    const QVector<JsonMembers::Member> &members = topMembers();
    const auto cut = std::find_if(members.cbegin(), members.cend(), &JsonMembers::cutAtNul);
    if (cut != members.cend()) {
        *error = QCoreApplication::translate("ConfigText", "the key %1 is written with a raw NUL byte, which JSON does not allow: write it as "
                                "\\u0000 first")
                     .arg(quoted(cut->name));
        return false;
    }
    const int unsure = JsonMembers::orderUnsure(members);
    if (unsure >= 0) {
        *error = QCoreApplication::translate("ConfigText", "the key %1 escapes a surrogate beside keys with characters from U+E000 up, which "
                                "the module's Qt orders inconsistently: write its characters, not their escapes, "
                                "first")
                     .arg(quoted(members.at(unsure).name));
        return false;
    }
    m_parsed = true;
    return true;
}

QString ConfigText::notAnObject(const QByteArray &text, QJsonDocument *document)
{
    QJsonParseError error;
    *document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return QCoreApplication::translate("ConfigText", "the file does not parse (%1 at %2): fix it first")
            .arg(error.errorString(), JsonMembers(text).position(error.offset));
    if (!document->isObject())
        return QCoreApplication::translate("ConfigText", "the file's top level is not an object");
    return QString();
}

bool ConfigText::changeable(const JsonMembers::Member &member, QString *error)
{
    if (!m_leftToTheCheck)
        return true;
    bool parses = false;
    (void)JsonMembers(m_text).parsedValue(member, &parses);
    if (parses)
        return true;
    QJsonDocument ignored;
    const QString problem = notAnObject(m_given, &ignored);
    *error = problem.isEmpty() ? QCoreApplication::translate("ConfigText", "the file does not parse: fix it first") : problem;
    return false;
}

bool ConfigText::parsesInPieces()
{
    // The text is JSON where the object's own punctuation is and each value is: a key in
    // plain ASCII is one, and none of them is cut at a NUL or escaped. Qt reads each value as
    // it reads it within the whole.
    const JsonMembers source(m_text);
    QVector<JsonMembers::Member> members;
    bool wellFormed = false;
    const int end = source.spansAt(source.topOffset(), &members, &wellFormed);
    if (!wellFormed || !source.blankFrom(end)
        || !std::all_of(members.cbegin(), members.cend(), [](const JsonMembers::Member &m) { return m.ascii; }))
        return false;
    for (JsonMembers::Member &member : members) {
        bool parses = m_valuesLeftToTheCheck;
        if (!parses)
            (void)source.parsedValue(member, &parses);
        if (!parses)
            return false;
        member.name = source.name(member);
    }
    m_leftToTheCheck = m_valuesLeftToTheCheck;
    m_top = members;
    m_distinct = !source.repeatsAName(m_top);
    keepCopiesOf(m_top);
    m_indexed = true;
    return true;
}

const QVector<JsonMembers::Member> &ConfigText::topMembers()
{
    if (!m_indexed) {
        const JsonMembers source(m_text);
        m_top = source.membersAt(source.topOffset());
        keepCopiesOf(m_top);
        m_indexed = true;
    }
    Q_ASSERT_X(indexIsFresh(), "ConfigText::topMembers", "the index differs from a fresh scan of the text");
    return m_top;
}

void ConfigText::keepCopiesOf(const QVector<JsonMembers::Member> &members)
{
    if (m_distinct) {
        QVector<int> own(members.size());
        std::iota(own.begin(), own.end(), 0);
        m_kept = own;
        return;
    }
    m_kept = JsonMembers::keptCopies(members);
}

bool ConfigText::reread(const QStringList &keys)
{
    // The index is made again here where an edit could not move it: it is what members() gives.
    const QVector<JsonMembers::Member> &members = topMembers();
    if (!m_whole)
        return true;
    for (const QString &key : keys) {
        const auto named = std::find_if(members.cbegin(), members.cend(), [&](const JsonMembers::Member &m) { return m.name == key; });
        if (named == members.cend()) {
            m_object.remove(key);
            continue;
        }
        const JsonMembers::Member &read = members.at(m_kept.at(int(named - members.cbegin())));
        m_object.insert(key, jsonValue(m_text.mid(read.valueOffset, read.valueEnd - read.valueOffset)));
    }
    Q_ASSERT_X(objectIsFresh(), "ConfigText::reread", "the object differs from a parse of the text");
    return true;
}

bool ConfigText::objectIsFresh() const
{
    return QJsonDocument::fromJson(m_text).object() == m_object;
}

void ConfigText::replace(int begin, int end, const QByteArray &with)
{
    m_text.replace(begin, end - begin, with);
    if (m_indexed)
        m_indexed = moveIndex(begin, end, with);
}

void ConfigText::restore(const QByteArray &before)
{
    m_text = before;
    m_indexed = false;
}

bool ConfigText::moveIndex(int begin, int end, const QByteArray &with)
{
    using Member = JsonMembers::Member;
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
    if (at >= 0) {
        Member &member = top[at];
        if (begin >= member.valueOffset && begin < member.valueEnd && end <= member.valueEnd) {
            // Within a value: nothing but offsets changes.
            member.valueEnd += delta;
            std::for_each(top.begin() + at + 1, top.end(), shift);
            return true;
        }
        if (begin >= member.keyOffset && end <= member.keyEnd) {
            // Within a key: the member has a new name.
            const QByteArray key = m_text.mid(member.keyOffset, member.keyEnd + delta - member.keyOffset);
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
    if (at >= 0 && top.at(at).valueEnd > begin) {
        if (top.at(at).keyOffset < begin)
            return false;
        first = at;
    }
    int last = first;
    while (last < top.size() && top.at(last).keyOffset < end) {
        if (top.at(last).valueEnd > end)
            return false;
        ++last;
    }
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
            const int to = begin + lead - 1;
            member.keyOffset += to;
            member.keyEnd += to;
            member.valueOffset += to;
            member.valueEnd += to;
        }
    }
    std::for_each(top.begin() + last, top.end(), shift);
    top.erase(top.begin() + first, top.begin() + last);
    for (int i = 0; i < written.size(); ++i)
        top.insert(first + i, written.at(i));
    keepCopiesOf(top);
    return true;
}

bool ConfigText::indexIsFresh() const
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
