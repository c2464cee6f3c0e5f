/*
 * Tells whether a path lies in the program's own tree or below a folder holding CMakeCache.txt.
 * Both public functions first resolve the path through realPath, and an empty result there ends
 * the search with an empty answer. why tests the program's tree first, then hands its resolved
 * path to buildTree.
 */
#include "LaidBack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Where path really is: its links resolved, also when it is not made yet (a new bar), by way
// of the nearest folder above it that is there.
QString realPath(const QString &path)
{
    QString rest;
    QFileInfo at(QFileInfo(path).absoluteFilePath());
    while (!at.exists()) {
        const QString parent = at.absolutePath();
        // The root is its own parent: without this test the climb would never end there.
        if (parent == at.absoluteFilePath())
            return QString();
        // Missing names are put back in front, one by one: for /a/new/x.json with only /a there,
        // rest is "x.json", then "new/x.json".
        rest = rest.isEmpty() ? at.fileName() : at.fileName() + QLatin1Char('/') + rest;
        at = QFileInfo(parent);
    }
    const QString real = at.canonicalFilePath();
    if (real.isEmpty())
        return QString();
    return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest);
}

} // namespace

namespace LaidBack {

QString buildTree(const QString &path)
{
    const QString real = realPath(path);
    if (real.isEmpty())
        return QString();
    QDir dir(QFileInfo(real).isDir() ? real : QFileInfo(real).absolutePath());
    while (true) {
        if (QFileInfo(dir.filePath(QStringLiteral("CMakeCache.txt"))).isFile())
            return dir.absolutePath();
        if (!dir.cdUp())
            return QString();
    }
}

QString why(const QString &file, const QString &programTree)
{
    const QString real = realPath(file);
    if (real.isEmpty())
        return QString();
    const QString tree = QDir(programTree).canonicalPath();
    // The added slash keeps siblings out: a tree /src/tool does not match /src/tool2/x.json.
    if (!tree.isEmpty() && real.startsWith(tree + QLatin1Char('/')))
        return QCoreApplication::translate("LaidBack", "%1 is the sample in this program's own tree %2: the next build or update lays it back over what "
                              "is saved there.")
            .arg(file, tree);
    const QString build = buildTree(real);
    if (!build.isEmpty())
        return QCoreApplication::translate("LaidBack", "%1 is in the build tree %2: the next build may lay it back or remove it, and what is saved "
                              "there with it.")
            .arg(file, build);
    return QString();
}

} // namespace LaidBack
