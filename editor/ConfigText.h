#pragma once

#include "JsonMembers.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// A configuration's text under edit, and what the edits need to know of it, kept in step
// with every change of the text: whether it is a JSON object as Qt reads it, the index of its
// top-level members in source order with the copy Qt keeps of each, and Qt's parse of it
// where it was parsed whole. All of that comes from the one parse of the text given and is
// moved along with each change, not made again.
class ConfigText
{
public:
    // valuesLeftToTheCheck: a top level of plain ASCII keys is taken for JSON once its own
    // punctuation is, and its values are parsed only where an edit changes or removes them,
    // as they were; a check of the result parses each of them anyway.
    ConfigText(const QByteArray &text, bool valuesLeftToTheCheck);

    const QByteArray &text() const { return m_text; }

    // Whether the text is a JSON object that can be edited, and error why not. Every edit
    // keeps the text one: it is parsed once.
    [[nodiscard]] bool parses(QString *error);
    // Whether the values were left to the check when the text parsed: the result may be
    // written only once a check of it finds that it parses.
    bool leftToTheCheck() const { return m_leftToTheCheck; }
    // Whether the value of member, which an edit is to change or remove, parses; where the
    // values were left to the check, it is parsed now, and where it does not parse error
    // says why as for a text that does not.
    [[nodiscard]] bool changeable(const JsonMembers::Member &member, QString *error);

    // The top-level members, in source order, made again here where an edit could not move
    // them.
    const QVector<JsonMembers::Member> &topMembers();
    // The same and the copy Qt keeps of each, as they stand (they hold once the text parsed).
    const QVector<JsonMembers::Member> &members() const { return m_top; }
    const QVector<int> &keptCopies() const { return m_kept; }
    // Qt's parse where the text was parsed whole; null where each value was parsed on its own.
    QJsonDocument document() const { return m_whole ? QJsonDocument(m_object) : QJsonDocument(); }

    // Writes with over [begin, end), the index moved along where it can be.
    void replace(int begin, int end, const QByteArray &with);
    // The text as it was before an edit that is undone.
    void restore(const QByteArray &before);
    // Reads the values of keys (top-level names) into the parse again from the text, as Qt
    // reads them: the kept copy's value, or none where no copy is left; and makes the index
    // again if an edit could not move it. True.
    bool reread(const QStringList &keys);

private:
    // Whether the text is JSON as Qt reads it, told by parsing each top-level value on its
    // own, and the index made so; false where its form does not allow that, or a value does
    // not parse (a whole parse then says where and why).
    bool parsesInPieces();
    // Why text is not a JSON object, as a whole parse says; empty when it is one, which then
    // is document.
    static QString notAnObject(const QByteArray &text, QJsonDocument *document);
    void keepCopiesOf(const QVector<JsonMembers::Member> &members);
    // Moves the index over the edit of [begin, end) to with: one within a value or a key,
    // or one that removes whole members or writes new ones between them; false for any
    // other, after which the index is made again when it is next needed.
    bool moveIndex(int begin, int end, const QByteArray &with);
    // Whether the index is what a scan of the text finds now.
    bool indexIsFresh() const;
    // Whether the parse is what a parse of the text reads.
    bool objectIsFresh() const;

    QByteArray m_text;
    // The text as given, for what a whole parse says of it.
    QByteArray m_given;
    bool m_valuesLeftToTheCheck;
    bool m_leftToTheCheck = false;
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
