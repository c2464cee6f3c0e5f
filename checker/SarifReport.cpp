/*
 * Turns the findings of checked files into one SARIF log. add() makes a result object of each
 * finding and holds it in memory; nothing reaches the stream until finish(), which wraps the
 * results with the tool, its rules and the base folder's URI. Results point at rules by position
 * and at files by a URI relative to that base, so both sides must keep to the same kind numbers
 * and the same folder.
 */
#include "SarifReport.h"

#include "ConfigChecker.h"
#include "KindDescription.h"
#include "NativePath.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QUrl>

namespace {

const QString baseId = QStringLiteral("SRCROOT");

// Note leaves the switch by break, so that the return below serves it and a value outside the
// enumeration alike.
QString level(Diagnostic::Severity severity)
{
    switch (severity) {
    case Diagnostic::Error: return QStringLiteral("error");
    case Diagnostic::Warning: return QStringLiteral("warning");
    case Diagnostic::Note: break;
    }
    return QStringLiteral("note");
}

// "duplicate-key" as "DuplicateKey": the rule's name as SARIF's readers show it.
QString ruleName(const QString &id)
{
    QString name;
    // Empty parts are skipped because at(0) needs a character to read: "a--b" gives "AB".
    const QStringList words = id.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (const QString &word : words)
        name += word.at(0).toUpper() + word.mid(1);
    return name;
}

QJsonObject text(const QString &text)
{
    return QJsonObject{{QStringLiteral("text"), text}};
}

QJsonArray rules()
{
    QJsonArray all;
    // Kinds go in by rising number from 0, so a rule's place in the array equals its kind;
    // ruleIndex in add() relies on this.
    for (int kind = 0; kind < Diagnostic::kindCount; ++kind) {
        const QString id = Diagnostic::kindId(Diagnostic::Kind(kind));
        const KindDescription description = KindDescription::of(Diagnostic::Kind(kind));
        all << QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("name"), ruleName(id)},
                           {QStringLiteral("shortDescription"), text(description.title)},
                           {QStringLiteral("fullDescription"), text(description.description)},
                           {QStringLiteral("help"), text(description.help)}};
    }
    return all;
}

} // namespace

SarifReport::SarifReport(QTextStream &out, const Tool &tool, const QDir &base)
    : m_out(out)
    , m_tool(tool)
    , m_base(base)
{
}

QString SarifReport::relativeUri(const QDir &base, const QString &path)
{
    // A relative path is resolved against base, not the process's current folder, and an absolute
    // one is taken as it is. With base /work, "/work/a b/x.json" becomes "a%20b/x.json": the slash
    // is exempt from the encoding so that the path's segments stay apart.
    const QString relative = base.relativeFilePath(base.absoluteFilePath(path));
    return QString::fromLatin1(NativePath::encode(relative).toPercentEncoding("/"));
}

void SarifReport::add(const ConfigChecker &checker)
{
    const QString uri = relativeUri(m_base, checker.filePath());
    for (const Diagnostic &diagnostic : checker.diagnostics()) {
        QJsonObject physical{
            {QStringLiteral("artifactLocation"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("uriBaseId"), baseId}}}};
        // A finding about the file as a whole stands at its start.
        physical.insert(QStringLiteral("region"),
                        diagnostic.line > 0 ? QJsonObject{{QStringLiteral("startLine"), diagnostic.line},
                                                          {QStringLiteral("startColumn"), diagnostic.column}}
                                            : QJsonObject{{QStringLiteral("byteOffset"), 0}, {QStringLiteral("byteLength"), 0}});
        QJsonObject result{{QStringLiteral("ruleId"), QString(Diagnostic::kindId(diagnostic.kind))},
                           {QStringLiteral("ruleIndex"), int(diagnostic.kind)},
                           {QStringLiteral("level"), level(diagnostic.severity)},
                           {QStringLiteral("message"), text(diagnostic.text)},
                           {QStringLiteral("locations"), QJsonArray{QJsonObject{{QStringLiteral("physicalLocation"), physical}}}}};
        m_results << result;
    }
}

void SarifReport::finish()
{
    const QString root = QUrl::fromLocalFile(m_base.absolutePath() + QLatin1Char('/')).toString(QUrl::FullyEncoded);
    const QJsonObject driver{{QStringLiteral("name"), m_tool.name},
                             {QStringLiteral("version"), m_tool.version},
                             {QStringLiteral("semanticVersion"), m_tool.version},
                             {QStringLiteral("informationUri"), m_tool.informationUri},
                             {QStringLiteral("rules"), rules()}};
    // executionSuccessful says that the check ran, not that the files are free of findings, so it
    // is true even when results hold errors. columnKind must agree with how the findings' columns
    // are counted, or viewers mark the wrong place after a character that takes two UTF-16 units.
    const QJsonObject run{{QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
                          {QStringLiteral("invocations"), QJsonArray{QJsonObject{{QStringLiteral("executionSuccessful"), true}}}},
                          {QStringLiteral("originalUriBaseIds"),
                           QJsonObject{{baseId, QJsonObject{{QStringLiteral("uri"), root}}}}},
                          {QStringLiteral("columnKind"), QStringLiteral("unicodeCodePoints")},
                          {QStringLiteral("results"), m_results}};
    const QJsonObject log{
        {QStringLiteral("$schema"),
         QStringLiteral("https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json")},
        {QStringLiteral("version"), QStringLiteral("2.1.0")},
        {QStringLiteral("runs"), QJsonArray{run}}};
    m_out << QJsonDocument(log).toJson(QJsonDocument::Indented);
}
