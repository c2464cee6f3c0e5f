/*
 * Collects findings in a list that only grows, turning byte offsets into line and column as each
 * is added; the counts are taken from that list.
 */
#include "Findings.h"

#include "JsonMembers.h"

#include <algorithm>

// The text is not owned: it must outlive every add() that gives an offset.
Findings::Findings(const JsonMembers *text)
    : m_text(text)
{
}

void Findings::add(Diagnostic::Kind kind, Diagnostic::Severity severity, int offset, const QStringList &path,
                   const QString &text)
{
    Diagnostic diagnostic;
    diagnostic.kind = kind;
    diagnostic.severity = severity;
    // Otherwise line and column keep their 0.
    if (offset >= 0 && m_text) {
        const JsonMembers::Position at = m_text->locate(offset);
        diagnostic.line = at.line;
        diagnostic.column = at.column;
    }
    diagnostic.path = path;
    diagnostic.text = text;
    m_all << diagnostic;
}

int Findings::errors() const
{
    // Counted afresh on each call; notes appear in neither count.
    return int(std::count_if(m_all.cbegin(), m_all.cend(), [](const Diagnostic &d) { return d.severity == Diagnostic::Error; }));
}

int Findings::warnings() const
{
    return int(std::count_if(m_all.cbegin(), m_all.cend(), [](const Diagnostic &d) { return d.severity == Diagnostic::Warning; }));
}
