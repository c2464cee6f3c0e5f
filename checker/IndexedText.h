#pragma once

#include "JsonMembers.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QVector>

// A configuration text with what its caller already holds of it, as the edit command holds
// the text it writes, for ConfigChecker::check. Each part is taken as given (a debug build
// compares it with a fresh parse and scan).
struct IndexedText
{
    QByteArray text;
    // Qt's parse of text (QJsonDocument::fromJson), or null to have the text parsed by the
    // check, as check(text) does.
    QJsonDocument parsed;
    // The members of the top-level object as JsonMembers::membersAt gives them, or empty to
    // have them found by the check. With a null parsed, of a text whose top level's
    // punctuation is JSON's.
    QVector<JsonMembers::Member> top;
    // With a null parsed and top given: the copy Qt keeps of each of top
    // (JsonMembers::keptCopies), or empty.
    QVector<int> kept;
};
