#pragma once

#include <QDir>

namespace DataDirectory {

// The directory <module dir>/../../data/<leaf>. Every step that cannot be taken is skipped,
// so a missing directory leaves the walk where it was.
QDir subdirectory(const QString &leaf);

// The image folder of a configuration file that stands in <data>/model: <data>/back_pixmap.
QString imageDirBeside(const QString &configFile);

// Where the configuration file is looked for: ButtonGroupWidget.json in the "model"
// subdirectory, not made absolute, whether or not it exists.
QString configFilePath();

} // namespace DataDirectory
