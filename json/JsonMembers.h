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
        QString name;
        // Besides the name, what Qt's parser tells members apart by. Qt 5 compares two keys
        // written without escapes as bytes up to the first NUL (and by length), so there
        // "\0a" and "\0b" are one member; everywhere else this is the name.
        QString identity;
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
    // The members of the object that starts at offset, in source order, duplicates included;
    // empty when no object starts there.
    QVector<Member> membersAt(int offset) const;
    // Whether Qt's parser tells this member apart by less than its name: on Qt 5, a key written
    // with a raw NUL byte. Which of several such copies Qt keeps is then not certain.
    static bool cutAtNul(const Member &member) { return member.identity != member.name; }
    // For each of members, the index of the copy Qt's parser keeps of it: the last of those
    // it takes for one member, by name or by identity.
    static QVector<int> keptCopies(const QVector<Member> &members);
    // One past the last byte of the value that starts at offset.
    int valueEnd(int offset) const { return skipValue(offset); }
    // The value a member holds, as Qt reads it, and as it is written.
    QJsonValue valueOf(const Member &member) const;
    QString sourceOf(const Member &member) const;

    Position locate(int offset) const;
    // "line:column" of a byte offset.
    QString position(int offset) const;

private:
    int skipWhitespace(int offset) const;
    int skipString(int offset) const;
    int skipValue(int offset) const;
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
    static constexpr int sampleBytes = 256;
};
