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
                return hint(m_at, ParseHint::tr("this looks like a comment: JSON has none"));
            if (c == '\'')
                return hint(m_at, ParseHint::tr("a single quote: JSON strings and keys take double quotes"));
            // After the top-level value only a comment is worth a word, or what a brace closed
            // too early leaves.
            if (m_done)
                return afterTheEnd(c);
            if (!step(c))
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

    ParseHint afterTheEnd(char c)
    {
        if (c == '}' || c == ']')
            return hint(m_at, (m_text.at(m_valueEnd - 1) == '}'
                                   ? ParseHint::tr("one \"%1\" too many: the file's object ends before it; delete it")
                                   : ParseHint::tr("one \"%1\" too many: the file's value ends before it; delete it"))
                                  .arg(QLatin1Char(c)));
        if (c == ',' && m_text.at(m_valueEnd - 1) == '}')
            return hint(m_valueEnd - 1, ParseHint::tr("the file's object ends here, and more follows: one \"}\" too many "
                                                       "before this one closed it early"));
        return m_hint;
    }

    bool inObject() const { return !m_open.isEmpty() && m_open.back() == '{'; }

    // Skips one string or bare word; false when it does not end, or is a number no JSON
    // parser takes.
    bool skipScalar()
    {
        const int from = m_at;
        if (m_text.at(m_at) == '"') {
            m_stringStart = m_at;
            for (++m_at; m_at < m_text.size() && m_text.at(m_at) != '"'; ++m_at) {
                if (m_text.at(m_at) == '\\')
                    ++m_at;
            }
            if (m_at >= m_text.size()) {
                hint(from, ParseHint::tr("a missing closing quote: the string that starts here never ends"));
                return false;
            }
            ++m_at;
            m_stringEnd = m_at;
            return true;
        }
        while (m_at < m_text.size() && isWordChar(m_text.at(m_at)))
            ++m_at;
        const QByteArray word = m_text.mid(from, m_at - from);
        const int digits = word.startsWith('-') ? 1 : 0;
        if (word.size() > digits + 1 && word.at(digits) == '0' && word.at(digits + 1) >= '0' && word.at(digits + 1) <= '9') {
            QByteArray plain = word;
            while (plain.size() > digits + 1 && plain.at(digits) == '0' && plain.at(digits + 1) >= '0' && plain.at(digits + 1) <= '9')
                plain.remove(digits, 1);
            hint(from, ParseHint::tr("a leading zero: JSON numbers have none; write %1, not %2")
                           .arg(QString::fromLatin1(plain), QString::fromLatin1(word)));
            return false;
        }
        return m_at > from;
    }

    // Whether the string that ended last runs on past where its author ended it: what it
    // holds ends in a comma (and blanks), as when its closing quote is missing and the
    // opening quote of the next key closed it.
    bool ranOn() const
    {
        if (m_stringStart < 0 || m_valueEnd != m_stringEnd)
            return false;
        const QByteArray inside = m_text.mid(m_stringStart + 1, m_valueEnd - m_stringStart - 2).trimmed();
        return inside.endsWith(',');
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
                    hint(m_comma, ParseHint::tr("a trailing comma: JSON allows no comma before \"}\""));
                    return false;
                }
                ++m_at;
                closed();
                return true;
            }
            if (c == '"') {
                if (!skipScalar())
                    return false;
                m_keyEnd = m_at;
                m_expect = Expect::Colon;
                return true;
            }
            if (isWordChar(c))
                hint(m_at, ParseHint::tr("an unquoted key: JSON keys take double quotes"));
            return false;
        case Expect::Colon:
            if (c != ':') {
                hint(m_keyEnd, ParseHint::tr("a missing colon: type \":\" after the key, before its value"));
                return false;
            }
            ++m_at;
            m_expect = Expect::Value;
            return true;
        case Expect::FirstValue:
        case Expect::Value:
            if (c == ']' && !m_open.isEmpty() && m_open.back() == '[') {
                if (m_expect == Expect::Value) {
                    hint(m_comma, ParseHint::tr("a trailing comma: JSON allows no comma before \"]\""));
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
            if (m_at == m_valueEnd && c != '"' && ranOn())
                hint(m_stringStart, ParseHint::tr("a missing closing quote: the string that starts here runs on into what "
                                                   "follows; type the quote where it should end"));
            else if (c == '"' || c == '{' || c == '[' || isWordChar(c))
                hint(m_valueEnd, inObject() ? ParseHint::tr("a missing comma: members are separated by \",\"")
                                            : ParseHint::tr("a missing comma: values are separated by \",\""));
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
    int m_keyEnd = 0;   // one past the last key
    int m_stringStart = -1; // the opening quote of the last string
    int m_stringEnd = -1;   // one past its closing quote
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
