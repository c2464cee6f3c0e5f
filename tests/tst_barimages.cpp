// The bars of a process decode each image once: the kernel tells every opening of the image
// files (inotify), and the module opens an image only to decode it.
#include "CButtonGroupWidget.h"
#include "TestDataTree.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the openings of the files in a folder from the moment it is made.
class Openings
{
public:
    // Images written before this are not counted. If either call fails, m_fd is -1 and watching()
    // tells the test so. The descriptor is non-blocking so that of() can empty the queue without
    // waiting for more.
    explicit Openings(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Openings()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Openings(const Openings &) = delete;
    Openings &operator=(const Openings &) = delete;

    bool watching() const { return m_fd >= 0; }

    // Adds all waiting events to the totals, so a count covers the whole life of the object:
    // asking for sep.png after icon.png finds the queue empty but the count kept.
    int of(const QString &name)
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // An event on the folder itself has no name.
                if (event->len > 0)
                    ++m_counts[QFile::decodeName(event->name)];
                // Events vary in length: len includes the zero bytes that pad the name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_counts.value(name);
    }

private:
    int m_fd;
    QHash<QString, int> m_counts;
};

// Takes the centre pixel, clear of any blending at the edges when an icon is scaled to 16 x 16.
QColor iconColour(const CButtonGroupWidget &bar)
{
    return bar.findChild<QPushButton *>()->icon().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8);
}

QColor separatorColour(const CButtonGroupWidget &bar)
{
    return bar.findChild<QLabel *>()->pixmap(Qt::ReturnByValue).toImage().pixelColor(1, 1);
}

} // namespace

class BarImagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void decodedOnceForAllBars_data();
    void decodedOnceForAllBars();
    void aChangedFileIsDecodedAgain_data();
    void aChangedFileIsDecodedAgain();
    void releasedOnceNoBarShowsThem();

private:
    // Needs the application's path, which is there because QTEST_MAIN makes the application before
    // the test object.
    TestDataTree m_tree;
};

// Runs before each test row, so each starts from a new tree. The three buttons share one icon, so
// even a single bar must open it once rather than three times.
void BarImagesTest::init()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("icon.png"), Qt::darkGreen);
    m_tree.writeImage(QStringLiteral("sep.png"), Qt::gray, QSize(2, 24));
    QJsonObject top{{QStringLiteral("separator"), QStringLiteral("sep.png")}};
    for (const char *key : {"1", "2", "3"})
        top.insert(QLatin1String(key), QJsonObject{{QStringLiteral("name"), QLatin1String(key)},
                                                   {QStringLiteral("opt"), 1},
                                                   {QStringLiteral("icon"), QStringLiteral("icon.png")}});
    m_tree.writeConfig(QJsonDocument(top).toJson());
}

void BarImagesTest::decodedOnceForAllBars_data()
{
    QTest::addColumn<bool>("together");
    QTest::newRow("1,000 bars alive together") << true;
    // A host that replaces its bar deletes the old one before it makes the new.
    QTest::newRow("1,000 bars one after another") << false;
}

void BarImagesTest::decodedOnceForAllBars()
{
    QFETCH(bool, together);
    Openings openings(m_tree.imageDir());
    QVERIFY(openings.watching());
    std::vector<std::unique_ptr<CButtonGroupWidget>> bars;
    for (int i = 0; i < 1000; ++i) {
        auto bar = std::make_unique<CButtonGroupWidget>(nullptr, false);
        QCOMPARE(iconColour(*bar), QColor(Qt::darkGreen));
        QCOMPARE(separatorColour(*bar), QColor(Qt::gray));
        // A bar not kept goes at the end of its round, and no event loop runs in between: the
        // images must outlast it until the next bar.
        if (together)
            bars.push_back(std::move(bar));
    }
    QCOMPARE(openings.of(QStringLiteral("icon.png")), 1);
    QCOMPARE(openings.of(QStringLiteral("sep.png")), 1);
}

void BarImagesTest::aChangedFileIsDecodedAgain_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("written over in place, another size") << "rewrite";
    // Same size and the same time: only the inode tells them apart.
    QTest::newRow("another file put in its place") << "replace";
}

void BarImagesTest::aChangedFileIsDecodedAgain()
{
    QFETCH(QString, how);
    Openings openings(m_tree.imageDir());
    QVERIFY(openings.watching());
    const CButtonGroupWidget first(nullptr, false);
    QCOMPARE(iconColour(first), QColor(Qt::darkGreen));
    const QString icon = m_tree.imageDir() + QStringLiteral("/icon.png");
    if (how == QLatin1String("rewrite")) {
        m_tree.writeImage(QStringLiteral("icon.png"), Qt::darkRed, QSize(20, 20));
    } else {
        struct stat before{};
        QVERIFY(::stat(QFile::encodeName(icon).constData(), &before) == 0);
        // The same dimensions and a solid colour are to give a PNG of the same length, which is
        // checked below. Writing it counts as an opening of new.png, and the rename opens nothing.
        m_tree.writeImage(QStringLiteral("new.png"), Qt::darkRed);
        const QByteArray replacement = QFile::encodeName(m_tree.imageDir() + QStringLiteral("/new.png"));
        QCOMPARE(QFileInfo(QFile::decodeName(replacement)).size(), qint64(before.st_size));
        // Access and modification time are carried over to the nanosecond, in the order
        // utimensat() takes them.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, replacement.constData(), times, 0) == 0);
        QVERIFY(::rename(replacement.constData(), QFile::encodeName(icon).constData()) == 0);
    }
    const CButtonGroupWidget second(nullptr, false);
    QCOMPARE(iconColour(second), QColor(Qt::darkRed));
    // The first bar shows what it showed.
    QCOMPARE(iconColour(first), QColor(Qt::darkGreen));
    QCOMPARE(openings.of(QStringLiteral("icon.png")), 2);
    // The separator did not change, so the second bar takes it without another opening.
    QCOMPARE(openings.of(QStringLiteral("sep.png")), 1);
}

// Images outlive their last bar until posted events are handled, so sendPostedEvents() stands for
// a turn of the host's loop here. The first part expects a second decoding, the last part none,
// because second still shows the images.
void BarImagesTest::releasedOnceNoBarShowsThem()
{
    Openings openings(m_tree.imageDir());
    QVERIFY(openings.watching());
    auto first = std::make_unique<CButtonGroupWidget>(nullptr, false);
    first.reset();
    // The host's event loop turns with no bar showing the images: they go.
    QCoreApplication::sendPostedEvents();
    const CButtonGroupWidget second(nullptr, false);
    QCOMPARE(openings.of(QStringLiteral("icon.png")), 2);
    // Another bar still shows them: they stay.
    auto third = std::make_unique<CButtonGroupWidget>(nullptr, false);
    third.reset();
    QCoreApplication::sendPostedEvents();
    const CButtonGroupWidget fourth(nullptr, false);
    // Still the openings made for first and second: fourth took the images that second holds.
    QCOMPARE(openings.of(QStringLiteral("icon.png")), 2);
    QCOMPARE(iconColour(fourth), QColor(Qt::darkGreen));
}

QTEST_MAIN(BarImagesTest)
#include "tst_barimages.moc"
