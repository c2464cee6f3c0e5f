// Save and Save a copy in Design while another program holds the writers' lock of the
// folder written in: the window waits with its event loop running, says who holds the lock,
// can be cancelled, and saves once the lock is free; what the other program wrote meanwhile
// is not overwritten.
#include "DesignFixture.h"
#include "DialogAnswer.h"
#include "FolderLock.h"
#include "Watchdog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char config[] = R"({
    "1": {"name": "Trends", "opt": 1, "data": "displays/trends"},
    "3": {"name": "Alarms", "opt": 2, "data": "alarms/12"}
})";

// Only the bound for a loaded machine: every wait ends as soon as what it waits for comes.
constexpr int patience = 60000;

// The writers' lock of a folder as another program holds it: its own opening of the folder.
class OtherWriter
{
public:
    explicit OtherWriter(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , m_folder(folder)
    {
    }
    ~OtherWriter()
    {
        m_lock.unlock();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    // The writers' lock as another save takes it: another opening of the lock, not shared.
    bool hold()
    {
        QString error;
        QString note;
        return m_fd >= 0 && m_lock.lock(m_fd, m_folder, 0, &error, &note) && note.isEmpty();
    }
    void release() { m_lock.unlock(); }

private:
    int m_fd;
    QString m_folder;
    FolderLock m_lock;
};

} // namespace

class SaveWaitTest : public QObject, DesignFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void saveWaitsForAnotherWriter_data();
    void saveWaitsForAnotherWriter();

private:
    void answerNextDialog(const std::function<void(QWidget *)> &answer) { new DialogAnswer(answer, this); }
};

void SaveWaitTest::initTestCase()
{
    useOwnDataFolder();
}

void SaveWaitTest::init()
{
    startOn(config);
    if (!QTest::currentTestFailed())
        showInDesign();
}

void SaveWaitTest::cleanup()
{
    qDeleteAll(findChildren<DialogAnswer *>(QString(), Qt::FindDirectChildrenOnly));
    end();
}

void SaveWaitTest::saveWaitsForAnotherWriter_data()
{
    QTest::addColumn<bool>("copy");    // Save a copy… into a folder of its own, else Save
    QTest::addColumn<QString>("then"); // what the other writer, or the author, does while Save waits
    QTest::newRow("the other save ends") << false << "release";
    QTest::newRow("the author cancels") << false << "cancel";
    QTest::newRow("the other save changed the file") << false << "change";
    QTest::newRow("a copy, the other save ends") << true << "release";
    QTest::newRow("a copy, the author cancels") << true << "cancel";
}

void SaveWaitTest::saveWaitsForAnotherWriter()
{
    QFETCH(bool, copy);
    QFETCH(QString, then);
    QWidget *bar = find("bar");
    QTest::mouseClick(bar->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    auto *caption = find<QLineEdit>("caption");
    caption->setFocus();
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("Mine"));
    QVERIFY(document()->isModified());

    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString copyPath = elsewhere.filePath(QStringLiteral("copy.json"));
    const QString folder = copy ? elsewhere.path() : m_author.path();
    OtherWriter other(folder);
    QVERIFY(other.hold());
    const QByteArray theirs = QByteArray(config).replace("Alarms", "Theirs");
    QString told;
    QString unforeseen;
    bool waitShown = false;
    // Anything asked after the last foreseen question is told, and answered, so that the test
    // goes on to fail instead of waiting.
    const auto unforeseenAfterwards = [&] {
        answerNextDialog([&](QWidget *late) {
            unforeseen = late->objectName() + QLatin1Char(' ') + late->windowTitle();
            DialogAnswer::dismiss(late);
        });
    };
    // The wait, which this test answers from inside the window's own event loop: it runs
    // while Save waits.
    const auto answerTheWait = [&] {
        answerNextDialog([&](QWidget *dialog) {
            waitShown = dialog->objectName() == QLatin1String("savewait");
            if (!waitShown) {
                DialogAnswer::dismiss(dialog);
                other.release();
                return;
            }
            told = dialog->findChild<QLabel *>(QStringLiteral("holder"))->text();
            if (then == QLatin1String("cancel")) {
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            if (then == QLatin1String("change")) {
                m_tree.writeFile(m_file, theirs);
                // Asked whether to make the design again on what is on disk now: yes, then
                // that diff confirmed.
                answerNextDialog([&](QWidget *question) {
                    auto *box = qobject_cast<QMessageBox *>(question);
                    if (!box || box->objectName() != QLatin1String("changed")) {
                        DialogAnswer::dismiss(question);
                        return;
                    }
                    answerNextDialog([&](QWidget *diff) {
                        unforeseenAfterwards();
                        qobject_cast<QDialog *>(diff)->accept();
                    });
                    const QList<QAbstractButton *> choices = box->buttons();
                    const auto apply = std::find_if(choices.cbegin(), choices.cend(), [](const QAbstractButton *choice) {
                        return choice->text().remove(QLatin1Char('&')) == QStringLiteral("Apply my changes…");
                    });
                    if (apply != choices.cend()) {
                        (*apply)->click();
                        return;
                    }
                    // Told, and answered, rather than left open until the watchdog ends the test.
                    unforeseen = QStringLiteral("changed without Apply my changes…");
                    DialogAnswer::dismiss(question);
                });
            } else {
                unforeseenAfterwards();
            }
            // The dialog goes by itself once the lock is free.
            other.release();
        });
    };
    // First the diff to confirm, or the copy's name.
    answerNextDialog([&](QWidget *first) {
        answerTheWait();
        if (auto *chooser = qobject_cast<QFileDialog *>(first))
            chooser->selectFile(copyPath);
        static_cast<QDialog *>(first)->accept();
    });
    {
        const Watchdog watchdog("saving while another program holds the lock", patience / 1000 * 2);
        find<QPushButton>(copy ? "saveas" : "save")->click();
    }
    other.release();

    QVERIFY2(waitShown, qPrintable(find<QLabel>("designstate")->text()));
    QVERIFY2(unforeseen.isEmpty(), qPrintable(unforeseen + QLatin1Char(' ') + find<QLabel>("designstate")->text()));
    const QString holder = QStringLiteral("%1 (process %2)").arg(QCoreApplication::applicationName()).arg(QCoreApplication::applicationPid());
    QVERIFY2(told.startsWith(holder + QStringLiteral(" is saving in ") + folder), qPrintable(told));
    const QString state = find<QLabel>("designstate")->text();
    const QByteArray mine = QByteArray(config).replace("Trends", "Mine");
    if (then == QLatin1String("cancel")) {
        QVERIFY2(state.startsWith(QStringLiteral("Not saved: Save was cancelled while ") + holder), qPrintable(state));
        QCOMPARE(authorFile(), QByteArray(config));
        QVERIFY(!QFileInfo::exists(copyPath));
        QVERIFY(document()->isModified());
    } else if (then == QLatin1String("change")) {
        QCOMPARE(authorFile(), QByteArray(theirs).replace("Trends", "Mine"));
        QVERIFY(!document()->isModified());
    } else if (copy) {
        QVERIFY2(state.startsWith(QStringLiteral("Saved a copy as ") + copyPath), qPrintable(state));
        QFile made(copyPath);
        QVERIFY(made.open(QIODevice::ReadOnly));
        QCOMPARE(made.readAll(), mine);
        QCOMPARE(authorFile(), QByteArray(config));
    } else {
        QCOMPARE(authorFile(), mine);
        QVERIFY2(state.startsWith(QStringLiteral("Saved ")), qPrintable(state));
        QVERIFY(!document()->isModified());
    }
}

QTEST_MAIN(SaveWaitTest)
#include "tst_savewait.moc"
