#pragma once

#include "ImageFile.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

// The images the bars of a process show, decoded once for all of them: a file is decoded
// again only when it is another file or has changed (its device, inode, size or modification
// time), so that a bar made after a change shows the new picture. The same pixels for every
// bar also keep Qt's pixmap cache from taking a new entry for each bar painted.
//
// What the cache holds stays within byteLimit; an image that does not fit is decoded for the
// bar that asks, as before. An image no bar shows any more is released when the host's event
// loop next turns (a host that replaces its bars in one go keeps them for the new bars), or at
// once when a new image would not fit otherwise.
namespace SharedImages {

constexpr qint64 byteLimit = qint64(64) << 20;

struct Shown
{
    QIcon icon;
    QPixmap pixmap; // the file's first image, for a label
    ImageFile::State state = ImageFile::State::Missing;
    QSize size;
    qint64 pixels = 0;
};

// The file at path as bar shows it: decoded once for every bar while it stays the same.
// Refused files (see ImageFile) show as missing.
Shown find(const QString &path, const void *bar);
// bar is being destroyed: what only it showed may go.
void barGone(const void *bar);

} // namespace SharedImages
