#include "ParseHint.h"

#include <QVector>

namespace {

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
        || c == '-' || c == '+' || c == '.';
}

// A tolerant walk over the text that knows just enough JSON to see where a hand-written
// file leaves it.
class Walk
{
public:
    explicit Walk(const QByteArray &text)
        : m_text(text)
        , m_at(text.startsWith("\xEF\xBB\xBF") ? 3 : 0)
    {
    }

    ParseHint run()
    {
        while (true) {
            while (m_at < m_text.size() && isWhitespace(m_text.at(m_at)))
                ++m_at;
            if (m_at >= m_text.size())
                return {};
            const char c = m_text.at(m_at);
            const char next = m_at + 1 < m_text.size() ? m_text.at(m_at + 1) : '\0';
            if (c == '/' && (next == '/' || next == '*'))
                return hint(m_at, QStringLiteral("this looks like a comment: JSON has none"));
            if (c == '\'')
                return hint(m_at, QStringLiteral("a single quote: JSON strings and keys take double quotes"));
            // After the top-level value only a comment is worth a word.
            if (m_done || !step(c))
                return m_hint;
        }
    }

private:
    enum class Expect { FirstKey, Key, Colon, FirstValue, Value, Separator };

    ParseHint hint(int offset, const QString &text)
    {
        m_hint.offset = offset;
        m_hint.text = text;
        return m_hint;
    }

    bool inObject() const { return !m_open.isEmpty() && m_open.back() == '{'; }

    // Skips one string or bare word; false when it does not end.
    bool skipScalar()
    {
        if (m_text.at(m_at) == '"') {
            for (++m_at; m_at < m_text.size() && m_text.at(m_at) != '"'; ++m_at) {
                if (m_text.at(m_at) == '\\')
                    ++m_at;
            }
            if (m_at >= m_text.size())
                return false;
            ++m_at;
            return true;
        }
        const int from = m_at;
        while (m_at < m_text.size() && isWordChar(m_text.at(m_at)))
            ++m_at;
        return m_at > from;
    }

    void closed()
    {
        m_open.chop(1);
        m_valueEnd = m_at;
        m_expect = Expect::Separator;
        m_done = m_open.isEmpty();
    }

    bool value(char c)
    {
        if (c == '{' || c == '[') {
            m_open.append(c);
            m_expect = c == '{' ? Expect::FirstKey : Expect::FirstValue;
            ++m_at;
            return true;
        }
        if (!skipScalar())
            return false;
        m_valueEnd = m_at;
        m_expect = Expect::Separator;
        m_done = m_open.isEmpty();
        return true;
    }

    // Takes one token; false when the walk stops, with or without a hint.
    bool step(char c)
    {
        switch (m_expect) {
        case Expect::FirstKey:
        case Expect::Key:
            if (c == '}') {
                if (m_expect == Expect::Key) {
                    hint(m_comma, QStringLiteral("a trailing comma: JSON allows no comma before \"}\""));
                    return false;
                }
                ++m_at;
                closed();
                return true;
            }
            if (c == '"') {
                if (!skipScalar())
                    return false;
                m_expect = Expect::Colon;
                return true;
            }
            if (isWordChar(c))
                hint(m_at, QStringLiteral("an unquoted key: JSON keys take double quotes"));
            return false;
        case Expect::Colon:
            if (c != ':')
                return false;
            ++m_at;
            m_expect = Expect::Value;
            return true;
        case Expect::FirstValue:
        case Expect::Value:
            if (c == ']' && !m_open.isEmpty() && m_open.back() == '[') {
                if (m_expect == Expect::Value) {
                    hint(m_comma, QStringLiteral("a trailing comma: JSON allows no comma before \"]\""));
                    return false;
                }
                ++m_at;
                closed();
                return true;
            }
            return value(c);
        case Expect::Separator:
            if (c == ',') {
                m_comma = m_at++;
                m_expect = inObject() ? Expect::Key : Expect::Value;
                return true;
            }
            if ((c == '}' && inObject()) || (c == ']' && !m_open.isEmpty() && !inObject())) {
                ++m_at;
                closed();
                return true;
            }
            if (c == '"' || c == '{' || c == '[' || isWordChar(c))
                hint(m_valueEnd, inObject() ? QStringLiteral("a missing comma: members are separated by \",\"")
                                            : QStringLiteral("a missing comma: values are separated by \",\""));
            return false;
        }
        return false;
    }

    const QByteArray &m_text;
    int m_at;
    QByteArray m_open; // the containers open at m_at, innermost last
    Expect m_expect = Expect::FirstValue;
    int m_comma = 0;    // the last comma
    int m_valueEnd = 0; // one past the last value
    bool m_done = false;
    ParseHint m_hint;
};

} // namespace

ParseHint ParseHint::find(const QByteArray &text, int errorOffset)
{
    ParseHint hint = Walk(text).run();
    // Qt stops where garbage after the document begins, before any white space: a comment
    // there is still the cause.
    if (hint.offset > errorOffset && !text.mid(errorOffset, hint.offset - errorOffset).trimmed().isEmpty())
        return {};
    return hint;
}
