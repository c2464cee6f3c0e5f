/*
 * Gives each severity a fixed lower-case word, with "note" as the fallback.
 */
#include "Diagnostic.h"

QString Diagnostic::severityName(Severity severity)
{
    switch (severity) {
    case Error: return QStringLiteral("error");
    case Warning: return QStringLiteral("warning");
    case Note: break;
    }
    return QStringLiteral("note");
}
