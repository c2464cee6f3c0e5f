/*
 * Keeps the data tree that a test program shares with the module: makes its folders, writes
 * configurations and images into it, and sums up its content as text. The paths are worked out
 * from the program's own place, so an application object must exist first. TIFF and GIF files of
 * several frames are put together byte by byte, with blank frames that stay small on disk. A
 * failed QVERIFY or QCOMPARE in a writer marks the test as failed but by default returns from the
 * writer alone.
 */
#include "TestDataTree.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <vector>

namespace {

void put16(QByteArray &bytes, int value)
{
    bytes += char(value & 0xff);
    bytes += char((value >> 8) & 0xff);
}

void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, int(value & 0xffff));
    put16(bytes, int(value >> 16));
}

// Little-endian, one strip a page, PackBits-compressed rows of white.
QByteArray tiffPages(const QSize &size, int count)
{
    QByteArray row;
    for (int left = (size.width() + 7) / 8; left > 0; left -= 128) {
        const int run = qMin(left, 128);
        // A run is stored as 257 - run and the byte to repeat, a single byte as a literal with
        // header 0. A width of 1000 gives 125 bytes, so one pair with header 132, which PackBits
        // reads as -124: 125 copies.
        row += run == 1 ? char(0) : char(257 - run);
        row += char(0);
    }
    const QByteArray strip = row.repeated(size.height());
    QByteArray file("II*\0", 4);
    // Where the offset of the next page's directory goes: the header's, then each directory's.
    int link = file.size();
    put32(file, 0);
    for (int page = 0; page < count; ++page) {
        const quint32 stripOffset = quint32(file.size());
        file += strip;
        // TIFF wants each directory on an even offset.
        if (file.size() % 2)
            file += char(0);
        QByteArray offset;
        put32(offset, quint32(file.size()));
        // Fills in the link left as 0 by the header or the page before, now that the directory's
        // place is known. For a first page of 16 x 16 the strip takes 32 bytes from offset 8, so
        // 40 goes to offset 4.
        file.replace(link, 4, offset);
        // The entries stand in ascending tag order, as TIFF requires. put32 suits the SHORT values
        // too: in little-endian order they fill the first two of the four bytes.
        const struct
        {
            int tag;
            int type; // 3 SHORT, 4 LONG
            quint32 value;
        } entries[] = {{256, 4, quint32(size.width())}, {257, 4, quint32(size.height())}, {258, 3, 1}, {259, 3, 32773},
                       {262, 3, 0}, {273, 4, stripOffset}, {277, 3, 1}, {278, 4, quint32(size.height())},
                       {279, 4, quint32(strip.size())}};
        const int entryCount = int(sizeof entries / sizeof entries[0]);
        put16(file, entryCount);
        for (const auto &entry : entries) {
            put16(file, entry.tag);
            put16(file, entry.type);
            put32(file, 1);
            put32(file, entry.value);
        }
        link = file.size();
        put32(file, 0);
    }
    return file;
}

// Two colours, every frame of index 0, LZW-coded as GIF decoders read it.
QByteArray gifFrames(const QSize &size, int count)
{
    QByteArray file("GIF89a");
    put16(file, size.width());
    put16(file, size.height());
    file += char(0x80); // a global table of two colours
    file += char(0);
    file += char(0);
    file += QByteArray("\0\0\0\xff\xff\xff", 6);
    constexpr int minimum = 2;
    constexpr int clear = 1 << minimum;
    constexpr int end = clear + 1;
    for (int frame = 0; frame < count; ++frame) {
        file += QByteArray("\x21\xf9\x04\0\x0a\0\0\0", 8); // a tenth of a second each
        file += char(0x2c);
        put16(file, 0);
        put16(file, 0);
        put16(file, size.width());
        put16(file, size.height());
        file += char(0);
        file += char(minimum);
        QByteArray data;
        quint32 bits = 0;
        int held = 0;
        int width = minimum + 1;
        int next = end + 1;
        const auto writeCode = [&](int code) {
            bits |= quint32(code) << held;
            held += width;
            while (held >= 8) {
                data += char(bits & 0xff);
                bits >>= 8;
                held -= 8;
            }
            // The decoder's table lags one entry behind, so the width grows only after the code is
            // written. Entries start at 6: the codes 0, 6 and 7 take 3 bits, next is 8 as 7 goes
            // out, and 4 bits follow.
            if (next >= (1 << width) && width < 12)
                ++width;
        };
        // The code of a run of zeros one longer than code's, or 0 when it has none yet.
        std::vector<int> longer(4096, 0);
        writeCode(clear);
        int current = 0;
        // A pixel lengthens the current run while the table knows a longer one; else the code goes
        // out, the table gets the next length, and the pixel starts a new run. Ten pixels give 0,
        // 6, 7 and 8, for runs of 1, 2, 3 and 4.
        for (qint64 pixel = 1; pixel < qint64(size.width()) * size.height(); ++pixel) {
            if (longer[size_t(current)]) {
                current = longer[size_t(current)];
                continue;
            }
            writeCode(current);
            // Codes have at most 12 bits, so the table starts afresh before it is full; the
            // decoder does the same at the clear code.
            if (next >= 4095) {
                writeCode(clear);
                next = end + 1;
                width = minimum + 1;
                std::fill(longer.begin(), longer.end(), 0);
            } else {
                longer[size_t(current)] = next++;
            }
            current = 0;
        }
        writeCode(current);
        writeCode(end);
        if (held > 0)
            data += char(bits & 0xff);
        // GIF carries the data in blocks of at most 255 bytes, each after its length; a length of
        // 0 ends the frame's data.
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            file += char(block.size());
            file += block;
        }
        file += char(0);
    }
    file += char(0x3b);
    return file;
}

} // namespace

TestDataTree::TestDataTree()
    : m_root(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."))
{
    m_root.makeAbsolute();
    // Resolves the two steps up, so that the paths have no ".." in them.
    m_root.setPath(m_root.canonicalPath());
}

void TestDataTree::reset() const
{
    QDir(dataDir()).removeRecursively();
    QVERIFY(QDir().mkpath(modelDir()));
    QVERIFY(QDir().mkpath(imageDir()));
}

void TestDataTree::writeConfig(const QByteArray &content) const
{
    writeFile(configPath(), content);
}

void TestDataTree::writeFile(const QString &path, const QByteArray &content) const
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), qint64(content.size()));
}

void TestDataTree::writeImage(const QString &name, const QColor &color, const QSize &size) const
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(imageDir() + QLatin1Char('/') + name, "PNG"));
}

void TestDataTree::writeLargeImage(const QString &name, const QSize &size) const
{
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    QVERIFY(image.save(imageDir() + QLatin1Char('/') + name, "PNG"));
}

void TestDataTree::writeFrames(const QString &name, Frames format, const QSize &size, int count) const
{
    writeFile(imageDir() + QLatin1Char('/') + name, format == Frames::Tiff ? tiffPages(size, count) : gifFrames(size, count));
}

QByteArray TestDataTree::snapshot() const
{
    QStringList lines;
    QDirIterator it(dataDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray digest;
        QFile file(path);
        // A link to a file is digested through to its target; a folder or an unreadable file
        // leaves the digest empty.
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        lines << path + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                     + QString::fromLatin1(digest) + QLatin1Char(' ') + info.symLinkTarget();
    }
    // QDirIterator promises no order, and snapshots are to be compared as text.
    lines.sort();
    return lines.join(QLatin1Char('\n')).toUtf8();
}
