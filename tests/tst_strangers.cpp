// The tools run by root against another local user who plants links, renames files and
// takes locks where that user may: in a shared temporary folder, one folder up from the file,
// in a site's folders for new, in a folder every user may write, on the writers' lock, in
// the recovery folder and its records, and in the log's lines. Each test runs the attack
// itself, as nobody (setpriv), and checks that it leads nowhere.
#include "ConfigFile.h"
#include "PrivateTree.h"
#include "RecoveryFile.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;
constexpr char sample[] = "{\n    \"1\": {\"name\": \"Trends\", \"used\": 1, \"opt\": 1, \"data\": \"d\"}\n}\n";

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QProcessEnvironment headless()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return environment;
}

// Debian's own: one in root's home (pyenv) is no program nobody may run.
QString python()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
}

// The words that run a program as nobody, or why they cannot.
QString asNobody(QStringList *words)
{
    if (::geteuid() != 0)
        return QStringLiteral("needs root, to have another user at hand");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return QStringLiteral("setpriv (util-linux) is needed to act as another user");
    if (python().isEmpty())
        return QStringLiteral("Debian's python3 is needed for the other user's moves");
    *words = QStringList{setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    return QString();
}

// Runs a few lines of Python as nobody, to its end.
ToolResult nobodyRuns(const QString &script, const QStringList &arguments = {})
{
    QStringList words;
    if (!asNobody(&words).isEmpty())
        return ToolResult();
    return runTool(words.takeFirst(), words + QStringList{python(), QStringLiteral("-c"), script} + arguments);
}

// The other user's moves, running on while root works; it ends by itself after a while, or
// when asked to.
class Attack
{
public:
    explicit Attack(const QString &script, const QStringList &arguments)
    {
        QStringList words;
        if (!asNobody(&words).isEmpty())
            return;
        m_process.start(words.takeFirst(), words + QStringList{python(), QStringLiteral("-c"), script} + arguments);
    }
    ~Attack() { stop(); }
    Attack(const Attack &) = delete;
    Attack &operator=(const Attack &) = delete;

    bool started() { return m_process.waitForStarted(); }
    // Waits until the script says it is at work.
    bool ready()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return false;
        }
        return m_process.readLine().trimmed() == "ready";
    }
    // Ends it; what it said it did, one line per deed.
    QStringList stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(30000);
        }
        m_said += QString::fromUtf8(m_process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return m_said;
    }

private:
    QProcess m_process;
    QStringList m_said;
};

// A folder tree for one attack: base is root's, 0755, so that nobody can enter it.
struct Scene
{
    QTemporaryDir dir;
    Scene() { ::chmod(native(dir.path()).constData(), 0755); }
    QString path(const QString &name) const { return dir.filePath(name); }
    bool folder(const QString &name, mode_t mode, uid_t owner = 0, gid_t group = 0) const
    {
        const QByteArray made = native(path(name));
        return ::mkdir(made.constData(), 0700) == 0 && ::chown(made.constData(), owner, group) == 0 && ::chmod(made.constData(), mode) == 0;
    }
    bool file(const QString &name, const QByteArray &text, mode_t mode = 0644) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.setPermissions(QFileDevice::ReadOwner)
            && ::chmod(native(path(name)).constData(), mode) == 0;
    }
};

ToolResult preview(const QStringList &arguments, const QProcessEnvironment &environment = headless())
{
    return runTool(QStringLiteral(BGW_STAGED_PREVIEW), arguments, QDir::tempPath(), environment);
}

} // namespace

class StrangersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aSharedTemporaryFolderIsNotUsed_data();
    void aSharedTemporaryFolderIsNotUsed();
    void aSweepInAFolderOthersMayChangeEmptiesNothing();
    void aLinkOneFolderUpLeadsNowhereElse_data();
    void aLinkOneFolderUpLeadsNowhereElse();
    void theImagesCopiedInFollowNoLinkOneFolderUp();
    void newFollowsNoPlantedLink_data();
    void newFollowsNoPlantedLink();
    void aFolderEveryUserMayWriteIsRefused();
    void aCopySwappedAsItIsRenamedIsNotReportedAsSaved();
    void aStrangerCannotHoldTheSaves();
    void aRecordNamesNoImageOutsideTheFolder();
    void theRecoveryFolderFollowsNoLinkOnTheWay();
    void aKilledRecordWriteLeavesNoCopy();
    void aTemporaryFolderCannotForgeALogLine();

private:
    QString m_data; // this run's XDG_DATA_HOME, removed at the end
};

void StrangersTest::initTestCase()
{
    QStringList words;
    const QString unable = asNobody(&words);
    if (!unable.isEmpty())
        QSKIP(qPrintable(unable));
    // nobody runs the staged program's folder too: every folder above it must let it in.
    if (nobodyRuns(QStringLiteral("import os, sys; sys.exit(0 if os.access(sys.argv[1], os.X_OK) else 1)"), {QDir::tempPath()})
            .exitCode
        != 0)
        QSKIP("nobody may not enter the temporary folder");
    m_data = QDir::tempPath() + QStringLiteral("/tst_strangers-data-") + QString::number(::getpid());
    qputenv("XDG_DATA_HOME", native(m_data));
}

void StrangersTest::cleanupTestCase()
{
    if (!m_data.isEmpty())
        QDir(m_data).removeRecursively();
}

void StrangersTest::aSharedTemporaryFolderIsNotUsed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("owner");
    QTest::newRow("every user may write it, not sticky") << 0777 << uint(0);
    QTest::newRow("another user's, as su leaves it") << 0700 << uint(nobody);
}

void StrangersTest::aSharedTemporaryFolderIsNotUsed()
{
    // A TMPDIR that nobody may change: nobody renames each private tree that appears there
    // away and puts a link to root's folder in its place.
    QFETCH(int, mode);
    QFETCH(uint, owner);
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("shared"), mode_t(mode), owner, owner));
    QVERIFY(scene.folder(QStringLiteral("victim"), 0700));
    QVERIFY(scene.file(QStringLiteral("victim/keep"), "root's", 0600));
    QVERIFY(scene.file(QStringLiteral("ButtonGroupWidget.json"), sample));
    Attack attack(QStringLiteral("import os, sys, time\n"
                                 "shared, victim = sys.argv[1], sys.argv[2]\n"
                                 "print('ready', flush=True)\n"
                                 "end = time.time() + 60\n"
                                 "while time.time() < end:\n"
                                 "    for name in os.listdir(shared):\n"
                                 "        if name.startswith('bgw-preview-') and not os.path.islink(os.path.join(shared, name)):\n"
                                 "            try:\n"
                                 "                os.rename(os.path.join(shared, name), os.path.join(shared, 'moved-' + name))\n"
                                 "                os.symlink(victim, os.path.join(shared, name))\n"
                                 "                print('swapped', name, flush=True)\n"
                                 "            except OSError:\n"
                                 "                pass\n"),
                  {scene.path(QStringLiteral("shared")), scene.path(QStringLiteral("victim"))});
    QVERIFY(attack.started() && attack.ready());
    QProcessEnvironment environment = headless();
    environment.insert(QStringLiteral("TMPDIR"), scene.path(QStringLiteral("shared")));
    const ToolResult result = preview({QStringLiteral("--config"), scene.path(QStringLiteral("ButtonGroupWidget.json")),
                                       QStringLiteral("--screenshot"), scene.path(QStringLiteral("bar.png"))},
                                      environment);
    const QStringList swapped = attack.stop();
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(swapped.isEmpty(), qPrintable(swapped.join(QLatin1Char('\n'))));
    QCOMPARE(contentOf(scene.path(QStringLiteral("victim/keep"))), QByteArray("root's"));
    QVERIFY2(result.err.contains(QStringLiteral("the temporary folder %1 is not used").arg(scene.path(QStringLiteral("shared")))),
             qPrintable(result.err));
    const QStringList modules = result.out.filter(QRegularExpression(QStringLiteral("^module: ")));
    QCOMPARE(modules.size(), 1);
    QVERIFY2(!modules.constFirst().startsWith(QStringLiteral("module: ") + scene.path(QStringLiteral("shared"))), qPrintable(modules.constFirst()));
}

void StrangersTest::aSweepInAFolderOthersMayChangeEmptiesNothing()
{
    // A tree of root's left by a killed preview, in a folder every user may write: while root
    // sweeps, nobody puts a link to root's folder in the tree's place, again and again.
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("shared"), 0777));
    QVERIFY(scene.folder(QStringLiteral("victim"), 0700));
    QVERIFY(scene.file(QStringLiteral("victim/keep"), "root's", 0600));
    const QString tree = QStringLiteral("shared/bgw-preview-AbCdEf");
    // Its owner file names a process long gone (pid 1 started later than at tick 1). No
    // sweep works in such a folder: the tree is left.
    QVERIFY(scene.folder(tree, 0700));
    QVERIFY(scene.file(tree + QStringLiteral("/owner"), "1 1\n"));
    QCOMPARE(PrivateTree::removeOrphans(scene.path(QStringLiteral("shared"))), 0);
    QVERIFY(QFileInfo::exists(scene.path(tree + QStringLiteral("/owner"))));
    Attack attack(QStringLiteral("import os, sys, time\n"
                                 "shared, victim = sys.argv[1], sys.argv[2]\n"
                                 "tree = os.path.join(shared, 'bgw-preview-AbCdEf')\n"
                                 "print('ready', flush=True)\n"
                                 "end = time.time() + 60\n"
                                 "while time.time() < end:\n"
                                 "    try:\n"
                                 "        os.rename(tree, tree + '.away')\n"
                                 "        os.symlink(victim, tree)\n"
                                 "        time.sleep(0.0005)\n"
                                 "        os.unlink(tree)\n"
                                 "        os.rename(tree + '.away', tree)\n"
                                 "    except OSError:\n"
                                 "        pass\n"),
                  {scene.path(QStringLiteral("shared")), scene.path(QStringLiteral("victim"))});
    QVERIFY(attack.started() && attack.ready());
    QElapsedTimer sweeping;
    sweeping.start();
    // Swept again and again, the tree made again whenever it went.
    while (sweeping.elapsed() < 3000 && QFileInfo::exists(scene.path(QStringLiteral("victim/keep")))) {
        // (nobody may move it away at any moment: a failed step is no fault of the sweep's)
        if (scene.folder(tree, 0700))
            (void)scene.file(tree + QStringLiteral("/owner"), "1 1\n");
        PrivateTree::removeOrphans(scene.path(QStringLiteral("shared")));
    }
    attack.stop();
    QCOMPARE(contentOf(scene.path(QStringLiteral("victim/keep"))), QByteArray("root's"));
}

void StrangersTest::aLinkOneFolderUpLeadsNowhereElse_data()
{
    // Each command with a path through w/sub, where nobody made sub -> ../prod in w, a folder
    // of nobody's; prod is root's, and nobody may not write in it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("wouldWrite"); // in prod
    QTest::newRow("edit") << QStringList{QStringLiteral("edit"), QStringLiteral("w/sub/ButtonGroupWidget.json"), QStringLiteral("--set"),
                                         QStringLiteral("1.name=Changed")}
                          << QStringLiteral("ButtonGroupWidget.json");
    QTest::newRow("schema FILE") << QStringList{QStringLiteral("schema"), QStringLiteral("w/sub/schema.json")} << QStringLiteral("schema.json");
    QTest::newRow("new") << QStringList{QStringLiteral("new"), QStringLiteral("w/sub/site")} << QStringLiteral("site");
}

void StrangersTest::aLinkOneFolderUpLeadsNowhereElse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, wouldWrite);
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("w"), 0755, nobody, nobody));
    QVERIFY(scene.folder(QStringLiteral("prod"), 0755));
    QVERIFY(scene.file(QStringLiteral("prod/ButtonGroupWidget.json"), sample));
    QCOMPARE(nobodyRuns(QStringLiteral("import os, sys; os.symlink('../prod', sys.argv[1])"), {scene.path(QStringLiteral("w/sub"))}).exitCode, 0);
    const QStringList before = entries(scene.path(QStringLiteral("prod")));
    const ToolResult result = runTool(QStringLiteral(BGW_STAGED_PREVIEW), arguments, scene.dir.path(), headless());
    QVERIFY2(result.finished && result.exitCode != 0, qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral(": cannot ")), qPrintable(result.err));
    QCOMPARE(contentOf(scene.path(QStringLiteral("prod/ButtonGroupWidget.json"))), QByteArray(sample));
    QCOMPARE(entries(scene.path(QStringLiteral("prod"))), before);
    QVERIFY(wouldWrite == QLatin1String("ButtonGroupWidget.json") || !before.contains(wouldWrite));
}

void StrangersTest::theImagesCopiedInFollowNoLinkOneFolderUp()
{
    // Design's Save makes the image folder and copies images into it as new makes a site:
    // through w/sub -> ../prod, planted by nobody in a folder of nobody's.
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("w"), 0755, nobody, nobody));
    QVERIFY(scene.folder(QStringLiteral("prod"), 0755));
    QCOMPARE(nobodyRuns(QStringLiteral("import os, sys; os.symlink('../prod', sys.argv[1])"), {scene.path(QStringLiteral("w/sub"))}).exitCode, 0);
    QString why;
    QVERIFY(!ConfigFile::makeFolders(scene.path(QStringLiteral("w/sub/back_pixmap")), &why));
    QVERIFY2(why.contains(QStringLiteral("Permission denied")), qPrintable(why));
    QVERIFY(!ConfigFile::create(scene.path(QStringLiteral("w/sub/evil.png")), "png", &why));
    QCOMPARE(entries(scene.path(QStringLiteral("prod"))), QStringList());
}

void StrangersTest::newFollowsNoPlantedLink_data()
{
    // "tmp" is sticky and every user may write it, as /tmp is; the link leads to a folder
    // only root may enter.
    QTest::addColumn<QString>("folders"); // nobody's, in tmp
    QTest::addColumn<QString>("link"); // nobody's, to root's folder
    QTest::newRow("the site itself") << QString() << QStringLiteral("tmp/site");
    QTest::newRow("site/data") << QStringLiteral("site") << QStringLiteral("tmp/site/data");
    QTest::newRow("site/data/model") << QStringLiteral("site site/data") << QStringLiteral("tmp/site/data/model");
}

void StrangersTest::newFollowsNoPlantedLink()
{
    QFETCH(QString, folders);
    QFETCH(QString, link);
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("tmp"), 01777));
    QVERIFY(scene.folder(QStringLiteral("rootonly"), 0700));
    const QString script = QStringLiteral("import os, sys\n"
                                          "for folder in sys.argv[3].split():\n"
                                          "    os.mkdir(os.path.join(sys.argv[1], 'tmp', folder))\n"
                                          "os.symlink(sys.argv[2], os.path.join(sys.argv[1], sys.argv[4]))\n");
    QCOMPARE(nobodyRuns(script, {scene.dir.path(), scene.path(QStringLiteral("rootonly")), folders, link}).exitCode, 0);
    const ToolResult result = runTool(QStringLiteral(BGW_STAGED_PREVIEW), {QStringLiteral("new"), scene.path(QStringLiteral("tmp/site"))},
                                      scene.dir.path(), headless());
    QVERIFY2(result.finished && result.exitCode != 0, qPrintable(result.err));
    QCOMPARE(entries(scene.path(QStringLiteral("rootonly"))), QStringList());
}

void StrangersTest::aFolderEveryUserMayWriteIsRefused()
{
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("open"), 0777));
    QVERIFY(scene.file(QStringLiteral("open/ButtonGroupWidget.json"), sample));
    const ToolResult result = runTool(QStringLiteral(BGW_STAGED_PREVIEW),
                                      {QStringLiteral("edit"), scene.path(QStringLiteral("open/ButtonGroupWidget.json")),
                                       QStringLiteral("--set"), QStringLiteral("1.name=Changed")},
                                      scene.dir.path(), headless());
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("is not saved: every user may write in the folder %1, which is not sticky")
                                     .arg(scene.path(QStringLiteral("open")))),
             qPrintable(result.err));
    QCOMPARE(contentOf(scene.path(QStringLiteral("open/ButtonGroupWidget.json"))), QByteArray(sample));
    QCOMPARE(entries(scene.path(QStringLiteral("open"))), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void StrangersTest::aCopySwappedAsItIsRenamedIsNotReportedAsSaved()
{
    // A folder nobody's group may write (no user's rights to take: root works with its own).
    // While root's edit writes a large file's new copy, nobody renames a file of its own over
    // the copy, again and again. A save either holds root's change or says it failed.
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("group"), 0770, 0, nobody));
    QByteArray large = "{\n    \"1\": {\"name\": \"Trends\", \"used\": 1, \"opt\": 1, \"data\": \"d\"},\n    \"2\": {\"data\": \"";
    large += QByteArray(8 << 20, 'x') + "\"}\n}\n";
    const QString file = scene.path(QStringLiteral("group/ButtonGroupWidget.json"));
    Attack attack(QStringLiteral("import os, sys, time\n"
                                 "folder = sys.argv[1]\n"
                                 "mine = os.path.join(folder, 'mine')\n"
                                 "text = b'{\"1\": {\"name\": \"NOBODY WAS HERE\", \"used\": 1, \"opt\": 1}}'\n"
                                 "print('ready', flush=True)\n"
                                 "end = time.time() + 60\n"
                                 "while time.time() < end:\n"
                                 "    for name in os.listdir(folder):\n"
                                 "        if '.~bgw-saving-' in name:\n"
                                 "            try:\n"
                                 "                with open(mine, 'wb') as f: f.write(text)\n"
                                 "                os.rename(mine, os.path.join(folder, name))\n"
                                 "                print('swapped', flush=True)\n"
                                 "            except OSError:\n"
                                 "                pass\n"),
                  {scene.path(QStringLiteral("group"))});
    QVERIFY(attack.started() && attack.ready());
    int refused = 0;
    for (int round = 0; round < 4; ++round) {
        QVERIFY(scene.file(QStringLiteral("group/ButtonGroupWidget.json"), large));
        const QString name = QStringLiteral("Root %1").arg(round);
        const ToolResult result = runTool(QStringLiteral(BGW_STAGED_PREVIEW),
                                          {QStringLiteral("edit"), file, QStringLiteral("--set"), QStringLiteral("1.name=") + name},
                                          scene.dir.path(), headless());
        QVERIFY(result.finished);
        const QByteArray now = contentOf(file);
        if (result.exitCode == 2) {
            ++refused;
            QVERIFY2(result.err.contains(QStringLiteral("another file was put in place of the new copy")), qPrintable(result.err));
            continue;
        }
        QVERIFY2(result.exitCode <= 1 && now.contains("\"name\": \"" + name.toUtf8() + '"'),
                 qPrintable(QStringLiteral("round %1, exit %2: the file holds %3").arg(round).arg(result.exitCode).arg(QString::fromUtf8(now.left(80)))));
    }
    const QStringList swapped = attack.stop();
    qInfo("nobody swapped the copy %lld times; %d saves said they failed", qint64(swapped.size()), refused);
}

void StrangersTest::aStrangerCannotHoldTheSaves()
{
    // nobody may read the folder and the file, not write them: it takes every lock it can
    // open, on the folder and on the file, and holds them while root saves.
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("site"), 0755));
    QVERIFY(scene.file(QStringLiteral("site/ButtonGroupWidget.json"), sample));
    Attack attack(QStringLiteral("import os, sys, time, fcntl\n"
                                 "held = []\n"
                                 "for path in sys.argv[1:]:\n"
                                 "    fd = os.open(path, os.O_RDONLY)\n"
                                 "    fcntl.flock(fd, fcntl.LOCK_EX)\n"
                                 "    try:\n"
                                 "        fcntl.lockf(fd, fcntl.LOCK_SH)\n"
                                 "    except OSError:\n"
                                 "        pass\n"
                                 "    held.append(fd)\n"
                                 "print('ready', flush=True)\n"
                                 "time.sleep(60)\n"),
                  {scene.path(QStringLiteral("site")), scene.path(QStringLiteral("site/ButtonGroupWidget.json"))});
    QVERIFY(attack.started() && attack.ready());
    const ToolResult result = runTool(QStringLiteral(BGW_STAGED_PREVIEW),
                                      {QStringLiteral("edit"), scene.path(QStringLiteral("site/ButtonGroupWidget.json")),
                                       QStringLiteral("--set"), QStringLiteral("1.name=Changed")},
                                      scene.dir.path(), headless());
    attack.stop();
    QVERIFY2(result.finished && result.exitCode <= 1, qPrintable(result.err));
    QVERIFY(contentOf(scene.path(QStringLiteral("site/ButtonGroupWidget.json"))).contains("\"name\": \"Changed\""));
}

void StrangersTest::aRecordNamesNoImageOutsideTheFolder()
{
    // A record planted in the recovery folder names images to copy in with folder parts.
    Scene scene;
    QVERIFY(scene.file(QStringLiteral("ButtonGroupWidget.json"), sample));
    RecoveryFile recovery(scene.path(QStringLiteral("ButtonGroupWidget.json")));
    QString error;
    QVERIFY2(recovery.open(&error), qPrintable(error));
    const QString planted = QFileInfo(recovery.path()).fileName().section(QLatin1Char('-'), 0, 0) + QStringLiteral("-planted.design");
    QJsonObject copies;
    for (const char *name : {"../../abs/rootonly8/evil.png", "/abs/rootonly8/evil.png", "sub/evil.png", "..", ".", "", "good.png"})
        copies.insert(QString::fromLatin1(name), scene.path(QStringLiteral("source.png")));
    const QJsonObject record{{QStringLiteral("format"), 1},
                             {QStringLiteral("file"), scene.path(QStringLiteral("ButtonGroupWidget.json"))},
                             {QStringLiteral("base"), QString::fromLatin1(sample)},
                             {QStringLiteral("design"), QStringLiteral("{}")},
                             {QStringLiteral("copies"), copies}};
    QFile file(recovery.folder() + QLatin1Char('/') + planted);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(record).toJson());
    file.close();
    const QVector<RecoveryFile::Record> orphans = recovery.orphans(&error);
    QCOMPARE(orphans.size(), 1);
    QCOMPARE(orphans.constFirst().copies.keys(), QStringList{QStringLiteral("good.png")});
    recovery.drop(orphans.constFirst());
    recovery.remove();
}

void StrangersTest::theRecoveryFolderFollowsNoLinkOnTheWay()
{
    // XDG_DATA_HOME every user may write: nobody puts a link to root's folder one level above
    // the recovery folder.
    Scene scene;
    QVERIFY(scene.folder(QStringLiteral("data"), 0777));
    QVERIFY(scene.folder(QStringLiteral("rootonly9"), 0700));
    const QByteArray kept = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", native(scene.path(QStringLiteral("data"))));
    {
        RecoveryFile recovery(scene.path(QStringLiteral("ButtonGroupWidget.json")));
        const QString above = QFileInfo(recovery.folder()).absolutePath();
        QVERIFY2(above.startsWith(scene.path(QStringLiteral("data/"))), qPrintable(above));
        QCOMPARE(nobodyRuns(QStringLiteral("import os, sys\n"
                                           "os.makedirs(os.path.dirname(sys.argv[2]), exist_ok=True)\n"
                                           "os.symlink(sys.argv[1], sys.argv[2])\n"),
                            {scene.path(QStringLiteral("rootonly9")), above})
                     .exitCode,
                 0);
        QString error;
        QVERIFY(!recovery.open(&error));
        QVERIFY2(error.startsWith(QStringLiteral("cannot open the recovery folder ")), qPrintable(error));
    }
    qputenv("XDG_DATA_HOME", kept);
    QCOMPARE(entries(scene.path(QStringLiteral("rootonly9"))), QStringList());
}

void StrangersTest::aKilledRecordWriteLeavesNoCopy()
{
    // A window killed while it wrote its record left the record's new copy; the next window
    // on the file removes it, not the copy of a window that still lives.
    Scene scene;
    QVERIFY(scene.file(QStringLiteral("ButtonGroupWidget.json"), sample));
    RecoveryFile living(scene.path(QStringLiteral("ButtonGroupWidget.json")));
    QString error;
    QVERIFY2(living.open(&error), qPrintable(error));
    const QString prefix = QFileInfo(living.path()).fileName().section(QLatin1Char('-'), 0, 0) + QLatin1Char('-');
    const QString dead = QLatin1Char('.') + prefix + QStringLiteral("0d0d0d0d-dead-4ead-8ead-deaddeaddead.design.~bgw-saving-Ab12Cd");
    const QString alive = QLatin1Char('.') + QFileInfo(living.path()).fileName() + QStringLiteral(".~bgw-saving-Ef34Gh");
    for (const QString &name : {dead, alive}) {
        QFile copy(living.folder() + QLatin1Char('/') + name);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QVERIFY(copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    RecoveryFile next(scene.path(QStringLiteral("ButtonGroupWidget.json")));
    (void)next.orphans(&error);
    const QStringList left = entries(living.folder());
    QVERIFY2(!left.contains(dead), qPrintable(left.join(QLatin1Char(' '))));
    QVERIFY2(left.contains(alive), qPrintable(left.join(QLatin1Char(' '))));
    QFile::remove(living.folder() + QLatin1Char('/') + alive);
}

void StrangersTest::aTemporaryFolderCannotForgeALogLine()
{
    // TMPDIR's name holds a line end and a terminal's escape, and the file does not parse:
    // the module line and the module's ERROR record name the private tree.
    Scene scene;
    const QString forged = QStringLiteral("t\nconfig: forged\x1b[2J");
    QVERIFY(scene.folder(forged, 0700));
    QVERIFY(scene.file(QStringLiteral("ButtonGroupWidget.json"), "{ not json"));
    QProcessEnvironment environment = headless();
    environment.insert(QStringLiteral("TMPDIR"), scene.path(forged));
    const ToolResult result = preview({QStringLiteral("--config"), scene.path(QStringLiteral("ButtonGroupWidget.json")),
                                       QStringLiteral("--screenshot"), scene.path(QStringLiteral("bar.png"))},
                                      environment);
    QVERIFY(result.finished);
    const QStringList errors = result.err.split(QLatin1Char('\n'));
    for (const QStringList &lines : {result.out, errors}) {
        for (const QString &line : lines) {
            QVERIFY2(!line.startsWith(QLatin1String("config: forged")) && !line.contains(QChar(0x1b)), qPrintable(line));
        }
    }
    const QStringList modules = result.out.filter(QRegularExpression(QStringLiteral("^module: ")));
    QCOMPARE(modules.size(), 1);
    QVERIFY2(modules.constFirst().contains(QStringLiteral("t\\nconfig: forged\\u001b[2J/bgw-preview-")), qPrintable(modules.constFirst()));
    const QStringList records = errors.filter(QStringLiteral("CJsonReader error: "));
    QCOMPARE(records.size(), 1);
    QVERIFY2(records.constFirst().contains(QStringLiteral("t\\u000aconfig: forged\\u001b[2J/bgw-preview-")), qPrintable(records.constFirst()));
}

QTEST_GUILESS_MAIN(StrangersTest)
#include "tst_strangers.moc"
