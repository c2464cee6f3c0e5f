#include "TextReport.h"

#include "ConfigChecker.h"
#include "NativePath.h"

#include <QTextStream>

#include <algorithm>
#include <utility>

TextReport::TextReport(QTextStream &out, Paths paths)
    : m_out(out)
    , m_paths(paths)
{
}

void TextReport::add(const ConfigChecker &checker)
{
    m_totals.add(checker);
    const QString file = NativePath::display(checker.filePath());
    // In line order, as an editor lists them; a finding about the file as a whole first. A
    // hint on the likely cause of a parse error stays right after the error it explains. The
    // findings stay where they are: only their order is sorted.
    const QVector<Diagnostic> &all = checker.diagnostics();
    QVector<int> heads;
    for (int i = 0; i < all.size(); ++i) {
        if (i == 0 || all.at(i).kind != Diagnostic::Kind::ParseHint)
            heads << i;
    }
    std::stable_sort(heads.begin(), heads.end(), [&](int a, int b) {
        return std::make_pair(all.at(a).line, all.at(a).column) < std::make_pair(all.at(b).line, all.at(b).column);
    });
    QVector<int> order;
    order.reserve(all.size());
    for (const int head : qAsConst(heads)) {
        order << head;
        for (int hint = head + 1; hint < all.size() && all.at(hint).kind == Diagnostic::Kind::ParseHint; ++hint)
            order << hint;
    }
    for (const int index : qAsConst(order)) {
        const Diagnostic &diagnostic = all.at(index);
        m_out << file;
        if (diagnostic.line > 0)
            m_out << ':' << diagnostic.line << ':' << diagnostic.column;
        m_out << ": " << Diagnostic::severityName(diagnostic.severity) << ": " << diagnostic.text << '\n';
    }
    const QString line = checker.summary();
    if (!line.isEmpty())
        m_out << line << '\n';
}

void TextReport::finish()
{
    if (m_paths == Paths::Many)
        m_out << m_totals.line() << '\n';
}
