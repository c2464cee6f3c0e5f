#include "JsonMembers.h"

#include <QJsonArray>
#include <QHash>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Qt 5 compares two keys written without escapes as bytes up to the first NUL (and by
// length), so that "\0a" and "\0b" are one key there and which copy it keeps cannot be
// followed. Qt 6 compares whole keys.
bool keyCutAtNul(const QByteArray &quotedKey)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return quotedKey.contains('\0') && !quotedKey.contains('\\');
#else
    Q_UNUSED(quotedKey)
    return false;
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Qt's order of two keys: by code points, which for UTF-16 text differs from the order by
// code units only where a surrogate meets a unit from U+E000 up.
int unitWeight(ushort unit)
{
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

bool keyLess(const QString &a, const QString &b)
{
    const int common = int(qMin(a.size(), b.size()));
    for (int i = 0; i < common; ++i) {
        if (a.at(i) != b.at(i))
            return unitWeight(a.at(i).unicode()) < unitWeight(b.at(i).unicode());
    }
    return a.size() < b.size();
}
#endif

bool hasLoneSurrogate(const QString &name)
{
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

JsonMembers::JsonMembers(const QByteArray &text)
    : m_text(text)
    , m_start(text.startsWith("\xEF\xBB\xBF") ? 3 : 0)
{
}

void JsonMembers::indexLines() const
{
    if (!m_lineStarts.isEmpty())
        return;
    m_lineStarts << m_start;
    m_characterSamples.reserve(int(m_text.size() / sampleBytes) + 1);
    int characters = 0;
    for (int i = 0; i < m_text.size(); ++i) {
        if (i % sampleBytes == 0)
            m_characterSamples << characters;
        const char c = m_text.at(i);
        if ((uchar(c) & 0xC0) != 0x80)
            ++characters;
        if (c == '\n')
            m_lineStarts << i + 1;
    }
    m_characterSamples << characters;
}

int JsonMembers::charactersBefore(int offset) const
{
    const int sample = offset / sampleBytes;
    int characters = m_characterSamples.at(sample);
    for (int i = sample * sampleBytes; i < offset; ++i) {
        if ((uchar(m_text.at(i)) & 0xC0) != 0x80)
            ++characters;
    }
    return characters;
}

int JsonMembers::topOffset() const
{
    return skipWhitespace(m_start);
}

int JsonMembers::skipWhitespace(int offset) const
{
    while (offset < m_text.size() && isWhitespace(m_text.at(offset)))
        ++offset;
    return offset;
}

int JsonMembers::skipString(int offset) const
{
    ++offset; // opening quote
    while (offset < m_text.size() && m_text.at(offset) != '"')
        offset += m_text.at(offset) == '\\' ? 2 : 1;
    return qMin(offset + 1, int(m_text.size()));
}

int JsonMembers::skipValue(int offset) const
{
    if (offset >= m_text.size())
        return offset;
    const char first = m_text.at(offset);
    if (first == '"')
        return skipString(offset);
    if (first != '{' && first != '[') {
        while (offset < m_text.size() && !isWhitespace(m_text.at(offset)) && m_text.at(offset) != ','
               && m_text.at(offset) != '}' && m_text.at(offset) != ']')
            ++offset;
        return offset;
    }
    // Containers are skipped by counting brackets, so deep nesting costs no stack.
    int depth = 0;
    while (offset < m_text.size()) {
        const char c = m_text.at(offset);
        if (c == '"') {
            offset = skipString(offset);
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return offset + 1;
        ++offset;
    }
    return offset;
}

QVector<JsonMembers::Member> JsonMembers::membersAt(int offset) const
{
    QVector<Member> members;
    if (offset >= m_text.size() || m_text.at(offset) != '{')
        return members;
    offset = skipWhitespace(offset + 1);
    while (offset < m_text.size() && m_text.at(offset) == '"') {
        Member member;
        member.keyOffset = offset;
        member.keyEnd = skipString(offset);
        // A key without escapes is its UTF-8 bytes (the text parsed, so they are valid);
        // one with escapes is decoded by Qt itself.
        const QByteArray key = m_text.mid(offset, member.keyEnd - offset);
        member.name = key.contains('\\') ? QJsonDocument::fromJson('[' + key + ']').array().at(0).toString()
                                          : QString::fromUtf8(key.constData() + 1, int(key.size()) - 2);
        member.cutAtNul = keyCutAtNul(key);
        member.escaped = key.contains('\\');
        offset = skipWhitespace(member.keyEnd);
        offset = skipWhitespace(offset + 1); // the colon
        member.valueOffset = offset;
        member.valueEnd = skipValue(offset);
        members << member;
        offset = skipWhitespace(member.valueEnd);
        if (offset < m_text.size() && m_text.at(offset) == ',')
            offset = skipWhitespace(offset + 1);
        else
            break;
    }
    return members;
}

QVector<int> JsonMembers::keptCopies(const QVector<Member> &members)
{
    // An entry holds a handful of members, where looking ahead beats hashing; the top level
    // may hold a hundred thousand.
    constexpr int fewMembers = 16;
    const int count = int(members.size());
    QVector<int> kept(count);
    QHash<QString, int> last;
    if (count > fewMembers) {
        last.reserve(count);
        for (int i = 0; i < count; ++i)
            last.insert(members.at(i).name, i);
    }
    for (int i = count - 1; i >= 0; --i) {
        kept[i] = i;
        if (count > fewMembers) {
            kept[i] = last.value(members.at(i).name);
            continue;
        }
        for (int j = i + 1; j < count; ++j) {
            if (members.at(j).name == members.at(i).name) {
                kept[i] = kept.at(j);
                break;
            }
        }
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Up to 16 members std::sort is an insertion sort, which keeps the order written; above
    // that it may reorder equal keys. The same sort over the same keys reorders them alike.
    if (count <= fewMembers || last.size() == count)
        return kept;
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&members](int a, int b) { return keyLess(members.at(a).name, members.at(b).name); });
    int keep = order.last();
    for (int j = count - 1; j >= 0; --j) {
        const int index = order.at(j);
        if (members.at(index).name != members.at(keep).name)
            keep = index;
        kept[index] = keep;
    }
#endif
    return kept;
}

int JsonMembers::orderUnsure(const QVector<Member> &members)
{
    // Qt compares two escaped keys by code units and any other pair by code points, and reads
    // an unpaired surrogate as U+FFFD against a key written without escapes.
    int surrogate = -1;
    int lone = -1;
    bool highUnit = false;
    int aboveD800 = 0;
    for (int i = 0; i < members.size(); ++i) {
        const QString &name = members.at(i).name;
        aboveD800 += std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() >= 0xD800; }) ? 1 : 0;
        if (!members.at(i).escaped)
            continue;
        if (surrogate < 0 && std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isSurrogate(); }))
            surrogate = i;
        highUnit = highUnit || std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() >= 0xE000; });
        if (lone < 0 && hasLoneSurrogate(name))
            lone = i;
    }
    // An unpaired surrogate can make one key of two names.
    if (lone >= 0 && aboveD800 > 1)
        return lone;
    if (surrogate < 0 || !highUnit)
        return -1;
    // Otherwise names are told apart alike either way: only their copies' order is at stake.
    QSet<QString> names;
    for (const Member &member : members) {
        if (names.contains(member.name))
            return surrogate;
        names.insert(member.name);
    }
    return -1;
}

QJsonValue JsonMembers::valueOf(const Member &member) const
{
    return QJsonDocument::fromJson('[' + rawValue(member) + ']').array().at(0);
}

QString JsonMembers::sourceOf(const Member &member) const
{
    return QString::fromUtf8(rawValue(member));
}

QByteArray JsonMembers::rawValue(const Member &member) const
{
    return m_text.mid(member.valueOffset, member.valueEnd - member.valueOffset);
}

QString JsonMembers::position(int offset) const
{
    const Position at = locate(offset);
    return QString::number(at.line) + QLatin1Char(':') + QString::number(at.column);
}

JsonMembers::Position JsonMembers::locate(int offset) const
{
    indexLines();
    offset = qBound(m_start, offset, int(m_text.size()));
    const auto next = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), offset);
    const int line = int(next - m_lineStarts.cbegin());
    // A column counts characters, as an editor shows them.
    return {line, charactersBefore(offset) - charactersBefore(*(next - 1)) + 1};
}
