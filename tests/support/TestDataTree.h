#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QSize>
#include <QString>

// The data directory of the running test program: <exe dir>/../../data, as the module
// resolves it. Each test program has a tree of its own.
class TestDataTree
{
public:
    TestDataTree();

    QString root() const { return m_root.absolutePath(); }
    QString dataDir() const { return root() + QStringLiteral("/data"); }
    QString modelDir() const { return dataDir() + QStringLiteral("/model"); }
    QString imageDir() const { return dataDir() + QStringLiteral("/back_pixmap"); }
    QString configPath() const { return modelDir() + QStringLiteral("/ButtonGroupWidget.json"); }

    // An empty data directory with "model" and "back_pixmap".
    void reset() const;
    void writeConfig(const QByteArray &content) const;
    void writeFile(const QString &path, const QByteArray &content) const;
    // A solid PNG in the image directory.
    void writeImage(const QString &name, const QColor &color = Qt::darkCyan, const QSize &size = {16, 16}) const;
    // A one-bit PNG of that size: a few kilobytes on disk, however many pixels it decodes to.
    void writeLargeImage(const QString &name, const QSize &size) const;
    // An image of several blank one-bit frames of that size: a TIFF of as many pages, or a GIF
    // of as many frames. A few kilobytes a frame, however many pixels they decode to.
    enum class Frames { Tiff, Gif };
    void writeFrames(const QString &name, Frames format, const QSize &size, int count) const;

    // Every file below the data directory with a digest of its content, for "nothing changed".
    QByteArray snapshot() const;

private:
    QDir m_root;
};
