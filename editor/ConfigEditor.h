#pragma once

#include "JsonMembers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class ConfigText;
class KeptCopyGuard;
namespace TextLayout {
struct Splice;
}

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
    Q_DECLARE_TR_FUNCTIONS(ConfigEditor)

public:
    // Who parses the values of a top level of plain ASCII keys, to know that the text is JSON
    // before it is edited: the editor, or a check of the result, which parses each of them
    // anyway. The editor then parses only the values an edit changes or removes, as they were.
    enum class Values { ParsedHere, ParsedByTheCheck };

    explicit ConfigEditor(const QByteArray &text, Values values = Values::ParsedHere);
    ~ConfigEditor();
    ConfigEditor(const ConfigEditor &) = delete;
    ConfigEditor &operator=(const ConfigEditor &) = delete;

    QByteArray text() const;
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
    bool leftToTheCheck() const;
    QJsonDocument document() const;
    const QVector<JsonMembers::Member> &members() const;
    const QVector<int> &keptCopies() const;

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
    // Moves the entry to position, the entries between it and there each moving one place
    // towards where it was; as with swapEntries, the values move and the keys stay, so that a
    // file in key order stays in it and the diff touches only the entries that move. A shown
    // entry moves among the bar's buttons, a hidden one among all entries in key order (as
    // the Buttons table lists them); position counts from 0, as the bar's ids do. Design's
    // Move left and Move right are moves by one place, and a row dragged in the table is a
    // move to the row it is dropped on.
    [[nodiscard]] bool moveEntry(const QString &key, int position);
    // Writes a copy of the entry under newKey, right after the entry in the text: the value
    // the module reads, byte for byte, with the members it ignores. Which key sorts next is
    // the caller's choice (Design takes the next free key after it).
    [[nodiscard]] bool duplicateEntry(const QString &key, const QString &newKey);

    // JSON text for a string.
    static QByteArray jsonString(const QString &text);
    // JSON text for what an author types as a text value: a JSON string literal stands for
    // its string, anything else is the text itself.
    static QByteArray textValue(const QString &text);

private:
    // An operation is made of these steps, in this order: parses(); its own checks, and
    // findEntry() for each entry it names; a KeptCopyGuard over what it means to change; its
    // changes of the text, each a write() of what TextLayout lays out; then done().
    bool parses();
    bool fail(const QString &error);
    // Whether json is a value of the member's type; fails with what the member takes.
    bool typed(const QString &member, const QByteArray &json);
    // The entry's copies, in source order; empty with an error when there are none.
    bool findEntry(const QString &key, QVector<int> *copies);
    // Both entries' copies, in a text that parses.
    bool findPair(const QString &a, const QString &b, QVector<int> *copiesA, QVector<int> *copiesB);
    // Whether the value of member, which the operation is to change or remove, can be.
    bool changeable(const JsonMembers::Member &member);
    void write(const TextLayout::Splice &splice);
    // Inserts "name": value as the last member of the object at objectOffset.
    void appendMember(int objectOffset, const QByteArray &name, const QByteArray &value);
    // Whether the guard holds, and the values of keys read again.
    bool done(KeptCopyGuard &guard, const QStringList &keys);
    // after null: at the end.
    bool insertEntry(const QString &key, const QByteArray &entry, const QString *after);
    // Whether key may name a new entry: not the separator, and no entry has it.
    bool freeKey(const QString &key);
    // Writes "key": value after the top-level member at index, or at the end for -1.
    bool placeEntry(const QString &key, const QByteArray &value, int index);
    // Whether the entry whose copy the module reads is at index is hidden; false where its
    // value cannot be read.
    bool hidden(int index, bool *isHidden);
    // The top-level members among which the entry the module reads at index moves, in bar
    // order (see moveEntry).
    bool moveOrder(int index, bool entryHidden, QVector<int> *order);

    std::unique_ptr<ConfigText> m_text;
    QString m_error;
};
