// The sweep of private trees a killed preview left: it removes a tree only when the process
// that made it has ended, tells a reused process id by its start time, and never removes a
// tree of another user or follows a link. And the module's file in a tree: it shows the
// unsaved design or links to the author's file, and never writes through that link.
#include "PrivateTree.h"
#include "SmallDisk.h"
#include "Watchdog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The owner file's text for a process: its id and its start time, field 22 of /proc/PID/stat.
QByteArray stampOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return QByteArray::number(pid) + ' ' + fields.value(19);
}

// The id of a process that has ended: one this test started and waited for.
qint64 endedPid()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForFinished())
        return -1;
    return process.processId() > 0 ? process.processId() : qint64(::getpid()) + 100000;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Everything in folder, hidden names too: a write leaves nothing beside the file.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

constexpr char authorsText[] = "{\"1\": {\"name\": \"Author\", \"used\": 1, \"opt\": 1}}";

} // namespace

class PrivateTreeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sweep_data();
    void sweep();
    void anotherUsersTreeStays();
    void aLinkNamedAsATreeIsNotFollowed();
    void theDesignIsShown_data();
    void theDesignIsShown();
    void designAndFileTakeTurns();
};

void PrivateTreeTest::sweep_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("owner"); // the owner file's text; empty: there is none
    QTest::addColumn<bool>("swept");

    const QByteArray self = stampOf(QCoreApplication::applicationPid());
    const QByteArray selfPid = QByteArray::number(QCoreApplication::applicationPid());
    QTest::newRow("owner running") << "bgw-preview-aB3xYz" << self + '\n' << false;
    QTest::newRow("owner ended") << "bgw-preview-aB3xYz" << QByteArray::number(endedPid()) + " 12345\n" << true;
    // The id is alive, but another process has it now: the owner is gone.
    QTest::newRow("owner's id reused") << "bgw-preview-aB3xYz" << selfPid + ' ' + QByteArray::number(self.split(' ').value(1).toLongLong() + 1) + '\n'
                                       << true;
    QTest::newRow("owner file without a start time") << "bgw-preview-aB3xYz" << selfPid + '\n' << true;
    QTest::newRow("a tree being made") << "bgw-preview-aB3xYz" << QByteArray() << false;
    QTest::newRow("not a tree's name") << "bgw-preview-aB3xY" << QByteArray::number(endedPid()) + " 1\n" << false;
    QTest::newRow("not a tree's name either") << "other-aB3xYz" << QByteArray::number(endedPid()) + " 1\n" << false;
}

void PrivateTreeTest::sweep()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, owner);
    QFETCH(bool, swept);
    QVERIFY(!stampOf(QCoreApplication::applicationPid()).endsWith(' '));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString tree = folder.filePath(name);
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/bin/x86_64")));
    if (!owner.isEmpty()) {
        QFile file(tree + QStringLiteral("/owner"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(owner), owner.size());
    }
    QCOMPARE(PrivateTree::removeOrphans(folder.path()), swept ? 1 : 0);
    QCOMPARE(QFileInfo::exists(tree), !swept);
}

void PrivateTreeTest::anotherUsersTreeStays()
{
    if (::geteuid() != 0)
        QSKIP("giving a folder to another user needs root (CI runs as root)");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString tree = folder.filePath(QStringLiteral("bgw-preview-aB3xYz"));
    QVERIFY(QDir().mkpath(tree));
    QFile file(tree + QStringLiteral("/owner"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray::number(endedPid()) + " 1\n") > 0);
    file.close();
    // nobody's, as a preview run by nobody would have left it.
    const uid_t nobody = 65534;
    QCOMPARE(::chown(QFile::encodeName(tree).constData(), nobody, nobody), 0);
    QCOMPARE(PrivateTree::removeOrphans(folder.path()), 0);
    QVERIFY(QFileInfo::exists(tree + QStringLiteral("/owner")));
    // The same tree, once it is root's own, goes.
    QCOMPARE(::chown(QFile::encodeName(tree).constData(), 0, 0), 0);
    QCOMPARE(PrivateTree::removeOrphans(folder.path()), 1);
}

void PrivateTreeTest::aLinkNamedAsATreeIsNotFollowed()
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QVERIFY(folder.isValid() && elsewhere.isValid());
    QFile file(elsewhere.filePath(QStringLiteral("owner")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray::number(endedPid()) + " 1\n") > 0);
    file.close();
    QVERIFY(QFile::link(elsewhere.path(), folder.filePath(QStringLiteral("bgw-preview-aB3xYz"))));
    QCOMPARE(PrivateTree::removeOrphans(folder.path()), 0);
    QVERIFY(QFileInfo::exists(elsewhere.filePath(QStringLiteral("owner"))));
}

void PrivateTreeTest::theDesignIsShown_data()
{
    QTest::addColumn<QString>("before"); // what stands in the module file's place
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("shown");

    QTest::newRow("the link to the author's file") << "link" << false << true;
    QTest::newRow("an earlier design") << "design" << false << true;
    QTest::newRow("nothing") << "nothing" << false << true;
    // Opened for writing, a FIFO with no reader would block the window for good.
    QTest::newRow("a FIFO") << "fifo" << false << false;
    QTest::newRow("a folder") << "folder" << false << false;
    // The earlier design stays whole, and the failure is told.
    QTest::newRow("an earlier design, disk full") << "design" << true << false;
    QTest::newRow("the link, disk full") << "link" << true << false;
}

void PrivateTreeTest::theDesignIsShown()
{
    QFETCH(QString, before);
    QFETCH(bool, fullDisk);
    QFETCH(bool, shown);
    QTemporaryDir authors;
    QVERIFY(authors.isValid());
    const QString authorsFile = authors.filePath(QStringLiteral("ButtonGroupWidget.json"));
    QVERIFY(writeTo(authorsFile, authorsText));

    std::unique_ptr<SmallDisk> disk;
    QTemporaryDir plain;
    QString model = plain.path();
    if (fullDisk) {
        disk = std::make_unique<SmallDisk>(64);
        if (!disk->unavailable().isEmpty())
            QSKIP(qPrintable(disk->unavailable()));
        model = disk->path();
    }
    const QString moduleFile = model + QStringLiteral("/ButtonGroupWidget.json");
    const QByteArray earlier = "{\"1\": {\"name\": \"Earlier\", \"used\": 1, \"opt\": 1}}";
    QString error;
    if (before == QLatin1String("link"))
        QVERIFY(PrivateTree::showFile(moduleFile, authorsFile, &error));
    else if (before == QLatin1String("design"))
        QVERIFY(writeTo(moduleFile, earlier));
    else if (before == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(moduleFile).constData(), 0600), 0);
    else if (before == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(moduleFile));
    if (fullDisk)
        QVERIFY(disk->fill());
    const QStringList standing = entries(model);

    // Small enough to sit in a stream's buffer, where a full disk shows only when it is flushed.
    const QByteArray design = "{\"1\": {\"name\": \"Designed\", \"used\": 1, \"opt\": 1}}";
    bool placed = false;
    {
        const Watchdog watchdog("showing the design in place of a " + before.toStdString(), 60);
        placed = PrivateTree::showDesign(moduleFile, design, &error);
    }
    QCOMPARE(placed, shown);
    QCOMPARE(contentOf(authorsFile), QByteArray(authorsText));
    QVERIFY2(shown == error.isEmpty(), qPrintable(error));
    if (fullDisk)
        QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(error));
    if (shown) {
        QVERIFY(!QFileInfo(moduleFile).isSymLink());
        QCOMPARE(contentOf(moduleFile), design);
        QCOMPARE(entries(model), QStringList{QStringLiteral("ButtonGroupWidget.json")});
    } else if (before == QLatin1String("design")) {
        QCOMPARE(contentOf(moduleFile), earlier);
    }
    // A failed write leaves no copy of its own behind.
    if (!shown && before != QLatin1String("link"))
        QCOMPARE(entries(model), standing);
}

// Design turned on and off, and changed, in any order: the module's file always holds what
// the bar should show, and the author's file is never written.
void PrivateTreeTest::designAndFileTakeTurns()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    QTemporaryDir authors;
    QTemporaryDir model;
    QVERIFY(authors.isValid() && model.isValid());
    const QString authorsFile = authors.filePath(QStringLiteral("ButtonGroupWidget.json"));
    QVERIFY(writeTo(authorsFile, authorsText));
    const QString moduleFile = model.filePath(QStringLiteral("ButtonGroupWidget.json"));
    QString error;
    QVERIFY(PrivateTree::showFile(moduleFile, authorsFile, &error));

    QByteArray expected; // the design shown; empty: the author's file
    QStringList steps;
    for (int step = 0; step < 40; ++step) {
        if (random.bounded(3) == 0) {
            steps << QStringLiteral("file");
            QVERIFY2(PrivateTree::showFile(moduleFile, authorsFile, &error), qPrintable(error));
            expected.clear();
        } else {
            const QByteArray design = "{\"1\": {\"name\": \"" + QByteArray(int(random.bounded(20000)), 'd') + "\"}}";
            steps << QStringLiteral("design of %1 bytes").arg(design.size());
            QVERIFY2(PrivateTree::showDesign(moduleFile, design, &error), qPrintable(error));
            expected = design;
        }
        const QString where = QStringLiteral("seed %1, steps: %2").arg(seed).arg(steps.join(QStringLiteral(", ")));
        QVERIFY2(contentOf(authorsFile) == authorsText, qPrintable(where));
        QVERIFY2(QFileInfo(moduleFile).isSymLink() == expected.isEmpty(), qPrintable(where));
        QVERIFY2(contentOf(moduleFile) == (expected.isEmpty() ? QByteArray(authorsText) : expected), qPrintable(where));
        QVERIFY2(entries(model.path()) == QStringList{QStringLiteral("ButtonGroupWidget.json")}, qPrintable(where));
    }
}

QTEST_GUILESS_MAIN(PrivateTreeTest)
#include "tst_privatetree.moc"
