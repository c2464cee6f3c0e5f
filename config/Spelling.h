#pragma once

#include <QString>
#include <QStringList>

// Names an author may have meant: for "did you mean" on a misspelt member name, key or file
// name. The tools all take their guesses from here.
namespace Spelling {

// Whether written reads as a slip of meant: the same but for letter case, or at most two
// letters added, left out or changed (letter case aside).
bool looksLike(const QString &written, const QString &meant);

// Of names, the one written is closest to among those it looks like (the first of equals,
// in the order given); null where it looks like none, or is one of them.
QString closest(const QString &written, const QStringList &names);

} // namespace Spelling
