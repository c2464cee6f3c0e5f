#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVector>

// Where the members of a JSON object stand in the source text. Qt's parser keeps neither
// positions nor duplicate keys; the checker needs both. The text must already have been
// accepted by QJsonDocument::fromJson.
class JsonMembers
{
public:
    struct Member
    {
        QString name; // null from spansAt, which leaves names to name()
        // Written with a raw NUL byte, which Qt 5 compares keys only up to: which of several
        // such copies it keeps cannot be told. Always false on Qt 6.
        bool cutAtNul = false;
        // Written with escapes, which Qt keeps as UTF-16 and orders by code units; other keys
        // are ordered by code points.
        bool escaped = false;
        // Written in ASCII without escapes or NUL bytes: the key's bytes are its name, as
        // Latin-1 too.
        bool ascii = false;
        int keyOffset;   // byte offset of the key's opening quote
        int keyEnd;      // one past the key's closing quote
        int valueOffset; // byte offset of the value's first byte
        int valueEnd;    // one past the value's last byte
    };

    struct Position
    {
        int line;   // 1-based
        int column; // 1-based, in characters
    };

    explicit JsonMembers(const QByteArray &text);

    // Offset of the top-level value's first byte, after a byte-order mark and white space.
    int topOffset() const;
    // Whether only white space stands from offset to the end.
    bool blankFrom(int offset) const { return skipWhitespace(offset) == m_text.size(); }
    // The members of the object that starts at offset, in source order, duplicates included;
    // empty when no object starts there.
    QVector<Member> membersAt(int offset) const;
    // The same without making their names, which most members never need: members is
    // cleared (its room kept) and filled. Returns one past the object's closing brace, or
    // offset when no object starts there. wellFormed, when given, tells whether the
    // object's own punctuation is JSON's (keys closed, colons, commas, the closing brace)
    // and no value nests deeper than deepestWellFormed: its keys and values may still not
    // be JSON.
    int spansAt(int offset, QVector<Member> *members, bool *wellFormed = nullptr) const;
    static constexpr int deepestWellFormed = 64;
    // A member's name, as membersAt gives it.
    QString name(const Member &member) const;
    // The name of a member whose key is ascii, without a copy.
    QLatin1String asciiName(const Member &member) const
    {
        return QLatin1String(m_text.constData() + member.keyOffset + 1, member.keyEnd - member.keyOffset - 2);
    }
    // Whether a member's name is name, which is ASCII.
    bool isNamed(const Member &member, QLatin1String name) const;
    static bool cutAtNul(const Member &member) { return member.cutAtNul; }
    // For each of members, the index of the copy Qt's parser keeps of it (not to be relied on
    // where a key is cut at a NUL, or where orderUnsure finds one). Qt 6 keeps the last copy of
    // a name. Qt 5 sorts an object's members by key with an unstable sort and keeps the last
    // of each run of one key: in objects of up to 16 members that is the last copy written,
    // in bigger ones it is the copy the same sort leaves last.
    static QVector<int> keptCopies(const QVector<Member> &members);
    // The index of a key that makes Qt's order of members inconsistent, so that which copy of
    // a key it keeps (or whether it takes two names for one) cannot be told, or -1. That takes
    // a key written with an escaped surrogate beside keys whose characters Qt orders one way
    // by code units and another by code points (from U+E000 up).
    static int orderUnsure(const QVector<Member> &members);
    // One past the last byte of the value that starts at offset.
    int valueEnd(int offset) const { return skipValue(offset, nullptr); }
    // The value a member holds, as Qt reads it, and as it is written.
    QJsonValue valueOf(const Member &member) const;
    // The same, and whether Qt's parser takes the value at all: an object or an array is
    // parsed where it stands, without a copy.
    QJsonValue parsedValue(const Member &member, bool *parses) const;
    // Whether two of members, all of them ascii, have one name.
    bool repeatsAName(const QVector<Member> &members) const;
    QString sourceOf(const Member &member) const;

    Position locate(int offset) const;
    // "line:column" of a byte offset.
    QString position(int offset) const;

private:
    int skipWhitespace(int offset) const;
    int skipString(int offset) const;
    // deepest, when given, receives how deep containers nest in the value.
    int skipValue(int offset, int *deepest) const;
    QByteArray rawValue(const Member &member) const;

    // Characters (bytes that begin a UTF-8 sequence) before offset.
    int charactersBefore(int offset) const;
    void indexLines() const;

    QByteArray m_text;
    // Where the text begins: past a UTF-8 byte-order mark, which no editor shows as a column.
    int m_start = 0;
    // Made on the first position asked for: the editor's scans need none.
    mutable QVector<int> m_lineStarts;
    // The characters before every sampleBytes'th byte, so that a column costs a short count
    // however long the line and in whatever order positions are asked for.
    mutable QVector<int> m_characterSamples;
    // The line of the position asked for last.
    mutable int m_lastLine = 0;
    static constexpr int sampleBytes = 256;
};

Q_DECLARE_TYPEINFO(JsonMembers::Member, Q_MOVABLE_TYPE);
