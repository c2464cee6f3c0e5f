#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Runs the preview on an author's own file the way a host would read it: the module finds
// its configuration through its own unchanged lookup, <program dir>/../../data/model. A
// private temporary tree is laid out as a host installation, with this program and the
// module copied into <tmp>/bin/<arch>/ and the author's file and image folder linked in as
// data/model/ButtonGroupWidget.json and data/back_pixmap. The copy runs there; the tree is
// removed when it ends, also on Ctrl+C, Ctrl+\\ and a kill that can be caught: the signal is
// handed on to the copy, which is continued should it be stopped, and killed should it not
// have ended a few seconds later (which the preview says). Each tree names its owner's
// process, so that a later run removes the trees of a preview that was killed outright
// (SIGKILL), and only those.
namespace PrivateTree {

// Runs the copy with arguments and returns its exit status; 2 with a message on stderr when
// the tree cannot be made or the copy does not end by itself.
int run(const QString &configFile, const QString &imageDir, const QString &modulePath, const QStringList &arguments);

// For the copy, first thing: it dies with the preview that started it, and takes back the
// signals that a shell had that preview ignore (a script's "cmd &"), so that Ctrl+C and a
// kill reach it. Returns false when that preview is gone already.
[[nodiscard]] bool adoptByOwner();

// Design mode in a private tree: the module's file holds the unsaved design text, so that a
// bar made now shows it; and it is a link to the author's file again once there is none.
// Never written through the link: the author's file changes only on Save.
[[nodiscard]] bool showDesign(const QString &moduleFile, const QByteArray &text, QString *error);
[[nodiscard]] bool showFile(const QString &moduleFile, const QString &file, QString *error);

// The module's image folder beside moduleFile: a link to imageDir while no image waits to be
// copied in; else a folder of the tree's own with a link to each image of imageDir and to
// each waiting one where it is (name, then its file), so that a bar made now shows the
// design's pictures before Save copies them. Nothing is written in imageDir.
[[nodiscard]] bool showImages(const QString &moduleFile, const QString &imageDir, const QMap<QString, QString> &waiting, QString *error);

// Removes the trees in folder whose owner process has ended; returns how many.
int removeOrphans(const QString &folder);

} // namespace PrivateTree
