#include "JsonMembers.h"

#include <QJsonArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters that size bytes of UTF-8 hold: the bytes that do not continue a sequence
// (10xxxxxx), counted eight at a time.
int charactersIn(const char *bytes, int size)
{
    int continuing = 0;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        // One bit a byte, moved to the byte's foot; the product sums the bytes in its top one.
        const quint64 marks = (word & ~(word << 1) & Q_UINT64_C(0x8080808080808080)) >> 7;
        continuing += int((marks * Q_UINT64_C(0x0101010101010101)) >> 56);
    }
    for (; i < size; ++i)
        continuing += (uchar(bytes[i]) & 0xC0) == 0x80 ? 1 : 0;
    return size - continuing;
}

// The bytes that open or close a string or a container: one test for the rest.
bool structural(char c)
{
    static constexpr auto table = [] {
        std::array<bool, 256> marks{};
        for (const char mark : {'"', '{', '}', '[', ']'})
            marks[uchar(mark)] = true;
        return marks;
    }();
    return table[uchar(c)];
}

// Qt 5 compares two keys written without escapes as bytes up to the first NUL (and by
// length), so that "\0a" and "\0b" are one key there and which copy it keeps cannot be
// followed. Qt 6 compares whole keys. For a key that holds a raw NUL.
constexpr bool keyCutAtNul(bool unescaped)
{
    return QT_VERSION < QT_VERSION_CHECK(6, 0, 0) && unescaped;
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

// A key's bytes mixed eight at a time, every bit of them reaching the low bits that pick a
// slot and the high ones kept beside it. Qt 5's qHash of a text (h = 31 h + c) leaves keys
// that count up ("1" to "1000000") in a few dense runs of slots, which open addressing then
// walks: at a million keys 35 times the work of 100,000.
quint64 keyHash(const char *bytes, int size)
{
    quint64 hash = quint64(size) * Q_UINT64_C(0x9E3779B97F4A7C15);
    const auto mix = [&hash](quint64 word) {
        hash = (hash ^ word) * Q_UINT64_C(0xFF51AFD7ED558CCD);
        hash ^= hash >> 32;
    };
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        mix(word);
    }
    if (i < size) {
        quint64 word = 0;
        std::memcpy(&word, bytes + i, size_t(size - i));
        mix(word);
    }
    hash ^= hash >> 33;
    hash *= Q_UINT64_C(0xC4CEB9FE1A85EC53);
    return hash ^ (hash >> 33);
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
    const char *const text = m_text.constData();
    const int size = int(m_text.size());
    m_lineStarts << m_start;
    for (const char *at = text; (at = static_cast<const char *>(std::memchr(at, '\n', size_t(text + size - at)))); ++at)
        m_lineStarts << int(at - text) + 1;
    m_characterSamples.reserve(size / sampleBytes + 2);
    int characters = 0;
    for (int block = 0; block < size; block += sampleBytes) {
        m_characterSamples << characters;
        characters += charactersIn(text + block, qMin(sampleBytes, size - block));
    }
    m_characterSamples << characters;
}

int JsonMembers::charactersBefore(int offset) const
{
    const int sample = offset / sampleBytes;
    const int sampled = sample * sampleBytes;
    return m_characterSamples.at(sample) + charactersIn(m_text.constData() + sampled, offset - sampled);
}

int JsonMembers::topOffset() const
{
    return skipWhitespace(m_start);
}

int JsonMembers::skipWhitespace(int offset) const
{
    const char *const text = m_text.constData();
    const int size = int(m_text.size());
    while (offset < size && isWhitespace(text[offset]))
        ++offset;
    return offset;
}

int JsonMembers::skipString(int offset) const
{
    const char *const text = m_text.constData();
    const int size = int(m_text.size());
    int from = offset + 1; // past the opening quote
    for (;;) {
        const auto *quote = static_cast<const char *>(std::memchr(text + from, '"', size_t(size - from)));
        if (!quote)
            return size;
        const int at = int(quote - text);
        // A quote after an odd run of backslashes is escaped.
        int backslashes = 0;
        while (at - backslashes - 1 > offset && text[at - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return at + 1;
        from = at + 1;
    }
}

int JsonMembers::skipValue(int offset, int *deepest) const
{
    const char *const text = m_text.constData();
    const int size = int(m_text.size());
    if (deepest)
        *deepest = 0;
    if (offset >= size)
        return offset;
    const char first = text[offset];
    if (first == '"')
        return skipString(offset);
    if (first != '{' && first != '[') {
        while (offset < size && !isWhitespace(text[offset]) && text[offset] != ',' && text[offset] != '}'
               && text[offset] != ']')
            ++offset;
        return offset;
    }
    // Containers are skipped by counting brackets, so deep nesting costs no stack.
    int depth = 0;
    int most = 0;
    while (offset < size) {
        const char c = text[offset];
        if (!structural(c)) {
            ++offset;
            continue;
        }
        if (c == '"') {
            offset = skipString(offset);
            continue;
        }
        if (c == '{' || c == '[') {
            most = qMax(most, ++depth);
        } else if ((c == '}' || c == ']') && --depth == 0) {
            ++offset;
            break;
        }
        ++offset;
    }
    if (deepest)
        *deepest = most;
    return offset;
}

QVector<JsonMembers::Member> JsonMembers::membersAt(int offset) const
{
    QVector<Member> members;
    spansAt(offset, &members);
    for (Member &member : members)
        member.name = name(member);
    return members;
}

int JsonMembers::spansAt(int offset, QVector<Member> *members, bool *wellFormed) const
{
    members->clear();
    if (wellFormed)
        *wellFormed = false;
    const char *const text = m_text.constData();
    const int size = int(m_text.size());
    if (offset >= size || text[offset] != '{')
        return offset;
    // Well formed: each key a closed string, then a colon, values apart by commas, the
    // object closed, nothing nested too deep for Qt's parser.
    bool formed = true;
    offset = skipWhitespace(offset + 1);
    // A comma must be followed by a member.
    bool pending = false;
    while (offset < size && text[offset] == '"') {
        pending = false;
        Member member;
        member.keyOffset = offset;
        member.keyEnd = skipString(offset);
        bool nul = false;
        bool high = false;
        for (int i = offset + 1; i < member.keyEnd - 1; ++i) {
            const char c = text[i];
            member.escaped = member.escaped || c == '\\';
            nul = nul || c == '\0';
            high = high || (uchar(c) & 0x80);
        }
        member.cutAtNul = nul && keyCutAtNul(!member.escaped);
        member.ascii = !member.escaped && !nul && !high;
        formed = formed && member.keyEnd - member.keyOffset >= 2 && text[member.keyEnd - 1] == '"';
        offset = skipWhitespace(member.keyEnd);
        formed = formed && offset < size && text[offset] == ':';
        offset = skipWhitespace(offset + 1); // the colon
        member.valueOffset = offset;
        int depth = 0;
        member.valueEnd = skipValue(offset, &depth);
        formed = formed && member.valueEnd > member.valueOffset && depth <= deepestWellFormed;
        members->append(member);
        offset = skipWhitespace(member.valueEnd);
        if (offset < size && text[offset] == ',') {
            offset = skipWhitespace(offset + 1);
            pending = true;
        } else {
            break;
        }
    }
    if (offset >= size || text[offset] != '}')
        return offset;
    if (wellFormed)
        *wellFormed = formed && !pending;
    return offset + 1;
}

QString JsonMembers::name(const Member &member) const
{
    // A key without escapes is its UTF-8 bytes (the text parsed, so they are valid); one
    // with escapes is decoded by Qt itself.
    const char *key = m_text.constData() + member.keyOffset;
    const int size = member.keyEnd - member.keyOffset;
    if (member.ascii)
        return QString::fromLatin1(key + 1, size - 2);
    if (!member.escaped)
        return QString::fromUtf8(key + 1, size - 2);
    return QJsonDocument::fromJson('[' + QByteArray(key, size) + ']').array().at(0).toString();
}

bool JsonMembers::isNamed(const Member &member, QLatin1String name) const
{
    // Unescaped, the key's bytes are the name's UTF-8, which for an ASCII name is the name.
    if (!member.escaped)
        return asciiName(member) == name;
    return this->name(member) == name;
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

QJsonValue JsonMembers::parsedValue(const Member &member, bool *parses) const
{
    QJsonParseError error{};
    const char first = member.valueOffset < m_text.size() ? m_text.at(member.valueOffset) : '\0';
    if (first == '{' || first == '[') {
        const QJsonDocument document = QJsonDocument::fromJson(
            QByteArray::fromRawData(m_text.constData() + member.valueOffset, member.valueEnd - member.valueOffset), &error);
        *parses = error.error == QJsonParseError::NoError;
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    const QJsonDocument document = QJsonDocument::fromJson('[' + rawValue(member) + ']', &error);
    *parses = error.error == QJsonParseError::NoError && document.array().size() == 1;
    return document.array().at(0);
}

bool JsonMembers::repeatsAName(const QVector<Member> &members) const
{
    // Open addressing over the keys' own bytes, no name copied. A slot holds a key's hash
    // beside its index, so that a probe reads the key only where the hashes are equal; the
    // slots of a run of keys are fetched before they are probed, as a table of a million
    // keys is far larger than the caches.
    qsizetype buckets = 16;
    while (buckets < 2 * qsizetype(members.size()))
        buckets *= 2;
    const quint64 mask = quint64(buckets) - 1;
    std::vector<quint64> table(size_t(buckets), 0);
    constexpr int run = 32;
    std::array<quint64, run> hashes{};
    for (int first = 0; first < members.size(); first += run) {
        const int count = qMin(run, int(members.size()) - first);
        for (int i = 0; i < count; ++i) {
            const QLatin1String name = asciiName(members.at(first + i));
            hashes[size_t(i)] = keyHash(name.data(), name.size());
            __builtin_prefetch(&table[hashes[size_t(i)] & mask]);
        }
        for (int i = 0; i < count; ++i) {
            const QLatin1String name = asciiName(members.at(first + i));
            const quint64 tag = hashes[size_t(i)] >> 32;
            quint64 slot = hashes[size_t(i)] & mask;
            while (table[slot] != 0) {
                if (table[slot] >> 32 == tag && asciiName(members.at(int(table[slot] & 0xFFFFFFFF) - 1)) == name)
                    return true;
                slot = (slot + 1) & mask;
            }
            table[slot] = tag << 32 | quint64(first + i + 1);
        }
    }
    return false;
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
    // Positions are mostly asked for in the text's order: the search goes on from the line
    // found last, in steps that double, so that a file of a million lines is not searched
    // whole for each.
    auto from = m_lineStarts.cbegin();
    auto to = m_lineStarts.cend();
    const auto last = from + m_lastLine;
    if (*last <= offset) {
        from = last;
        qsizetype step = 1;
        while (step < to - from && *(from + step) <= offset) {
            from += step;
            step *= 2;
        }
        to = from + qMin<qsizetype>(step, to - from);
    } else {
        to = last;
    }
    const auto next = std::upper_bound(from, to, offset);
    m_lastLine = int(next - m_lineStarts.cbegin()) - 1;
    const int line = int(next - m_lineStarts.cbegin());
    // A column counts characters, as an editor shows them.
    return {line, charactersBefore(offset) - charactersBefore(*(next - 1)) + 1};
}
