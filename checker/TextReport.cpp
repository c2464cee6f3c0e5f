#include "TextReport.h"

#include "ConfigChecker.h"
#include "NativePath.h"

#include <QTextStream>

TextReport::TextReport(QTextStream &out)
    : m_out(out)
{
}

void TextReport::add(const ConfigChecker &checker)
{
    const QString file = NativePath::display(checker.filePath());
    for (const Diagnostic &diagnostic : checker.diagnostics()) {
        m_out << file;
        if (diagnostic.line > 0)
            m_out << ':' << diagnostic.line << ':' << diagnostic.column;
        m_out << ": " << Diagnostic::severityName(diagnostic.severity) << ": " << diagnostic.text << '\n';
    }
    const QString line = checker.summary();
    if (!line.isEmpty())
        m_out << line << '\n';
}
