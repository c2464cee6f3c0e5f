#include "ImageFile.h"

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

// Opens path for reading when it is a non-empty regular file, else says what it is. The path
// is looked at before it is opened, since opening a device can have effects of its own; the
// descriptor is looked at again, in case something else took the file's place meanwhile.
State open(const QString &path, QFile *file)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    if (::stat(name.constData(), &status) != 0)
        return State::Missing;
    if (!S_ISREG(status.st_mode))
        return State::NotAFile;
    if (status.st_size == 0)
        return State::Empty;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? State::Missing : State::NotAnImage;
    struct stat opened{};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != status.st_dev
        || opened.st_ino != status.st_ino) {
        ::close(fd);
        return State::NotAFile;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return State::NotAnImage;
    }
    return State::Readable;
}

qint64 pixelsOf(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

Image read(const QString &path, Decode decode, const QSize &bound = QSize())
{
    Image image;
    QFile file;
    image.state = open(path, &file);
    if (image.state != State::Readable)
        return image;
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    image.size = reader.size();
    // A header that gives a size was read by a reader that takes the file.
    if (!image.size.isValid() && !reader.canRead()) {
        image.state = State::NotAnImage;
        return image;
    }
    // Every image of the file counts, since an icon takes them all. Counting them reads the
    // whole file, so a decode counts what it decodes instead.
    const int count = decode == Decode::Nothing ? std::max(reader.imageCount(), 1) : 1;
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
        // Further images, and a format whose header gives no size, are bounded by what they
        // decode.
        decoded += pixelsOf(next.size());
        if (decoded > pixelLimit) {
            image.images.clear();
            image.state = State::TooManyPixels;
            image.pixels = decoded;
            return image;
        }
        image.images << next;
    }
    if (image.images.isEmpty())
        image.state = State::NotAnImage;
    return image;
}

} // namespace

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
