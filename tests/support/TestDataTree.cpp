/*
 * Builds and inspects the data directory two levels above the test program's own: reset() empties
 * it, the write functions put files into it, and snapshot() turns its state into text that can be
 * compared.
 */
#include "TestDataTree.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

TestDataTree::TestDataTree()
    : m_root(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."))
{
    m_root.makeAbsolute();
    // Resolves ".." and links; canonicalPath() is empty for a path that does not exist.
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
    // One bit a pixel keeps the source small in memory too: 8000 x 8000 takes 8 MB, against 256 MB
    // at 32 bits.
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    QVERIFY(image.save(imageDir() + QLatin1Char('/') + name, "PNG"));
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
        // Folders and unreadable files keep an empty digest but still get their line.
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        lines << path + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                     + QString::fromLatin1(digest) + QLatin1Char(' ') + info.symLinkTarget();
    }
    // QDirIterator promises no order, so unsorted lines could differ for an unchanged tree.
    lines.sort();
    return lines.join(QLatin1Char('\n')).toUtf8();
}
