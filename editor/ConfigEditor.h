#pragma once

#include "JsonMembers.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Changes a configuration file's text the way an author would by hand: each operation
// rewrites only the bytes of what it touches and keeps the rest byte for byte (byte-order
// mark, indentation, line ends, member order, unknown members, the other copies of a key
// given twice). It finds members with the checker's scanner, so it sees the file as the
// module reads it: of a key given twice, the copy Qt keeps counts.
//
// An operation that would lose data or change another entry is refused and leaves the text
// as it was: a file that does not parse, a key that is not there, a new key that is, a value
// that is not JSON, a member the module does not read.
class ConfigEditor
{
public:
    // Who parses the values of a top level of plain ASCII keys, to know that the text is JSON
    // before it is edited: the editor, or a check of the result, which parses each of them
    // anyway. The editor then parses only the values an edit changes or removes, as they were.
    enum class Values { ParsedHere, ParsedByTheCheck };

    explicit ConfigEditor(const QByteArray &text, Values values = Values::ParsedHere);

    QByteArray text() const { return m_text; }
    QString error() const { return m_error; }

    // The top-level members of text() in source order, with the copy Qt keeps of each, and
    // Qt's parse of it, kept along with each edit from the one parse of the text the editor
    // was given: what a check of the result needs, without scanning or parsing it again. A
    // top level of keys in plain ASCII is not parsed whole (which holds every entry at once
    // and sorts all keys): each value is parsed on its own, as a check then does too, and
    // the parse is null. They hold once an operation has applied.
    // Whether an operation applied with the values left to the check: the result may be
    // written only once a check of it finds that it parses; where it does not, the text
    // given does not either.
    bool leftToTheCheck() const { return m_leftToTheCheck; }
    QJsonDocument document() const { return m_whole ? QJsonDocument(m_object) : QJsonDocument(); }
    const QVector<JsonMembers::Member> &members() const { return m_top; }
    const QVector<int> &keptCopies() const { return m_kept; }

    // member is one the module reads (name, used, opt, icon, web, data, webData); json is its
    // new value as JSON text, of the member's type: a string for a text member, a whole
    // number in the 32-bit range for a number member.
    [[nodiscard]] bool setMember(const QString &key, const QString &member, const QByteArray &json);
    [[nodiscard]] bool setSeparator(const QByteArray &json);
    // entry is a JSON object of members the module reads, each of its type; the new member follows the indentation of its neighbours.
    // It goes at the end of the object.
    [[nodiscard]] bool addEntry(const QString &key, const QByteArray &entry);
    // The same, right after the entry under after (the copy the module reads).
    [[nodiscard]] bool addEntryAfter(const QString &after, const QString &key, const QByteArray &entry);
    // Removes every copy of the key.
    [[nodiscard]] bool removeEntry(const QString &key);
    // Renames every copy of the key; the button moves to where the new key sorts.
    [[nodiscard]] bool renameKey(const QString &from, const QString &to);
    // Gives two entries each other's key: their buttons change places.
    [[nodiscard]] bool swapKeys(const QString &a, const QString &b);
    // Gives two entries each other's value, the keys staying where they are: their buttons
    // change places and the text stays in the order it had. Of a key given twice, the copy
    // the module reads moves.
    [[nodiscard]] bool swapEntries(const QString &a, const QString &b);

    // JSON text for a string.
    static QByteArray jsonString(const QString &text);
    // JSON text for what an author types as a text value: a JSON string literal stands for
    // its string, anything else is the text itself.
    static QByteArray textValue(const QString &text);

private:
    bool parses();
    // Whether the text is JSON as Qt reads it, told by parsing each top-level value on its
    // own, and the index made so; false where its form does not allow that, or a value does
    // not parse (a whole parse then says where and why).
    bool parsesInPieces();
    // Why text is not a JSON object, as a whole parse says; empty when it is one, which then
    // is document.
    static QString notAnObject(const QByteArray &text, QJsonDocument *document);
    // Whether the value of member, which an edit is to change or remove, parses; where the
    // values were left to the check, it is parsed now, and where it does not parse the
    // operation fails as on a text that does not.
    bool changeable(const JsonMembers::Member &member);
    // after null: at the end.
    bool insertEntry(const QString &key, const QByteArray &entry, const QString *after);
    bool fail(const QString &error);
    // Whether json is a value of the member's type; fails with what the member takes.
    bool typed(const QString &member, const QByteArray &json);
    // The entry's copies, in source order; empty with an error when there are none.
    bool findEntry(const QString &key, QVector<int> *copies);
    // Both entries' copies, in a text that parses.
    bool findPair(const QString &a, const QString &b, QVector<int> *copiesA, QVector<int> *copiesB);
    void replace(int begin, int end, const QByteArray &with);
    // Moves the index over the edit of [begin, end) to with: one within a value or a key,
    // or one that removes whole members or writes new ones between them; false for any
    // other, after which the index is made again when it is next needed.
    bool moveIndex(int begin, int end, const QByteArray &with);
    // Whether the index is what a scan of the text finds now.
    bool indexIsFresh() const;
    // Only white space (after a byte-order mark): a new file, an empty bar.
    bool isBlank() const;
    // Whether only blanks stand before offset on its line.
    bool startsLine(int offset) const;
    // A number member's value as a whole number is written (2, not 2.0 or " 2"); any other as given.
    static QByteArray canonical(const QString &member, const QByteArray &json);
    QByteArray lineEnd() const;
    // The white space that stands before offset on its line, when only white space does.
    QByteArray indentBefore(int offset) const;
    // Inserts "name": value as the last member of the object at offset.
    void appendMember(int objectOffset, const QByteArray &name, const QByteArray &value);
    // value laid out as the entry at neighbour is: on one line, or one member a line; on one
    // line when neighbour is -1.
    QByteArray layoutLike(const QByteArray &value, int neighbour) const;

    // Qt 5 sorts an object of more than 16 members with an unstable sort, so that a change of
    // its keys can change which copy of another key given twice it keeps. Such an edit is
    // undone and refused. touched: the top-level keys the edit means to change; moved: for a
    // key the edit gives to another entry, that entry's old key, {new, old}; entry (null for
    // none: the empty key is a key) and member: the member of an entry it means to change.
    // The text as it is, where an edit of entry (or of the top level) could make Qt 5 keep
    // another copy of a key; a null text where it cannot.
    QByteArray textToRestore(const QString *entry = nullptr);
    bool keepsOtherCopies(const QByteArray &before, const QStringList &touched,
                          const QVector<QPair<QString, QString>> &moved = {}, const QString *entry = nullptr,
                          const QString &member = QString());

    // The top-level members, in source order, and the copy Qt keeps of each.
    const QVector<JsonMembers::Member> &topMembers();
    void keepCopiesOf(const QVector<JsonMembers::Member> &members);
    // Reads the values of keys (top-level names) into the object again from the text, as Qt
    // reads them: the kept copy's value, or none where no copy is left; and makes the index
    // again if an edit could not move it. True.
    bool reread(const QStringList &keys);
    // Whether the object is what a parse of the text reads.
    bool objectIsFresh() const;

    // How the bundled sample indents its entries, which a new file takes.
    static constexpr const char *sampleIndent = "    ";

    QByteArray m_text;
    // The text as given, for what a whole parse says of it.
    QByteArray m_given;
    Values m_values;
    bool m_leftToTheCheck = false;
    QString m_error;
    bool m_parsed = false;
    bool m_indexed = false;
    QVector<JsonMembers::Member> m_top;
    QVector<int> m_kept;
    // No two top-level members of the text as parsed share a name, so that each is the copy
    // Qt keeps. No edit gives a name to a second member: then so after every edit, and at
    // every step of one.
    bool m_distinct = false;
    // The text was parsed whole, and the object is Qt's reading of it.
    bool m_whole = false;
    QJsonObject m_object;
};
