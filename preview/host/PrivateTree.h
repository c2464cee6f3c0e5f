#pragma once

#include <QString>
#include <QStringList>

// Runs the preview on an author's own file the way a host would read it: the module finds
// its configuration through its own unchanged lookup, <program dir>/../../data/model. A
// private temporary tree is laid out as a host installation, with this program and the
// module copied into <tmp>/bin/<arch>/ and the author's file and image folder linked in as
// data/model/ButtonGroupWidget.json and data/back_pixmap. The copy runs there; the tree is
// removed when it ends, also on Ctrl+C.
namespace PrivateTree {

// Runs the copy with arguments and returns its exit status; 1 with a message on stderr when
// the tree cannot be made.
int run(const QString &configFile, const QString &imageDir, const QString &modulePath, const QStringList &arguments);

} // namespace PrivateTree
