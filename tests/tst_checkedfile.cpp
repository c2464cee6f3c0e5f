// The tools' writes: through the folder that really holds a file, never a short file passed
// for a whole one, hard links and other users' files left alone, the writers' lock naming
// who holds it, and file names as the system holds them.
#include "CheckedFile.h"
#include "ConfigFile.h"
#include "FolderLock.h"
#include "NativePath.h"
#include "PendingSave.h"
#include "SmallDisk.h"
#include "TestDataTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The name a save's own temporary copy of ButtonGroupWidget.json takes: a leading dot, the file's
// name, a marker and six characters. The sweep tests use it where a file must look like a copy, so
// that its kind or its folder alone decides whether it goes.
constexpr char leftoverName[] = ".ButtonGroupWidget.json.~bgw-saving-Ab12Cd";

QByteArray native(const QString &path)
{
    return NativePath::encode(path);
}

// Uses lstat, so a link is described itself and not the file it leads to. The result of the call
// is not checked: on failure the zeroed structure comes back, and a comparison with a real inode
// or mode then fails.
struct stat statusOf(const QString &path)
{
    struct stat status{};
    ::lstat(native(path).constData(), &status);
    return status;
}

QStringList entries(const QString &folder)
{
    // Hidden is needed because the temporary copies begin with a dot, and System because Qt lists
    // links that lead nowhere only with it. Without these flags the checks that nothing was left
    // behind would pass with a copy still in the folder.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Names as the system lists them, which QDir does not for names that are not UTF-8.
QByteArrayList nativeEntries(const QString &folder)
{
    QByteArrayList names;
    // A folder that cannot be opened gives a null listing, which the loop condition turns into no
    // entries at all, so the caller gets an empty list and its comparison fails instead of readdir
    // being called on null.
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
    while (const dirent *entry = listing ? ::readdir(listing) : nullptr) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    if (listing)
        ::closedir(listing);
    // readdir gives names in no set order. Sorting them by their bytes lets callers compare the
    // list with a fixed one.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Checks writing through CheckedFile, ConfigFile, PendingSave and FolderLock against a real file
// system. Qt Test runs the private slots one by one and feeds each test that has a slot of the
// same name ending in _data one row at a time. The class has no fields: a test that touches the
// disk makes its own temporary folder or small disk, so tests can be run alone or in another
// order. Checks for other users' files need root and are skipped without it. A failed QVERIFY or
// QCOMPARE returns from the function it stands in, so later steps may rely on earlier ones.
class CheckedFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAreShownOnOneLine_data();
    void namesAreShownOnOneLine();
    void namesComeBackToTheirBytes_data();
    void namesComeBackToTheirBytes();
    void aNameThatIsNotUtf8IsReadAndSaved();
    void theSweepRemovesOnlyItsOwnCopies_data();
    void theSweepRemovesOnlyItsOwnCopies();
    void throughALinkTheCopyAndTheSweepAreInTheRealFolder();
    void aHardLinkIsKept_data();
    void aHardLinkIsKept();
    void aFileReplacedBeforeTheRenameIsKept();
    void rootKeepsTheGroupOfItsOwnFile();
    void aFullDiskFailsTheWrite_data();
    void aFullDiskFailsTheWrite();
    void aLinkIsRefusedWhereAskedAndModesKept();
    void aSecondWriterIsToldWhoHoldsTheLock();
    void aSharedLockIsJoinedOnItsThreadOnly();
    void aFileMadeOnlyWhereNoneStands();
    void anotherUsersLinkIsFollowedWithThatUsersRights_data();
    void anotherUsersLinkIsFollowedWithThatUsersRights();
    void aChangeTooWideToShowIsPlaced_data();
    void aChangeTooWideToShowIsPlaced();
};

void CheckedFileTest::namesAreShownOnOneLine_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("/a/ButtonGroupWidget.json") << QStringLiteral("/a/ButtonGroupWidget.json");
    QTest::newRow("not ASCII") << QByteArray("/安装/b.json") << QStringLiteral("/安装/b.json");
    QTest::newRow("a terminal's escape") << QByteArray("/a/\x1b[2J.json") << QStringLiteral("/a/\\u001b[2J.json");
    QTest::newRow("a new line") << QByteArray("/a/x\ny.json") << QStringLiteral("/a/x\\ny.json");
    QTest::newRow("a carriage return and a tab") << QByteArray("/a/x\r\ty") << QStringLiteral("/a/x\\u000d\\ty");
    QTest::newRow("a byte that is not UTF-8") << QByteArray("/a/caf\xe9.json") << QStringLiteral("/a/caf\\xE9.json");
    // The first two bytes of a three-byte sequence. Each is shown by itself, so no byte of the
    // name is lost from the message.
    QTest::newRow("a cut sequence") << QByteArray("/a/\xe6\x8a") << QStringLiteral("/a/\\xE6\\x8A");
    // Format characters turn or hide what follows: "/a/\u202egnp.exe" shows as "/a/exe.png".
    QTest::newRow("a right-to-left override") << QByteArray("/a/" + QByteArray::fromHex("e280ae") + "gnp.exe")
                                              << QStringLiteral("/a/\\u202egnp.exe");
    QTest::newRow("a line separator") << QByteArray("/a/x\xe2\x80\xa8y") << QStringLiteral("/a/x\\u2028y");
}

void CheckedFileTest::namesAreShownOnOneLine()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    // Goes through decode first, as display takes the decoded QString and not bytes. A byte that
    // is not UTF-8 must therefore survive decoding in some form for display to name it.
    QCOMPARE(NativePath::display(NativePath::decode(name)), shown);
}

void CheckedFileTest::namesComeBackToTheirBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("valid UTF-8") << QByteArray("报表/b.json");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9");
    // A lenient decoder would read C0 80 as U+0000 and encode it as the single byte 00, which
    // names another file or ends the name early. The z after it shows that decoding goes on behind
    // the bad bytes.
    QTest::newRow("an overlong NUL") << QByteArray("a\xc0\x80z");
    // ED A0 80 would be U+D800, half of a surrogate pair. QString can hold such a half by itself,
    // so it has to be told apart from whatever decode uses for bytes that are not UTF-8.
    QTest::newRow("an encoded surrogate") << QByteArray("a\xed\xa0\x80z");
    QTest::newRow("a lone continuation byte") << QByteArray("\x80");
    // These bytes would stand for U+110000, one past the last code point, so they have the shape
    // of a four-byte sequence and are still invalid.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
    // U+1F600 takes two UTF-16 units in a QString. Encoding must join them again into four bytes.
    QTest::newRow("four bytes, valid") << QByteArray("\xf0\x9f\x98\x80");
    QTest::newRow("a cut sequence at the end") << QByteArray("ab\xe6\x8a");
}

void CheckedFileTest::namesComeBackToTheirBytes()
{
    QFETCH(QByteArray, name);
    // Compares bytes and not shown text: a name that came back changed would make a save open or
    // create a different file.
    QCOMPARE(NativePath::encode(NativePath::decode(name)), name);
}

void CheckedFileTest::aNameThatIsNotUtf8IsReadAndSaved()
{
    QTemporaryDir dir;
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/caf\xe9.json";
    // The file is made with the system's own call, so its name on disk is exactly these bytes and
    // does not depend on the NativePath functions being tested.
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "{}", 2), ssize_t(2));
    ::close(fd);
    const QString path = NativePath::decode(bytes);
    QByteArray text;
    QString error;
    QVERIFY2(ConfigFile::read(path, &text, &error), qPrintable(error));
    QCOMPARE(text, QByteArray("{}"));
    QVERIFY2(ConfigFile::save(path, "{}", R"({"1": {}})", &error), qPrintable(error));
    QVERIFY2(CheckedFile::write(path + QStringLiteral(".copy"), "copy", &error), qPrintable(error));
    struct stat status{};
    QCOMPARE(::stat(bytes.constData(), &status), 0);
    // The new text {"1": {}} is nine bytes long. Asking stat for the byte name proves that the
    // save reached this very file and not one with a similar, re-encoded name.
    QCOMPARE(qint64(status.st_size), qint64(9));
    QCOMPARE(::stat((bytes + ".copy").constData(), &status), 0);
    // Both names must be listed byte for byte, with nothing else beside them: a third entry would
    // be a temporary copy or a file made under a wrongly encoded name.
    QCOMPARE(nativeEntries(dir.path()), (QByteArrayList{"caf\xe9.json", "caf\xe9.json.copy"}));
    const QByteArrayList made = nativeEntries(dir.path());
    // Removed here by their bytes, since the temporary folder's own clean-up goes through Qt,
    // which does not list such names as they are.
    for (const QByteArray &name : made)
        ::unlink((QFile::encodeName(dir.path()) + '/' + name).constData());
}

void CheckedFileTest::theSweepRemovesOnlyItsOwnCopies_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("kind"); // file, link, linked (two names), foreign (another user's)
    QTest::addColumn<bool>("removed");
    // Only the exact pattern for the saved file may go. The rows below miss it by one thing each:
    // no marker, five characters instead of six, eight instead of six, another file's name, or the
    // right name on something that is not a plain file of the user's own with a single name.
    QTest::newRow("a copy an interrupted save left") << QByteArray(leftoverName) << "file" << true;
    QTest::newRow("an author's file with an old copy's name") << QByteArray("ButtonGroupWidget.json.Ab12Cd") << "file" << false;
    QTest::newRow("an author's backup") << QByteArray("ButtonGroupWidget.json.backup") << "file" << false;
    QTest::newRow("one letter short") << QByteArray(".ButtonGroupWidget.json.~bgw-saving-Ab12C") << "file" << false;
    QTest::newRow("a longer suffix: an author's backup") << QByteArray(".ButtonGroupWidget.json.~bgw-saving-Backup01") << "file" << false;
    QTest::newRow("a copy of another file") << QByteArray(".other.json.~bgw-saving-Ab12Cd") << "file" << false;
    QTest::newRow("a link with a copy's name") << QByteArray(leftoverName) << "link" << false;
    QTest::newRow("a file of two names") << QByteArray(leftoverName) << "linked" << false;
    QTest::newRow("another user's file with a copy's name") << QByteArray(leftoverName) << "foreign" << false;
}

void CheckedFileTest::theSweepRemovesOnlyItsOwnCopies()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    if (kind == QLatin1String("foreign") && ::geteuid() != 0)
        QSKIP("only root has another user's file at hand");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ButtonGroupWidget.json"));
    TestDataTree().writeFile(path, "{}");
    TestDataTree().writeFile(dir.filePath(QStringLiteral("elsewhere")), "theirs");
    const QString candidate = dir.filePath(QString::fromUtf8(name));
    if (kind == QLatin1String("link")) {
        // The link leads to a file with content of its own, so the last check of the test can tell
        // whether the sweep reached through the link.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), candidate));
    } else {
        TestDataTree().writeFile(candidate, "x");
        if (kind == QLatin1String("linked"))
            QCOMPARE(::link(native(candidate).constData(), native(dir.filePath(QStringLiteral("second"))).constData()), 0);
        if (kind == QLatin1String("foreign"))
            QCOMPARE(::chown(native(candidate).constData(), 65534, 65534), 0);
    }
    QString error;
    QStringList notes;
    QVERIFY2(ConfigFile::save(path, "{}", R"({"1": {}})", &error, &notes), qPrintable(error));
    // exists() follows links and says no for one whose target is gone. Asking isSymLink() as well
    // makes a link that still stands count as not removed.
    QCOMPARE(!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink(), removed);
    // Each removal is told to the caller in one note, and a file that is left alone is not
    // mentioned, so the list must be exactly one entry or empty.
    QCOMPARE(notes, removed ? QStringList{QStringLiteral("removed %1, a temporary copy an interrupted save left behind").arg(candidate)}
                            : QStringList());
    QCOMPARE(ConfigFile::read(dir.filePath(QStringLiteral("elsewhere"))), QByteArray("theirs"));
}

void CheckedFileTest::throughALinkTheCopyAndTheSweepAreInTheRealFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("model")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real")));
    const QString link = dir.filePath(QStringLiteral("model/ButtonGroupWidget.json"));
    TestDataTree().writeFile(dir.filePath(QStringLiteral("real/ButtonGroupWidget.json")), "{}");
    // A relative target is resolved from the folder of the link, model, and not from the working
    // folder. The save has to do the same to find real.
    QVERIFY(QFile::link(QStringLiteral("../real/ButtonGroupWidget.json"), link));
    // A file with a copy's name beside the link was made by no save of that file.
    const QString besideLink = dir.filePath(QStringLiteral("model/") + QString::fromUtf8(leftoverName));
    const QString besideFile = dir.filePath(QStringLiteral("real/") + QString::fromUtf8(leftoverName));
    TestDataTree().writeFile(besideLink, "not a copy");
    TestDataTree().writeFile(besideFile, "a copy");

    PendingSave save(link, "{}", R"({"1": {}})");
    QString error;
    QStringList notes;
    // prepare() sweeps and writes the new copy but leaves the file itself in place, and commit()
    // puts the copy there. The state between the two calls can therefore be checked.
    QVERIFY2(save.prepare(&error, &notes), qPrintable(error));
    // The new text waits beside the real file, where the rename can take it.
    QCOMPARE(entries(dir.filePath(QStringLiteral("model"))).size(), 2);
    // The file and the new copy. The leftover has been swept by now; had it stayed, there would be
    // three entries.
    QCOMPARE(entries(dir.filePath(QStringLiteral("real"))).size(), 2);
    QVERIFY(!QFile::exists(besideFile));
    QVERIFY2(save.commit(&error), qPrintable(error));
    QCOMPARE(ConfigFile::read(besideLink), QByteArray("not a copy"));
    // The rename must land on the real file. A rename onto the link's own path would replace the
    // link with a plain file and leave the real one with its old text.
    QCOMPARE(QFileInfo(link).isSymLink(), true);
    QCOMPARE(ConfigFile::read(link), QByteArray(R"({"1": {}})"));
    QCOMPARE(entries(dir.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void CheckedFileTest::aHardLinkIsKept_data()
{
    QTest::addColumn<bool>("wholeFile"); // CheckedFile::write, else a configuration's save
    QTest::newRow("a configuration's save") << false;
    QTest::newRow("a whole file's write") << true;
}

void CheckedFileTest::aHardLinkIsKept()
{
    QFETCH(bool, wholeFile);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ButtonGroupWidget.json"));
    const QString other = dir.filePath(QStringLiteral("other-name.json"));
    TestDataTree().writeFile(path, "{}");
    QCOMPARE(::link(native(path).constData(), native(other).constData()), 0);
    QString error;
    // Both ways of writing must refuse with the same message, so the row only chooses the call and
    // all checks below are shared.
    const bool written = wholeFile ? CheckedFile::write(path, R"({"1": {}})", &error) : ConfigFile::save(path, "{}", R"({"1": {}})", &error);
    QVERIFY(!written);
    QVERIFY2(error.startsWith(path + QStringLiteral(" has 2 hard links; ")), qPrintable(error));
    // Putting a new file in place by rename would give path a new inode and leave the other name
    // with the old text. Equal inodes show that the two names still belong to one file.
    QCOMPARE(statusOf(path).st_ino, statusOf(other).st_ino);
    QCOMPARE(ConfigFile::read(other), QByteArray("{}"));
    // Just the two names: the refused write left no temporary copy.
    QCOMPARE(entries(dir.path()).size(), 2);
}

void CheckedFileTest::aFileReplacedBeforeTheRenameIsKept()
{
    // Another file with the same bytes in the file's place: the save read one file and
    // must not replace another.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ButtonGroupWidget.json"));
    TestDataTree().writeFile(path, "{}");
    PendingSave save(path, "{}", R"({"1": {}})");
    QString error;
    QVERIFY2(save.prepare(&error), qPrintable(error));
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    TestDataTree().writeFile(theirs, "{}");
    // Taken before the rename, which moves this inode to path. The file was made while the first
    // one still stood, so the two inode numbers cannot be the same.
    const ino_t theirInode = statusOf(theirs).st_ino;
    QCOMPARE(::rename(native(theirs).constData(), native(path).constData()), 0);
    // The bytes on disk are still the expected {}, so comparing content alone would let this
    // through. commit() has to notice that the file behind the name is another one.
    QVERIFY(!save.commit(&error));
    QCOMPARE(error, path + QStringLiteral(" changed on disk since it was read; it is not overwritten"));
    QCOMPARE(statusOf(path).st_ino, theirInode);
    // PendingSave is still alive here, so the copy has to be gone through the failed commit()
    // itself and not through a destructor.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("ButtonGroupWidget.json")});
}

void CheckedFileTest::rootKeepsTheGroupOfItsOwnFile()
{
    if (::geteuid() != 0)
        QSKIP("only root can give its file another group");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ButtonGroupWidget.json"));
    TestDataTree().writeFile(path, "{}");
    // A file that root makes normally gets root's group. The group 65534 can thus survive a
    // replacement only if the writer carries it over.
    QCOMPARE(::chown(native(path).constData(), 0, 65534), 0);
    QCOMPARE(::chmod(native(path).constData(), 0640), 0);
    QString error;
    QVERIFY2(ConfigFile::save(path, "{}", R"({"1": {}})", &error), qPrintable(error));
    QCOMPARE(int(statusOf(path).st_uid), 0);
    QCOMPARE(int(statusOf(path).st_gid), 65534);
    // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
    QCOMPARE(int(statusOf(path).st_mode & 07777), 0640);
    QVERIFY2(CheckedFile::write(path, "{}", &error), qPrintable(error));
    QCOMPARE(int(statusOf(path).st_gid), 65534);
}

void CheckedFileTest::aFullDiskFailsTheWrite_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a configuration's save") << "save";
    QTest::newRow("a whole file over an old one") << "replace";
    QTest::newRow("a new whole file") << "new";
    QTest::newRow("a file made where none stands") << "create";
}

void CheckedFileTest::aFullDiskFailsTheWrite()
{
    QFETCH(QString, how);
    const SmallDisk disk(256);
    // An empty reason means the small disk is there. Otherwise the reason itself becomes the skip
    // message, so a machine that cannot provide one does not count as a failure.
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    const QString path = disk.path() + QStringLiteral("/ButtonGroupWidget.json");
    // Written before the disk is filled, so that every row starts from an intact old file while no
    // room is left for the new text.
    TestDataTree().writeFile(path, "{}");
    QVERIFY(disk.fill());
    // 16 bytes before the name, 8192 in it and 3 after make 8211 bytes, far more than the two
    // bytes of the old file, so the text cannot fit into the room that file already takes.
    const QByteArray text = "{\"1\": {\"name\": \"" + QByteArray(8192, 'x') + "\"}}";
    QString error;
    bool written = false;
    if (how == QLatin1String("save"))
        written = ConfigFile::save(path, "{}", text, &error);
    else if (how == QLatin1String("replace"))
        written = CheckedFile::write(path, text, &error);
    else if (how == QLatin1String("new"))
        written = CheckedFile::write(disk.path() + QStringLiteral("/copy.json"), text, &error);
    else
        written = ConfigFile::create(disk.path() + QStringLiteral("/made.json"), text, &error);
    QVERIFY(!written);
    // The system's own reason must reach the user. The expected text comes from strerror in the
    // same process, so the check holds in other languages too.
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(error));
    QCOMPARE(ConfigFile::read(path), QByteArray("{}"));
    // Rules out a temporary copy as well as a cut-off copy.json or made.json: a write that fails
    // halfway must remove what it began.
    QCOMPARE(entries(disk.path()), (QStringList{QStringLiteral("ButtonGroupWidget.json"), QStringLiteral("filler")}));
}

void CheckedFileTest::aLinkIsRefusedWhereAskedAndModesKept()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    TestDataTree().writeFile(target, "theirs");
    const QString link = dir.filePath(QStringLiteral("recovery.json"));
    QVERIFY(QFile::link(target, link));
    QString error;
    // Starts from the default options, which the last part of the test uses unchanged: there an
    // existing file is written without a mode being asked for.
    CheckedFile::Options ownOnly;
    ownOnly.links = CheckedFile::Links::Refuse;
    ownOnly.mode = 0600;
    QVERIFY(!CheckedFile::write(link, "mine", &error, ownOnly));
    QCOMPARE(error, link + QStringLiteral(" is a link; it is not followed"));
    QCOMPARE(ConfigFile::read(target), QByteArray("theirs"));
    // The target's text alone would not show that the link had been replaced by a plain file, so
    // the link is checked too.
    QVERIFY(QFileInfo(link).isSymLink());

    const QString fresh = dir.filePath(QStringLiteral("fresh.json"));
    QVERIFY2(CheckedFile::write(fresh, "mine", &error, ownOnly), qPrintable(error));
    QCOMPARE(int(statusOf(fresh).st_mode & 07777), 0600);
    // An existing file keeps its mode unless one is asked for.
    QCOMPARE(::chmod(native(target).constData(), 0640), 0);
    QVERIFY2(CheckedFile::write(target, "new", &error), qPrintable(error));
    QCOMPARE(int(statusOf(target).st_mode & 07777), 0640);
    QCOMPARE(ConfigFile::read(target), QByteArray("new"));
}

void CheckedFileTest::aSecondWriterIsToldWhoHoldsTheLock()
{
    QTemporaryDir dir;
    const int first = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Opened a second time instead of using the first descriptor, so the two locks stand for two
    // separate writers of one folder.
    const int second = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(first >= 0 && second >= 0);
    FolderLock held;
    QString error;
    QString note;
    QVERIFY2(held.lock(first, dir.path(), 0, &error, &note), qPrintable(error));
    FolderLock waiting;
    // Refused even though both locks are on one thread, because held was not shared. Joining needs
    // shareWithThread(), as the next test shows.
    QVERIFY(!waiting.lock(second, dir.path(), 100, &error, &note));
    // Both writers live in this process, so the holder named in the message has to carry this
    // process's own number.
    const QString me = QStringLiteral("(process %1)").arg(QCoreApplication::applicationPid());
    QVERIFY2(error.startsWith(QStringLiteral("another save in %1 has not finished").arg(dir.path())), qPrintable(error));
    QVERIFY2(error.contains(me + QStringLiteral(" holds the lock")), qPrintable(error));
    held.unlock();
    // The same object is used again after its refusal: a failed lock() must leave it able to take
    // the lock once the folder is free.
    QVERIFY2(waiting.lock(second, dir.path(), 100, &error, &note), qPrintable(error));
    ::close(first);
    ::close(second);
}

// A window takes the lock before it saves, and its saves on that thread join it; another
// thread is another writer, and once the lock is released nothing joins it any more.
void CheckedFileTest::aSharedLockIsJoinedOnItsThreadOnly()
{
    QTemporaryDir dir;
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    // Closes the folder also when a check returns early. It is declared before the FolderLock
    // objects, so it runs after they are destroyed and the descriptor stays open as long as they
    // live.
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    QString error;
    QString note;
    FolderLock window;
    QVERIFY2(window.lock(folder, dir.path(), 0, &error, &note), qPrintable(error));
    // From here on the two writes below join this lock. Without the call they would meet it as
    // another writer's and fail.
    window.shareWithThread();

    const QString path = dir.filePath(QStringLiteral("ButtonGroupWidget.json"));
    QVERIFY2(CheckedFile::write(path, "{}", &error), qPrintable(error));
    QVERIFY2(ConfigFile::save(path, "{}", "{\"1\": {}}", &error), qPrintable(error));
    QCOMPARE(ConfigFile::read(path), QByteArray("{\"1\": {}}"));

    // The starting values are the opposite of what is expected, so a result the thread did not set
    // cannot pass the checks.
    bool otherTook = true;
    bool otherBusy = false;
    QString otherHolder;
    // The thread only stores its results, and they are checked after join(): a failed QVERIFY
    // inside the lambda would merely return from the lambda, and the test would go on.
    std::thread other([&] {
        FolderLock lock;
        QString otherError;
        QString otherNote;
        otherTook = lock.lock(folder, dir.path(), 0, &otherError, &otherNote);
        otherBusy = lock.wasBusy();
        otherHolder = lock.holder();
    });
    other.join();
    QVERIFY(!otherTook);
    // wasBusy() tells a lock held by someone else from a lock that failed for another reason; a
    // false result from lock() alone would not show which it was.
    QVERIFY(otherBusy);
    QVERIFY2(otherHolder.endsWith(QStringLiteral("(process %1)").arg(QCoreApplication::applicationPid())), qPrintable(otherHolder));

    window.unlock();
    FolderLock first;
    QVERIFY2(first.lock(folder, dir.path(), 0, &error, &note), qPrintable(error));
    FolderLock second;
    // first is not shared, so second must be refused on the very same thread. If the sharing of
    // window had outlived its unlock(), second would join and succeed.
    QVERIFY(!second.lock(folder, dir.path(), 0, &error, &note));
    QVERIFY(second.wasBusy());
}

void CheckedFileTest::aFileMadeOnlyWhereNoneStands()
{
    QTemporaryDir dir;
    // Neither new nor new/model exists yet, so create() has to make the folders on the way as
    // well.
    const QString path = dir.filePath(QStringLiteral("new/model/ButtonGroupWidget.json"));
    QString error;
    QVERIFY2(ConfigFile::create(path, "{}", &error), qPrintable(error));
    QCOMPARE(ConfigFile::read(path), QByteArray("{}"));
    // Made meanwhile by someone else, or a link put there: neither is written through.
    QVERIFY(!ConfigFile::create(path, "mine", &error));
    QCOMPARE(error, QStringLiteral("cannot make %1: it was made on disk meanwhile, and is not overwritten").arg(path));
    QCOMPARE(ConfigFile::read(path), QByteArray("{}"));
    const QString link = dir.filePath(QStringLiteral("new/model/linked.json"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.json"));
    // The target does not exist. An ordinary open that may create files would follow the link and
    // make elsewhere.json, which is what the check after the refusal rules out.
    QVERIFY(QFile::link(elsewhere, link));
    QVERIFY(!ConfigFile::create(link, "mine", &error));
    QVERIFY(!QFileInfo::exists(elsewhere));
    QCOMPARE(entries(dir.filePath(QStringLiteral("new/model"))), (QStringList{QStringLiteral("ButtonGroupWidget.json"), QStringLiteral("linked.json")}));
}

void CheckedFileTest::anotherUsersLinkIsFollowedWithThatUsersRights_data()
{
    QTest::addColumn<bool>("nobodysLink"); // the second link of two, in a folder anybody may write
    QTest::newRow("root's own links") << false;
    QTest::newRow("nobody's link after root's") << true;
}

void CheckedFileTest::anotherUsersLinkIsFollowedWithThatUsersRights()
{
    // root's link leads into a folder anybody may write, where a link leads on to a file
    // only root may read and write.
    QFETCH(bool, nobodysLink);
    if (::geteuid() != 0)
        QSKIP("needs root, to have another user's link at hand");
    QTemporaryDir dir;
    for (const char *folder : {"mine", "open", "root-only"})
        QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
    // QTemporaryDir makes its folder for the owner alone. Opening it to others leaves root-only as
    // the one folder on the way that stops another user.
    QCOMPARE(::chmod(native(dir.path()).constData(), 0755), 0);
    // 0777 without the sticky bit. Linux can itself refuse to follow other users' links in sticky
    // folders anybody may write, and then the refusal would not come from the code being tested.
    QCOMPARE(::chmod(native(dir.filePath(QStringLiteral("open"))).constData(), 0777), 0);
    QCOMPARE(::chmod(native(dir.filePath(QStringLiteral("root-only"))).constData(), 0700), 0);
    const QString secret = dir.filePath(QStringLiteral("root-only/ButtonGroupWidget.json"));
    TestDataTree().writeFile(secret, "{}");
    QCOMPARE(::chmod(native(secret).constData(), 0600), 0);
    const QString second = dir.filePath(QStringLiteral("open/ButtonGroupWidget.json"));
    QVERIFY(QFile::link(secret, second));
    if (nobodysLink)
        QCOMPARE(::lchown(native(second).constData(), 65534, 65534), 0);
    const QString path = dir.filePath(QStringLiteral("mine/ButtonGroupWidget.json"));
    QVERIFY(QFile::link(second, path));
    QString error;
    QByteArray text;
    QCOMPARE(ConfigFile::read(path, &text, &error), !nobodysLink);
    QCOMPARE(ConfigFile::save(path, "{}", R"({"1": {}})", &error), !nobodysLink);
    if (nobodysLink)
        QVERIFY2(error.startsWith(QStringLiteral("cannot read %1 again before saving: ").arg(path)), qPrintable(error));
    // Opened by its real path and without ConfigFile, so the content is seen even where following
    // the links is refused.
    QFile kept(secret);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), nobodysLink ? QByteArray("{}") : QByteArray(R"({"1": {}})"));
}

void CheckedFileTest::aChangeTooWideToShowIsPlaced_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("told");
    const QByteArray wide(100000, 'x');
    QTest::newRow("a small change") << QByteArray("{\n\"1\": {}\n}\n") << QByteArray("{\n\"2\": {}\n}\n") << QString();
    // The wide line is the same on both sides and the change is on the short second line, so a
    // diff is still expected: a wide line somewhere in the file is not enough to refuse one.
    QTest::newRow("a short line in a file with a wide one")
        << QByteArray("{\"a\": \"" + wide + "\",\n\"1\": {}}") << QByteArray("{\"a\": \"" + wide + "\",\n\"2\": {}}") << QString();
    // Lines and columns count from 1, in bytes. The 16 bytes {"1": {"name": " come before the A,
    // so the change is at column 17, and 29 bytes before the wide text and 3 after it make 100032.
    QTest::newRow("a change on one wide line")
        << QByteArray("{\"1\": {\"name\": \"A\", \"data\": \"" + wide + "\"}}")
        << QByteArray("{\"1\": {\"name\": \"B\", \"data\": \"" + wide + "\"}}")
        << QStringLiteral("the change is too wide to show as a diff: it is on line 1 from column 17 (1 bytes there become 1, "
                          "on lines of 100032 and 100032 bytes)");
    QTest::newRow("a change on the third line")
        << QByteArray("{\n\n\"1\": \"" + wide + "\"}") << QByteArray("{\n\n\"1\": \"" + wide + "y\"}")
        << QStringLiteral("the change is too wide to show as a diff: it is on line 3 from column 100007 (0 bytes there become 1, "
                          "on lines of 100008 and 100009 bytes)");
}

void CheckedFileTest::aChangeTooWideToShowIsPlaced()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, told);
    QCOMPARE(ConfigFile::tooWideToShow(before, after), told);
    // The two functions must agree: either the diff has text and no message is given, or the diff
    // is empty and the message says where the change is. A user is thus not left without both.
    QCOMPARE(ConfigFile::unifiedDiff(QStringLiteral("f.json"), before, after).isEmpty(), !told.isEmpty());
}

// The guiless main makes a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(CheckedFileTest)
#include "tst_checkedfile.moc"
