#pragma once

#include <QString>

// Keys for new entries. The module orders its buttons by their keys compared as text ("1",
// "10", "2"), so a new entry's key decides where its button stands.
namespace EntryKey {

// A key that sorts after previous and before next, as the module compares keys; null
// previous: before next, null next: after previous. A whole number where one fits (the
// smallest that does), else previous with a suffix ("1.1"); a null QString when no key of a
// few more letters, digits, '-', '.' or '_' fits (next is previous and a rest that begins
// below '-', such as a space).
QString between(const QString *previous, const QString *next);

} // namespace EntryKey
