#pragma once

#include "Diagnostic.h"

#include <QString>

// What a kind of finding is about, for a report that lists its rules (SARIF): a title, what
// the module does with such a text, and what to write instead. Programs read it, as they read
// JSON: it stays as it is in every language.
struct KindDescription
{
    QString title;
    QString description;
    QString help;

    static KindDescription of(Diagnostic::Kind kind);
};
