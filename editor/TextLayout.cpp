#include "TextLayout.h"

#include <algorithm>

namespace TextLayout {

namespace {

int afterByteOrderMark(const QByteArray &text)
{
    return text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

} // namespace

bool isBlank(const QByteArray &text)
{
    return std::all_of(text.cbegin() + afterByteOrderMark(text), text.cend(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool startsLine(const QByteArray &text, int offset)
{
    while (offset > 0 && (text.at(offset - 1) == ' ' || text.at(offset - 1) == '\t'))
        --offset;
    return offset == 0 || text.at(offset - 1) == '\n';
}

QByteArray lineEnd(const QByteArray &text)
{
    return text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
}

QByteArray indentBefore(const QByteArray &text, int offset)
{
    int start = offset;
    while (start > 0 && (text.at(start - 1) == ' ' || text.at(start - 1) == '\t'))
        --start;
    if (start > 0 && text.at(start - 1) != '\n')
        return QByteArray();
    return text.mid(start, offset - start);
}

QByteArray separatorAfter(const QByteArray &text, const JsonMembers::Member &member)
{
    return startsLine(text, member.keyOffset) ? ',' + lineEnd(text) + indentBefore(text, member.keyOffset)
                                             : QByteArray(", ");
}

Splice appended(const QByteArray &text, int objectOffset, const QVector<JsonMembers::Member> &members,
                const QByteArray &member)
{
    if (isBlank(text)) {
        // A new file takes the bundled sample's layout.
        const QByteArray end = lineEnd(text);
        return {afterByteOrderMark(text), int(text.size()), '{' + end + sampleIndent + member + end + '}' + end};
    }
    if (members.isEmpty()) {
        // "{}", "{ }" or "{\n}": the member goes just inside the brace; at the top level on
        // a line of its own, as in the bundled sample.
        const JsonMembers source(text);
        const int end = source.valueEnd(objectOffset) - 1;
        const bool top = objectOffset == source.topOffset();
        return {objectOffset + 1, end, top ? lineEnd(text) + sampleIndent + member + lineEnd(text) : member};
    }
    // After the last member, on a line of its own when that one stands on its own.
    const JsonMembers::Member &last = members.last();
    return {last.valueEnd, last.valueEnd, separatorAfter(text, last) + member};
}

Splice removed(const QByteArray &text, const QVector<JsonMembers::Member> &members, int index)
{
    const JsonMembers::Member &member = members.at(index);
    if (members.size() == 1) {
        // The braces stay, with a line end between them where there was one, and no blanks.
        const JsonMembers source(text);
        const int top = source.topOffset();
        const int close = source.valueEnd(top) - 1;
        return {top + 1, close, text.mid(top + 1, close - top - 1).contains('\n') ? lineEnd(text) : QByteArray()};
    }
    const bool hasNext = index + 1 < members.size();
    if (hasNext && startsLine(text, members.at(index + 1).keyOffset) && !startsLine(text, member.keyOffset)) {
        // The last member of a line that others share: the next line stays where it is.
        if (index > 0)
            return {members.at(index - 1).valueEnd, member.valueEnd, QByteArray()};
        int end = member.valueEnd;
        while (text.at(end) != '\n' && text.at(end) != '\r')
            ++end;
        return {JsonMembers(text).topOffset() + 1, end, QByteArray()};
    }
    if (hasNext)
        return {member.keyOffset, members.at(index + 1).keyOffset, QByteArray()};
    if (index > 0)
        return {members.at(index - 1).valueEnd, member.valueEnd, QByteArray()};
    return {member.keyOffset, member.valueEnd, QByteArray()};
}

QByteArray objectLike(const QByteArray &text, const QByteArrayList &members, int neighbour)
{
    if (members.isEmpty())
        return "{}";
    const JsonMembers source(text);
    const int close = neighbour < 0 ? 0 : source.valueEnd(neighbour);
    const QVector<JsonMembers::Member> inner = neighbour < 0 ? QVector<JsonMembers::Member>() : source.membersAt(neighbour);
    const bool ownLines = !inner.isEmpty() && text.mid(neighbour, close - neighbour).contains('\n');
    if (!ownLines)
        return '{' + members.join(", ") + '}';
    const QByteArray innerIndent = indentBefore(text, inner.first().keyOffset);
    const QByteArray closing = indentBefore(text, close - 1);
    const QByteArray newline = lineEnd(text);
    return '{' + newline + innerIndent + members.join(',' + newline + innerIndent) + newline + closing + '}';
}

} // namespace TextLayout
