/*
 * Turns checked paths into JSON objects and prints them. toJson() builds the object for one path
 * from the checker's findings, counts and bar model. With Paths::One, add() prints that object at
 * once and finish() does nothing; otherwise add() collects the objects in m_files and sums them in
 * m_totals, and finish() prints both in one enclosing object. QJsonObject sorts its members by
 * key, so the order of insertion does not show in the output.
 */
#include "JsonReport.h"

#include "ButtonInfoSchema.h"
#include "ConfigChecker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

QJsonObject toJson(const ConfigChecker &checker)
{
    QJsonArray diagnostics;
    for (const Diagnostic &diagnostic : checker.diagnostics()) {
        QJsonObject object{{QStringLiteral("severity"), QString(Diagnostic::severityId(diagnostic.severity))},
                           {QStringLiteral("path"), QJsonArray::fromStringList(diagnostic.path)},
                           {QStringLiteral("text"), diagnostic.text}};
        // Left out rather than written as 0, so that a program can tell a finding with no place in
        // the text.
        if (diagnostic.line > 0) {
            object.insert(QStringLiteral("line"), diagnostic.line);
            object.insert(QStringLiteral("column"), diagnostic.column);
        }
        diagnostics << object;
    }
    if (!checker.isConfiguration()) {
        return QJsonObject{{QStringLiteral("file"), checker.filePath()},
                           {QStringLiteral("result"), int(checker.result())},
                           {QStringLiteral("diagnostics"), diagnostics}};
    }

    QJsonArray buttons;
    const BarModel &model = checker.model();
    for (const BarButton &button : model.buttons) {
        // An empty signal is written as null. "rewritten" is true when the payload differs from
        // the entry's own data, as when "12" is sent as "10".
        buttons << QJsonObject{{QStringLiteral("position"), button.position},
                               {QStringLiteral("key"), button.key},
                               {QStringLiteral("caption"), button.info.name},
                               {QStringLiteral("icon"), button.info.icon},
                               {QStringLiteral("signal"), button.signal.isEmpty() ? QJsonValue() : QJsonValue(button.signal)},
                               {QStringLiteral("payload"), button.payload},
                               {QStringLiteral("rewritten"), button.payload != button.info.data}};
    }
    QJsonArray hidden;
    // Iterators are used because a range-based loop would give only the values, and the key is
    // needed too.
    for (auto entry = model.entries.constBegin(); entry != model.entries.constEnd(); ++entry) {
        if (entry->used == ButtonInfoSchema::hiddenUsed)
            hidden << QJsonObject{{QStringLiteral("key"), entry.key()}, {QStringLiteral("caption"), entry->name}};
    }
    const int entries = checker.entries();
    const int shown = checker.shown();
    QJsonObject result{{QStringLiteral("file"), checker.filePath()},
                       {QStringLiteral("result"), int(checker.result())},
                       {QStringLiteral("diagnostics"), diagnostics}};
    // Of a file that did not parse, the counts are omitted, so that it does not look like one with
    // zero entries; the bar below is written all the same.
    if (checker.parsed()) {
        result.insert(QStringLiteral("summary"), QJsonObject{{QStringLiteral("entries"), entries},
                                                             {QStringLiteral("shown"), shown},
                                                             {QStringLiteral("hidden"), entries - shown},
                                                             {QStringLiteral("errors"), checker.errors()},
                                                             {QStringLiteral("warnings"), checker.warnings()}});
    }
    result.insert(QStringLiteral("bar"), QJsonObject{{QStringLiteral("errorBar"), model.errorBar()},
                                                     {QStringLiteral("separator"), model.separator},
                                                     {QStringLiteral("separators"), model.separators()},
                                                     {QStringLiteral("buttons"), buttons},
                                                     {QStringLiteral("hidden"), hidden}});
    return result;
}

} // namespace

JsonReport::JsonReport(QTextStream &out, Paths paths)
    : m_out(out)
    , m_paths(paths)
{
}

void JsonReport::add(const ConfigChecker &checker)
{
    // Prints straight away, so a second add() in this mode would put a second object after the
    // first, and the output would no longer be one JSON document.
    if (m_paths == Paths::One) {
        m_out << QJsonDocument(toJson(checker)).toJson(QJsonDocument::Indented);
        return;
    }
    m_totals.add(checker);
    m_files.append(toJson(checker));
}

void JsonReport::finish()
{
    if (m_paths == Paths::One)
        return;
    // With no add() before it, "files" is an empty array and the object is printed all the same.
    const QJsonObject all{{QStringLiteral("files"), m_files},
                          {QStringLiteral("summary"), QJsonObject{{QStringLiteral("files"), m_totals.files},
                                                                  {QStringLiteral("errors"), m_totals.errors},
                                                                  {QStringLiteral("warnings"), m_totals.warnings}}},
                          {QStringLiteral("result"), m_totals.worst}};
    m_out << QJsonDocument(all).toJson(QJsonDocument::Indented);
}
