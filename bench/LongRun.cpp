/*
 * Writes a generated configuration and its images into the data tree, then builds bars from them
 * in three ways and prints two tables. One table follows the heap while bars are made, painted and
 * deleted round after round; the other gives the build time and heap of many bars alive at once.
 * Both measurements call writeTree first, because the plain bars load those images and ours takes
 * its entries from that file. A Builder then hides which kind is being built and holds the decoded
 * images between bars. A QApplication must exist before any of this runs.
 */
#include "LongRun.h"

#include "CButtonGroupWidget.h"
#include "HeapMeter.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Two levels above the program's directory: /w/build/bench gives /w.
QString root()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
}

QString imagePath(const QString &name)
{
    return root() + QStringLiteral("/data/back_pixmap/") + name;
}

// The number is padded to at least two digits: 7 gives long07.png, 123 gives long123.png.
QString iconName(int i)
{
    return QStringLiteral("long%1.png").arg(i, 2, 10, QLatin1Char('0'));
}

// A configuration of entries buttons, each with an icon of its own of side pixels, and a
// separator.
void writeTree(int entries, int side)
{
    QDir().mkpath(root() + QStringLiteral("/data/back_pixmap"));
    QDir().mkpath(root() + QStringLiteral("/data/model"));
    // Each entry brings its own leading comma and the closing brace is added at the write, so the
    // text is also valid JSON with no entries.
    QByteArray json = "{\"separator\": \"longsep.png\"";
    for (int i = 0; i < entries; ++i) {
        QImage icon(side, side, QImage::Format_ARGB32);
        // Noise, so that the files are as costly to decode as real pictures.
        for (int y = 0; y < side; ++y) {
            // The entry number enters every colour channel, so the icons differ from each other;
            // the mask keeps each value within 0 to 255.
            for (int x = 0; x < side; ++x)
                icon.setPixel(x, y, qRgba((x * 7 + i * 13) & 255, (y * 11 + x * i) & 255, (x ^ y ^ i) & 255, 255));
        }
        icon.save(imagePath(iconName(i)));
        // Keys are padded to three digits, so entry 7 is "007" and text order equals number order
        // up to 999.
        json += ",\n\"" + QByteArray::number(i).rightJustified(3, '0') + "\": {\"name\": \"Display " + QByteArray::number(i)
                + "\", \"opt\": 1, \"icon\": \"" + iconName(i).toUtf8() + "\", \"data\": \"displays/" + QByteArray::number(i) + "\"}";
    }
    QImage separator(3, side, QImage::Format_ARGB32);
    separator.fill(Qt::gray);
    separator.save(imagePath(QStringLiteral("longsep.png")));
    // Truncating matters because each measurement writes its own tree over the one before. The
    // file is closed on return, before any bar is built.
    QFile file(root() + QStringLiteral("/data/model/ButtonGroupWidget.json"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json + "}") < 0)
        qFatal("bgw-bench: cannot write %s", qPrintable(file.fileName())); // bars of a file not written measure nothing
}

// The same bar built by hand in plain Qt. Images come from images: decoded for every bar, or
// once for the process.
class PlainImages
{
public:
    explicit PlainImages(bool once)
        : m_once(once)
    {
    }

    // Loading through QImage bypasses Qt's pixmap cache, which QPixmap(path) would consult.
    // Without m_once each call decodes again: a bar of 30 entries decodes 30 icons and the
    // separator 30 times.
    QPixmap pixmap(const QString &name)
    {
        if (!m_once)
            return QPixmap::fromImage(QImage(imagePath(name)));
        const auto known = m_decoded.constFind(name);
        if (known != m_decoded.constEnd())
            return *known;
        return *m_decoded.insert(name, QPixmap::fromImage(QImage(imagePath(name))));
    }

private:
    bool m_once;
    QHash<QString, QPixmap> m_decoded;
};

// The layout is already installed on the widget, so addWidget makes it the parent of each button
// and label, and deleting the bar deletes them all.
std::unique_ptr<QWidget> buildPlain(PlainImages &images, int entries)
{
    auto widget = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(widget.get());
    auto *group = new QButtonGroup(widget.get());
    QLabel *last = nullptr;
    for (int i = 0; i < entries; ++i) {
        auto *button = new QPushButton(QIcon(images.pixmap(iconName(i))), QStringLiteral("Display %1").arg(i));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        group->addButton(button, i);
        layout->addWidget(button);
        auto *label = new QLabel;
        label->setPixmap(images.pixmap(QStringLiteral("longsep.png")));
        layout->addWidget(label);
        last = label;
    }
    // A separator follows each button, so the last one is surplus. With no entries this deletes
    // null, which does nothing.
    delete last;
    layout->setContentsMargins(0, 0, 0, 0);
    return widget;
}

// The values index kindNames, so both must keep the same order.
enum class Kind { Ours, DecodePerBar, DecodeOnce };
const char *const kindNames[] = {"ours", "plain Qt, decode per bar", "plain Qt, decode once"};

// One Builder serves all the bars of a measurement: its images live as long as it does, which is
// what makes DecodeOnce decode once. The entry count reaches only the plain kinds, so it must
// match the last writeTree.
class Builder
{
public:
    Builder(Kind kind, int entries)
        : m_kind(kind)
        , m_entries(entries)
        , m_images(kind == Kind::DecodeOnce)
    {
    }

    std::unique_ptr<QWidget> build()
    {
        if (m_kind == Kind::Ours)
            return std::make_unique<CButtonGroupWidget>(nullptr, false);
        return buildPlain(m_images, m_entries);
    }

private:
    Kind m_kind;
    int m_entries;
    PlainImages m_images;
};

double mib(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// A host that makes, shows and deletes bars for months: the heap after each round.
void memoryLoop(int rounds, int barsPerRound)
{
    const int entries = 10;
    writeTree(entries, 32);
    std::printf("\nHeap over rounds of %d bars made, painted and deleted (%d entries, %d distinct 32x32 icons)\n", barsPerRound,
                entries, entries);
    // The first rounds fill caches, so growth is counted from round 10. With fewer rounds the last
    // one is used: 3 rounds give 3, and the growth shown is 0.
    const int from = std::min(10, rounds);
    const QByteArray fromName = "round " + QByteArray::number(from);
    const QByteArray span = QByteArray::number(from) + " to " + QByteArray::number(rounds);
    std::printf("%-26s %12s %12s %12s %16s %14s\n", "kind", "round 1 MiB", fromName.constData(), "last round", span.constData(), "per bar");
    for (const Kind kind : {Kind::Ours, Kind::DecodePerBar, Kind::DecodeOnce}) {
        Builder builder(kind, entries);
        const std::size_t start = HeapMeter::live();
        std::vector<std::size_t> after;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < barsPerRound; ++i) {
                std::unique_ptr<QWidget> bar = builder.build();
                bar->resize(640, 48);
                // Painted as a shown bar is: the icons go through Qt's pixmap cache.
                const QPixmap shown = bar->grab();
                (void)shown;
            }
            // Each bar is deleted at the end of its pass, so this is what the round's bars left
            // behind.
            after.push_back(HeapMeter::live() - start);
        }
        // Rounds count from 1 and the vector from 0: round 10 is element 9.
        const double atFrom = double(after.at(std::size_t(from - 1)));
        const double atLast = double(after.back());
        // With 60 rounds of 1000 bars the growth is divided by 50,000 bars. The lower bounds of 1
        // avoid dividing by zero when no rounds follow the starting one.
        std::printf("%-26s %12.2f %12.2f %12.2f %15.2f%% %11.0f B\n", kindNames[int(kind)], mib(double(after.front())), mib(atFrom),
                    mib(atLast), 100.0 * (atLast - atFrom) / std::max(atFrom, 1.0),
                    (atLast - atFrom) / std::max(1.0, double(rounds - from) * barsPerRound));
    }
    std::printf("goal: ours within 1 %% from round 10 to the last\n");
}

// A host with many bars of one configuration at once: the time to build them and what they
// hold beyond one bar.
void manyBars(int bars)
{
    const int entries = 30;
    writeTree(entries, 64);
    std::printf("\n%d bars of %d entries with %d distinct 64x64 icons, all alive at once (best of 5)\n", bars, entries, entries);
    std::printf("%-26s %12s %18s\n", "kind", "build ms", "heap over one MiB");
    for (const Kind kind : {Kind::Ours, Kind::DecodePerBar, Kind::DecodeOnce}) {
        double best = 1e300;
        double over = 0;
        for (int run = 0; run < 5; ++run) {
            // A new Builder for each run, so the decode-once images start empty every time.
            Builder builder(kind, entries);
            // A first bar, as the host's first screen: the decode-once floor and ours keep
            // their images from it.
            std::unique_ptr<QWidget> first = builder.build();
            // Taken after the first bar, so that bar and the images the Builder holds are left out
            // of the difference.
            const std::size_t one = HeapMeter::live();
            std::vector<std::unique_ptr<QWidget>> alive;
            QElapsedTimer timer;
            timer.start();
            // Starts at 1 because the first bar counts as one of them: for 50 bars, 49 are timed.
            for (int i = 1; i < bars; ++i)
                alive.push_back(builder.build());
            best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
            // Read while the bars are still alive. The time is the best of the runs, but the heap
            // is the last run's. Converting before subtracting lets the result be negative.
            over = double(HeapMeter::live()) - double(one);
        }
        std::printf("%-26s %12.2f %18.2f\n", kindNames[int(kind)], best, mib(over));
    }
    std::printf("goals: ours at most 0.6 of the decode-per-bar floor's time, and at most 5 MiB over one bar\n");
}

} // namespace

// The smoke run makes 150 bars of each kind in the memory loop, the full run 60,000. Each call
// replaces the configuration file, so the order of the two does not matter.
void runLongRun(bool smoke)
{
    if (smoke) {
        memoryLoop(3, 50);
        manyBars(5);
        return;
    }
    memoryLoop(60, 1000);
    manyBars(50);
}
