// A design session in the window, in this process on the offscreen platform: what the author
// types and does stays in the window, the file or a recovery file, whatever comes next.
#include "DesignFixture.h"
#include "DialogAnswer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUndoStack>
#include <QWindow>

#include <memory>
#include <unistd.h>

namespace {

// Raw text with an entry to a line, since tests look for whole diff lines such as `+    "1":
// {"name": "Mine"`. Keys "1" and "3" are the buttons at positions 0 and 1, and a button added in
// design gets "4", not the free "2". Changing a name, the spacing or the line breaks here breaks
// checks all over the tests.
const char config[] = R"({
    "1": {"name": "Trends", "opt": 1, "icon": "green.png", "data": "displays/trends"},
    "3": {"name": "Alarms", "opt": 2, "icon": "green.png", "data": "alarms/12"}
})";

// Only the bound for a loaded machine: every wait ends as soon as what it waits for comes.
constexpr int patience = 60000;

} // namespace

class DesignSessionTest : public QObject, DesignFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void typedTextIsTheDesignAtOnce_data();
    void typedTextIsTheDesignAtOnce();
    void aTypingRunIsOneUndoStep();
    void reloadWithAnUnsavedDesignAsks_data();
    void reloadWithAnUnsavedDesignAsks();
    void theMarkFollowsTheDocumentShown_data();
    void theMarkFollowsTheDocumentShown();
    void anImageChangeIsNoChangeOfTheFile();
    void discardAfterAForeignWriteTakesTheFileAsItIsNow();
    void aForeignChangeDuringADesignIsJoinedOnSave();
    void aMemberBothChangedIsNamedAndChosen_data();
    void aMemberBothChangedIsNamedAndChosen();
    void duplicateCopiesAnEntryUnderTheNextKey_data();
    void duplicateCopiesAnEntryUnderTheNextKey();
    void overwritingAForeignChangeShowsWhatIsLost();
    void overwritingAFileRemovedMeanwhileMakesItAgain();
    void reloadingOverAForeignChangeTakesTheDisksText();
    void twoWindowsKeepARecoveryFileEach();
    void aKilledWindowsLockIsClearedAtTheNextStart();
    void aRestoreOverAChangedFileSaysSoAndJoinsBoth();
    void aRestoreOverARemovedFileAsksOnSave();
    void restoringIsOneUndoStep();
    void aRestoreKeepsTheDesignsBytes_data();
    void aRestoreKeepsTheDesignsBytes();
    void theRecoveryFolderIsTheUsersOwn_data();
    void theRecoveryFolderIsTheUsersOwn();
    void aPlantedRecordLinkIsNotFollowed();
    void aFullDiskKeepsTheLastGoodRecord();
    void theProgramsOwnSampleSaysSoAndOffersACopy();
    void aFileABuildLaysBackSaysSo_data();
    void aFileABuildLaysBackSaysSo();
    void aSavedCopyIsWhatTheWindowDesignsThen();
    void aCopyOfTheSampleIsHandedToAPreviewOfIt();
    void aCopyOntoTheFileItselfIsLeftToSave();
    void anEarlierVersionsRecordIsOffered_data();
    void anEarlierVersionsRecordIsOffered();

private:
    // Makes, not yet shown, a window on the sample in the program's own tree, as without
    // --config, in place of the window on the author's file.
    void openTheSample();
    // Ends the window as a kill would: no question, the recovery file left behind.
    void killWindow();
    // Starts another window on the author's file, through a host of its own, and keeps the
    // name of the question its start asked, if any (it is dismissed).
    void startAnotherWindow(std::unique_ptr<PreviewWindow> *window, QString *asked);
    std::unique_ptr<PreviewHost> m_otherHost;
    // Waits until the window's unsaved design is in its recovery file.
    void waitForRecovery();
    QString recoveryFolder() const;
    QString recoveryPrefix() const;
    QWidget *bar() const { return m_window->findChild<QWidget *>(QStringLiteral("bar")); }
    int position(const QString &key) const
    {
        const QList<QPushButton *> buttons = bar()->findChildren<QPushButton *>();
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons.at(i)->objectName() == key)
                return i;
        }
        return -1;
    }
    QString caption(int position) const { return bar()->findChildren<QPushButton *>().at(position)->text(); }
    void click(const char *name) { find<QPushButton>(name)->click(); }
    // Selects the entry of the position'th button and types text into its caption, the
    // field keeping the focus.
    void typeCaption(int position, const QString &text);
    void answerNextDialog(const std::function<void(QWidget *)> &answer) { new DialogAnswer(answer, this); }
    // Answers the next message box with the button whose text is text, and keeps what it said.
    // then, when given, answers the dialog that the answer opens.
    void answerWith(const QString &text, QString *said = nullptr, const std::function<void(QWidget *)> &then = nullptr);
    // Answers the next file dialog with path.
    void chooseFile(const QString &path);
    static QByteArray contentOf(const QString &path);
    // A question's name, text and details, a line each.
    static QString whatItSays(const QMessageBox *box)
    {
        return box->objectName() + QLatin1Char('\n') + box->text() + QLatin1Char('\n') + box->detailedText();
    }
    QString title() const { return m_window->windowHandle()->title(); }

};

void DesignSessionTest::initTestCase()
{
    useOwnDataFolder();
    // The tests wait for each recovery file: written a moment after the change, not seconds.
    DesignDocument::setRecoveryDelay(std::chrono::milliseconds(50));
}

void DesignSessionTest::init()
{
    startOn(config);
    // A failed QVERIFY in a fixture method returns from that method alone, so without this check
    // init() would go on with a window that may not be there.
    if (QTest::currentTestFailed())
        return;
    // The icon that both entries of config name.
    m_tree.writeImage(QStringLiteral("green.png"), QColor(0, 255, 0));
    showInDesign();
}

// Here the designed file and the file the module reads are one and the same path, while the other
// windows get m_file as the first member of Source. The window that init() made has to go first.
void DesignSessionTest::openTheSample()
{
    killWindow();
    // In the other tests this path is a link to the author's file. Removing it first makes the
    // sample a plain file of its own, so that writing it cannot reach the author's file through
    // the link.
    QFile::remove(m_tree.configPath());
    m_tree.writeConfig(config);
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_tree.configPath(), m_tree.imageDir(), m_tree.configPath()},
                                               false);
}

// The order counts. Answers left over go first, because their functions hold references to locals
// of the test that has just returned, and a dialog opened while the window ends must not run them.
// The second host goes last.
void DesignSessionTest::cleanup()
{
    qDeleteAll(findChildren<DialogAnswer *>(QString(), Qt::FindDirectChildrenOnly));
    end();
    m_otherHost.reset();
}

// Clicking the button selects its entry, and selectAll() makes the first key replace the old
// caption: over "Trends", typing "Abc" gives "Abc", not "TrendsAbc". The keys arrive one by one,
// as from an author, so the document passes through "A" and "Ab". The position must exist in the
// bar.
void DesignSessionTest::typeCaption(int position, const QString &text)
{
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(position), Qt::LeftButton);
    auto *field = find<QLineEdit>("caption");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

void DesignSessionTest::answerWith(const QString &text, QString *said, const std::function<void(QWidget *)> &then)
{
    answerNextDialog([this, text, said, then](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box) {
            qobject_cast<QDialog *>(dialog)->reject();
            QFAIL(qPrintable(QStringLiteral("%1 asked instead of a question with %2").arg(dialog->objectName(), text)));
        }
        if (said)
            *said = whatItSays(box);
        const QList<QAbstractButton *> choices = box->buttons();
        for (QAbstractButton *choice : choices) {
            if (choice->text().remove(QLatin1Char('&')) == text) {
                if (then)
                    answerNextDialog(then);
                choice->click();
                return;
            }
        }
        // Answered all the same, so that the test goes on to fail instead of waiting.
        DialogAnswer::dismiss(box);
        QFAIL(qPrintable(QStringLiteral("no button %1 in %2").arg(text, box->objectName())));
    });
}

// For a path where no file exists yet. With an existing one the file dialog asks about replacing
// it, and that second question needs an answer of its own.
void DesignSessionTest::chooseFile(const QString &path)
{
    answerNextDialog([path](QWidget *dialog) {
        if (auto *chooser = qobject_cast<QFileDialog *>(dialog)) {
            chooser->selectFile(path);
            // Called through QDialog because accept() is protected in QFileDialog.
            qobject_cast<QDialog *>(dialog)->accept();
            return;
        }
        DialogAnswer::dismiss(dialog);
        QFAIL(qPrintable(dialog->objectName() + QStringLiteral(" asked instead of a file dialog")));
    });
}

// A file that cannot be opened gives the same empty result as an empty one. The build tree test
// relies on that to show that a cancelled save made no file.
QByteArray DesignSessionTest::contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The three ways for typed text to leave the window while the field still has the focus, so that
// no editingFinished can have helped.
void DesignSessionTest::typedTextIsTheDesignAtOnce_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("Ctrl+S saves it") << "save";
    QTest::newRow("closing asks, and Save writes it") << "close";
    QTest::newRow("the recovery file holds it") << "recovery";
}

void DesignSessionTest::typedTextIsTheDesignAtOnce()
{
    QFETCH(QString, then);
    // Made before the typing so that no write of the record is missed. Just the recovery row reads
    // it.
    QSignalSpy written(document(), &DesignDocument::recoveryWritten);
    typeCaption(0, QStringLiteral("Typed"));
    auto *field = find<QLineEdit>("caption");
    QVERIFY(field->hasFocus());
    // Not yet left: the bar, the mark and the document have it all the same.
    QCOMPARE(caption(0), QStringLiteral("Typed"));
    QVERIFY2(title().startsWith(QStringLiteral("ButtonGroupWidget.json* - ")), qPrintable(title()));
    QVERIFY(document()->text().contains("\"Typed\""));
    QCOMPARE(field->text(), QStringLiteral("Typed"));

    if (then == QLatin1String("save")) {
        QString shown;
        // Save shows the diff before it writes. The text is read while the dialog is open, since
        // the widget may be gone afterwards.
        answerNextDialog([&shown](QWidget *dialog) {
            shown = dialog->findChild<QPlainTextEdit *>(QStringLiteral("diff"))->toPlainText();
            qobject_cast<QDialog *>(dialog)->accept();
        });
        // Sent to the field itself, as the author would press it there: the shortcut must work,
        // and must save the text, without the field being left.
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(shown.contains(QStringLiteral("\"Typed\"")), qPrintable(shown));
        QVERIFY(authorFile().contains("\"Typed\""));
        QVERIFY(!title().contains(QLatin1Char('*')));
    } else if (then == QLatin1String("close")) {
        QString asked;
        // Two dialogs follow one another: the question about the unsaved design, then the diff
        // that Save opens. The answer to the diff is armed before the Save button is clicked.
        answerNextDialog([&](QWidget *dialog) {
            asked = dialog->objectName();
            answerNextDialog([](QWidget *diff) { qobject_cast<QDialog *>(diff)->accept(); });
            qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Save)->click();
        });
        QVERIFY(m_window->close());
        QCOMPARE(asked, QStringLiteral("unsaved"));
        QVERIFY(authorFile().contains("\"Typed\""));
    } else {
        // The record is written some time after the typing, not with each key, so this row has to
        // wait for the signal before it reads the file.
        QVERIFY(written.wait(patience));
        QFile recovery(document()->recoveryPath());
        QVERIFY(recovery.open(QIODevice::ReadOnly));
        QVERIFY(recovery.readAll().contains("Typed"));
    }
}

// Counts the steps on the stack: typing "Abc" makes one, "/x" in the payload a second, "d" back in
// the caption a third. Undoing them in turn gives "Abc", then "displays/trends", then "Trends",
// and the document counts as unmodified again.
void DesignSessionTest::aTypingRunIsOneUndoStep()
{
    typeCaption(0, QStringLiteral("Abc"));
    QUndoStack *stack = document()->undoStack();
    QCOMPARE(stack->count(), 1);
    // Leaving the field ends the run: the next keystrokes are a step of their own.
    find<QLineEdit>("payload")->setFocus();
    QTest::keyClicks(find<QLineEdit>("payload"), QStringLiteral("/x"));
    QCOMPARE(stack->count(), 2);
    // The key goes straight to the caption field, whose cursor still stands behind "Abc". It must
    // not be merged into the first run, because the payload step lies between the two.
    QTest::keyClicks(find<QLineEdit>("caption"), QStringLiteral("d"));
    QCOMPARE(stack->count(), 3);
    QCOMPARE(caption(0), QStringLiteral("Abcd"));
    stack->undo();
    QCOMPARE(caption(0), QStringLiteral("Abc"));
    // The field has to follow an undo as well as the bar. A field left at "Abcd" would bring the
    // undone text back with the next key.
    QCOMPARE(find<QLineEdit>("caption")->text(), QStringLiteral("Abc"));
    stack->undo();
    QCOMPARE(find<QLineEdit>("payload")->text(), QStringLiteral("displays/trends"));
    stack->undo();
    QCOMPARE(caption(0), QStringLiteral("Trends"));
    QVERIFY(!document()->isModified());
    // Typed back to the text it had: no step at all.
    typeCaption(1, QStringLiteral("Alarms"));
    // The retyped caption passes through "A", "Al" and so on, which are changes. The run ends
    // where it began, so its step must vanish: index 0 means that there is nothing to undo.
    QCOMPARE(stack->index(), 0);
    QVERIFY(!title().contains(QLatin1Char('*')));
}

void DesignSessionTest::reloadWithAnUnsavedDesignAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("cancel keeps the design") << "Cancel" << false;
    QTest::newRow("reload and drop drops it") << "Reload and drop" << true;
    // The default button: what a return pressed in passing does.
    QTest::newRow("Enter keeps the design") << "Enter" << false;
}

void DesignSessionTest::reloadWithAnUnsavedDesignAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, dropped);
    click("add");
    typeCaption(0, QStringLiteral("Mine"));
    QSignalSpy written(document(), &DesignDocument::recoveryWritten);
    QVERIFY(written.wait(patience));
    QString said;
    if (answer == QLatin1String("Enter")) {
        answerNextDialog([&said](QWidget *dialog) {
            said = whatItSays(qobject_cast<QMessageBox *>(dialog));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
    } else {
        answerWith(answer, &said);
    }
    click("reloadfile");
    // The question names what it would drop: the steps, and the lines in its details.
    QVERIFY2(said.startsWith(QStringLiteral("reload\n")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("adding \"4\"")) && said.contains(QStringLiteral("name of \"1\"")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("+    \"1\": {\"name\": \"Mine\"")), qPrintable(said));
    QCOMPARE(document()->isModified(), !dropped);
    QCOMPARE(caption(0), dropped ? QStringLiteral("Trends") : QStringLiteral("Mine"));
    QCOMPARE(QFile::exists(document()->recoveryPath()), !dropped);
    QCOMPARE(document()->undoStack()->canUndo(), !dropped);
    QCOMPARE(authorFile(), QByteArray(config));
}

// The mark tells whether what the bar shows differs from the file, not whether a design exists:
// unticking Design takes the mark away though the design is kept, and ticking it again brings both
// back.
void DesignSessionTest::theMarkFollowsTheDocumentShown_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("marked");
    QTest::newRow("changed") << "" << true;
    QTest::newRow("undone back to the file's text") << "undo" << false;
    QTest::newRow("saved") << "save" << false;
    QTest::newRow("Design unticked: the bar shows the file") << "untick" << false;
    QTest::newRow("Design ticked again") << "retick" << true;
}

void DesignSessionTest::theMarkFollowsTheDocumentShown()
{
    QFETCH(QString, then);
    QFETCH(bool, marked);
    click("add");
    QVERIFY(title().contains(QStringLiteral(".json* - ")));
    if (then == QLatin1String("undo")) {
        click("undo");
        QVERIFY(!document()->isModified());
    } else if (then == QLatin1String("save")) {
        answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
        click("save");
        QVERIFY(!document()->isModified());
    } else if (then == QLatin1String("untick") || then == QLatin1String("retick")) {
        find<QCheckBox>("design")->click();
        // Two buttons and not three: without Design the bar shows the file, which does not have
        // the added one.
        QCOMPARE(bar()->findChildren<QPushButton *>().size(), 2);
        if (then == QLatin1String("retick"))
            find<QCheckBox>("design")->click();
    }
    // The window's flag and the title the platform got are checked apart, as the title could lag
    // behind the flag.
    QCOMPARE(m_window->isWindowModified(), marked);
    QCOMPARE(title().contains(QStringLiteral(".json* - ")), marked);
}

void DesignSessionTest::anImageChangeIsNoChangeOfTheFile()
{
    typeCaption(0, QStringLiteral("Mine"));
    // A QPointer turns null when the old bar is destroyed, which proves that the reload took
    // place. Comparing addresses would not do, since a new bar may be made where the old one was.
    const QPointer<QWidget> old = bar();
    m_tree.writeImage(QStringLiteral("blue.png"), QColor(0, 0, 255));
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), patience);
    // The new bar alone is not enough: the window must have finished its reload before the labels
    // can be read for what they finally say.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QVERIFY2(!find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), qPrintable(find<QLabel>("designstate")->text()));
    QVERIFY2(!find<QLabel>("status")->text().contains(QStringLiteral("changed on disk")), qPrintable(find<QLabel>("status")->text()));
    QVERIFY(!document()->changedOnDisk());
    QCOMPARE(caption(0), QStringLiteral("Mine"));
    // Save goes straight to the diff. Had the image counted as a change of the file, the question
    // about the foreign change would have come first.
    answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    click("save");
    QVERIFY(authorFile().contains("\"Mine\""));
}

void DesignSessionTest::discardAfterAForeignWriteTakesTheFileAsItIsNow()
{
    typeCaption(0, QStringLiteral("Mine"));
    // Different from config in keys and in layout, all on one line, so the comparisons below tell
    // apart taking over this text from writing it anew.
    const QByteArray theirs = R"({"1": {"name": "Theirs", "opt": 1}, "2": {"name": "More", "opt": 1}})";
    m_tree.writeFile(m_file, theirs);
    // The window learns of the write through its watching of the file, a while later. Reloading
    // before that would test another case.
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), patience);
    answerWith(QStringLiteral("Reload and drop"));
    click("reloadfile");
    // Byte for byte the text on disk now, not the text that was loaded when the design began.
    QCOMPARE(document()->text(), theirs);
    QCOMPARE(caption(0), QStringLiteral("Theirs"));
    QVERIFY(!m_window->isWindowModified());
    // A later change saves over the text on disk now.
    typeCaption(1, QStringLiteral("Most"));
    answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    click("save");
    // Position 1 is "2" in this file. The replaced text shows that saving changes the one name and
    // leaves the rest of the line as the other writer had it.
    QCOMPARE(authorFile(), QByteArray(theirs).replace("More", "Most"));
    QVERIFY(!document()->isModified());
}

// Destroys the window without close(), so the question about unsaved changes never comes. m_window
// is null afterwards, until the test makes a window itself or showInDesign() does.
void DesignSessionTest::killWindow()
{
    m_window.reset();
}

// The window is handed over at the very end, so a null pointer means that a step here failed.
// Callers check it, because a QVERIFY in here does not end their test.
void DesignSessionTest::startAnotherWindow(std::unique_ptr<PreviewWindow> *window, QString *asked)
{
    // Loaded once and used again for a third window in the same test.
    if (!m_otherHost) {
        m_otherHost = std::make_unique<PreviewHost>(*m_stream);
        QString error;
        QVERIFY2(m_otherHost->load(QStringLiteral(BGW_MODULE_PATH), &error), qPrintable(error));
    }
    // The caller may pass the string of an earlier start. Left as it was, an old name would look
    // like a question asked now.
    asked->clear();
    answerNextDialog([asked](QWidget *dialog) {
        *asked = dialog->objectName();
        DialogAnswer::dismiss(dialog);
    });
    auto started = std::make_unique<PreviewWindow>(*m_otherHost, PreviewWindow::Source{m_file, m_tree.imageDir(), m_tree.configPath()}, false);
    started->show();
    QVERIFY(QTest::qWaitForWindowExposed(started.get()));
    // A question put off to the event loop during the start gets its chance here, before the
    // answer is taken away again.
    QCoreApplication::processEvents();
    // Without a question the answer is still waiting and would take the test's next dialog. This
    // removes all pending answers, so a caller must arm its own after this call.
    qDeleteAll(findChildren<DialogAnswer *>(QString(), Qt::FindDirectChildrenOnly));
    *window = std::move(started);
}

// Counts writes from this call on, so it belongs right after the change it waits for. With no
// write to come it waits the full patience and fails.
void DesignSessionTest::waitForRecovery()
{
    QSignalSpy written(document(), &DesignDocument::recoveryWritten);
    QVERIFY(written.wait(patience));
}

// Worked out at each call and not kept, because the location depends on XDG_DATA_HOME, which one
// of the tests changes.
QString DesignSessionTest::recoveryFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

// The SHA-1 of the absolute path as 40 hex digits, then a dash. The names of a file's records and
// locks begin with it, so two windows on one file share the prefix and differ in what follows.
// Links are not resolved: another path to the same file gives another prefix.
QString DesignSessionTest::recoveryPrefix() const
{
    return QString::fromLatin1(QCryptographicHash::hash(QFileInfo(m_file).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex())
        + QLatin1Char('-');
}

namespace {

// What a question of a join names: each conflict's heading and both sides.
QStringList conflictsOf(QWidget *dialog)
{
    QStringList named;
    const QList<QGroupBox *> rows = dialog->findChildren<QGroupBox *>(QStringLiteral("conflict"));
    for (const QGroupBox *row : rows) {
        named << row->title();
        for (const char *side : {"mine", "theirs"})
            named << row->findChild<QRadioButton *>(QLatin1String(side))->text();
    }
    return named;
}

} // namespace

void DesignSessionTest::aForeignChangeDuringADesignIsJoinedOnSave()
{
    typeCaption(0, QStringLiteral("Mine"));
    click("add");
    typeCaption(position(QStringLiteral("3")), QStringLiteral("Mine too"));
    // A colleague removes "3", which the author changed, and adds "5"; "1" stays.
    const QByteArray theirs = R"({
    "1": {"name": "Trends", "opt": 1, "icon": "green.png", "data": "displays/trends"},
    "5": {"name": "Colleague", "opt": 2}
})";
    m_tree.writeFile(m_file, theirs);
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), patience);
    QString said;
    QString shown;
    QStringList named;
    answerWith(QStringLiteral("Apply my changes…"), &said, [&](QWidget *dialog) {
        named = conflictsOf(dialog);
        // The author keeps the entry, with the caption typed.
        dialog->findChild<QRadioButton *>(QStringLiteral("mine"))->click();
        answerNextDialog([&](QWidget *confirm) {
            shown = confirm->findChild<QPlainTextEdit *>(QStringLiteral("diff"))->toPlainText();
            qobject_cast<QDialog *>(confirm)->accept();
        });
        dialog->findChild<QPushButton *>(QStringLiteral("join"))->click();
    });
    // Nothing is written before the author has chosen, seen the diff and agreed; then it is saved.
    click("save");
    QVERIFY2(said.contains(QStringLiteral("changed on disk since it was loaded")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Colleague")), qPrintable(said));
    // Removed on disk, changed in the design: the question names it.
    QCOMPARE(named.size(), 3);
    QCOMPARE(named.at(0), QStringLiteral("Entry \"3\""));
    QVERIFY2(named.at(1).contains(QStringLiteral("Mine too")), qPrintable(named.join(QLatin1Char('\n'))));
    QCOMPARE(named.at(2), QStringLiteral("Theirs, on disk: (removed)"));
    QVERIFY2(shown.contains(QStringLiteral("+    \"1\": {\"name\": \"Mine\"")), qPrintable(shown));
    const QByteArray saved = authorFile();
    QVERIFY2(saved.contains("\"Mine\"") && saved.contains("\"Mine too\"") && saved.contains("\"Colleague\"")
                 && saved.contains("\"New button\""),
             saved.constData());
    QVERIFY(!document()->isModified());
    QVERIFY(!m_window->isWindowModified());
    // The join is one undo step, back to the file as the colleague left it.
    click("undo");
    QCOMPARE(document()->text(), theirs);
}

void DesignSessionTest::aMemberBothChangedIsNamedAndChosen_data()
{
    QTest::addColumn<QString>("choice"); // the side chosen, or none: the question is cancelled
    QTest::newRow("choose mine") << QStringLiteral("mine");
    QTest::newRow("choose theirs") << QStringLiteral("theirs");
    QTest::newRow("cancel") << QString();
}

void DesignSessionTest::aMemberBothChangedIsNamedAndChosen()
{
    QFETCH(QString, choice);
    typeCaption(0, QStringLiteral("A name"));
    // A colleague gives the same entry another caption, and changes the other entry too.
    const QByteArray theirs = QByteArray(config).replace("\"Trends\"", "\"B name\"").replace("alarms/12", "alarms/13");
    m_tree.writeFile(m_file, theirs);
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), patience);
    QStringList named;
    bool joinBeforeChoice = true;
    answerWith(QStringLiteral("Apply my changes…"), nullptr, [&](QWidget *dialog) {
        named = conflictsOf(dialog);
        auto *join = dialog->findChild<QPushButton *>(QStringLiteral("join"));
        joinBeforeChoice = join->isEnabled();
        if (choice.isEmpty()) {
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        dialog->findChild<QRadioButton *>(choice)->click();
        answerNextDialog([](QWidget *confirm) { qobject_cast<QDialog *>(confirm)->accept(); });
        join->click();
    });
    click("save");
    QCOMPARE(named, (QStringList{QStringLiteral("Entry \"1\", \"name\""), QStringLiteral("Yours: \"A name\""),
                                 QStringLiteral("Theirs, on disk: \"B name\"")}));
    QVERIFY(!joinBeforeChoice);
    const QByteArray saved = authorFile();
    if (choice.isEmpty()) {
        // Nothing saved, nothing lost: the file as the colleague left it, the design as typed.
        QCOMPARE(saved, theirs);
        QVERIFY(document()->isModified());
        QVERIFY(document()->text().contains("\"A name\""));
        return;
    }
    // The member only the colleague changed joins either way.
    QVERIFY2(saved.contains("alarms/13"), saved.constData());
    QVERIFY2(saved.contains(choice == QLatin1String("mine") ? "\"A name\"" : "\"B name\""), saved.constData());
    QVERIFY2(!saved.contains(choice == QLatin1String("mine") ? "\"B name\"" : "\"A name\""), saved.constData());
    QVERIFY(!document()->isModified());
}

void DesignSessionTest::duplicateCopiesAnEntryUnderTheNextKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("copy");
    // The next key that sorts after the entry, before the one that follows it.
    QTest::newRow("between two entries") << QStringLiteral("1") << QStringLiteral("2");
    QTest::newRow("the last entry") << QStringLiteral("3") << QStringLiteral("4");
}

void DesignSessionTest::duplicateCopiesAnEntryUnderTheNextKey()
{
    QFETCH(QString, key);
    QFETCH(QString, copy);
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(position(key)), Qt::LeftButton);
    const QByteArray before = document()->text();
    click("duplicate");
    const QJsonObject top = QJsonDocument::fromJson(document()->text()).object();
    QCOMPARE(top.value(copy).toObject(), top.value(key).toObject());
    QCOMPARE(document()->selectedKey(), copy);
    // Right after the entry in the text too, as in the bar.
    const QByteArray text = document()->text();
    const int at = int(text.indexOf("\"" + key.toUtf8() + "\":"));
    const int copied = int(text.indexOf("\"" + copy.toUtf8() + "\":"));
    QVERIFY2(copied > at && text.indexOf("\"}", at) < copied, text.constData());
    QTRY_COMPARE_WITH_TIMEOUT(caption(position(copy)), caption(position(key)), patience);
    click("undo");
    QCOMPARE(document()->text(), before);
}

void DesignSessionTest::overwritingAForeignChangeShowsWhatIsLost()
{
    typeCaption(0, QStringLiteral("Mine"));
    // Touches "3", which the author left alone. Overwriting therefore loses a change that the
    // author has never seen in the bar.
    const QByteArray theirs = QByteArray(config).replace("Alarms", "Colleague");
    m_tree.writeFile(m_file, theirs);
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), patience);
    QString shown;
    // Runs the same save twice, first refusing the diff and then agreeing to it, so the refusal is
    // shown to leave both the file and the question as they were.
    const auto overwrite = [&](bool agree) {
        answerWith(QStringLiteral("Overwrite…"), nullptr, [&shown, agree](QWidget *dialog) {
            shown = dialog->findChild<QPlainTextEdit *>(QStringLiteral("diff"))->toPlainText();
            if (agree)
                qobject_cast<QDialog *>(dialog)->accept();
            else
                qobject_cast<QDialog *>(dialog)->reject();
        });
        click("save");
    };
    overwrite(false);
    // A removed line in the diff is one that is on disk now and would be lost. The diff is
    // therefore taken against the file as it is, not against the text first loaded.
    QVERIFY2(shown.contains(QStringLiteral("-    \"3\": {\"name\": \"Colleague\"")), qPrintable(shown));
    QCOMPARE(authorFile(), theirs);
    QVERIFY(document()->isModified());
    overwrite(true);
    // The whole document replaces the file. Nothing is joined here, unlike with "Apply my
    // changes…".
    QCOMPARE(authorFile(), document()->text());
    QVERIFY(!authorFile().contains("Colleague"));
    QVERIFY(!document()->isModified());
}

// Reload, the answer to Save over a file changed on disk, drops the design for the file as
// it is now: the form, the mark and Save all say the file's text, and nothing waits to be saved.
void DesignSessionTest::reloadingOverAForeignChangeTakesTheDisksText()
{
    typeCaption(0, QStringLiteral("Mine"));
    const QByteArray theirs = QByteArray(config).replace("Trends", "Colleague");
    m_tree.writeFile(m_file, theirs);
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), patience);
    QString said;
    // Reload asks once more what it drops, as from its own button.
    answerWith(QStringLiteral("Reload"), &said, [](QWidget *dialog) {
        const QList<QAbstractButton *> choices = qobject_cast<QMessageBox *>(dialog)->buttons();
        for (QAbstractButton *choice : choices) {
            if (choice->text().remove(QLatin1Char('&')) == QLatin1String("Reload and drop"))
                return choice->click();
        }
        DialogAnswer::dismiss(dialog);
    });
    click("save");
    QVERIFY2(said.startsWith(QStringLiteral("changed\n")), qPrintable(said));
    QCOMPARE(document()->text(), theirs);
    QCOMPARE(find<QLineEdit>("caption")->text(), QStringLiteral("Colleague"));
    QCOMPARE(caption(0), QStringLiteral("Colleague"));
    QVERIFY(!document()->isModified());
    QVERIFY2(!title().contains(QLatin1Char('*')), qPrintable(title()));
    QString asked;
    answerNextDialog([&asked](QWidget *dialog) {
        asked = dialog->objectName();
        DialogAnswer::dismiss(dialog);
    });
    click("save");
    QCoreApplication::processEvents();
    QCOMPARE(asked, QString());
    QCOMPARE(find<QLabel>("designstate")->text(), QStringLiteral("Nothing to save."));
    QCOMPARE(authorFile(), theirs);
}

// The watched file is gone, so the save has no text on disk to compare with and must make the file
// anew instead of failing.
void DesignSessionTest::overwritingAFileRemovedMeanwhileMakesItAgain()
{
    typeCaption(0, QStringLiteral("Mine"));
    QVERIFY(QFile::remove(m_file));
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), patience);
    QString failed;
    // The inner answer is there for a failure message. When the save succeeds it stays unused,
    // failed stays empty, and cleanup() deletes it.
    answerWith(QStringLiteral("Overwrite…"), nullptr, [this, &failed](QWidget *dialog) {
        // A save that fails says so in a message of its own.
        answerNextDialog([&failed](QWidget *message) {
            failed = message->objectName() + QLatin1Char(' ') + message->windowTitle();
            DialogAnswer::dismiss(message);
        });
        qobject_cast<QDialog *>(dialog)->accept();
    });
    click("save");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY2(authorFile().contains("\"Mine\""), qPrintable(find<QLabel>("designstate")->text()));
    QCOMPARE(authorFile(), document()->text());
    QVERIFY(!document()->isModified());
}

// Two live windows, each on a host of its own, design the same file. Starting, saving a record or
// discarding in one must leave the other's record alone. A record is offered again once the window
// that owned it has ended.
void DesignSessionTest::twoWindowsKeepARecoveryFileEach()
{
    click("add");
    waitForRecovery();
    const QString first = document()->recoveryPath();
    // A second window on the same file is not offered the first one's design: it lives.
    std::unique_ptr<PreviewWindow> second;
    QString asked;
    startAnotherWindow(&second, &asked);
    QVERIFY(second);
    QCOMPARE(asked, QString());
    second->findChild<QCheckBox *>(QStringLiteral("design"))->click();
    DesignDocument *other = second->findChild<DesignPanel *>()->document();
    QSignalSpy written(other, &DesignDocument::recoveryWritten);
    // The caption is not selected first, so the keys are added to the end and give "Alarms two".
    // That text is in the second design alone and tells the two records apart later.
    QTest::mouseClick(second->findChild<QWidget *>(QStringLiteral("bar"))->findChildren<QPushButton *>().at(1), Qt::LeftButton);
    QTest::keyClicks(second->findChild<QLineEdit *>(QStringLiteral("caption")), QStringLiteral(" two"));
    QVERIFY(written.wait(patience));
    QVERIFY(other->recoveryPath() != first);
    QVERIFY(QFile::exists(first) && QFile::exists(other->recoveryPath()));
    // The second discards its own: the first window's recovery stays.
    answerNextDialog([](QWidget *dialog) { qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Discard)->click(); });
    QVERIFY(second->close());
    // The document belongs to the second window, so its path has to be asked for before that
    // window is destroyed.
    QVERIFY(!QFile::exists(other->recoveryPath()));
    QVERIFY(QFile::exists(first));
    second.reset();

    // The first is killed: the next window offers its design.
    killWindow();
    QString said;
    answerWith(QStringLiteral("Restore"), &said);
    showInDesign();
    QTRY_VERIFY_WITH_TIMEOUT(said.startsWith(QStringLiteral("recovery\n")), patience);
    // The two buttons of the file and the one that the first window had added.
    QTRY_COMPARE_WITH_TIMEOUT(bar()->findChildren<QPushButton *>().size(), 3, patience);
    // Finding this text would mean that the restored design was the one the second window had
    // discarded.
    QVERIFY(!document()->text().contains("Alarms two"));
    QVERIFY(m_window->isWindowModified());
}

void DesignSessionTest::aKilledWindowsLockIsClearedAtTheNextStart()
{
    // A living window holds its lock from its start; it has designed nothing yet.
    const QString living = document()->recoveryPath().replace(QStringLiteral(".design"), QStringLiteral(".lock"));
    // The lock lies beside the record and has the same name but for the ending. It is there before
    // any record is.
    QVERIFY(QFile::exists(living));
    // What windows killed before they designed anything leave: a free lock and no record, of
    // this file and of another. One killed in its design left its record beside its lock.
    const QDir folder(recoveryFolder());
    // Made in the form that recoveryPrefix() returns, 40 hex digits and a dash, but not the prefix
    // of the author's file.
    const QString otherFile = QStringLiteral("0123456789abcdef0123456789abcdef01234567-");
    // Both must go, whichever file they belong to: a start tidies the whole folder, not just the
    // names of its own file.
    const QStringList stale{recoveryPrefix() + QStringLiteral("killed.lock"), otherFile + QStringLiteral("killed.lock")};
    // This lock has a record beside it, the ".design" file of the same name, so both must stay for
    // the day someone opens that other file.
    const QStringList kept{otherFile + QStringLiteral("designing.lock"), otherFile + QStringLiteral("designing.design")};
    const QStringList planted = stale + kept;
    // Empty files are enough: nobody holds a lock on them, which is the state a killed process
    // leaves behind.
    for (const QString &name : planted) {
        QFile file(folder.filePath(name));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
    }
    // The next window's start clears the free locks that no record needs, and no other.
    std::unique_ptr<PreviewWindow> second;
    QString asked;
    startAnotherWindow(&second, &asked);
    QVERIFY(second);
    for (const QString &name : stale)
        QVERIFY2(!folder.exists(name), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(folder.exists(name), qPrintable(name));
    QVERIFY(QFile::exists(living));
    // The living window's lock still is its own: its record is not offered to another start.
    click("add");
    // With the record on disk there is something to offer. If the clearing had broken the first
    // window's lock, the third window would take this record for that of an ended one.
    waitForRecovery();
    second.reset();
    std::unique_ptr<PreviewWindow> third;
    startAnotherWindow(&third, &asked);
    QVERIFY(third);
    QCOMPARE(asked, QString());
}

void DesignSessionTest::aRestoreOverAChangedFileSaysSoAndJoinsBoth()
{
    typeCaption(0, QStringLiteral("Mine"));
    waitForRecovery();
    killWindow();
    // Written while no window is open, so nothing can notice the change as it happens. The next
    // start has to find it by comparing the file with the text the design began from.
    m_tree.writeFile(m_file, QByteArray(config).replace("Alarms", "Colleague"));
    QString said;
    answerWith(QStringLiteral("Restore"), &said);
    showInDesign();
    QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), patience);
    QVERIFY2(said.contains(QStringLiteral("has changed since the design began")), qPrintable(said));
    // Both changes are shown: the author's and the one made on disk.
    QVERIFY2(said.contains(QStringLiteral("+    \"1\": {\"name\": \"Mine\"")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("+    \"3\": {\"name\": \"Colleague\"")), qPrintable(said));
    QTRY_COMPARE_WITH_TIMEOUT(caption(0), QStringLiteral("Mine"), patience);
    // Restoring changes the window alone. The file is written at Save and not before.
    QVERIFY(authorFile().contains("Colleague"));
    // Save does not go through as if nothing happened: it asks, and joins both.
    answerWith(QStringLiteral("Apply my changes…"), nullptr, [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    click("save");
    // The restored design must still know the text it began from. Measured against the file of
    // today, "Alarms" would look like the author's change and overwrite "Colleague".
    QVERIFY2(authorFile().contains("\"Mine\"") && authorFile().contains("\"Colleague\""), authorFile().constData());
    QVERIFY(!document()->isModified());
}

void DesignSessionTest::aRestoreOverARemovedFileAsksOnSave()
{
    typeCaption(0, QStringLiteral("Mine"));
    waitForRecovery();
    killWindow();
    // A missing file counts as a changed one: the question at the next start has the same wording
    // as after a foreign write.
    QVERIFY(QFile::remove(m_file));
    QString said;
    answerWith(QStringLiteral("Restore"), &said);
    showInDesign();
    QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), patience);
    QVERIFY2(said.contains(QStringLiteral("has changed since the design began")), qPrintable(said));
    QTRY_COMPARE_WITH_TIMEOUT(caption(0), QStringLiteral("Mine"), patience);
    // Save asks, as the question said it would; Overwrite shows the whole file it makes.
    QString asked;
    QString shown;
    answerWith(QStringLiteral("Overwrite…"), &asked, [&shown](QWidget *dialog) {
        shown = dialog->findChild<QPlainTextEdit *>(QStringLiteral("diff"))->toPlainText();
        qobject_cast<QDialog *>(dialog)->accept();
    });
    click("save");
    QVERIFY2(asked.startsWith(QStringLiteral("changed\n")), qPrintable(asked));
    // The author never touched "3". It shows as added because there is no file to compare with, so
    // the diff holds every line.
    QVERIFY2(shown.contains(QStringLiteral("+    \"3\": {\"name\": \"Alarms\"")), qPrintable(shown));
    QCOMPARE(authorFile(), document()->text());
    QVERIFY(authorFile().contains("\"Mine\""));
    QVERIFY(!document()->isModified());
}

// The record keeps the design but not the way to it. Adding a button and renaming another come
// back as one step, and undoing that leads to the file's text in one go.
void DesignSessionTest::restoringIsOneUndoStep()
{
    click("add");
    typeCaption(0, QStringLiteral("Mine"));
    waitForRecovery();
    killWindow();
    answerWith(QStringLiteral("Restore"));
    showInDesign();
    QTRY_COMPARE_WITH_TIMEOUT(caption(0), QStringLiteral("Mine"), patience);
    QCOMPARE(document()->undoStack()->count(), 1);
    click("undo");
    // Undo has to end exactly at the text of the file, or the mark would stay on with nothing left
    // to undo.
    QCOMPARE(document()->text(), QByteArray(config));
    QVERIFY(!m_window->isWindowModified());
    click("redo");
    QCOMPARE(caption(0), QStringLiteral("Mine"));
    QVERIFY(m_window->isWindowModified());
}

void DesignSessionTest::aRestoreKeepsTheDesignsBytes_data()
{
    QTest::addColumn<QString>("from"); // "added": an entry added to the file; else an earlier version's record
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("design"); // from an earlier version's record
    // "générales" in Latin-1: bytes that are not UTF-8, which an earlier version kept as they were.
    QTest::newRow("a Latin-1 caption") << "early" << QByteArray(config)
                                       << QByteArray(config).replace("Alarms", "Alarmes g\xe9n\xe9rales");
    // UTF-8 that a QString does not keep: a byte-order mark is dropped from the text's start.
    QTest::newRow("a byte-order mark") << "added" << QByteArray("\xef\xbb\xbf") + config << QByteArray();
}

// The design that a killed window left comes back from its record byte for byte, not with
// U+FFFD or nothing in place of what a QString does not hold.
void DesignSessionTest::aRestoreKeepsTheDesignsBytes()
{
    QFETCH(QString, from);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, design);
    killWindow();
    m_tree.writeFile(m_file, file);
    if (from == QLatin1String("added")) {
        showInDesign();
        click("add");
        waitForRecovery();
        design = document()->text();
        QVERIFY(design.startsWith(file.left(3)));
    } else {
        QVERIFY(QDir().mkpath(recoveryFolder()));
        m_tree.writeFile(recoveryFolder() + QLatin1Char('/') + recoveryPrefix().chopped(1) + QStringLiteral(".json"), design);
        answerWith(QStringLiteral("Restore"));
        showInDesign();
        QCOMPARE(document()->text(), design);
        QVERIFY(QFileInfo::exists(document()->recoveryPath()));
    }
    killWindow();
    answerWith(QStringLiteral("Restore"));
    showInDesign();
    QCOMPARE(document()->text(), design);
    QVERIFY(m_window->isWindowModified());
    click("undo");
    QCOMPARE(document()->text(), file);
}

// Three folders that must be refused and one that can be put right. The first column picks what is
// set up in place of the recovery folder, the second says whether records may be written there.
void DesignSessionTest::theRecoveryFolderIsTheUsersOwn_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("used");
    QTest::newRow("a link to another folder") << "link" << false;
    QTest::newRow("another user's folder") << "foreign" << false;
    QTest::newRow("a plain file") << "file" << false;
    QTest::newRow("ours but open to others: closed, then used") << "open" << true;
}

void DesignSessionTest::theRecoveryFolderIsTheUsersOwn()
{
    QFETCH(QString, made);
    QFETCH(bool, used);
    killWindow();
    const QString folder = recoveryFolder();
    // Clears what an earlier row or test left. The first call removes a real folder. The second
    // removes a plain file or a link, even one whose target is already gone.
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    // Made for all rows and the target of the link in one. It must still be empty at the end,
    // which shows that nothing was written through the link.
    QTemporaryDir elsewhere;
    if (made == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere.path(), folder));
    } else if (made == QLatin1String("foreign")) {
        if (::geteuid() != 0)
            QSKIP("needs root, to give the folder to another user");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    } else if (made == QLatin1String("file")) {
        m_tree.writeFile(folder, "not a folder");
    } else {
        QVERIFY(QDir().mkdir(folder));
        // Qt's flags have a hex digit each for owner, user, group and others. The two 5s let group
        // and others read and enter, the very bits that must be gone later.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
    }
    // Made here and not left to showInDesign(), so that the two spies listen before the window is
    // shown and hear a failure that comes early.
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_file, m_tree.imageDir(), m_tree.configPath()}, false);
    QSignalSpy failed(document(), &DesignDocument::recoveryFailed);
    QSignalSpy written(document(), &DesignDocument::recoveryWritten);
    showInDesign();
    click("add");
    typeCaption(0, QStringLiteral("Mine"));
    if (used) {
        QVERIFY(written.wait(patience));
        // Compared with the empty set of flags: none of the four may be left, not merely one of
        // them fewer.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
                 QFileDevice::Permissions());
        QVERIFY(QFile::exists(document()->recoveryPath()));
        QCOMPARE(failed.count(), 0);
        return;
    }
    // The failure may have been told already while the keys were typed. As it is told once, wait()
    // alone would then wait for a second signal that never comes.
    QVERIFY(failed.count() > 0 || failed.wait(patience));
    // Told once, however often it is tried, in the status and the log, with the path.
    QVERIFY2(failed.constFirst().constFirst().toString().contains(folder), qPrintable(failed.constFirst().constFirst().toString()));
    QVERIFY2(find<QLabel>("status")->text().contains(QStringLiteral("No recovery file: ")), qPrintable(find<QLabel>("status")->text()));
    QVERIFY(find<QLabel>("status")->text().contains(folder));
    QVERIFY(find<QPlainTextEdit>("log")->toPlainText().contains(QStringLiteral("No recovery file: ")));
    // A window that ends tries once more.
    click("add");
    killWindow();
    // The spy outlives the document it listened to. Still one signal after the last try at the end
    // of the window means that the repeated failure was not told again.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(written.count(), 0);
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void DesignSessionTest::aPlantedRecordLinkIsNotFollowed()
{
    killWindow();
    QVERIFY(QDir().mkpath(recoveryFolder()));
    // Another's file made to look like a record of an ended window, through a link.
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath(QStringLiteral("secret"));
    // A complete record, with the base and the design kept as JSON text inside the JSON. Were the
    // link followed, the window would have a well-formed design to offer, so silence cannot come
    // from a broken file.
    m_tree.writeFile(secret, R"({"format": 1, "base": "{}", "design": "{\"9\": {\"name\": \"Secret\"}}"})");
    QVERIFY(QFile::link(secret, recoveryFolder() + QLatin1Char('/') + recoveryPrefix() + QStringLiteral("planted.design")));
    QString asked;
    answerNextDialog([&asked](QWidget *dialog) {
        asked = dialog->objectName();
        DialogAnswer::dismiss(dialog);
    });
    showInDesign();
    // A question may come after the window is shown. Without this turn of the event loop, the
    // empty name below could just mean that it was too early to look.
    QCoreApplication::processEvents();
    QCOMPARE(asked, QString());
    qDeleteAll(findChildren<DialogAnswer *>(QString(), Qt::FindDirectChildrenOnly));
    QVERIFY(!document()->text().contains("Secret"));
}

void DesignSessionTest::aFullDiskKeepsTheLastGoodRecord()
{
    killWindow();
    QTemporaryDir mount;
    QProcess mounting;
    mounting.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                             QStringLiteral("size=256k"), QStringLiteral("tmpfs"), mount.path()});
    // waitForFinished() is false also when the mount program cannot be started at all, so both
    // cases skip the test instead of failing it.
    if (!mounting.waitForFinished(patience) || mounting.exitCode() != 0)
        QSKIP("cannot mount a small tmpfs here (needs root); CI runs as root");
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    // Runs on each way out from here, a failed check included. The window goes first, as files it
    // keeps open would make umount refuse. The two QFile objects are declared later, so they are
    // closed before this runs, and the mount folder, declared earlier, is removed after it.
    const auto unmount = qScopeGuard([&] {
        m_window.reset();
        qputenv("XDG_DATA_HOME", home);
        QProcess::execute(QStringLiteral("umount"), {mount.path()});
    });
    // Set before the window is made, since its recovery folder follows from this variable.
    qputenv("XDG_DATA_HOME", QFile::encodeName(mount.path()));
    showInDesign();
    typeCaption(0, QStringLiteral("Good"));
    waitForRecovery();
    const QString record = document()->recoveryPath();
    QVERIFY(record.startsWith(mount.path()));
    QFile good(record);
    QVERIFY(good.open(QIODevice::ReadOnly));
    // Kept to be compared byte for byte once a later write has failed.
    const QByteArray kept = good.readAll();
    good.close();
    // The disk fills up.
    QFile filler(mount.filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Fills the mount block by block until a write or a flush fails. The flush is needed because
    // QFile buffers: a write alone can succeed though the disk has no room left.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    QSignalSpy failed(document(), &DesignDocument::recoveryFailed);
    QTest::keyClicks(find<QLineEdit>("caption"), QStringLiteral(" and more"));
    QVERIFY(failed.wait(patience));
    QVERIFY2(failed.constFirst().constFirst().toString().contains(record), qPrintable(failed.constFirst().constFirst().toString()));
    QVERIFY(find<QLabel>("status")->text().contains(QStringLiteral("No recovery file: ")));
    QVERIFY(good.open(QIODevice::ReadOnly));
    // A write that emptied the record before putting in the new text would leave nothing here. The
    // old record must last until a new one is complete.
    QCOMPARE(good.readAll(), kept);
    good.close();
    // Room again: the next write goes through and the note goes.
    filler.close();
    QVERIFY(filler.remove());
    QTest::keyClicks(find<QLineEdit>("caption"), QStringLiteral("!"));
    waitForRecovery();
    // Opened again by name, to read whatever file now has that name. The text is "Good", then "
    // and more" from the failed try, then "!", so nothing typed in between was lost.
    QVERIFY(good.open(QIODevice::ReadOnly));
    QVERIFY(good.readAll().contains("Good and more!"));
}

void DesignSessionTest::theProgramsOwnSampleSaysSoAndOffersACopy()
{
    // The file the module finds in the program's own tree, as without --config.
    openTheSample();
    showInDesign();
    const QString state = find<QLabel>("designstate")->text();
    QVERIFY2(state.contains(QStringLiteral("the sample in this program's own tree")) && state.contains(QStringLiteral("Save a copy")),
             qPrintable(state));
    click("add");
    QString said;
    answerWith(QStringLiteral("Cancel"), &said);
    click("save");
    // The question has to name the file itself, so that the author can tell which one is about to
    // be written.
    QVERIFY2(said.startsWith(QStringLiteral("ownfile\n")) && said.contains(m_tree.configPath()), qPrintable(said));
    QFile file(m_tree.configPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(config));
    // Saved there all the same when the author says so.
    answerWith(QStringLiteral("Save here"), nullptr, [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    // Save here leads on to the diff as any save does, so the answer has a second part that agrees
    // to it.
    click("save");
    QVERIFY(!document()->isModified());
}

// The rows vary where the file lies and how it is reached. What counts is whether its real place
// is inside the build tree, at any depth, even when the file does not exist yet.
void DesignSessionTest::aFileABuildLaysBackSaysSo_data()
{
    QTest::addColumn<QString>("place"); // of the file, in a folder with a build tree
    QTest::addColumn<bool>("throughALink"); // --config names a link to it from elsewhere
    QTest::addColumn<bool>("laidBack");
    QTest::newRow("staged by the build") << QStringLiteral("build/stage/data/model/ButtonGroupWidget.json") << false << true;
    QTest::newRow("anywhere in the build tree") << QStringLiteral("build/mine.json") << false << true;
    QTest::newRow("reached through a link") << QStringLiteral("build/stage/data/model/ButtonGroupWidget.json") << true << true;
    QTest::newRow("not made yet") << QStringLiteral("build/new/ButtonGroupWidget.json") << false << true;
    QTest::newRow("beside the build tree") << QStringLiteral("site/ButtonGroupWidget.json") << false << false;
}

void DesignSessionTest::aFileABuildLaysBackSaysSo()
{
    QFETCH(QString, place);
    QFETCH(bool, throughALink);
    QFETCH(bool, laidBack);
    killWindow();
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkpath(QStringLiteral("build/stage")) && QDir(top.path()).mkpath(QStringLiteral("site")));
    // Makes the folder "build" a build tree to the window. "site" lies beside it and has no such
    // file in it or above it within this folder.
    m_tree.writeFile(top.filePath(QStringLiteral("build/CMakeCache.txt")), "# made by CMake\n");
    const QString real = top.filePath(place);
    // For the row "not made yet" neither the file nor its folder is there, and the save has to
    // make both.
    const bool made = !place.contains(QLatin1String("/new/"));
    if (made) {
        QVERIFY(QDir().mkpath(QFileInfo(real).absolutePath()));
        m_tree.writeFile(real, config);
    }
    // The fixture's file from here on, so showInDesign() opens this one. In the link row it is
    // replaced by the link, which leads to the same file.
    m_file = real;
    if (throughALink) {
        m_file = m_author.filePath(QStringLiteral("link.json"));
        QFile::remove(m_file);
        QVERIFY(QFile::link(real, m_file));
    }
    // The module's own path must lead to the new file too, or the bar would show another file than
    // the one designed. In the link row that makes two links, one behind the other.
    QFile::remove(m_tree.configPath());
    QVERIFY(QFile::link(m_file, m_tree.configPath()));
    showInDesign();
    const QString state = find<QLabel>("designstate")->text();
    // The temporary folder may itself be reached through a link, and the label names the resolved
    // path. Comparing with the plain one would fail on such systems.
    const QString build = QDir(top.filePath(QStringLiteral("build"))).canonicalPath();
    QCOMPARE(state.contains(QStringLiteral("is in the build tree %1").arg(build)), laidBack);
    // A file that is not there gives no button to type into, so the design begins by adding one.
    if (made)
        typeCaption(0, QStringLiteral("Mine"));
    else
        click("add");
    QString said;
    if (laidBack) {
        // Cancel writes nothing; Save here writes the file all the same.
        answerWith(QStringLiteral("Cancel"), &said);
        click("save");
        QVERIFY2(said.startsWith(QStringLiteral("ownfile\n")) && said.contains(build), qPrintable(said));
        // For the file not made yet both sides are empty: cancelling must not leave a new file
        // behind.
        QCOMPARE(contentOf(real), made ? QByteArray(config) : QByteArray());
        answerWith(QStringLiteral("Save here"), nullptr, [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    } else {
        // Beside the build tree the first dialog is the usual diff. Its name is kept to show that
        // no warning came before it.
        answerNextDialog([&said](QWidget *dialog) {
            said = dialog->objectName();
            qobject_cast<QDialog *>(dialog)->accept();
        });
    }
    click("save");
    QVERIFY(!document()->isModified());
    // Read at the real place and not through m_file, which shows that a save through a link
    // reached the file behind it.
    QCOMPARE(contentOf(real), document()->text());
    if (!laidBack)
        QCOMPARE(said, QStringLiteral("confirmsave"));
}

// Follows one window through Save a copy…: the design, the title, the undo steps, the module's
// link, the watching of the file and the recovery record all have to move to the copy, and the
// first file must be left as it was.
void DesignSessionTest::aSavedCopyIsWhatTheWindowDesignsThen()
{
    typeCaption(0, QStringLiteral("Mine"));
    waitForRecovery();
    const QString before = document()->recoveryPath();
    QVERIFY(QFileInfo::exists(before));
    const QString copy = m_author.filePath(QStringLiteral("copy.json"));
    // With a file already there the dialog would ask about replacing it, which chooseFile() has no
    // answer for.
    QFile::remove(copy);
    chooseFile(copy);
    click("saveas");
    // The copy holds the design; the file is as it was, and no record of it is left.
    QVERIFY2(contentOf(copy).contains(R"("name": "Mine")"), contentOf(copy).constData());
    QCOMPARE(authorFile(), QByteArray(config));
    // Had the old record stayed, the next window on the first file would offer a design that is
    // already saved in the copy.
    QVERIFY(!QFileInfo::exists(before));
    QCOMPARE(document()->file(), copy);
    QVERIFY(!document()->isModified());
    QVERIFY(title().startsWith(QStringLiteral("copy.json")));
    QVERIFY(!m_window->isWindowModified());
    // The undo steps stay: taking the typing back is a change of the copy.
    QCOMPARE(document()->undoStack()->index(), 1);
    // The bar is the copy's: the module's file leads to it.
    QCOMPARE(QFileInfo(m_tree.configPath()).symLinkTarget(), copy);
    QCOMPARE(caption(0), QStringLiteral("Mine"));

    // The live reload follows the copy.
    m_tree.writeFile(copy, QByteArray(config).replace("Trends", "Colleague"));
    // Nothing is unsaved at this point, so the foreign text is taken over without a question, and
    // no answer is armed for one.
    QTRY_VERIFY_WITH_TIMEOUT(document()->text().contains("Colleague"), patience);
    QTRY_COMPARE_WITH_TIMEOUT(caption(0), QStringLiteral("Colleague"), patience);

    // The next design of the copy goes to a record of the copy's, which the next window on
    // the copy is offered.
    typeCaption(0, QStringLiteral("Again"));
    waitForRecovery();
    // Built as in recoveryPrefix(), but from the copy's path, because m_file still names the first
    // file here.
    const QString prefix = QString::fromLatin1(QCryptographicHash::hash(QFileInfo(copy).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex());
    QVERIFY2(QFileInfo(document()->recoveryPath()).fileName().startsWith(prefix), qPrintable(document()->recoveryPath()));
    killWindow();
    // From here on the fixture and the module's link name the copy, so the window that
    // showInDesign() makes next starts on it.
    m_file = copy;
    QFile::remove(m_tree.configPath());
    QVERIFY(QFile::link(m_file, m_tree.configPath()));
    QString said;
    answerWith(QStringLiteral("Restore"), &said);
    showInDesign();
    QVERIFY2(said.startsWith(QStringLiteral("recovery\n")), qPrintable(said));
    QVERIFY(document()->text().contains("Again"));
}

void DesignSessionTest::aCopyOfTheSampleIsHandedToAPreviewOfIt()
{
    // Without --config the module reads the sample itself, which no copy can replace.
    openTheSample();
    // Listens from before the window is shown, so that a signal sent too early would be the first
    // in the list and show up in the checks.
    QSignalSpy handedOver(m_window.get(), &PreviewWindow::designMovedTo);
    showInDesign();
    typeCaption(0, QStringLiteral("Mine"));
    const QString copy = m_author.filePath(QStringLiteral("copy.json"));
    QFile::remove(copy);
    // Save asks first, and its "Save a copy…" is Save a copy….
    answerWith(QStringLiteral("Save a copy…"), nullptr, [copy](QWidget *dialog) {
        // Not done with chooseFile(), because this is the second dialog of the save: it is opened
        // by the button "Save a copy…" in the question.
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->selectFile(copy);
        qobject_cast<QDialog *>(dialog)->accept();
    });
    click("save");
    QVERIFY(contentOf(copy).contains(R"("name": "Mine")"));
    QVERIFY(!document()->isModified());
    // The signal comes from the event loop after the click has returned, and wait() counts just
    // what is sent from now on.
    QVERIFY(handedOver.wait(patience));
    QCOMPARE(handedOver.constFirst().at(0).toString(), copy);
    QCOMPARE(handedOver.constFirst().at(1).toString(), m_tree.imageDir());
    // Nobody took over here: the design goes on in this window, and the sample, which the
    // module reads, stays a file of its own, as it was.
    typeCaption(0, QStringLiteral("Later"));
    // The document belongs to the copy although the module still reads the sample, so the two
    // paths differ from here on, and typing is a change of the copy.
    QCOMPARE(document()->file(), copy);
    QVERIFY(document()->isModified());
    // In the other tests the window makes this path a link to the copy. Doing that here would
    // replace the sample.
    QVERIFY(!QFileInfo(m_tree.configPath()).isSymLink());
    QCOMPARE(contentOf(m_tree.configPath()), QByteArray(config));
}

void DesignSessionTest::aCopyOntoTheFileItselfIsLeftToSave()
{
    typeCaption(0, QStringLiteral("Mine"));
    QString told;
    // The file dialog asks before it names a file that is there; then the window says why it
    // writes nothing.
    answerNextDialog([this, &told](QWidget *dialog) {
        answerNextDialog([this, &told](QWidget *replace) {
            // Three dialogs are nested, each opened while the one before is being answered. Each
            // answer is therefore armed before the step that opens its dialog: this one before
            // Yes, the one around it before the file is accepted.
            answerNextDialog([&told](QWidget *box) {
                told = box->objectName() + QLatin1Char('\n') + qobject_cast<QMessageBox *>(box)->text();
                DialogAnswer::dismiss(box);
            });
            auto *question = qobject_cast<QMessageBox *>(replace);
            QVERIFY(question && question->button(QMessageBox::Yes));
            question->button(QMessageBox::Yes)->click();
        });
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->selectFile(m_file);
        qobject_cast<QDialog *>(dialog)->accept();
    });
    click("saveas");
    QVERIFY2(told.contains(QStringLiteral("is the file this window designs")), qPrintable(told));
    // Refused as a whole: the file keeps its text, and the design stays unsaved and on the same
    // file, so that Save with its diff can still write it.
    QCOMPARE(authorFile(), QByteArray(config));
    QVERIFY(document()->isModified());
    QCOMPARE(document()->file(), m_file);
}

// Both answers must use up the old record. Only after "Restore" is its text in the window.
void DesignSessionTest::anEarlierVersionsRecordIsOffered_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("restore") << QStringLiteral("Restore") << true;
    QTest::newRow("discard") << QStringLiteral("Discard it") << false;
}

void DesignSessionTest::anEarlierVersionsRecordIsOffered()
{
    QFETCH(QString, answer);
    QFETCH(bool, restored);
    killWindow();
    // An earlier version kept the design alone, as "<file hash>.json".
    QVERIFY(QDir().mkpath(recoveryFolder()));
    // chopped(1) takes the dash off the prefix, which leaves the 40 hex digits alone before the
    // ending.
    const QString early = recoveryFolder() + QLatin1Char('/') + recoveryPrefix().chopped(1) + QStringLiteral(".json");
    const QByteArray design = QByteArray(config).replace("Trends", "Kept before");
    m_tree.writeFile(early, design);
    QString said;
    answerWith(answer, &said);
    showInDesign();
    QVERIFY2(said.startsWith(QStringLiteral("recovery\n")) && said.contains(QStringLiteral("earlier version")) && said.contains(early),
             qPrintable(said));
    // Offered once: the author's answer settles it.
    QVERIFY(!QFileInfo::exists(early));
    // "Discard it" leaves the file's own text, "Restore" the kept one, and neither touches the
    // file yet, as the next check shows.
    QCOMPARE(document()->text().contains("Kept before"), restored);
    QCOMPARE(authorFile(), QByteArray(config));
    if (restored) {
        // In this window's own record now, and Save writes it to the file as it is.
        QVERIFY(QFileInfo::exists(document()->recoveryPath()));
        // The old record is already deleted, so the design would exist nowhere on disk if the
        // window had not put it into its own record.
        QVERIFY(contentOf(document()->recoveryPath()).contains("Kept before"));
        answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
        click("save");
        // Equal to the byte to what the earlier version had kept: moving the design into a new
        // record must not lay it out anew.
        QCOMPARE(authorFile(), design);
    }
    // A second start must find nothing to offer: the discarded record is gone, and after the
    // restore the save has settled the window's own one.
    killWindow();
    QString asked;
    answerNextDialog([&asked](QWidget *dialog) {
        asked = dialog->objectName();
        DialogAnswer::dismiss(dialog);
    });
    showInDesign();
    // Gives a question that comes after the window is shown its chance, before its absence is
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(asked, QString());
}

// Makes the QApplication that the widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DesignSessionTest)
#include "tst_designsession.moc"
