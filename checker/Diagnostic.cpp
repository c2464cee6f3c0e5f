#include "Diagnostic.h"

#include "Quoted.h"

QString Diagnostic::severityName(Severity severity)
{
    switch (severity) {
    case Error: return QStringLiteral("error");
    case Warning: return QStringLiteral("warning");
    case Note: break;
    }
    return QStringLiteral("note");
}

QString Diagnostic::pathText(const QStringList &path)
{
    QString text = quoted(path.value(0));
    for (int i = 1; i < path.size(); ++i)
        text += QLatin1Char('.') + path.at(i);
    return text;
}
