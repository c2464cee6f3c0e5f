#include "ImageFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ImageFile {

namespace {

enum class Decode { Nothing, All, Thumbnail };

// Far above what an icon takes on disk; a larger file is not held in memory whole.
constexpr qint64 wholeReadLimit = qint64(1) << 20;

Identity identityOf(const struct stat &status)
{
    Identity identity;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
    identity.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec);
    return identity;
}

State look(const QByteArray &name, struct stat *status)
{
    if (::stat(name.constData(), status) != 0)
        return errno == EACCES ? State::Unreachable : State::Missing;
    if (!S_ISREG(status->st_mode))
        return State::NotAFile;
    if (status->st_size == 0)
        return State::Empty;
    return State::Readable;
}

// Opens path for reading when it is a non-empty regular file, else says what it is. The path
// is looked at before it is opened, since opening a device can have effects of its own; the
// descriptor is looked at again, in case something else took the file's place meanwhile.
State open(const QString &path, int *fd, struct stat *opened)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    const State state = look(name, &status);
    if (state != State::Readable)
        return state;
    *fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (*fd < 0)
        return errno == ENOENT ? State::Missing : State::NotAnImage;
    if (::fstat(*fd, opened) != 0 || !S_ISREG(opened->st_mode) || opened->st_dev != status.st_dev
        || opened->st_ino != status.st_ino) {
        ::close(*fd);
        *fd = -1;
        return State::NotAFile;
    }
    return State::Readable;
}

// The size bytes of fd, fewer should it shrink meanwhile.
bool readWhole(int fd, qint64 size, QByteArray *bytes)
{
    bytes->resize(int(size));
    qint64 used = 0;
    while (used < size) {
        const ssize_t got = ::read(fd, bytes->data() + used, size_t(size - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        used += got;
    }
    bytes->resize(int(used));
    return true;
}

qint64 pixelsOf(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

// The pixel ratio a file's name gives its images ("line@2x.png" is drawn for a screen of
// twice the density), as Qt's reader takes it from a file name. Read from memory or from
// a descriptor, the reader sees no name.
qreal pixelRatioOf(const QString &path)
{
    const QString base = QFileInfo(path).baseName();
    if (base.size() < 3)
        return 1;
    const QChar at = base.at(base.size() - 3);
    const QChar digit = base.at(base.size() - 2);
    const QChar x = base.at(base.size() - 1);
    if (at == QLatin1Char('@') && digit >= QLatin1Char('2') && digit <= QLatin1Char('9') && x == QLatin1Char('x'))
        return digit.digitValue();
    return 1;
}

Image read(const QString &path, Decode decode, const QSize &bound = QSize())
{
    Image image;
    int fd = -1;
    struct stat opened{};
    image.state = open(path, &fd, &opened);
    if (image.state != State::Readable)
        return image;
    image.identity = identityOf(opened);
    // An image to decode that is as small as icons are is read whole, in one call, and
    // decoded from memory; anything else is read only as far as the reader asks.
    QFile file;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QIODevice *device = &file;
    if (decode == Decode::All && opened.st_size <= wholeReadLimit) {
        const bool whole = readWhole(fd, opened.st_size, &bytes);
        ::close(fd);
        if (!whole || !buffer.open(QIODevice::ReadOnly)) {
            image.state = State::NotAnImage;
            return image;
        }
        device = &buffer;
    } else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        image.state = State::NotAnImage;
        return image;
    }
    // The name's suffix is a first guess, as in Qt's own loading: a file that the reader of its
    // suffix does not take goes to the reader its content names.
    QImageReader reader(device, QFileInfo(path).suffix().toLatin1());
    if (!reader.canRead()) {
        device->seek(0);
        reader.setDecideFormatFromContent(true);
        reader.setDevice(device); // drops the suffix's handler
    }
    // Every image of the file counts, since an icon takes them all. They are counted before
    // the size is read: once Qt's TIFF reader has read a header it counts one page, and goes
    // on to no other.
    const int count = std::max(reader.imageCount(), 1);
    image.size = reader.size();
    // A header that gives a size was read by a reader that takes the file.
    if (!image.size.isValid() && !reader.canRead()) {
        image.state = State::NotAnImage;
        return image;
    }
    image.pixels = pixelsOf(image.size) * count;
    if (image.pixels > pixelLimit) {
        image.state = State::TooManyPixels;
        return image;
    }
    if (decode == Decode::Nothing)
        return image;
    if (decode == Decode::Thumbnail) {
        if (image.size.isValid() && (image.size.width() > bound.width() || image.size.height() > bound.height()))
            reader.setScaledSize(image.size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        QImage first;
        if (reader.read(&first))
            image.images << first;
        return image;
    }
    qint64 decoded = 0;
    QImage next;
    while (reader.read(&next)) {
        // A format whose header gives no size, and images larger than the first, are bounded
        // by what they decode.
        decoded += pixelsOf(next.size());
        if (decoded > pixelLimit) {
            image.images.clear();
            image.state = State::TooManyPixels;
            image.pixels = decoded;
            return image;
        }
        next.setDevicePixelRatio(pixelRatioOf(path));
        image.images << next;
        // An animation's reader reads its next frame; any other reads the same image again
        // until it is told to go on to the next (TIFF's pages, an ICO's sizes).
        if (!reader.supportsAnimation() && !reader.jumpToNextImage())
            break;
    }
    if (image.images.isEmpty())
        image.state = State::NotAnImage;
    return image;
}

} // namespace

State identify(const QString &path, Identity *identity)
{
    struct stat status{};
    const State state = look(QFile::encodeName(path), &status);
    if (state == State::Readable)
        *identity = identityOf(status);
    return state;
}

Image header(const QString &path)
{
    return read(path, Decode::Nothing);
}

Image load(const QString &path)
{
    return read(path, Decode::All);
}

Image thumbnail(const QString &path, const QSize &bound)
{
    return read(path, Decode::Thumbnail, bound);
}

} // namespace ImageFile
