#pragma once

#include <QDir>

namespace DataDirectory {

// The directory <module dir>/../../data/<leaf>. Every step that cannot be taken is skipped,
// so a missing directory leaves the walk where it was.
QDir subdirectory(const QString &leaf);

} // namespace DataDirectory
