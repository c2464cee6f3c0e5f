#include "ImageFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace ImageFile {

namespace {

bool refersToFiles(const QByteArray &svg, int depth);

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

// Far above what an icon's drawing takes, inflated; a larger one is not looked through.
constexpr qint64 svgLimit = qint64(8) << 20;

// A compressed SVG inflated, or null when it is not gzip's or inflates beyond svgLimit.
QByteArray inflated(const QByteArray &compressed)
{
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip stream, as .svgz files are.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return QByteArray();
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    int status = Z_OK;
    char chunk[16384];
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(chunk, int(sizeof chunk - stream.avail_out));
        if (out.size() > svgLimit) {
            status = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

bool namesAFile(QStringView value, int depth);

// What an SVG's data: URI holds, looked through in its turn: an image in it decodes too.
// NOLINTNEXTLINE(misc-no-recursion): an SVG in a data: URI is looked through in its turn, at most four deep
bool dataNamesAFile(QStringView uri, int depth)
{
    const qsizetype comma = uri.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QStringView header = uri.left(comma);
    const QByteArray payload = header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
        ? QByteArray::fromBase64(uri.mid(comma + 1).toLatin1())
        : QByteArray::fromPercentEncoding(uri.mid(comma + 1).toLatin1());
    QBuffer buffer;
    buffer.setData(payload);
    if (!buffer.open(QIODevice::ReadOnly))
        return true;
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return false;
    if (pixelsOf(reader.size()) > pixelLimit)
        return true;
    return reader.format().startsWith("svg") && refersToFiles(reader.format() == "svgz" ? inflated(payload) : payload, depth + 1);
}

// Whether an attribute's reference leaves the file: anything but an #id or a data: URI.
// NOLINTNEXTLINE(misc-no-recursion): an SVG in a data: URI is looked through in its turn, at most four deep
bool namesAFile(QStringView value, int depth)
{
    const QStringView target = value.trimmed();
    if (target.isEmpty() || target.startsWith(QLatin1Char('#')))
        return false;
    if (target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return depth >= 4 || dataNamesAFile(target, depth);
    return true;
}

// Whether CSS text names a file: url(...) other than an #id or data:, or an @import.
// NOLINTNEXTLINE(misc-no-recursion): an SVG in a data: URI is looked through in its turn, at most four deep
bool cssNamesAFile(QStringView css, int depth)
{
    if (css.contains(QLatin1String("@import"), Qt::CaseInsensitive))
        return true;
    for (qsizetype at = css.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive); at >= 0;
         at = css.indexOf(QLatin1String("url("), at + 4, Qt::CaseInsensitive)) {
        const qsizetype end = css.indexOf(QLatin1Char(')'), at);
        QStringView target = css.mid(at + 4, end < 0 ? -1 : end - at - 4).trimmed();
        if (target.size() >= 2 && (target.front() == QLatin1Char('"') || target.front() == QLatin1Char('\'')))
            target = target.mid(1, target.size() - 2);
        if (namesAFile(target, depth))
            return true;
    }
    return false;
}

// An SVG's references, looked through as Qt's SVG reader would follow them: links (href,
// xlink:href, of any element), CSS url() and @import in attributes and style sheets, style
// sheet instructions and external entities. An SVG that is no well-formed XML is left to
// the reader, which refuses it.
// NOLINTNEXTLINE(misc-no-recursion): an SVG in a data: URI is looked through in its turn, at most four deep
bool refersToFiles(const QByteArray &svg, int depth)
{
    if (svg.isNull())
        return true;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: {
            const QXmlStreamEntityDeclarations entities = xml.entityDeclarations();
            for (const QXmlStreamEntityDeclaration &entity : entities) {
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
                    return true;
            }
            break;
        }
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget() == QLatin1String("xml-stylesheet"))
                return true;
            break;
        case QXmlStreamReader::StartElement: {
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.name() == QLatin1String("href") ? namesAFile(attribute.value(), depth)
                                                               : cssNamesAFile(attribute.value(), depth))
                    return true;
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (cssNamesAFile(xml.text(), depth))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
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
    // What an SVG names is read as it is drawn, with none of the guards above: a FIFO blocks,
    // the file itself recurses, a large picture decodes again for every reference.
    if (reader.format().startsWith("svg")) {
        const qint64 at = device->pos();
        device->seek(0);
        const QByteArray content = opened.st_size <= svgLimit ? device->read(svgLimit + 1) : QByteArray();
        device->seek(at);
        if (refersToFiles(reader.format() == "svgz" ? inflated(content) : content, 0)) {
            image.state = State::RefersToFiles;
            return image;
        }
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
