#pragma once

#include <QString>

namespace SameFile {

// Whether the regular files at a and b both read, and hold the same bytes.
bool bytes(const QString &a, const QString &b);

} // namespace SameFile
