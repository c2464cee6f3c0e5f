// The sweep of private trees a killed preview left: it removes a tree only when the process
// that made it has ended, tells a reused process id by its start time, and never removes a
// tree of another user or follows a link.
#include "PrivateTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

class PrivateTreeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sweep_data();
    void sweep();
    void anotherUsersTreeStays();
    void aLinkNamedAsATreeIsNotFollowed();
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

QTEST_GUILESS_MAIN(PrivateTreeTest)
#include "tst_privatetree.moc"
