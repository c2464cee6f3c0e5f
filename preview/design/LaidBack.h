#pragma once

#include <QString>

// Files that a build or an update of the program lays back: what is saved there is lost.
namespace LaidBack {

// Why a design saved to file would not stay, found where the file really is (links
// resolved): the sample in the program's own tree at programTree, or any file in a build tree
// (a folder CMake configured, which holds CMakeCache.txt). Empty when neither.
QString why(const QString &file, const QString &programTree);

// The build tree that holds path where it really is, or empty.
QString buildTree(const QString &path);

} // namespace LaidBack
