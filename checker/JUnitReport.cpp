/*
 * Gathers each checked path as a suite of named cases and writes them all as one XML document at
 * the end. add() makes the cases that apply to the path, then sorts its diagnostics into them by
 * kind; finish() counts what was gathered and writes it. The suites stay in m_suites between the
 * two, so nothing reaches the stream before finish(). Call finish() once, after the last add(): it
 * does not clear the suites.
 */
#include "JUnitReport.h"

#include "ConfigChecker.h"
#include "NativePath.h"

#include <QTextStream>
#include <QXmlStreamWriter>

namespace {

using Kind = Diagnostic::Kind;

// The kinds a search of folders finds instead of a configuration.
bool isSearchKind(Kind kind)
{
    return kind == Kind::FolderUnreadable || kind == Kind::LinkLoop || kind == Kind::NoConfiguration;
}

// The checks that are made of a file before its content is read.
bool isFileKind(Kind kind)
{
    return kind == Kind::CannotRead || kind == Kind::TooLarge || kind == Kind::EmptyFile || kind == Kind::ParseError
        || kind == Kind::ParseHint;
}

QString where(const Diagnostic &diagnostic)
{
    return diagnostic.line > 0 ? QString::number(diagnostic.line) + QLatin1Char(':') + QString::number(diagnostic.column) + QStringLiteral(": ")
                               : QString();
}

} // namespace

JUnitReport::JUnitReport(QTextStream &out)
    : m_out(out)
{
}

void JUnitReport::add(const ConfigChecker &checker)
{
    QVector<Case> cases;
    // Maps a kind's number to its place in cases, or -1 where the kind gets no case. The two
    // numbers differ as soon as a kind is left out, so cases cannot be indexed by kind.
    QVector<int> caseOf(Diagnostic::kindCount, -1);
    for (int kind = 0; kind < Diagnostic::kindCount; ++kind) {
        const bool search = isSearchKind(Kind(kind));
        // A configuration gets the cases that are not search kinds, any other path gets only the
        // search kinds: when the two flags are equal, the kind does not belong to this path.
        if (search == checker.isConfiguration())
            continue;
        Case testCase{QString(Diagnostic::kindId(Kind(kind))), {}, {}, {}};
        // Without this, content checks that never ran would have no failures and count as passed.
        // The file kinds keep their normal outcome, since they tell why the content was not
        // reached.
        if (checker.isConfiguration() && !checker.parsed() && !isFileKind(Kind(kind)))
            testCase.skipped = QStringLiteral("not checked: the file cannot be read or does not parse");
        caseOf[kind] = cases.size();
        cases << testCase;
    }
    for (const Diagnostic &diagnostic : checker.diagnostics()) {
        const int index = caseOf.at(int(diagnostic.kind));
        if (index < 0)
            continue;
        Case &testCase = cases[index];
        const QString line = where(diagnostic) + diagnostic.text;
        if (diagnostic.severity == Diagnostic::Error)
            testCase.failures << line;
        else
            testCase.output << Diagnostic::severityName(diagnostic.severity) + QStringLiteral(": ") + line;
    }
    m_suites << Suite{NativePath::display(checker.filePath()), cases};
}

void JUnitReport::finish()
{
    int tests = 0;
    int failures = 0;
    int skipped = 0;
    // The root element's attributes must be written before its children, so the totals are counted
    // in a pass of their own. A case counts once however many failures it holds: three errors of
    // one kind add 1.
    for (const Suite &suite : qAsConst(m_suites)) {
        for (const Case &testCase : suite.cases) {
            ++tests;
            failures += testCase.failures.isEmpty() ? 0 : 1;
            skipped += testCase.skipped.isEmpty() ? 0 : 1;
        }
    }
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("testsuites"));
    writer.writeAttribute(QStringLiteral("name"), QStringLiteral("bgw-preview check"));
    writer.writeAttribute(QStringLiteral("tests"), QString::number(tests));
    writer.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    writer.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("skipped"), QString::number(skipped));
    for (const Suite &suite : qAsConst(m_suites)) {
        int suiteFailures = 0;
        int suiteSkipped = 0;
        for (const Case &testCase : suite.cases) {
            suiteFailures += testCase.failures.isEmpty() ? 0 : 1;
            suiteSkipped += testCase.skipped.isEmpty() ? 0 : 1;
        }
        writer.writeStartElement(QStringLiteral("testsuite"));
        writer.writeAttribute(QStringLiteral("name"), suite.name);
        writer.writeAttribute(QStringLiteral("tests"), QString::number(suite.cases.size()));
        writer.writeAttribute(QStringLiteral("failures"), QString::number(suiteFailures));
        writer.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("skipped"), QString::number(suiteSkipped));
        for (const Case &testCase : suite.cases) {
            writer.writeStartElement(QStringLiteral("testcase"));
            writer.writeAttribute(QStringLiteral("classname"), suite.name);
            writer.writeAttribute(QStringLiteral("name"), testCase.name);
            for (const QString &failure : testCase.failures) {
                writer.writeStartElement(QStringLiteral("failure"));
                writer.writeAttribute(QStringLiteral("type"), testCase.name);
                writer.writeAttribute(QStringLiteral("message"), failure);
                writer.writeEndElement();
            }
            if (!testCase.skipped.isEmpty()) {
                writer.writeStartElement(QStringLiteral("skipped"));
                writer.writeAttribute(QStringLiteral("message"), testCase.skipped);
                writer.writeEndElement();
            }
            if (!testCase.output.isEmpty())
                writer.writeTextElement(QStringLiteral("system-out"), testCase.output.join(QLatin1Char('\n')));
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    m_out << xml;
}
