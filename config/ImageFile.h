#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// How the module looks at an icon or separator image before it decodes it: one stat, then
// the image's header only. What could block, never end or take gigabytes is refused before
// a byte of it is decoded, and shows as a missing image does.
namespace ImageFile {

// Far above any icon or separator, far below what freezes a host: 4096 x 4096 pixels.
constexpr int sideLimit = 4096;
constexpr qint64 pixelLimit = qint64(sideLimit) * sideLimit;

enum class State {
    Readable,      // a regular file that one of Qt's image readers takes, small enough
    Missing,       // nothing of that name
    Unreachable,   // a folder on its way cannot be entered, so whether it is there is not known
    NotAFile,      // a directory, FIFO, device or socket: opening one can block for good
    Empty,         // a regular file of size 0, as /proc's are, which may block when read
    TooManyPixels, // its header gives more than pixelLimit pixels: a decompression bomb
    NotAnImage,    // no image reader of Qt's takes it
    RefersToFiles, // an SVG that names other files (only data: URIs and #ids are its own), or
                   // one too large to look through: what it names could block or crash
};

// What tells one version of a file from another: the same path changed, or another file put
// in its place, has another identity.
struct Identity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch

    bool isValid() const { return inode != 0 || device != 0; }
    bool operator==(const Identity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modified == other.modified;
    }
};

struct Image
{
    State state = State::Missing;
    Identity identity;    // of the file opened, when one was
    QSize size;           // from the header; the first image's, when the file holds several
    qint64 pixels = 0;    // what decoding it would take, all of its images counted
    QList<QImage> images; // decoded, by load() only: every image the file holds, as QIcon takes them
};

// Whether path names what may be an image (Readable: a regular file, not empty) or why not,
// and its identity, from one look at it; nothing is opened.
State identify(const QString &path, Identity *identity);
// The file's state and its header's size, nothing decoded.
Image header(const QString &path);
// The same, and the file decoded once when it may be.
Image load(const QString &path);
// The file's first image no larger than bound (kept in proportion), decoded at that size
// where the format allows; in images when the file may be decoded.
Image thumbnail(const QString &path, const QSize &bound);

} // namespace ImageFile
