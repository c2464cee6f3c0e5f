#pragma once

#include "Diagnostic.h"

#include <QVector>

class JsonMembers;

// The findings of one check in the order they are made, each placed where it stands in the
// text checked.
class Findings
{
public:
    // text: where the offsets of findings stand, or null where there is no text.
    explicit Findings(const JsonMembers *text = nullptr);

    // offset: a byte offset in the text, or -1 for a finding about the file as a whole.
    void add(Diagnostic::Kind kind, Diagnostic::Severity severity, int offset, const QStringList &path,
             const QString &text);

    const QVector<Diagnostic> &all() const { return m_all; }
    int errors() const;
    int warnings() const;

private:
    const JsonMembers *m_text;
    QVector<Diagnostic> m_all;
};
