#pragma once

#include "JsonMembers.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QVector>

// How what an edit writes is laid out, so that it looks written by the hand that wrote the
// rest of the text: its line ends, its indentation, members on lines of their own or
// sharing one. Each answer is where and what to write; the text itself is not changed here.
namespace TextLayout {

// [begin, end) of the text becomes with.
struct Splice
{
    int begin;
    int end;
    QByteArray with;
};

// How the bundled sample indents its entries, which a new file takes.
constexpr const char *sampleIndent = "    ";

// Only white space (after a byte-order mark): a new file, an empty bar.
bool isBlank(const QByteArray &text);
// Whether only blanks stand before offset on its line.
bool startsLine(const QByteArray &text, int offset);
// The text's line end: CR LF where it has one, else LF.
QByteArray lineEnd(const QByteArray &text);
// The white space that stands before offset on its line, when only white space does.
QByteArray indentBefore(const QByteArray &text, int offset);
// What goes between member and one written after it: a comma, a line end and member's
// indentation where member stands on a line of its own, else a comma and a blank.
QByteArray separatorAfter(const QByteArray &text, const JsonMembers::Member &member);

// Writes member ("name": value) as the last member of the object at objectOffset, whose
// members are given; in a blank text, as the one member of a new top level laid out as the
// bundled sample is.
Splice appended(const QByteArray &text, int objectOffset, const QVector<JsonMembers::Member> &members,
                const QByteArray &member);
// Takes out the member at index of members, the top level's, with what separates it from
// its neighbours, so that the lines around it stay as they were.
Splice removed(const QByteArray &text, const QVector<JsonMembers::Member> &members, int index);
// members ("name": value each) as an object laid out as the object at neighbour is: on one
// line, or one member a line; on one line when neighbour is -1.
QByteArray objectLike(const QByteArray &text, const QByteArrayList &members, int neighbour);

} // namespace TextLayout
