// Configurations nobody should write, and what the bar makes of them: the defined result,
// never a crash, a hang or a write.
#include "ButtonInfoSchema.h"
#include "CButtonGroupWidget.h"
#include "CJsonReader.h"
#include "LogCapture.h"
#include "RegularFile.h"
#include "TestDataTree.h"
#include "Watchdog.h"

#include <QButtonGroup>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a CButtonGroupWidget from broken, oversized or endless configurations and images, and
// checks the buttons, labels, icons and log records that come of it. QTest runs init() before each
// data row, so each row starts from a fresh tree holding one good image. A test first writes its
// files, then sets up what observes the bar (snapshot, LogCapture, OpenCount, Watchdog), and only
// then constructs the widget, whose result is checked straight after the constructor. The values
// of this enum choose what stands at the configuration's path.
enum class Setup { File, Directory, DanglingLink, LinkToValidFile, Fifo, LinkToDevZero };

// What this process has read so far, in bytes, from any file or device; -1 where the system
// does not tell.
qint64 bytesRead()
{
    // The kernel adds up in rchar what read calls return, whether from disk, cache or a device, so
    // an endless source such as /dev/zero shows here as well.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The prefix is 7 characters long, so "rchar: 4096" gives 4096.
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}

// Builds a configuration of count entries plus a separator. Keys are padded to five digits so that
// their text order is their numeric order: "00002" sorts before "00010", where "2" would sort
// after "10". This holds up to 100000 entries.
QByteArray manyEntries(int count)
{
    QByteArray json = "{\"separator\": \"i.png\"";
    for (int i = 0; i < count; ++i)
        json += ",\n\"" + QByteArray::number(i).rightJustified(5, '0') + "\": {\"name\": \"Entry " + QByteArray::number(i)
                + "\", \"used\": 1, \"opt\": 1, \"icon\": \"i.png\", \"data\": \"displays/entry/" + QByteArray::number(i) + "\"}";
    return json + "}";
}

// What stands at the path of the bad image. Each value has its own case in
// imagesThatCannotBeShownCountAsMissing(), which makes the file before the bar is built.
enum class Image { Fifo, Terminal, Empty, TooManyPixels, CutBomb, ManyPages, ManyFrames };

// Counts the opens of one file from now on.
class OpenCount
{
public:
    // The path must exist by now, since a watch is put on an existing file, and a symlink is
    // followed to its target. The descriptor is non-blocking because take() reads until nothing is
    // left.
    explicit OpenCount(const QString &path)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            // Marks the object as unusable for works() and keeps the destructor from closing the
            // descriptor a second time.
            m_fd = -1;
        }
    }
    ~OpenCount()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns its descriptor: a copy would close the same number twice.
    OpenCount(const OpenCount &) = delete;
    OpenCount &operator=(const OpenCount &) = delete;

    // False where inotify is not available or the watch could not be set; callers then leave out
    // the check on opens instead of failing.
    bool works() const { return m_fd >= 0; }
    // Empties the queue of events, so a second call sees only what came after the first.
    int take()
    {
        int opens = 0;
        // Events are read in place through a cast pointer, so the buffer needs the alignment of
        // the struct.
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        // With the queue empty the non-blocking read returns -1, which ends the loop; a blocking
        // descriptor would hang here.
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // The kernel can queue events nobody asked for, such as an overflow of the queue,
                // so the mask is tested.
                opens += (event->mask & IN_OPEN) ? 1 : 0;
                // Records vary in length: a header, then len bytes of name. Stepping by the header
                // alone would lose the place after a record that carries a name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int m_fd;
};

// A character device that blocks whoever reads it, as a terminal does: the far end of a
// pseudo-terminal that no one writes to.
class Terminal
{
public:
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test. The far
    // end can be opened only after grantpt() and unlockpt() have both succeeded, so a failure of
    // either counts as having no terminal.
    Terminal()
        : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (m_master >= 0 && (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)) {
            ::close(m_master);
            m_master = -1;
        }
    }
    // Closing the master hangs up the far end, which then no longer blocks a reader. The object
    // must therefore outlive the widget under test.
    ~Terminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Empty when no pseudo-terminal could be had.
    QString device() const { return m_master >= 0 ? QFile::decodeName(::ptsname(m_master)) : QString(); }

private:
    // Owned; -1 when no terminal could be had, which makes device() empty.
    int m_master;
};

} // namespace

// Lets QTest keep the enums in its data table, where addColumn and QFETCH pass them through
// QVariant. It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Image)

class HostileConfigsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this slot by its name before every test function and every data row; the slots
    // ending in _data fill the table for the test of the same name.
    void init();
    void definedResult_data();
    void definedResult();
    void twentyThousandEntriesShowTheFirstTenThousand();
    void imagesThatCannotBeShownCountAsMissing_data();
    void imagesThatCannotBeShownCountAsMissing();
    void anImageNamedManyTimesIsReadOnce();
    void svgsThatNameFilesCountAsMissing_data();
    void svgsThatNameFilesCountAsMissing();
    void aHugeCaptionIsShownCut_data();
    void aHugeCaptionIsShownCut();

private:
    TestDataTree m_tree;
};

void HostileConfigsTest::init()
{
    // The reset comes first, as it would otherwise take the image away again. i.png is the good
    // image that the configurations name.
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("i.png"));
}

// Each row gives what to put at the configuration's path, the bytes for it, and the expected
// outcome. In rows with -1 buttons the "used" column is a filler and is not compared.
void HostileConfigsTest::definedResult_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("buttons"); // -1: the error bar, with one ERROR record
    QTest::addColumn<int>("used");    // the first entry's "used" as read

    const QByteArray valid = R"({"a": {"name": "A", "used": 1, "opt": 1, "icon": "i.png"}})";
    QTest::newRow("empty file") << Setup::File << QByteArray() << -1 << 0;
    QTest::newRow("only whitespace") << Setup::File << QByteArray(" \t\r\n\n  ") << -1 << 0;
    QTest::newRow("UTF-8 byte-order mark") << Setup::File << QByteArray("\xef\xbb\xbf") + valid << 1 << 1;
    // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it. One bad name
    // makes the whole configuration unreadable, not just its entry.
    QTest::newRow("invalid UTF-8 in a name") << Setup::File << QByteArray("{\"a\": {\"name\": \"\xc3\x28\"}}") << -1 << 0;
    // These three bytes would encode the surrogate U+D800, which UTF-8 does not allow.
    QTest::newRow("invalid UTF-8 in a key") << Setup::File << QByteArray("{\"\xed\xa0\x80\": {}}") << -1 << 0;
    QTest::newRow("NUL bytes after the document") << Setup::File << valid + QByteArray(4, '\0') << -1 << 0;
    // The length of 10 is given because a QByteArray made from a plain literal would end at the
    // NUL and hold just the four bytes before it.
    QTest::newRow("NUL byte inside") << Setup::File << QByteArray("{\"a\"\0: {}}", 10) << -1 << 0;
    // In a raw string the escape reaches the JSON parser as written. Unlike a raw NUL it is valid
    // JSON, so the key holds a NUL character, and the button's object name is compared with that
    // whole key.
    QTest::newRow("escaped NUL in a key") << Setup::File << QByteArray(R"({"a\u0000b": {"used": 3}})") << 1 << 3;
    QTest::newRow("nesting 10000 deep")
        << Setup::File << "{\"a\": " + QByteArray(10000, '[') + QByteArray(10000, ']') + "}" << -1 << 0;
    QTest::newRow("objects nested 10000 deep")
        << Setup::File << QByteArray("{\"a\":").repeated(10000) + "1" + QByteArray(10000, '}') << -1 << 0;
    // 1 << 20 is 1048576 bytes of key; the button must carry all of it as its object name.
    QTest::newRow("key of 1 MB") << Setup::File << "{\"" + QByteArray(1 << 20, 'k') + "\": {\"used\": 1}}" << 1 << 1;
    // Beyond the largest double, about 1.8e308. The document is refused as a whole, unlike the
    // integers below, which fit a double but not an int.
    QTest::newRow("1e400") << Setup::File << QByteArray(R"({"a": {"used": 1e400}})") << -1 << 0;
    QTest::newRow("-1e400") << Setup::File << QByteArray(R"({"a": {"used": -1e400}})") << -1 << 0;
    QTest::newRow("-0") << Setup::File << QByteArray(R"({"a": {"used": -0}})") << 1 << 0;
    // One past the largest 32-bit int: the entry stays and its "used" reads as 0, neither wrapped
    // nor clamped. The next two rows expect the same below the smallest int and beyond 2^53.
    QTest::newRow("2147483648") << Setup::File << QByteArray(R"({"a": {"used": 2147483648}})") << 1 << 0;
    QTest::newRow("-2147483649") << Setup::File << QByteArray(R"({"a": {"used": -2147483649}})") << 1 << 0;
    QTest::newRow("2^53 + 2") << Setup::File << QByteArray(R"({"a": {"used": 9007199254740994}})") << 1 << 0;
    // The later value of a repeated key wins: "a" reads 5, not 2.
    QTest::newRow("duplicate keys")
        << Setup::File << QByteArray(R"({"a": {"used": 2}, "a": {"used": 5}, "b": {"used": 2}})") << 1 << 5;
    QTest::newRow("a directory where the file should be") << Setup::Directory << QByteArray() << -1 << 0;
    QTest::newRow("a dangling symlink") << Setup::DanglingLink << QByteArray() << -1 << 0;
    QTest::newRow("a symlink to a valid file") << Setup::LinkToValidFile << valid << 1 << 1;
    QTest::newRow("a FIFO") << Setup::Fifo << QByteArray() << -1 << 0;
    QTest::newRow("a symlink to /dev/zero") << Setup::LinkToDevZero << QByteArray() << -1 << 0;
    // Valid JSON all the same: only its size makes it unreadable.
    QTest::newRow("beyond the bound")
        << Setup::File << valid + QByteArray(int(RegularFile::configurationLimit) - valid.size() + 1, ' ') << -1 << 0;
    // With the row above this fixes the bound as inclusive: the padding brings the content to
    // exactly configurationLimit bytes, which is still read, while one more space gives the error
    // bar.
    QTest::newRow("at the bound") << Setup::File << valid + QByteArray(int(RegularFile::configurationLimit) - valid.size(), ' ')
                                  << 1 << 1;
}

// Puts the row's object at the configuration's path, builds a bar from it, presses and queries the
// bar, and checks that the tree is the same afterwards.
void HostileConfigsTest::definedResult()
{
    QFETCH(Setup, setup);
    QFETCH(QByteArray, content);
    QFETCH(int, buttons);
    QFETCH(int, used);

    switch (setup) {
    case Setup::File:
        m_tree.writeConfig(content);
        break;
    case Setup::Directory:
        // Makes a directory with the configuration's own name.
        QVERIFY(QDir().mkpath(m_tree.configPath()));
        break;
    case Setup::DanglingLink:
        // QFile::link() takes the target first and the name of the link second; nowhere.json is
        // never made.
        QVERIFY(QFile::link(m_tree.dataDir() + QStringLiteral("/nowhere.json"), m_tree.configPath()));
        break;
    case Setup::LinkToValidFile:
        m_tree.writeFile(m_tree.dataDir() + QStringLiteral("/real.json"), content);
        QVERIFY(QFile::link(m_tree.dataDir() + QStringLiteral("/real.json"), m_tree.configPath()));
        break;
    case Setup::Fifo:
        // With no writer at the other end, a plain blocking open for reading would wait for ever.
        QVERIFY(::mkfifo(QFile::encodeName(m_tree.configPath()).constData(), 0600) == 0);
        break;
    case Setup::LinkToDevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_tree.configPath()));
        break;
    }
    // Taken after the setup, so a difference at the end comes from the bar, and before
    // bytesRead(), so the snapshot's own reading is not charged to the bar.
    const QByteArray before = m_tree.snapshot();

    // Must exist before the widget, as the records are expected from its constructor.
    LogCapture log;
    const qint64 readBefore = bytesRead();
    {
        // Guards against a constructor that never returns, as on the FIFO or /dev/zero. The inner
        // block also destroys the widget before the last snapshot, so a write made on destruction
        // would show too.
        const Watchdog watchdog(std::string("building a bar from ") + QTest::currentDataTag(), 120);
        // The budget below is the configuration limit plus 1 MiB, which leaves room for other
        // reads such as the image and /proc/self/io itself.
        CButtonGroupWidget widget(nullptr, false);
        // No more than the bound is read, whatever the file is.
        if (readBefore >= 0)
            QVERIFY2(bytesRead() - readBefore <= RegularFile::configurationLimit + qint64(1024) * 1024,
                     qPrintable(QString::number(bytesRead() - readBefore)));
        const QList<QPushButton *> found = widget.findChildren<QPushButton *>();
        // The error bar is a single button with a fixed text and no button group, so a host finds
        // nothing in it that looks like a configured entry.
        if (buttons < 0) {
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first()->text(), QStringLiteral("配置错误!"));
            QVERIFY(!widget.findChild<QButtonGroup *>());
            QCOMPARE(log.records().size(), size_t(1));
            QCOMPARE(log.records().front().level, 40000);
        } else {
            QCOMPARE(found.size(), buttons);
            QVERIFY(log.records().empty());
            // The reader is a child of the widget, so the parsed table can be compared with the
            // buttons made from it.
            const CJsonReader *reader = widget.findChild<CJsonReader *>();
            const auto table = reader->getButtonInfoMap();
            QCOMPARE(table.first().used, used);
            QCOMPARE(found.first()->objectName(), table.firstKey());
        }
        // Whatever the bar holds, the host may press and query it.
        for (int index : {0, 1, -1, 100000})
            QVERIFY(QMetaObject::invokeMethod(&widget, "onButtonClicked", Q_ARG(int, index)));
        // Starts at a value the slot must not return, so the 0 compared below has to come from the
        // call. It is 0 for the error bar as well, and presses of -1 or 100000 must not change it.
        int checked = -1;
        QVERIFY(QMetaObject::invokeMethod(&widget, "getCheckedButton", Q_RETURN_ARG(int, checked)));
        QCOMPARE(checked, 0);
    }
    QCOMPARE(m_tree.snapshot(), before);
}

void HostileConfigsTest::twentyThousandEntriesShowTheFirstTenThousand()
{
    const QByteArray json = manyEntries(20000);
    // Makes sure the input is as big as intended: an entry takes about 100 bytes, so 20000 of them
    // come to some 2 MB.
    QVERIFY(json.size() > 1900000);
    m_tree.writeConfig(json);
    const QByteArray before = m_tree.snapshot();

    LogCapture log;
    CButtonGroupWidget widget(nullptr, false);
    // The first ten thousand, and one ERROR record for the rest.
    const int limit = ButtonInfoSchema::buttonLimit;
    const QList<QPushButton *> buttons = widget.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), limit);
    const QButtonGroup *group = widget.findChild<QButtonGroup *>();
    QCOMPARE(group->id(buttons.last()), limit - 1);
    // The limit cuts in key order: with a limit of 10000 the last button is "09999". A bar that
    // kept other entries would fail here although the number of buttons is right.
    QCOMPARE(buttons.last()->objectName(), QString::number(limit - 1).rightJustified(5, QLatin1Char('0')));
    // Separators stand between buttons, so n buttons have n - 1 labels.
    QCOMPARE(widget.findChildren<QLabel *>().size(), limit - 1);
    // One record for all the entries left out together, not one for each.
    QCOMPARE(log.records().size(), size_t(1));
    QCOMPARE(log.records().front().level, 40000);
    QVERIFY2(QString::fromStdString(log.records().front().message).contains(QLatin1String("20000 entries")),
             log.records().front().message.c_str());

    QSignalSpy graph(&widget, SIGNAL(onGraphClicked(QString, QString)));
    // The last button kept must work like the others: its own "data" is sent and its index becomes
    // the checked one.
    QVERIFY(QMetaObject::invokeMethod(&widget, "onButtonClicked", Q_ARG(int, limit - 1)));
    QCOMPARE(graph.count(), 1);
    QCOMPARE(graph.at(0).at(1).toString(), QStringLiteral("displays/entry/%1").arg(limit - 1));
    int checked = -1;
    QVERIFY(QMetaObject::invokeMethod(&widget, "getCheckedButton", Q_RETURN_ARG(int, checked)));
    QCOMPARE(checked, limit - 1);
    QCOMPARE(m_tree.snapshot(), before);
}

// Every kind of bad image is tried twice, as the separator and as the icon of two buttons. An
// expected 0 opens means the file is turned down without being opened at all.
void HostileConfigsTest::imagesThatCannotBeShownCountAsMissing_data()
{
    QTest::addColumn<Image>("image");
    QTest::addColumn<bool>("separator"); // else the icon of two buttons
    QTest::addColumn<int>("opens");      // how often the module may open it: a header read at most
    QTest::addColumn<qint64>("told");    // the pixels the log says it would decode to; 0: no log

    for (const bool separator : {false, true}) {
        const char *as = separator ? " separator" : " icon";
        QTest::newRow(QByteArray(QByteArray("a FIFO") + as).constData()) << Image::Fifo << separator << 0 << qint64(0);
        QTest::newRow(QByteArray(QByteArray("a terminal") + as).constData()) << Image::Terminal << separator << 0 << qint64(0);
        QTest::newRow(QByteArray(QByteArray("an empty file") + as).constData()) << Image::Empty << separator << 0 << qint64(0);
        // 4097 x 4097 is 16785409 pixels, just past the 4096 x 4096 = 16777216 that
        // anImageNamedManyTimesIsReadOnce() expects to be shown.
        QTest::newRow(QByteArray(QByteArray("a decompression bomb") + as).constData())
            << Image::TooManyPixels << separator << 1 << qint64(4097) * 4097;
        // Refused by its header: what follows it is never decoded, so whether it would fail
        // does not matter.
        QTest::newRow(QByteArray(QByteArray("a cut decompression bomb") + as).constData())
            << Image::CutBomb << separator << 1 << qint64(4097) * 4097;
        // Each frame within the bound, all of them past it: refused for all its frames before
        // any is decoded, not once a decode has gone past the bound.
        QTest::newRow(QByteArray(QByteArray("a TIFF of two pages") + as).constData())
            << Image::ManyPages << separator << 1 << qint64(2) * 3000 * 3000;
        // One frame is 9000000 pixels and would pass alone; fifty make 450000000, the number the
        // log must give.
        QTest::newRow(QByteArray(QByteArray("a GIF of many frames") + as).constData())
            << Image::ManyFrames << separator << 1 << qint64(50) * 3000 * 3000;
    }
}

void HostileConfigsTest::imagesThatCannotBeShownCountAsMissing()
{
    QFETCH(Image, image);
    QFETCH(bool, separator);
    QFETCH(int, opens);
    QFETCH(qint64, told);

    // The TIFF and the GIF are written under this .png name too, so the extension does not tell
    // their format.
    const QString path = m_tree.imageDir() + QStringLiteral("/bad.png");
    // Declared ahead of the widget and so destroyed after it; the far end stays open and silent
    // while the bar is built.
    const Terminal terminal;
    switch (image) {
    case Image::Fifo:
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case Image::Terminal:
        if (terminal.device().isEmpty())
            QSKIP("no pseudo-terminal can be opened here");
        QVERIFY(QFile::link(terminal.device(), path));
        break;
    case Image::Empty:
        m_tree.writeFile(path, QByteArray());
        break;
    case Image::TooManyPixels:
        // 4097 x 4097 one-bit pixels: a few kilobytes of file.
        m_tree.writeLargeImage(QStringLiteral("bad.png"), QSize(4097, 4097));
        break;
    case Image::ManyPages:
        m_tree.writeFrames(QStringLiteral("bad.png"), TestDataTree::Frames::Tiff, QSize(3000, 3000), 2);
        break;
    case Image::ManyFrames:
        m_tree.writeFrames(QStringLiteral("bad.png"), TestDataTree::Frames::Gif, QSize(3000, 3000), 50);
        break;
    case Image::CutBomb: {
        m_tree.writeLargeImage(QStringLiteral("bad.png"), QSize(4097, 4097));
        QFile file(path);
        // Cuts the pixel data but leaves the header, from which the refusal still learns the size
        // of 4097 x 4097.
        QVERIFY(file.resize(200));
        break;
    }
    }
    // As separator the bad image stands beside three good icons; as icon it is on the first two
    // buttons, and the third keeps a good one to show that the damage does not spread.
    m_tree.writeConfig(separator ? R"({"separator": "bad.png", "1": {"name": "A", "opt": 1, "icon": "i.png"},
                                      "2": {"name": "B", "opt": 1, "icon": "i.png"}, "3": {"name": "C", "opt": 1, "icon": "i.png"}})"
                                 : R"({"1": {"name": "A", "opt": 1, "icon": "bad.png"}, "2": {"name": "B", "opt": 1, "icon": "bad.png"},
                                      "3": {"name": "C", "opt": 1, "icon": "i.png"}})");
    // Set up after the file is complete, so the opens made in writing it are not seen, and before
    // the widget reads it.
    OpenCount count(path);

    LogCapture log;
    const Watchdog watchdog(std::string("building a bar with ") + QTest::currentDataTag(), 120);
    CButtonGroupWidget widget(nullptr, false);
    const QList<QPushButton *> buttons = widget.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 3);
    const QList<QLabel *> labels = widget.findChildren<QLabel *>();
    // Three buttons leave two gaps. The labels are still made for a separator that cannot be
    // shown, only without a pixmap; with no separator configured there are none.
    QCOMPARE(labels.size(), separator ? 2 : 0);
    for (const QLabel *label : labels)
        QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i)->icon().pixmap(QSize(16, 16)).isNull(), !separator && i < 2);
    if (count.works())
        QCOMPARE(count.take(), opens);
    // Only a refused bomb is told, once however often it is named.
    if (told > 0) {
        QCOMPARE(log.records().size(), size_t(1));
        // Lower than the 40000 of an ERROR record: the bar is still usable, it only lacks an
        // image.
        QCOMPARE(log.records().front().level, 30000);
        const QString message = QString::fromStdString(log.records().front().message);
        QVERIFY2(message.contains(path), qPrintable(message));
        // The spaces on both sides keep the number from matching as part of a longer one.
        QVERIFY2(message.contains(QStringLiteral(" %1 pixels ").arg(told)), qPrintable(message));
    } else {
        QVERIFY(log.records().empty());
    }
}

// Rows where "shown" is false expect no icon at all, even if part of the SVG could be drawn. An
// empty body tells the test to build an SVG around a PNG in a data: URI.
void HostileConfigsTest::svgsThatNameFilesCountAsMissing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("shown");
    const auto svg = [](const QByteArray &inside) {
        return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="16" height="16">)"
               + inside + "</svg>";
    };
    const QByteArray square = R"(<rect width="16" height="16" fill="#00ff00"/>)";
    // Qt's SVG reader would block on the FIFO for good, and recurse on itself until the stack ends.
    QTest::newRow("an image that is a FIFO") << svg(R"(<image xlink:href="fifo" width="16" height="16"/>)") << false;
    // bad.svg is the name under which the test writes the body.
    QTest::newRow("an image that is the SVG itself") << svg(R"(<image href="bad.svg" width="16" height="16"/>)") << false;
    QTest::newRow("an image by its absolute path") << svg(R"(<image xlink:href="/etc/hostname" width="16" height="16"/>)") << false;
    // Nothing writes other.svg or other.css: naming another file is enough for the image to count
    // as missing.
    QTest::newRow("a use of another file") << svg(R"(<use xlink:href="other.svg#shape"/>)") << false;
    QTest::newRow("a fill from another file") << svg(R"svg(<rect width="16" height="16" fill="url(other.svg#paint)"/>)svg") << false;
    QTest::newRow("a style sheet that imports") << svg(R"svg(<style>@import url(other.css);</style>)svg" + square) << false;
    // The entity is declared but never used, and the square would draw without it; the declaration
    // alone rules the image out.
    QTest::newRow("an external entity")
        << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY e SYSTEM "fifo">]>)") + svg(square) << false;
    // 30000 x 30000 pixels in a few bytes of data: URI, decoded again for every reference.
    QTest::newRow("a data: image of too many pixels") << QByteArray() << false;
    QTest::newRow("a drawing of its own") << svg(square) << true;
    QTest::newRow("a fill of its own") << svg(R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#00ff00"/></linearGradient></defs>)"
                                             R"svg(<rect width="16" height="16" fill="url(#g)"/>)svg")
                                       << true;
    QTest::newRow("a data: image") << QByteArray() << true;
}

// What an SVG names is read with none of the image guards: it counts as missing unless all it
// shows is its own (its drawing, #ids and data: URIs), and each of those is bounded as a file is.
void HostileConfigsTest::svgsThatNameFilesCountAsMissing()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, shown);
    if (!QImageReader::supportedImageFormats().contains("svg"))
        QSKIP("Qt's SVG image plugin is not installed (Debian: libqt5svg5, libqt6svg6); scripts/deps test installs it");
    // Made for every row, so that the rows naming "fifo" point at a real FIFO beside the SVG.
    QVERIFY(::mkfifo(QFile::encodeName(m_tree.imageDir() + QStringLiteral("/fifo")).constData(), 0600) == 0);
    if (body.isEmpty()) {
        // A PNG in a data: URI, small or a bomb.
        const QString png = m_tree.imageDir() + QStringLiteral("/inside.png");
        // The row's expected result chooses the picture: a small green one that must show, or one
        // of 900000000 pixels that must not.
        if (shown)
            m_tree.writeImage(QStringLiteral("inside.png"), Qt::green);
        else
            m_tree.writeLargeImage(QStringLiteral("inside.png"), QSize(30000, 30000));
        QFile file(png);
        QVERIFY(file.open(QIODevice::ReadOnly));
        body = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="16" height="16">)"
               R"(<image width="16" height="16" xlink:href="data:image/png;base64,)"
               + file.readAll().toBase64() + R"("/></svg>)";
    }
    m_tree.writeFile(m_tree.imageDir() + QStringLiteral("/bad.svg"), body);
    m_tree.writeConfig(R"({"1": {"name": "A", "opt": 1, "icon": "bad.svg"}, "2": {"name": "B", "opt": 1, "icon": "i.png"}})");

    const Watchdog watchdog(std::string("building a bar with an SVG: ") + QTest::currentDataTag(), 120);
    CButtonGroupWidget widget(nullptr, false);
    const QList<QPushButton *> buttons = widget.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 2);
    const QImage icon = buttons.first()->icon().pixmap(QSize(16, 16)).toImage();
    // A blank but valid icon would not pass as missing: the pixmap itself has to be null.
    QCOMPARE(icon.isNull(), !shown);
    // The middle of the 16 x 16 icon. Each drawing that may be shown is green there, which proves
    // that it was rendered and not merely accepted.
    if (shown)
        QCOMPARE(icon.pixelColor(8, 8), QColor(Qt::green));
}

void HostileConfigsTest::anImageNamedManyTimesIsReadOnce()
{
    // A different image, so that the check for unequal cache keys below has something to differ
    // from.
    m_tree.writeImage(QStringLiteral("j.png"), Qt::darkRed);
    // The largest image the module shows, named by every button and as the separator.
    m_tree.writeLargeImage(QStringLiteral("large.png"), QSize(4096, 4096));
    // large.png is named four times: as the separator and by the first, third and fourth buttons.
    m_tree.writeConfig(R"({"separator": "large.png", "1": {"name": "A", "opt": 1, "icon": "large.png"},
                           "2": {"name": "B", "opt": 1, "icon": "j.png"}, "3": {"name": "C", "opt": 1, "icon": "large.png"},
                           "4": {"name": "D", "opt": 1, "icon": "large.png"}})");
    OpenCount count(m_tree.imageDir() + QStringLiteral("/large.png"));
    LogCapture log;
    CButtonGroupWidget widget(nullptr, false);
    const QList<QPushButton *> buttons = widget.findChildren<QPushButton *>();
    const QList<QLabel *> labels = widget.findChildren<QLabel *>();
    QCOMPARE(buttons.size(), 4);
    QCOMPARE(labels.size(), 3);
    QVERIFY(log.records().empty());
    // A single open has to serve for both the checks on the image and its decoding, for all the
    // places that name it.
    if (count.works())
        QCOMPARE(count.take(), 1);
    // One decoded copy: the host sees the same pixels on every button and label.
    const QIcon shared = buttons.at(0)->icon();
    QVERIFY(!shared.isNull());
    // Kept at full size, not scaled down for the buttons.
    QCOMPARE(shared.availableSizes(), QList<QSize>{QSize(4096, 4096)});
    // Equal cache keys mean that the icons share their data; icons decoded apart would have
    // different keys even with the same pixels.
    QCOMPARE(buttons.at(2)->icon().cacheKey(), shared.cacheKey());
    QCOMPARE(buttons.at(3)->icon().cacheKey(), shared.cacheKey());
    QVERIFY(buttons.at(1)->icon().cacheKey() != shared.cacheKey());
    const QPixmap pixmap = labels.at(0)->pixmap(Qt::ReturnByValue);
    QCOMPARE(pixmap.size(), QSize(4096, 4096));
    for (const QLabel *label : labels)
        QCOMPARE(label->pixmap(Qt::ReturnByValue).cacheKey(), pixmap.cacheKey());
}

void HostileConfigsTest::aHugeCaptionIsShownCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    // The bound counts UTF-16 units, and the ellipsis U+2026 is one of them: 4097 units are cut to
    // 4095 plus the ellipsis, again 4096.
    const QString bound(4096, QLatin1Char('x'));
    QTest::newRow("at the bound") << bound << bound;
    QTest::newRow("one past the bound") << bound + QLatin1Char('y') << bound.left(4095) + QChar(0x2026);
    // A character of two UTF-16 units across the cut is dropped whole.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes units 4095 and 4096, so a cut after 4095 would leave half of it. Dropping it
    // whole gives 4094 units and the ellipsis, 4095 in all.
    QTest::newRow("a character across the cut")
        << QString(4094, QLatin1Char('x')) + emoji + QStringLiteral("tail") << QString(4094, QLatin1Char('x')) + QChar(0x2026);
    QTest::newRow("a million characters") << QString(1000000, QLatin1Char('z')) << QString(4095, QLatin1Char('z')) + QChar(0x2026);
}

void HostileConfigsTest::aHugeCaptionIsShownCut()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // Written through QJsonDocument, which takes care of quoting and encoding the name.
    QJsonObject entry{{QStringLiteral("name"), name}, {QStringLiteral("opt"), 1}, {QStringLiteral("icon"), QStringLiteral("i.png")},
                      {QStringLiteral("data"), QStringLiteral("displays/long")}};
    m_tree.writeConfig(QJsonDocument(QJsonObject{{QStringLiteral("1"), entry}}).toJson());

    CButtonGroupWidget widget(nullptr, false);
    QPushButton *button = widget.findChild<QPushButton *>();
    QCOMPARE(button->text(), shown);
    QVERIFY(button->sizeHint().isValid());
    // The host hears the whole name.
    QSignalSpy graph(&widget, SIGNAL(onGraphClicked(QString, QString)));
    // Goes through the button's own click, unlike the tests that invoke the slot by name, so the
    // connection from button to widget is tested as well.
    button->click();
    QCOMPARE(graph.count(), 1);
    // The signal must carry the name as configured, so it cannot be taken from the text on the
    // button, which has been cut.
    QCOMPARE(graph.at(0).at(0).toString(), name);
}

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included here, after the class.
QTEST_MAIN(HostileConfigsTest)
#include "tst_hostileconfigs.moc"
