#pragma once

#include "Diagnostic.h"

#include <QCoreApplication>
#include <QString>

// What a kind of finding is about, for a report that lists its rules (SARIF): a title, what
// the module does with such a text, and what to write instead.
struct KindDescription
{
    Q_DECLARE_TR_FUNCTIONS(KindDescription)

public:
    QString title;
    QString description;
    QString help;

    static KindDescription of(Diagnostic::Kind kind);
};
