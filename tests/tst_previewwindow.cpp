// The preview window in this process, on the offscreen platform: found by object name, as a
// person would use it, with the module loaded from its file.
#include "BarModel.h"
#include "BarSummary.h"
#include "BarTableModel.h"
#include "ConfigEditor.h"
#include "DialogAnswer.h"
#include "DesignDocument.h"
#include "DesignPanel.h"
#include "DiagnosticsModel.h"
#include "KitCatalog.h"
#include "PreviewHost.h"
#include "PreviewWindow.h"
#include "TestDataTree.h"
#include "Watchdog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTranslator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace {

// Three entries, each there for a reason: "1" is plain, "2" is hidden by "used": 2, and "3" names
// an image that init() does not write and a payload the host receives as alarms/10. So the bar
// shows two buttons: index 0 is key "1" and index 1 is key "3". The layout matters too: the
// checker test expects findings at exact lines and columns of this text, and the Save test
// replaces whole entries by their exact spelling.
const char config[] = R"({
    "separator": "sep.png",
    "1": {"name": "Trends", "opt": 1, "icon": "green.png", "data": "displays/trends"},
    "2": {"name": "Reports", "used": 2, "opt": 3, "icon": "green.png", "data": "reports"},
    "3": {"name": "Alarms", "opt": 2, "icon": "gone.png", "data": "alarms/12"}
})";

// How long a test waits for what it expects: the wait ends as soon as it comes, so this is
// only the bound for a loaded machine.
constexpr int patience = 60000;

// What the preview had printed when a widget was first painted.
class FirstPaint : public QObject
{
    Q_OBJECT

public:
    // Keeps a reference to the caller's string, so the string must outlive this object and the
    // filter sees text printed after it was installed.
    explicit FirstPaint(const QString &out)
        : m_out(out)
    {
    }
    // An event filter runs before the widget handles the event, so the snapshot holds what had
    // been printed before this widget drew anything. The result of the base class is false, which
    // lets the paint go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Later paints are ignored: a repaint after the line under test was printed would
        // overwrite the snapshot and turn a good order into a failed one.
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            printed = m_out;
        }
        return QObject::eventFilter(watched, event);
    }

    bool painted = false;
    // A copy, unlike m_out: it must stay as it was at the first paint while the output goes on
    // growing.
    QString printed;

private:
    const QString &m_out;
};

} // namespace

// Each test, and each row of a test with data, gets its own tree, host and window from init() and
// loses the window and the host in cleanup(). Widgets are looked up by object name, so renaming
// one in the window breaks the tests that use it. Tests that need the author's file apart from the
// module's replace the window from init() through startDesign() or by the same steps.
class PreviewWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test knows these three by name: initTestCase() runs once before the first test, init()
    // and cleanup() run around each test function and once more for each data row.
    void initTestCase();
    void init();
    void cleanup();

    // The order here is the order of running. A slot ending in _data is no test of its own: Qt
    // Test calls it first to fill the table that the test of the same name reads with QFETCH, so
    // the two names must stay in step.
    void tableExplainsEveryEntry();
    void checkerFindingsAreListed();
    void editModeToggleLeavesExactlyOneBar();
    void reloadFollowsTheFileAndKeepsTheCheck();
    void halfWrittenFileShowsTheErrorBarAndTheModuleLog_data();
    void halfWrittenFileShowsTheErrorBarAndTheModuleLog();
    void logShowsOnlyWhatTheHostHearsNewestInView();
    void everyControlNamesItsSlot();
    void barComesFirstInTabOrder();
    void arrowKeysMoveTheFocusAndReturnPresses();
    void designSelectChangeMoveUndoSave();
    void designAddRemoveHideShow();
    void designSaveOverAForeignChangeIsRefused();
    void aBurstOfWritesIsToldOnceAfterItEnds();
    void aReloadTakesTheOldBarOutAtOnceAndDeletesItOncePainted();
    void aReloadIsToldPaintedOnceItsButtonsAre();
    void aReloadIsSummarisedInOneLineUnlessAToolDrivesTheWindow_data();
    void aReloadIsSummarisedInOneLineUnlessAToolDrivesTheWindow();
    void aDesignChangeIsPaintedFirstAndTheStatusKeepsItsNote();
    void aDesignChangeIsTimedFromItsKey();
    void theSummarySaysWhatTheBarShownSends_data();
    void theSummarySaysWhatTheBarShownSends();
    void theSummaryFindsEachButtonOfTheBarInTheFileByKey();
    void aChangeIsTimedFromItsOwnStartAfterAnEditThatChangedNothing_data();
    void aChangeIsTimedFromItsOwnStartAfterAnEditThatChangedNothing();
    void anImageAddedToTheFolderIsAChange();
    void designUndoRestoresTheSelection();
    void designAddPutsTheEntryWhereAsked_data();
    void designAddPutsTheEntryWhereAsked();
    void aHiddenEntryMovesAsTheOthersDo();
    void fieldKeysUndoTheFieldThenTheDesign();
    void theDesignWindowFitsASmallScreenAndHoldsStill();
    void iconsFromAnotherFolderAreCopiedInOnSave();
    void saveACopyCopiesTheImagesBesideTheCopy();
    void anImageWaitingToBeCopiedInIsShownFromWhereItIs();
    void browsingImagesSetsTheIconOrMakesAnEntryForEach_data();
    void browsingImagesSetsTheIconOrMakesAnEntryForEach();
    void aRowDraggedInTheButtonsTableMovesItsEntry_data();
    void aRowDraggedInTheButtonsTableMovesItsEntry();
    void aFileThatCannotBeReadIsSaidSo();
    void tabGoesThroughTheFormInOrder();
    void designNoOpEditMakesNoUndoStep();
    void typingTheEngineRefusesLeavesTheFieldAsTheDesignIs_data();
    void typingTheEngineRefusesLeavesTheFieldAsTheDesignIs();
    void designSeparatorIsSetInTheForm();
    void designWaitsForAFileThatParses_data();
    void designWaitsForAFileThatParses();
    void closingWithAnUnsavedDesignAsks_data();
    void closingWithAnUnsavedDesignAsks();
    void anUnsavedDesignIsRecoveredAfterAKill();
    void imagesWaitingToBeCopiedInAreRecovered_data();
    void imagesWaitingToBeCopiedInAreRecovered();
    void mnemonicsAreUnique();
    void aFindingDoubleClickedSelectsItsEntry();
    void aWideBarScrollsInsteadOfWideningTheWindow();
    void aConfigurationThatIsNoFileShowsTheErrorBar_data();
    void aConfigurationThatIsNoFileShowsTheErrorBar();
    void aNewBarStartsInDesignAndIsMadeOnSave_data();
    void aNewBarStartsInDesignAndIsMadeOnSave();
    void aNewFileMadeMeanwhileIsSavedAsAnyOther_data();
    void aNewFileMadeMeanwhileIsSavedAsAnyOther();
    void aFileWhoseFolderIsMadeMeanwhileIsFollowed_data();
    void aFileWhoseFolderIsMadeMeanwhileIsFollowed();
    void tabLeavesTheTables_data();
    void tabLeavesTheTables();
    void tabGoesRoundTheWindow_data();
    void tabGoesRoundTheWindow();
    void aFindingIsFollowedByKeyboard_data();
    void aFindingIsFollowedByKeyboard();
    void aButtonReachedByKeyIsScrolledIntoView();
    void saveACopyHasItsKey();
    void theWindowAndItsPartsAreNamed();
    void theSaveDialogsChangesAreNamed();
    void hiddenRowsAreReadable();
    void noImageTheModuleRefusesIsDecoded();
    void everyAnswerHasItsAltLetter();
    void theWindowSpeaksTheCatalogsLanguage();
    void theHostWidthLaysTheBarOut();

private:
    // All bars that are children of the window, so that a test can tell one bar from an old one
    // left beside the new.
    QList<QWidget *> bars() const;
    // Looked up anew at each call, because a reload or a design change puts another widget in its
    // place. A pointer kept over such a change may dangle; tests that need the old one hold it in
    // a QPointer.
    QWidget *bar() const { return m_window->findChild<QWidget *>(QStringLiteral("bar")); }
    QString cell(const char *table, int row, int column) const;
    QStringList logLines() const;
    // Writes the configuration and waits until the window has made a bar from it.
    void rewrite(const QByteArray &content);
    // A new window in Design mode on an author's file that the module reads through a link.
    // imageDir: the author's image folder, where the tree's is a link to it; empty: the tree's own.
    void startDesign(QTemporaryDir &author, const QByteArray &content = config, const QString &imageDir = QString());
    // The author's file as it is on disk, not as the design has it. A file that is missing or
    // cannot be opened gives an empty array, the same as an empty file.
    QByteArray authorFile() const;
    // Chooses the first button and gives it caption as the author does: typed over the old
    // one in the Caption field, then Return.
    void retypeFirstCaption(const QString &caption);
    // To be called before the action that opens the dialog: the tests read what the answer
    // recorded as soon as that action returns. A dialog that leads to a second one needs the
    // second answer armed inside the first, before the first is closed.
    void answerNextDialog(const std::function<void(QWidget *)> &answer);
    // Holds both of the window's models to QAbstractItemModel's contract while it lives.
    void testModels();
    // Needed before a test that looks at the focus or sends keys to whatever has it:
    // QApplication::focusWidget() is null while no window of the program is active.
    void activateWindow();

    // Declared in the order they depend on each other: the stream writes to m_out, the host to the
    // stream, and the window uses the host. Members are destroyed in reverse, so the window goes
    // first here as it does in cleanup().
    TestDataTree m_tree;
    QString m_out;
    std::unique_ptr<QTextStream> m_stream;
    std::unique_ptr<PreviewHost> m_host;
    std::unique_ptr<PreviewWindow> m_window;
    // Set by startDesign() or by the test itself. init() does not clear it, so authorFile() means
    // something only in a test that has set it.
    QString m_authorFile;
    QTemporaryDir m_dataHome;
};

// What all tests share and no single one may change: where recovery files go and how soon they are
// written. Both must be settled before the first window is made in init().
void PreviewWindowTest::initTestCase()
{
    // Recovery files go to a folder of this run's own: never the user's, and never one that
    // another run of this test (the other Qt's lane, another checkout) empties meanwhile.
    QVERIFY(m_dataHome.isValid());
    // On Linux, QStandardPaths builds AppLocalDataLocation from this variable, so it has to be set
    // before init() asks for that folder and deletes the recovery files in it. Without it, that
    // deletion would reach the data folder of whoever runs the test.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    // The tests wait for each recovery file: written a moment after the change, not seconds.
    DesignDocument::setRecoveryDelay(std::chrono::milliseconds(50));
}

// Builds the plain case: the author's file and the file the module reads are one and the same
// path. A check that fails here makes Qt Test skip the test function, and cleanup() still runs.
void PreviewWindowTest::init()
{
    // Some tests destroy a window with a design unsaved and leave its recovery file behind on
    // purpose. The folder goes before the window is made, so that a new window does not find the
    // file and ask about it.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery")).removeRecursively();
    m_tree.reset();
    // The image gone.png of entry "3" is left out on purpose: the table and the checker are
    // expected to report it missing.
    m_tree.writeImage(QStringLiteral("green.png"), QColor(0, 255, 0));
    m_tree.writeImage(QStringLiteral("sep.png"), QColor(255, 0, 255), QSize(3, 30));
    m_tree.writeConfig(config);
    m_out.clear();
    // The stream writes straight into m_out, so a test can clear the string, act, and then search
    // it for what the window printed since.
    m_stream = std::make_unique<QTextStream>(&m_out);
    m_host = std::make_unique<PreviewHost>(*m_stream);
    QString error;
    QVERIFY2(m_host->load(QStringLiteral(BGW_MODULE_PATH), &error), qPrintable(error));
    // The first and the third path are equal here, so the module reads the author's file itself
    // and the bar follows a design only after it is saved. startDesign() gives a link as the third
    // path instead, and then the bar shows the design at once.
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_tree.configPath(), m_tree.imageDir(), m_tree.configPath()}, false);
    testModels();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs after a failed test too, so it may not count on a window or a host being there; reset() on
// an empty pointer does nothing.
void PreviewWindowTest::cleanup()
{
    // A dialog a failed test never saw must not be answered in the next one.
    qDeleteAll(findChildren<DialogAnswer *>(QString(), Qt::FindDirectChildrenOnly));
    // The window was built on a reference to the host and has to be gone before it.
    m_window.reset();
    m_host.reset();
}

// The bar's class is matched by its name in the meta object, so this test needs no header of the
// module that is loaded at run time. The search goes through all descendants of the window, so it
// finds the bar wherever the layout puts it.
QList<QWidget *> PreviewWindowTest::bars() const
{
    QList<QWidget *> found;
    const QList<QWidget *> widgets = m_window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->inherits("CButtonGroupWidget"))
            found << widget;
    }
    return found;
}

// Goes through the model that the view itself uses, so a row number means the row as shown, also
// after sorting. The text is the display role; colour, icon and tooltip have to be asked for by
// their own roles. The view must exist under that name.
QString PreviewWindowTest::cell(const char *table, int row, int column) const
{
    const auto *view = m_window->findChild<QTableView *>(QLatin1String(table));
    return view->model()->index(row, column).data().toString();
}

// Tests count the lines, act, and then compare logLines().mid(count) with what they expect: that
// names the new lines without depending on the head of the log. An empty log would count as one
// line, since splitting an empty string gives one empty string.
QStringList PreviewWindowTest::logLines() const
{
    return m_window->findChild<QPlainTextEdit *>(QStringLiteral("log"))->toPlainText().split(QLatin1Char('\n'));
}

// Returns once the old bar is deleted, a new one is there and the tables are up to date. The
// content must therefore lead to a new bar, or the first wait runs into its bound. A failed check
// leaves this helper by default, not the test that called it.
void PreviewWindowTest::rewrite(const QByteArray &content)
{
    // The QPointer turns null when the widget is deleted. That tells the old bar from the new one
    // for certain, where comparing addresses could mistake a new widget allocated at the old
    // address.
    const QPointer<QWidget> old = bar();
    m_tree.writeConfig(content);
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), patience);
    QVERIFY(bar());
    // The tables follow once the new bar is painted.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
}

// Three rows for a bar of two buttons: the table lists the entries of the file, hidden ones too.
// Row 0 is checked in all seven columns, the others only where they differ from the plain case.
void PreviewWindowTest::tableExplainsEveryEntry()
{
    const auto *view = m_window->findChild<QTableView *>(QStringLiteral("buttons"));
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 3);
    const QStringList first{cell("buttons", 0, 0), cell("buttons", 0, 1), cell("buttons", 0, 2), cell("buttons", 0, 3),
                            cell("buttons", 0, 4), cell("buttons", 0, 5), cell("buttons", 0, 6)};
    QCOMPARE(first, (QStringList{"0", "0", "1", "Trends", "green.png", "onGraphClicked", "displays/trends"}));
    // Column 4 names the icon, and its decoration role carries the picture. Compare row 2 below,
    // where the image does not exist and the role is empty.
    QVERIFY(!view->model()->index(0, 4).data(Qt::DecorationRole).isNull());
    // Hidden, greyed, with the reason.
    QCOMPARE(cell("buttons", 1, 0), QStringLiteral("hidden: used 2"));
    // A colour of its own marks the hidden row; the shown row leaves the role unset, which gives
    // it the view's normal text colour.
    QVERIFY(view->model()->index(1, 3).data(Qt::ForegroundRole).isValid());
    QVERIFY(!view->model()->index(0, 3).data(Qt::ForegroundRole).isValid());
    // The payload as the host receives it, marked; an icon that is not there.
    QCOMPARE(cell("buttons", 2, 0), QStringLiteral("1"));
    // The file says alarms/12. The table shows what reaches the host, alarms/10, and marks that
    // the two differ, so an author is not surprised by the log.
    QCOMPARE(cell("buttons", 2, 6), QStringLiteral("alarms/10  (rewritten)"));
    QCOMPARE(cell("buttons", 2, 4), QStringLiteral("gone.png (missing)"));
    QVERIFY(view->model()->index(2, 4).data(Qt::DecorationRole).isNull());
}

void PreviewWindowTest::checkerFindingsAreListed()
{
    const auto *view = m_window->findChild<QTableView *>(QStringLiteral("diagnostics"));
    QVERIFY(view);
    QStringList findings;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        findings << cell("diagnostics", row, 0) + QLatin1Char(' ') + cell("diagnostics", row, 1);
    // In line order, as a compiler lists them.
    QCOMPARE(findings, (QStringList{"4:5 note", "5:47 warning", "5:67 note"}));
    QVERIFY(cell("diagnostics", 1, 2).startsWith(QStringLiteral("\"3\".icon \"gone.png\" does not exist")));
}

// Unlike a reload, which lets the old bar live until the new one is painted, the toggle has
// deleted it by the time click() returns: no wait stands between the click and the check.
void PreviewWindowTest::editModeToggleLeavesExactlyOneBar()
{
    const QPointer<QWidget> old = bar();
    QVERIFY(old);
    m_window->findChild<QCheckBox *>(QStringLiteral("editmode"))->click();
    QVERIFY(old.isNull());
    QCOMPARE(bars().size(), 1);
    // The new bar is in edit mode: a press checks and reaches nothing.
    const int lines = logLines().size();
    // Index 1 is the Alarms button. In edit mode a press adds no line to the log, which is why the
    // count taken before it still serves as the start for the press after the mode is switched
    // off.
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(1), Qt::LeftButton);
    QCOMPARE(logLines().size(), lines);
    m_window->findChild<QCheckBox *>(QStringLiteral("editmode"))->click();
    QCOMPARE(bars().size(), 1);
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    QCOMPARE(logLines().mid(lines), QStringList{R"(onGraphClicked objName="Trends" graph="displays/trends")"});
}

// The check is kept by position: button 1 is pressed, its caption changes on disk, and button 1 of
// the new bar is checked. The end of the test shrinks the bar to one button, where position 1 does
// not exist, and nothing is checked then.
void PreviewWindowTest::reloadFollowsTheFileAndKeepsTheCheck()
{
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(1), Qt::LeftButton);
    // Counted after the press, so that the comparison further down shows both that the reload
    // logged nothing and that the new bar logs one line per press. If the old bar were still
    // connected, there would be two.
    const int lines = logLines().size();
    QByteArray changed(config);
    changed.replace("\"Alarms\"", "\"Alarm list\"");
    rewrite(changed);
    QCOMPARE(bars().size(), 1);
    const QList<QPushButton *> buttons = bar()->findChildren<QPushButton *>();
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("Alarm list"));
    QVERIFY(buttons.at(1)->isChecked());
    QCOMPARE(cell("buttons", 2, 3), QStringLiteral("Alarm list"));
    QVERIFY(m_out.contains(QStringLiteral("reloaded: ") + m_tree.configPath()));
    QVERIFY(m_out.contains(QStringLiteral(R"(bar: 2 buttons, 1 hidden, separator "sep.png")")));
    // Only the new bar reaches the log.
    QCOMPARE(logLines().size(), lines);
    // The button is checked already, and pressing it still tells the host. The line carries the
    // new caption, while the payload is as before.
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    QCOMPARE(logLines().mid(lines), QStringList{R"(onNavigationClicked objName="Alarm list" naviNode="alarms/10")"});

    // A checked position that no longer exists is not kept.
    rewrite(R"({"1": {"name": "Only", "opt": 1, "icon": "green.png"}})");
    QCOMPARE(bars().size(), 1);
    QVERIFY(!bar()->findChildren<QPushButton *>().constFirst()->isChecked());
}

// Both rows run the same steps. In the second, Design holds the file too and could react to the
// same change with a bar or a log record of its own.
void PreviewWindowTest::halfWrittenFileShowsTheErrorBarAndTheModuleLog_data()
{
    QTest::addColumn<bool>("design");
    QTest::newRow("Design off") << false;
    // Design reads the file anew too: still one bar, and one record, for the change.
    QTest::newRow("Design on") << true;
}

void PreviewWindowTest::halfWrittenFileShowsTheErrorBarAndTheModuleLog()
{
    QFETCH(bool, design);
    if (design) {
        m_window->findChild<QCheckBox *>(QStringLiteral("design"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    }
    // The array is 288 characters and the closing NUL, so 289 / 2 = 144: the cut falls inside
    // entry "2", with braces left open, which no JSON parser takes. The old length need not be
    // known here: change config and check that the cut still lands inside an entry.
    rewrite(QByteArray(config).left(int(sizeof config) / 2));
    QCOMPARE(bars().size(), 1);
    // The module shows a bar of one button when it cannot use the file, so the count of 1 tells
    // the error bar from the usual two.
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 1);
    // Exactly one record: the file is read by several parts of the window, and a second reading
    // through the module would show as a second line.
    QVERIFY2(logLines().filter(QStringLiteral("module log: ERROR CJsonReader error: ")).size() == 1,
             qPrintable(logLines().join(QLatin1Char('\n'))));
    QCOMPARE(cell("diagnostics", 0, 1), QStringLiteral("error"));
    QVERIFY(m_window->findChild<QLabel *>(QStringLiteral("status"))->text().contains(QStringLiteral("does not parse")));

    rewrite(config);
    QCOMPARE(bars().size(), 1);
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 2);
}

// The log opens with three lines about the file, the images and the module. Everything after them
// must come from what the host calls or hears, so the count at the end is exact and any stray
// message fails the test.
void PreviewWindowTest::logShowsOnlyWhatTheHostHearsNewestInView()
{
    const QStringList before = logLines();
    QCOMPARE(before.size(), 3);
    QVERIFY(before.at(0).startsWith(QStringLiteral("file: ")));
    QVERIFY(before.at(1).startsWith(QStringLiteral("images: ")));
    QVERIFY(before.at(2).startsWith(QStringLiteral("module: ")));

    // Twice, to end in the mode it began in. Two new bars are made on the way, and neither may
    // leave a line in the log, or the count below would be off.
    m_window->findChild<QCheckBox *>(QStringLiteral("editmode"))->click();
    m_window->findChild<QCheckBox *>(QStringLiteral("editmode"))->click();
    m_window->findChild<QSpinBox *>(QStringLiteral("index"))->setValue(1);
    // Sixty presses make enough lines to overflow the view; without that the scroll bar would have
    // no range and the check for the newest line would prove nothing.
    for (int i = 0; i < 60; ++i)
        m_window->findChild<QPushButton *>(QStringLiteral("press"))->click();
    m_window->findChild<QPushButton *>(QStringLiteral("setchecked"))->click();
    m_window->findChild<QPushButton *>(QStringLiteral("query"))->click();
    const QStringList after = logLines().mid(3);
    // Each press logs the call and then what the host heard, 60 * 2 = 120 lines; "Set checked" and
    // "Query" add one each, which makes 122.
    QCOMPARE(after.size(), 60 * 2 + 2);
    QCOMPARE(after.at(0), QStringLiteral("onButtonClicked(1)"));
    QCOMPARE(after.at(1), QStringLiteral(R"(onNavigationClicked objName="Alarms" naviNode="alarms/10")"));
    QCOMPARE(after.at(after.size() - 2), QStringLiteral("setCheckedButton(1)"));
    QCOMPARE(after.last(), QStringLiteral("getCheckedButton() = 1; checked buttons: 1"));
    const QScrollBar *scroll = m_window->findChild<QPlainTextEdit *>(QStringLiteral("log"))->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    QCOMPARE(scroll->value(), scroll->maximum());
}

// Pairs the object name of each control with a piece of text its tooltip must hold, so that an
// author can see which slot of the bar a control stands for. The loop names the control that
// fails.
void PreviewWindowTest::everyControlNamesItsSlot()
{
    const QMap<QString, QString> tips{{"editmode", "createWidget("},
                                      {"index", "onButtonClicked"},
                                      {"press", "onButtonClicked(int index)"},
                                      {"setchecked", "setCheckedButton(int index)"},
                                      {"query", "getCheckedButton()"}};
    for (auto tip = tips.cbegin(); tip != tips.cend(); ++tip) {
        const QWidget *control = m_window->findChild<QWidget *>(tip.key());
        QVERIFY2(control, qPrintable(tip.key()));
        QVERIFY2(control->toolTip().contains(tip.value()), qPrintable(tip.key() + QStringLiteral(": ") + control->toolTip()));
    }
    // "Check" was no checker: the control says what it calls.
    QCOMPARE(m_window->findChild<QAbstractButton *>(QStringLiteral("setchecked"))->text().remove(QLatin1Char('&')),
             QStringLiteral("Set checked"));
}

// Checks the focus at each end of one Tab step: from the bar forward to the first control, back
// into the bar, and then once more after a reload has replaced the bar under the focus.
void PreviewWindowTest::barComesFirstInTabOrder()
{
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(bar()->isAncestorOf(QApplication::focusWidget()));
    // The bar is one Tab stop; the controls follow it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("editmode"));

    // A new bar takes the focus the old one had.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(bar()->isAncestorOf(QApplication::focusWidget()));
    // Called directly, so no event loop runs between it and the next check: the new bar must have
    // the focus by the time reload() returns, or a key pressed right after would go astray.
    m_window->reload();
    QVERIFY(bar()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("editmode"));
}

// Button 0 is checked with the mouse first, so the test can tell moving from pressing: after Right
// the focus is on button 1 and the check still on button 0, and only Return moves the check and
// tells the host.
void PreviewWindowTest::arrowKeysMoveTheFocusAndReturnPresses()
{
    const QList<QPushButton *> buttons = bar()->findChildren<QPushButton *>();
    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    buttons.at(0)->setFocus();
    const int lines = logLines().size();
    // Moving along the bar presses nothing: no display opens, no program starts.
    QTest::keyClick(buttons.at(0), Qt::Key_Right);
    QVERIFY(buttons.at(1)->hasFocus());
    QVERIFY(buttons.at(0)->isChecked());
    QCOMPARE(logLines().mid(lines), QStringList());
    QTest::keyClick(buttons.at(1), Qt::Key_Return);
    QVERIFY(buttons.at(1)->isChecked());
    QCOMPARE(logLines().mid(lines), QStringList{R"(onNavigationClicked objName="Alarms" naviNode="alarms/10")"});
}

// The models are found by their type, not through the views, so the tester watches the window's
// own models. The testers are children of the window and die with it; a new window needs another
// call.
void PreviewWindowTest::testModels()
{
    QAbstractItemModel *table = m_window->findChild<BarTableModel *>();
    QAbstractItemModel *findings = m_window->findChild<DiagnosticsModel *>();
    for (QAbstractItemModel *model : {table, findings}) {
        QVERIFY(model);
        // In this mode a breach of the model's contract fails the running test at the moment it
        // happens, even when the test itself never looks at the table.
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_window.get());
    }
}

// Takes the whole path of a user: the click selects the entry, which fills the form, and only then
// is there a caption to type over. Without selectAll() the new text would be added to the old.
// Typing the caption it already has is allowed and must change nothing.
void PreviewWindowTest::retypeFirstCaption(const QString &caption)
{
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("caption"));
    field->selectAll();
    QTest::keyClicks(field, caption);
    QTest::keyClick(field, Qt::Key_Return);
}

// The helper is a child of this test object. One that was not used up stays there until cleanup()
// deletes it, so its answer cannot reach a dialog of the next test.
void PreviewWindowTest::answerNextDialog(const std::function<void(QWidget *)> &answer)
{
    new DialogAnswer(answer, this);
}

// Leaves three things for the test: the author's file at m_authorFile, a link to it where the
// module reads, and a window with Design on. The author's folder belongs to the test and must
// outlive the window's use of it. As in rewrite(), a failed check here leaves only this helper.
void PreviewWindowTest::startDesign(QTemporaryDir &author, const QByteArray &content, const QString &imageDir)
{
    // As in the preview's private tree: the module reads a link to the author's file.
    QVERIFY(author.isValid());
    m_authorFile = author.filePath(QStringLiteral("ButtonGroupWidget.json"));
    m_tree.writeFile(m_authorFile, content);
    // The plain file that init() wrote stands at that path, and link() does not replace an
    // existing file.
    QVERIFY(QFile::remove(m_tree.configPath()));
    QVERIFY(QFile::link(m_authorFile, m_tree.configPath()));
    // The new window is complete before the assignment destroys the one from init(), so for a
    // moment both exist on the same host. Pointers into the first window are void from here on.
    m_window = std::make_unique<PreviewWindow>(
        *m_host, PreviewWindow::Source{m_authorFile, imageDir.isEmpty() ? m_tree.imageDir() : imageDir, m_tree.configPath()}, false);
    testModels();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A file without entries opens in Design by itself.
    auto *design = m_window->findChild<QCheckBox *>(QStringLiteral("design"));
    // A click toggles. On a window that has turned Design on by itself it would turn it off again,
    // hence the question first.
    if (!design->isChecked())
        design->click();
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("designpanel"))->isVisible());
}

QByteArray PreviewWindowTest::authorFile() const
{
    QFile file(m_authorFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One long session, where each step starts from the one before: select, rename, move, undo, redo,
// save. The file on disk is compared before and after Save, because nothing in between may touch
// it.
void PreviewWindowTest::designSelectChangeMoveUndoSave()
{
    QTemporaryDir author;
    startDesign(author);
    const auto find = [this](const char *name) { return m_window->findChild<QWidget *>(QLatin1String(name)); };
    // Select the second button in the bar: key 3.
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(1), Qt::LeftButton);
    QCOMPARE(qobject_cast<QLabel *>(find("selected"))->text(), QStringLiteral("key \"3\""));
    auto *caption = qobject_cast<QLineEdit *>(find("caption"));
    QCOMPARE(caption->text(), QStringLiteral("Alarms"));
    // The hidden entry "2" lies between them in the file but is not in the bar, so a shown button
    // trades with its shown neighbour: "3" with "1", not with "2".
    QVERIFY(qobject_cast<QLabel *>(find("moves"))->text().contains(QStringLiteral("Move left trades the entries under the keys \"3\" and \"1\"")));

    // A new caption shows in the bar at once; the file is not written before Save.
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("Alarm list"));
    QTest::keyClick(caption, Qt::Key_Return);
    QCOMPARE(bars().size(), 1);
    QCOMPARE(bar()->findChildren<QPushButton *>().at(1)->text(), QStringLiteral("Alarm list"));
    QCOMPARE(authorFile(), QByteArray(config));
    // While a design is unsaved, the module's path holds a file of its own with the design in it,
    // which is how the bar can show it without the author's file being written. After Save the
    // link is back, as checked at the end.
    QVERIFY(!QFileInfo(m_tree.configPath()).isSymLink());

    // Moving left trades the two entries, the keys staying: the button goes first.
    qobject_cast<QPushButton *>(find("moveleft"))->click();
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Alarm list"));
    // A button's object name is its key in the file. After the move the caption is the moved
    // entry's, but the key is "1": entries move, keys stay, and the selection follows the entry to
    // its new key.
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->objectName(), QStringLiteral("1"));
    QCOMPARE(qobject_cast<QLabel *>(find("selected"))->text(), QStringLiteral("key \"1\""));
    qobject_cast<QPushButton *>(find("undo"))->click();
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Trends"));
    qobject_cast<QPushButton *>(find("redo"))->click();
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Alarm list"));

    // Save shows what changes first.
    QString shown;
    // The text is taken out while the dialog is open, as the dialog need not exist any more when
    // click() returns. Accepting it is what lets the file be written.
    answerNextDialog([&shown](QWidget *dialog) {
        shown = dialog->findChild<QPlainTextEdit *>(QStringLiteral("diff"))->toPlainText();
        qobject_cast<QDialog *>(dialog)->accept();
    });
    // Cleared right before Save, so that the search for "reloaded: " below covers the save alone.
    m_out.clear();
    qobject_cast<QPushButton *>(find("save"))->click();
    QVERIFY2(shown.contains(QStringLiteral("+    \"1\": {\"name\": \"Alarm list\"")), qPrintable(shown));
    // The file is still in key order: the entries traded places, the keys did not.
    QVERIFY2(shown.startsWith(QStringLiteral("--- ") + m_authorFile + QStringLiteral("\n+++ ") + m_authorFile + QLatin1Char('\n')),
             qPrintable(shown));
    const QByteArray trends = R"({"name": "Trends", "opt": 1, "icon": "green.png", "data": "displays/trends"})";
    const QByteArray alarms = R"({"name": "Alarm list", "opt": 2, "icon": "gone.png", "data": "alarms/12"})";
    QByteArray expected(config);
    // Two steps through the marks @1 and @3. Replacing one entry by the other directly would leave
    // the same text in both places, and the second replacement would then hit both of them.
    expected.replace(trends, "@1").replace(R"({"name": "Alarms", "opt": 2, "icon": "gone.png", "data": "alarms/12"})", "@3");
    expected.replace("@1", alarms).replace("@3", trends);
    QCOMPARE(authorFile(), expected);
    // The module reads the author's file again, and the save was no foreign change.
    QVERIFY(QFileInfo(m_tree.configPath()).isSymLink());
    // Something that must not happen cannot be waited for, so the test gives the file watcher a
    // while to report the save as a change from outside, and then checks that it did not.
    QTest::qWait(200);
    QVERIFY2(!m_out.contains(QStringLiteral("reloaded: ")), qPrintable(m_out));
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Alarm list"));
}

// Nothing is selected at first, so Add puts the entry at the end, under "4" after "3". The new
// entry is then the selected one, which is why the check box and Remove act on it without another
// click.
void PreviewWindowTest::designAddRemoveHideShow()
{
    QTemporaryDir author;
    startDesign(author);
    const auto click = [this](const char *name) { m_window->findChild<QPushButton *>(QLatin1String(name))->click(); };
    click("add");
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 3);
    QCOMPARE(bar()->findChildren<QPushButton *>().at(2)->objectName(), QStringLiteral("4"));
    QCOMPARE(bar()->findChildren<QPushButton *>().at(2)->text(), QStringLiteral("New button"));
    // Hidden, then shown again.
    auto *shown = m_window->findChild<QCheckBox *>(QStringLiteral("shown"));
    shown->click();
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 2);
    shown->click();
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 3);
    click("remove");
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 2);
    // Three entries again, though the bar has two buttons: the table counts the hidden "2".
    QCOMPARE(m_window->findChild<QTableView *>(QStringLiteral("buttons"))->model()->rowCount(), 3);
    // The first button has nowhere to move left to.
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    QVERIFY(!m_window->findChild<QPushButton *>(QStringLiteral("moveleft"))->isEnabled());
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("moveright"))->isEnabled());
    QCOMPARE(authorFile(), QByteArray(config));
}

// The other party writes the file while a design is unsaved. Neither side may be lost: the bar
// keeps showing the design, and Save asks first; with Cancel the file stays as the other party
// wrote it.
void PreviewWindowTest::designSaveOverAForeignChangeIsRefused()
{
    QTemporaryDir author;
    startDesign(author);
    retypeFirstCaption(QStringLiteral("Mine"));

    // Someone else writes the file meanwhile: the design is kept, the file is not overwritten.
    const QByteArray theirs = R"({"1": {"name": "Theirs", "opt": 1}})";
    m_tree.writeFile(m_authorFile, theirs);
    // The notice comes through the file watcher, so it needs a wait; Save before it would test
    // another path, where the window learns of the change only while saving.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QLabel *>(QStringLiteral("designstate"))->text().contains(QStringLiteral("changed on disk")), patience);
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Mine"));
    QString asked;
    answerNextDialog([&asked](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        asked = box->text();
        // Cancel is pressed as a button instead of closing the box, so the test also fails if the
        // question does not offer it.
        box->button(QMessageBox::Cancel)->click();
    });
    m_window->findChild<QPushButton *>(QStringLiteral("save"))->click();
    QVERIFY2(asked.contains(QStringLiteral("changed on disk since it was loaded. It is not overwritten.")), qPrintable(asked));
    QCOMPARE(authorFile(), theirs);
}

void PreviewWindowTest::aBurstOfWritesIsToldOnceAfterItEnds()
{
    // Writes closer together than the settle delay, for longer than it: one reload, at the end.
    m_out.clear();
    QByteArray changed(config);
    for (int i = 0; i < 12; ++i) {
        // Each round renames what the last one wrote: Trends to Trends0, Trends0 to Trends1, and
        // so on to Trends11. The text is different every time, so each write is a real change, and
        // the final caption proves that the last one was read. The payload is in lower case and is
        // left alone.
        changed.replace(QByteArray("Trends") + (i ? QByteArray::number(i - 1) : QByteArray()), "Trends" + QByteArray::number(i));
        m_tree.writeConfig(changed);
        QTest::qWait(15);
    }
    QTRY_COMPARE_WITH_TIMEOUT(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Trends11"), patience);
    // Time for a second reload to show up, if the burst had been told more than once; the count is
    // taken only after it.
    QTest::qWait(300);
    QCOMPARE(m_out.count(QStringLiteral("reloaded: ")), 1);
}

// Between reload() and the first wait no events are handled, so the test sees the state in which
// the new bar stands but nothing is painted. The old bar must be out of the window, still alive,
// and cut off from the host.
void PreviewWindowTest::aReloadTakesTheOldBarOutAtOnceAndDeletesItOncePainted()
{
    const QPointer<QWidget> old = bar();
    const QPointer<QPushButton> oldButton = old->findChildren<QPushButton *>().at(0);
    const int lines = logLines().size();
    m_out.clear();
    m_window->reload();
    // The window holds the new bar alone before anything is painted; the old one says nothing
    // to the host while it waits to be deleted.
    QCOMPARE(bars().size(), 1);
    QVERIFY(bar() != old);
    QVERIFY(old);
    // The old button can still be clicked through the pointer. The log staying as it was shows
    // that its bar is no longer connected, so a late click during the change cannot open anything.
    oldButton->click();
    QCOMPARE(logLines().size(), lines);
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    // One summary per reload, after the bar is painted.
    QCOMPARE(m_out.count(QStringLiteral("bar: 2 buttons, 1 hidden")), 1);
    QVERIFY(m_out.indexOf(QStringLiteral("bar: ")) > m_out.indexOf(QStringLiteral("reloaded: ")));
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    QCOMPARE(logLines().mid(lines), QStringList{R"(onGraphClicked objName="Trends" graph="displays/trends")"});
}

// The window prints that a reload was painted, and this checks that the claim is true: at the
// first paint of the first and of the last button the line must not have been printed yet.
void PreviewWindowTest::aReloadIsToldPaintedOnceItsButtonsAre()
{
    m_out.clear();
    m_window->reload();
    // The new bar is made, not painted yet.
    const QList<QPushButton *> buttons = bar()->findChildren<QPushButton *>();
    FirstPaint first(m_out);
    FirstPaint last(m_out);
    // Installed before any event is handled, so the very first paint of the new buttons is caught.
    // The filters live on the stack, and Qt drops a filter by itself when it is destroyed.
    buttons.constFirst()->installEventFilter(&first);
    buttons.constLast()->installEventFilter(&last);
    QTRY_VERIFY_WITH_TIMEOUT(m_out.contains(QStringLiteral("reload painted ")), patience);
    QVERIFY(first.painted && last.painted);
    QVERIFY2(!first.printed.contains(QStringLiteral("reload painted ")) && !last.printed.contains(QStringLiteral("reload painted ")),
             qPrintable(m_out));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
}

// The caption expected in the button lines is the changed one, because the test compares the last
// of its three reloads. A hidden entry has no line of its own: the keys go from "1" to "3" while
// the index goes from 0 to 1.
void PreviewWindowTest::aReloadIsSummarisedInOneLineUnlessAToolDrivesTheWindow_data()
{
    QTest::addColumn<bool>("announce");
    QTest::addColumn<QStringList>("summary");
    const QString bar = QStringLiteral(R"(bar: 2 buttons, 1 hidden, separator "sep.png")");
    QTest::newRow("an author's window") << false << QStringList{bar};
    QTest::newRow("a window a tool drives") << true
                                            << QStringList{bar,
                                                           R"(button 0 id=0 key="1" caption="Trend lines" action=onGraphClicked payload="displays/trends")",
                                                           R"(button 1 id=1 key="3" caption="Alarms" action=onNavigationClicked payload="alarms/10")"};
}

// Three reloads, and the last one compared line by line. The total must be three times the
// summary: 3 lines for an author's window, 9 for one driven by a tool. A summary printed twice for
// one reload would pass the first check and fail the second.
void PreviewWindowTest::aReloadIsSummarisedInOneLineUnlessAToolDrivesTheWindow()
{
    QFETCH(bool, announce);
    QFETCH(QStringList, summary);
    m_window->setAnnounce(announce);
    // Cleared after the switch, so that neither the start of the window nor the switch itself
    // counts among the lines.
    m_out.clear();
    QByteArray changed(config);
    changed.replace("\"Trends\"", "\"Trend lines\"");
    rewrite(changed);
    // Twice: each reload says it once.
    rewrite(config);
    rewrite(changed);
    QStringList said;
    const QStringList lines = m_out.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("bar: ")) || line.startsWith(QLatin1String("button ")))
            said << line;
    }
    QCOMPARE(m_out.count(QStringLiteral("reloaded: ")), 3);
    QCOMPARE(said.mid(said.size() - summary.size()), summary);
    QCOMPARE(said.size(), 3 * summary.size());
}

// Uses the window from init(), where the module reads the author's file itself: the change makes a
// new bar, but the bar still shows the saved file, and the note in the status must survive the
// updates that follow the painting.
void PreviewWindowTest::aDesignChangeIsPaintedFirstAndTheStatusKeepsItsNote()
{
    // The module reads the author's file itself here: the status says when the bar shows it.
    m_window->findChild<QCheckBox *>(QStringLiteral("design"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    const QPointer<QWidget> old = bar();
    m_out.clear();
    auto *caption = m_window->findChild<QLineEdit *>(QStringLiteral("caption"));
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("Trend lines"));
    QTest::keyClick(caption, Qt::Key_Return);
    QCOMPARE(bars().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    const QString status = m_window->findChild<QLabel *>(QStringLiteral("status"))->text();
    QVERIFY2(status.endsWith(QStringLiteral(" The bar shows the design once it is saved; with --config it shows it at once.")),
             qPrintable(status));
    // Each change is told, its summary after the bar is painted.
    const int designed = m_out.lastIndexOf(QStringLiteral("designed (not saved): "));
    // Typing makes several changes, each with its own line. The last one is taken, and the two
    // searches after it start from there, so lines of earlier changes cannot satisfy the order:
    // designed, painted, summary.
    QVERIFY2(designed >= 0, qPrintable(m_out));
    QVERIFY(m_out.indexOf(QStringLiteral("design painted "), designed) > designed);
    QVERIFY(m_out.indexOf(QStringLiteral("bar: 2 buttons, 1 hidden"), designed) > m_out.indexOf(QStringLiteral("design painted "), designed));
}

namespace {

// A field whose keys take a while before the field has them, as a busy window's do.
class SlowKeys : public QObject
{
    Q_OBJECT

public:
    explicit SlowKeys(std::chrono::milliseconds delay)
        : m_delay(delay)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            QElapsedTimer busy;
            busy.start();
            // Spins instead of running an event loop: a loop would let other work of the window
            // slip in before the key, while here the whole thread is held up as by real work.
            while (busy.elapsed() < m_delay.count()) {
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::chrono::milliseconds m_delay;
};

} // namespace

// The time told to the author should start when the key arrives, not when the text has changed.
// With the key held back for 120 ms, a clock started at the change would tell less than that.
void PreviewWindowTest::aDesignChangeIsTimedFromItsKey()
{
    m_window->findChild<QCheckBox *>(QStringLiteral("design"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    auto *caption = m_window->findChild<QLineEdit *>(QStringLiteral("caption"));
    caption->setFocus();
    // What happens between the key's arrival and the change is what the author waits for too.
    constexpr std::chrono::milliseconds before{120};
    SlowKeys slow(before);
    caption->installEventFilter(&slow);
    // Removes the lines of the earlier steps, so that the number read below belongs to this key.
    m_out.clear();
    // A letter typed in the caption is a change at once, without Return: the field passes each key
    // on to the design.
    QTest::keyClick(caption, Qt::Key_S);
    caption->removeEventFilter(&slow);
    QTRY_VERIFY_WITH_TIMEOUT(m_out.contains(QStringLiteral("design painted ")), patience);
    const QRegularExpression painted(QStringLiteral("design painted (\\d+) ms after the change"));
    const QRegularExpressionMatch told = painted.match(m_out);
    QVERIFY2(told.hasMatch(), qPrintable(m_out));
    QVERIFY2(told.captured(1).toLongLong() >= before.count(), qPrintable(m_out));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
}

// The same edit in both rows, and the summary must name the payload of the bar on the screen:
// displays/trends where the bar still shows the saved file, displays/plant where it shows the
// design.
void PreviewWindowTest::theSummarySaysWhatTheBarShownSends_data()
{
    QTest::addColumn<bool>("privateTree");
    QTest::addColumn<QString>("sent");
    // Where the module reads the author's file itself, the bar is the saved file's until the
    // design is saved; in a private tree it shows the design at once.
    QTest::newRow("the module reads the author's file") << false << QStringLiteral("displays/trends");
    QTest::newRow("a private tree") << true << QStringLiteral("displays/plant");
}

// Reads the payload in two ways that must agree: from the printed summary, and by calling the bar
// and looking at what the host hears.
void PreviewWindowTest::theSummarySaysWhatTheBarShownSends()
{
    QFETCH(bool, privateTree);
    QFETCH(QString, sent);
    QTemporaryDir author;
    if (privateTree)
        startDesign(author);
    else
        m_window->findChild<QCheckBox *>(QStringLiteral("design"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    m_window->setAnnounce(true);
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    m_out.clear();
    auto *payload = m_window->findChild<QLineEdit *>(QStringLiteral("payload"));
    payload->selectAll();
    QTest::keyClicks(payload, QStringLiteral("displays/plant"));
    QTest::keyClick(payload, Qt::Key_Return);
    // The line of button 1 is the last of the summary, so once it is there the line of button 0
    // has been printed as well.
    QTRY_VERIFY_WITH_TIMEOUT(m_out.contains(QStringLiteral("button 1 id=1 ")), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    const QString summary = QStringLiteral(R"(button 0 id=0 key="1" caption="Trends" action=onGraphClicked payload="%1")").arg(sent);
    QVERIFY2(m_out.contains(summary), qPrintable(m_out));
    const int lines = logLines().size();
    m_window->setAnnounce(false);
    QWidget *shown = bar();
    QVERIFY(shown);
    // The slot is called by name through the meta object, since the bar's type is not known here.
    // It is the call a host would make for button 0.
    QMetaObject::invokeMethod(shown, "onButtonClicked", Q_ARG(int, 0));
    QCOMPARE(logLines().mid(lines), QStringList{QStringLiteral(R"(onGraphClicked objName="Trends" graph="%1")").arg(sent)});
}

// The bar on the host has the keys "1" and "3"; the model handed in has "0" and "1". Matching by
// position would give button 0 the entry "New". By key it gets "Trends", and key "3", which the
// model does not have, keeps the bar's caption and is told with no action and an empty payload.
void PreviewWindowTest::theSummaryFindsEachButtonOfTheBarInTheFileByKey()
{
    // The file read for the summary need not be the one the bar was built from (it changed
    // since): each button is told by its key, at whatever position the file has it.
    const BarModel changed = BarModel::fromText(R"({"0": {"name": "New", "opt": 3, "data": "x"},
        "1": {"name": "Trends", "opt": 1, "data": "displays/trends"}})");
    m_out.clear();
    // Goes straight to the printing code, without a reload, because the window itself would bring
    // file and bar together again before a test could see them differ.
    BarSummary::print(*m_host, changed, BarSummary::Detail::Buttons);
    const QStringList said = m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(said, (QStringList{R"(bar: 2 buttons, 0 hidden, separator "")",
                                R"(button 0 id=0 key="1" caption="Trends" action=onGraphClicked payload="displays/trends")",
                                R"(button 1 id=1 key="3" caption="Alarms" action=none payload="")"}));
}

// Two ways to make an edit that leaves the design as it is: the engine says no, or the value
// chosen is the one already there. Either may start the clock for a painting that never comes.
void PreviewWindowTest::aChangeIsTimedFromItsOwnStartAfterAnEditThatChangedNothing_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("an edit the engine refuses") << true;
    QTest::newRow("the action chosen that the entry has") << false;
}

// If the clock started by the empty edit were left running, the next change would be charged with
// the pause too. The test makes a pause of 300 ms between them, so such a mistake would be far
// larger than what the two measurements can differ by.
void PreviewWindowTest::aChangeIsTimedFromItsOwnStartAfterAnEditThatChangedNothing()
{
    QFETCH(bool, refused);
    QTemporaryDir author;
    startDesign(author);
    // A real change first: the undo further down needs a step to take back.
    retypeFirstCaption(QStringLiteral("Trend lines"));
    QTRY_VERIFY_WITH_TIMEOUT(m_out.contains(QStringLiteral("design painted ")), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    DesignDocument *document = m_window->findChild<DesignPanel *>()->document();
    const QByteArray before = document->text();
    if (refused) {
        QString error;
        // The callback returns false, which is how an edit tells that it did not apply. change()
        // passes that on, and the text must be as before.
        QVERIFY(!document->change(QStringLiteral("nothing"), [](ConfigEditor &) { return false; }, document->selectedKey(), &error));
    } else {
        auto *action = m_window->findChild<QComboBox *>(QStringLiteral("action"));
        // Selecting an item from code does not emit activated(), which Qt keeps for a choice by
        // the user, so the signal is sent by hand with the index the box already has.
        Q_EMIT action->activated(action->currentIndex());
    }
    QCOMPARE(document->text(), before);
    // Time made to pass between that edit and the undo, not a wait for anything: the undo's
    // own time must not count it.
    QElapsedTimer gap;
    gap.start();
    // Events are handled during the pause, so that whatever the empty edit may have set off can
    // run its course before the output is cleared.
    while (gap.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_out.clear();
    QElapsedTimer sinceUndo;
    sinceUndo.start();
    m_window->findChild<QPushButton *>(QStringLiteral("undo"))->click();
    // Seen as soon as it is printed, so that what this test measures holds the window's own
    // measure and little more.
    while (!m_out.contains(QStringLiteral("design painted ")) && sinceUndo.elapsed() < patience)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 measured = sinceUndo.elapsed();
    const QRegularExpressionMatch told = QRegularExpression(QStringLiteral("design painted (\\d+) ms")).match(m_out);
    QVERIFY2(told.hasMatch(), qPrintable(m_out));
    // The window measures from its own start of the undo to the painting, this test from just
    // before the click to the line being printed. The first lies inside the second, so it cannot
    // be the larger one.
    QVERIFY2(told.captured(1).toLongLong() <= measured,
             qPrintable(QStringLiteral("%1 ms told, %2 ms from the undo to the line").arg(told.captured(1)).arg(measured)));
}

// The configuration does not change here, only the image folder. That must still lead to a new
// bar, a table without "(missing)" and a new item in the icon list, and it must not be taken for a
// change of the file that puts the design in question.
void PreviewWindowTest::anImageAddedToTheFolderIsAChange()
{
    QTemporaryDir author;
    startDesign(author);
    // An unsaved design first: a new image must not cost it.
    retypeFirstCaption(QStringLiteral("Trend lines"));
    QCOMPARE(cell("buttons", 2, 4), QStringLiteral("gone.png (missing)"));
    auto *icons = m_window->findChild<QComboBox *>(QStringLiteral("icon"));
    // A missing image is not among the images offered, so the search by data gives -1 until the
    // file is written.
    QCOMPARE(icons->findData(QStringLiteral("gone.png")), -1);

    const QPointer<QWidget> old = bar();
    m_tree.writeImage(QStringLiteral("gone.png"), QColor(0, 0, 255));
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QCOMPARE(cell("buttons", 2, 4), QStringLiteral("gone.png"));
    QVERIFY(icons->findData(QStringLiteral("gone.png")) >= 0);
    // The plain name: an image that is in the folder itself has none of the notes that one waiting
    // to be copied carries.
    QCOMPARE(icons->itemText(icons->findData(QStringLiteral("gone.png"))), QStringLiteral("gone.png"));
    // The design and its undo step are still there, and the bar shows them.
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Trend lines"));
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("undo"))->isEnabled());
    answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    m_window->findChild<QPushButton *>(QStringLiteral("save"))->click();
    QVERIFY2(authorFile().contains("\"Trend lines\""), authorFile().constData());
}

// Moving left turns the selected "3" into "1". Another button is then selected, so that undo has
// something to restore: it must bring back the entry that was moved, under "3", and fill the form
// with it again.
void PreviewWindowTest::designUndoRestoresTheSelection()
{
    QTemporaryDir author;
    startDesign(author);
    const auto selected = [this] { return m_window->findChild<QLabel *>(QStringLiteral("selected"))->text(); };
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(1), Qt::LeftButton);
    m_window->findChild<QPushButton *>(QStringLiteral("moveleft"))->click();
    QCOMPARE(selected(), QStringLiteral("key \"1\""));
    // Something else selected, then the move undone with the keyboard: the moved entry is
    // selected again, under its old key.
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(1), Qt::LeftButton);
    QCOMPARE(selected(), QStringLiteral("key \"3\""));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Sent to whatever has the focus, as a keyboard would, or to the window itself if nothing has
    // it: the shortcut must work without a click in the form.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Trends"));
    QCOMPARE(selected(), QStringLiteral("key \"3\""));
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("caption"))->text(), QStringLiteral("Alarms"));
}

// Keys are in text order, character by character, and a new key must sort right after the one it
// follows. After "9" that is "90", since "10" would land behind "1". Between "3" and "4" it is
// "30". Between "1" and "10" no whole number fits, so "1.1" is used: the dot sorts before the
// zero.
void PreviewWindowTest::designAddPutsTheEntryWhereAsked_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("selected"); // empty: none
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("bar");  // the buttons' keys after the add
    QTest::addColumn<QStringList>("text"); // the keys in the file's text after the add

    QByteArray nine = "{\n";
    QStringList keys;
    for (int i = 1; i <= 9; ++i) {
        // One entry per line with a comma after all but the last, so the file looks like one an
        // author would write and the new entry has a line to follow.
        nine += "    \"" + QByteArray::number(i) + R"(": {"name": "B)" + QByteArray::number(i) + R"(", "opt": 1})" + (i < 9 ? ",\n" : "\n");
        keys << QString::number(i);
    }
    nine += "}\n";
    // "10" would sort second.
    QTest::newRow("keys 1 to 9, at the end") << nine << QString() << "90" << keys + QStringList{"90"} << keys + QStringList{"90"};
    QStringList afterThree = keys;
    // Position 3 in the list is right behind "1", "2" and "3".
    afterThree.insert(3, QStringLiteral("30"));
    QTest::newRow("keys 1 to 9, after 3") << nine << "3" << "30" << afterThree << afterThree;
    const QByteArray mixed = R"({"1": {"name": "A", "opt": 1}, "5": {"name": "B", "opt": 1}, "10": {"name": "C", "used": 2}, "x": {}})";
    // The file itself is not in key order here: "10" stands behind "5" in the text. The existing
    // entries keep their places, and the new one goes behind "x". Entry "10" is hidden, so it is
    // missing from the bar's list and present in the text's.
    QTest::newRow("a key that is no number last") << mixed << QString() << "x.1" << QStringList{"1", "5", "x", "x.1"}
                                                   << QStringList{"1", "5", "10", "x", "x.1"};
    QTest::newRow("no number between 1 and 10")
        << QByteArray(R"({"1": {"name": "A"}, "10": {"name": "B"}})") << "1" << "1.1" << QStringList{"1", "1.1", "10"}
        << QStringList{"1", "1.1", "10"};
    QTest::newRow("after a hidden entry")
        << QByteArray(R"({"1": {"name": "A"}, "2": {"name": "B", "used": 2}, "3": {"name": "C"}})") << "2" << "20"
        << QStringList{"1", "20", "3"} << QStringList{"1", "2", "20", "3"};
    QTest::newRow("an empty file") << QByteArray() << QString() << "1" << QStringList{"1"} << QStringList{"1"};
}

// Looks at the added key in four places that must agree: the buttons of the bar, the text of the
// design, the selection and the message. The caption field must have the focus, so the author can
// type at once.
void PreviewWindowTest::designAddPutsTheEntryWhereAsked()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, selected);
    QFETCH(QString, key);
    QFETCH(QStringList, bar);
    QFETCH(QStringList, text);
    QTemporaryDir author;
    startDesign(author, content);
    if (!selected.isEmpty())
        m_window->findChild<DesignPanel *>()->select(selected);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->findChild<QPushButton *>(QStringLiteral("add"))->click();
    QStringList shown;
    // The column fetched above is also named bar and hides the method, hence this->.
    const QList<QPushButton *> buttons = this->bar()->findChildren<QPushButton *>();
    for (const QPushButton *button : buttons)
        shown << button->objectName();
    QCOMPARE(shown, bar);
    // In the text where it stands in the bar, and named where it is said.
    const DesignDocument *document = m_window->findChild<DesignPanel *>()->document();
    QStringList written;
    const QJsonObject top = QJsonDocument::fromJson(document->text()).object();
    QRegularExpression member(QStringLiteral("\"([^\"]*)\": \\{"));
    // The order is read from the text with a pattern, because QJsonObject sorts its keys and would
    // hide a misplaced entry. The pattern finds names followed by an opening brace; the look into
    // the top object drops any that are not entries.
    for (auto match = member.globalMatch(QString::fromUtf8(document->text())); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (top.contains(name))
            written << name;
    }
    QCOMPARE(written, text);
    QCOMPARE(document->selectedKey(), key);
    const QString state = m_window->findChild<QLabel *>(QStringLiteral("designstate"))->text();
    QVERIFY2(state.contains(QStringLiteral("Added the key \"%1\"").arg(key)), qPrintable(state));
    // With no icon and no payload, and the caption ready for typing.
    const QJsonObject entry = top.value(key).toObject();
    QCOMPARE(entry.value(QStringLiteral("icon")).toString(), QString());
    QCOMPARE(entry.value(QStringLiteral("data")).toString(), QString());
    QCOMPARE(QApplication::focusWidget(), m_window->findChild<QWidget *>(QStringLiteral("caption")));
    // Which the checker names until they are chosen.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    const auto *findings = m_window->findChild<QTableView *>(QStringLiteral("diagnostics"));
    QStringList said;
    for (int row = 0; row < findings->model()->rowCount(); ++row)
        said << cell("diagnostics", row, 2);
    // A new entry has neither payload nor icon, and the checker is expected to say so for this
    // very key. Column 2 of the findings holds the message.
    for (const QString &missing : {QStringLiteral("has no payload"), QStringLiteral("has no icon")})
        QVERIFY2(!said.filter(QStringLiteral("entry \"%1\" %2").arg(key, missing)).isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
}

// A hidden entry has no button, so the effect shows in its neighbour: "C" goes from key "3" to
// "2", and the hidden one takes "3" and stays selected. It is the last entry then, so Move right
// is off and Move left is on.
void PreviewWindowTest::aHiddenEntryMovesAsTheOthersDo()
{
    QTemporaryDir author;
    startDesign(author, R"({"1": {"name": "A"}, "2": {"name": "B", "used": 2}, "3": {"name": "C"}})");
    m_window->findChild<DesignPanel *>()->select(QStringLiteral("2"));
    auto *right = m_window->findChild<QPushButton *>(QStringLiteral("moveright"));
    QVERIFY(right->isEnabled());
    right->click();
    // "C" now under "2", the hidden entry under "3" and still selected.
    const QList<QPushButton *> buttons = bar()->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("C"));
    QCOMPARE(buttons.at(1)->objectName(), QStringLiteral("2"));
    QCOMPARE(m_window->findChild<DesignPanel *>()->document()->selectedKey(), QStringLiteral("3"));
    QVERIFY(!right->isEnabled());
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("moveleft"))->isEnabled());
}

// The caption is typed over with the same text and confirmed. Had each Return made a step, Undo
// would be full of steps that do nothing, and the window would ask about unsaved changes that do
// not exist.
void PreviewWindowTest::designNoOpEditMakesNoUndoStep()
{
    QTemporaryDir author;
    startDesign(author);
    retypeFirstCaption(QStringLiteral("Trends"));
    QVERIFY(!m_window->findChild<QPushButton *>(QStringLiteral("undo"))->isEnabled());
    QVERIFY(!m_window->isWindowModified());
}

void PreviewWindowTest::typingTheEngineRefusesLeavesTheFieldAsTheDesignIs_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("caption") << QStringLiteral("caption");
    QTest::newRow("payload") << QStringLiteral("payload");
}

// Entry "2" is the number 5, which has no members to change. Without putting the field back after
// the refusal, the form would show "abc" as if it were part of the design.
void PreviewWindowTest::typingTheEngineRefusesLeavesTheFieldAsTheDesignIs()
{
    QFETCH(QString, field);
    QTemporaryDir author;
    // The module shows an entry that is no object as a button of defaults; the engine does
    // not change its members.
    startDesign(author, R"({"1": {"name": "One", "opt": 1, "icon": "green.png", "data": "one"}, "2": 5})");
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(1), Qt::LeftButton);
    auto *edit = m_window->findChild<QLineEdit *>(field);
    QVERIFY(edit->isEnabled());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    const QString state = m_window->findChild<QLabel *>(QStringLiteral("designstate"))->text();
    QVERIFY2(state.startsWith(QStringLiteral("Not changed: ")), qPrintable(state));
    // What the field shows is what the design holds, not what was refused.
    QCOMPARE(edit->text(), QString());
    QVERIFY(!m_window->isWindowModified());
}

void PreviewWindowTest::designSeparatorIsSetInTheForm()
{
    QTemporaryDir author;
    startDesign(author);
    auto *separator = m_window->findChild<QComboBox *>(QStringLiteral("separator"));
    QCOMPARE(separator->currentText(), QStringLiteral("sep.png"));
    // The item for no separator carries an empty string as its data; its visible text may be
    // anything. Setting the index from code emits no activated(), so the next line does that as a
    // user's choice would.
    separator->setCurrentIndex(separator->findData(QString()));
    Q_EMIT separator->activated(separator->currentIndex());
    // The bar shows its separators as labels, so a bar without any label is one without
    // separators.
    QVERIFY(bar()->findChildren<QLabel *>().isEmpty());
    QVERIFY(m_window->isWindowModified());
    // The title a person sees carries the mark.
    QVERIFY2(m_window->windowHandle()->title().startsWith(QStringLiteral("ButtonGroupWidget.json* - ")),
             qPrintable(m_window->windowHandle()->title()));
}

void PreviewWindowTest::designWaitsForAFileThatParses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a comma too many") << QByteArray(R"({"1": {"name": "A",}})");
    // JSON, but no object of entries: nothing to select or edit.
    QTest::newRow("an array at the top") << QByteArray(R"([{"name": "A"}])");
}

// Add needs a valid object to put an entry in, and Save must not write over text that Design could
// not read. Both buttons are off and say why in their tooltips, also where the text is proper JSON
// of another shape.
void PreviewWindowTest::designWaitsForAFileThatParses()
{
    QFETCH(QByteArray, text);
    QTemporaryDir author;
    startDesign(author, text);
    for (const char *name : {"add", "save"}) {
        auto *command = m_window->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(!command->isEnabled(), name);
        QVERIFY2(command->toolTip().contains(QStringLiteral("does not parse")), qPrintable(command->toolTip()));
    }
}

// Three answers to one question. Whether the window closes and whether the file is written are
// separate columns, since Discard does the first without the second.
void PreviewWindowTest::closingWithAnUnsavedDesignAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel keeps the window") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("discard closes, the file as it was") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("save shows the diff and writes") << int(QMessageBox::Save) << true << true;
}

// The question comes from close(), which returns only when it is answered, and its return value
// tells whether the window agreed to go.
void PreviewWindowTest::closingWithAnUnsavedDesignAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    QTemporaryDir author;
    startDesign(author);
    m_window->findChild<QPushButton *>(QStringLiteral("add"))->click();
    QVERIFY(m_window->isWindowModified());
    // Asked for while the window is there for certain; after a close the test must still know
    // which file should be gone.
    const QString recovery = m_window->findChild<DesignPanel *>()->document()->recoveryPath();
    QString asked;
    answerNextDialog([&](QWidget *dialog) {
        asked = dialog->objectName();
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // Save leads on to the dialog with the changes, which opens inside this click. Its answer
        // has to be armed before the click, or that dialog would wait for a user who is not there.
        if (answer == QMessageBox::Save)
            answerNextDialog([](QWidget *diff) { qobject_cast<QDialog *>(diff)->accept(); });
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    QCOMPARE(m_window->close(), closes);
    QCOMPARE(asked, QStringLiteral("unsaved"));
    QCOMPARE(m_window->isVisible(), !closes);
    QCOMPARE(authorFile().contains("New button"), written);
    if (closes)
        QVERIFY(!QFile::exists(recovery));
}

// Three lives of one design: unsaved in a window that is destroyed without a question, offered by
// the next window on the same file, and saved there, after which its recovery file is gone.
void PreviewWindowTest::anUnsavedDesignIsRecoveredAfterAKill()
{
    QTemporaryDir author;
    startDesign(author);
    DesignDocument *document = m_window->findChild<DesignPanel *>()->document();
    // Watching starts before the change, because the file is written by a timer that starts with
    // it.
    QSignalSpy written(document, &DesignDocument::recoveryWritten);
    m_window->findChild<QPushButton *>(QStringLiteral("add"))->click();
    const QString recovery = document->recoveryPath();
    // Written a moment after the change, outside the author's folder, for the user alone.
    QVERIFY(written.wait(patience));
    QVERIFY(QFile::exists(recovery));
    QVERIFY(!recovery.startsWith(author.path()));
    // Masks out the two bits that would let the group or others read the file; none of them may be
    // set, since a design can hold what its author has not published yet.
    QCOMPARE(QFile(recovery).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    // As after a kill: the window is gone without a word, the file as it was.
    m_window.reset();
    QCOMPARE(authorFile(), QByteArray(config));

    QString asked;
    // Armed before the new window is made, because the window asks on its own, without a click
    // from the test.
    answerNextDialog([&asked](QWidget *dialog) {
        asked = dialog->objectName();
        const QList<QPushButton *> choices = dialog->findChildren<QPushButton *>();
        for (QPushButton *choice : choices) {
            // The & that marks the Alt letter is taken out of the text first, so the test does not
            // depend on which letter was chosen.
            if (choice->text().remove(QLatin1Char('&')) == QLatin1String("Restore"))
                choice->click();
        }
    });
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_authorFile, m_tree.imageDir(), m_tree.configPath()},
                                               false);
    m_window->show();
    QTRY_COMPARE_WITH_TIMEOUT(asked, QStringLiteral("recovery"), patience);
    // The two buttons of the file and the one added before the window was destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(bar()->findChildren<QPushButton *>().size(), 3, patience);
    QVERIFY(m_window->isWindowModified());
    // Saved, the design needs no recovery any more.
    answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    m_window->findChild<QPushButton *>(QStringLiteral("save"))->click();
    QVERIFY(authorFile().contains("New button"));
    QVERIFY(!QFile::exists(recovery));
}

void PreviewWindowTest::imagesWaitingToBeCopiedInAreRecovered_data()
{
    QTest::addColumn<bool>("gone");
    QTest::newRow("the source is there") << false;
    QTest::newRow("the source is gone by the restore") << true;
}

// A design may name an image that is still to be copied in from another folder. The recovery must
// remember where it comes from, or the restored design would name an image that no Save could
// bring in.
void PreviewWindowTest::imagesWaitingToBeCopiedInAreRecovered()
{
    QFETCH(bool, gone);
    QTemporaryDir author;
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString source = elsewhere.filePath(QStringLiteral("blue.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(source));
    startDesign(author);
    auto *panel = m_window->findChild<DesignPanel *>();
    panel->select(QStringLiteral("1"));
    QSignalSpy written(panel->document(), &DesignDocument::recoveryWritten);
    answerNextDialog([&](QWidget *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->setDirectory(elsewhere.path());
        chooser->selectFile(QStringLiteral("blue.png"));
        // The file dialog leads to the question about copying, so the second answer is armed
        // inside the first, before accept() closes the chooser.
        answerNextDialog([](QWidget *question) {
            const QList<QPushButton *> choices = question->findChildren<QPushButton *>();
            for (QPushButton *choice : choices) {
                if (choice->text().remove(QLatin1Char('&')) == QLatin1String("Copy on Save"))
                    choice->click();
            }
        });
        qobject_cast<QDialog *>(dialog)->accept();
    });
    m_window->findChild<QPushButton *>(QStringLiteral("browseicon"))->click();
    // The design names the image by file name alone from the moment it is chosen; the copying
    // waits for Save. The recovery file awaited next therefore has both to keep: the text and the
    // source.
    QVERIFY(panel->document()->text().contains("\"icon\": \"blue.png\""));
    QVERIFY(written.wait(patience));
    // As after a kill.
    m_window.reset();
    if (gone)
        QVERIFY(QFile::remove(source));

    answerNextDialog([](QWidget *dialog) {
        const QList<QPushButton *> choices = dialog->findChildren<QPushButton *>();
        for (QPushButton *choice : choices) {
            if (choice->text().remove(QLatin1Char('&')) == QLatin1String("Restore"))
                choice->click();
        }
    });
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_authorFile, m_tree.imageDir(), m_tree.configPath()},
                                               false);
    m_window->show();
    // A restored design is an unsaved one. The mark on the window tells that the question was
    // answered and the design is back.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isWindowModified(), patience);
    panel = m_window->findChild<DesignPanel *>();
    panel->select(QStringLiteral("1"));
    auto *icons = m_window->findChild<QComboBox *>(QStringLiteral("icon"));
    const QString status = m_window->findChild<QLabel *>(QStringLiteral("status"))->text();
    // With the source gone, the design is restored all the same, but the status names the image
    // and the path it was to come from, and the icon list does not promise a copy.
    if (gone) {
        // Said so, not dropped without a word.
        QVERIFY2(status.contains(QStringLiteral("not copied in: blue.png (from %1)").arg(source)), qPrintable(status));
        QVERIFY(!icons->itemText(icons->findData(QStringLiteral("blue.png"))).contains(QStringLiteral("copied in")));
        return;
    }
    QCOMPARE(icons->itemText(icons->findData(QStringLiteral("blue.png"))), QStringLiteral("blue.png (copied in on Save)"));
    answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    QVERIFY(panel->save());
    QFile copied(m_tree.imageDir() + QStringLiteral("/blue.png"));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QFile original(source);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Compared byte by byte: the image is copied as a file, not loaded and written again, which
    // could change its format or size.
    QCOMPARE(copied.readAll(), original.readAll());
}

// Collects the Alt letter of each button and label in the window, with Design on so that the form
// is there too. When two share a letter, Alt only moves between them instead of acting, so one
// letter may be taken once.
void PreviewWindowTest::mnemonicsAreUnique()
{
    QTemporaryDir author;
    startDesign(author);
    QMap<QChar, QString> taken;
    const QList<QWidget *> widgets = m_window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        QString text;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text = button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->buddy())
            text = label->text();
        const int amp = text.indexOf(QLatin1Char('&'));
        // No mark at all, or one at the very end with no letter behind it.
        if (amp < 0 || amp + 1 >= text.size())
            continue;
        const QChar key = text.at(amp + 1).toLower();
        QVERIFY2(!taken.contains(key), qPrintable(QStringLiteral("Alt+%1: %2 and %3").arg(key, taken.value(key), text)));
        taken.insert(key, text);
    }
    // A lower bound on the count, so that the test cannot pass because it found nothing to
    // compare.
    QVERIFY(taken.size() >= 10);
}

// Row 1 is the finding about the missing icon of "3". Following it must select the entry in the
// form and make its row current in the table of buttons, so that both sides show the same entry.
void PreviewWindowTest::aFindingDoubleClickedSelectsItsEntry()
{
    QTemporaryDir author;
    startDesign(author);
    auto *findings = m_window->findChild<QTableView *>(QStringLiteral("diagnostics"));
    // The finding about "3".icon.
    const QModelIndex finding = findings->model()->index(1, 2);
    QVERIFY(finding.data().toString().startsWith(QStringLiteral("\"3\".icon")));
    // The findings are on the second tab. The row has to be on screen before its place is measured
    // and clicked.
    m_window->findChild<QTabWidget *>(QStringLiteral("tabs"))->setCurrentIndex(1);
    // As a display server sends it: a click, then the press that makes it a double click.
    const QPoint at = findings->visualRect(finding).center();
    QTest::mouseClick(findings->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(findings->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("selected"))->text(), QStringLiteral("key \"3\""));
    auto *buttons = m_window->findChild<QTableView *>(QStringLiteral("buttons"));
    QCOMPARE(buttons->currentIndex().siblingAtColumn(BarTableModel::Key).data().toString(), QStringLiteral("3"));
    // And the list sorts by any column.
    findings->sortByColumn(DiagnosticsModel::Severity, Qt::AscendingOrder);
    // Sorted by weight and not by name: as plain text, "note" would come before "warning".
    QCOMPARE(findings->model()->index(0, 1).data().toString(), QStringLiteral("warning"));
}

// The bar is put in a scroll area so that its width does not become the window's. 200 long
// captions would otherwise push the window, and the least size it can have, far beyond any screen.
void PreviewWindowTest::aWideBarScrollsInsteadOfWideningTheWindow()
{
    QByteArray wide = "{";
    // Numbers from 1000 to 1199 all have four digits, so their text order is their number order
    // and the buttons come out as written.
    for (int i = 0; i < 200; ++i)
        wide += (i ? ", \"" : "\"") + QByteArray::number(1000 + i) + R"(": {"name": "A rather long caption", "opt": 1})";
    const int width = m_window->width();
    rewrite(wide + '}');
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 200);
    QCOMPARE(m_window->width(), width);
    QVERIFY(m_window->findChild<QScrollArea *>(QStringLiteral("bararea"))->horizontalScrollBar()->maximum() > 0);
    QVERIFY(m_window->minimumSizeHint().width() < 1280);
}

void PreviewWindowTest::aConfigurationThatIsNoFileShowsTheErrorBar_data()
{
    QTest::addColumn<bool>("fifo"); // else a link to /dev/zero
    QTest::newRow("a FIFO") << true;
    QTest::newRow("a link to /dev/zero") << false;
}

// The path stays the same while what stands there is no regular file. Each reader has to notice
// that before it reads, and the outcome is the same as for a broken file: the error bar, one log
// record and an error in the findings, with a status that says the file cannot be read.
void PreviewWindowTest::aConfigurationThatIsNoFileShowsTheErrorBar()
{
    QFETCH(bool, fifo);
    const QPointer<QWidget> old = bar();
    // A FIFO would block whoever opens it for good, /dev/zero would keep it reading: the
    // window's watcher, the module and the checker must each look before they read.
    const Watchdog watchdog(std::string("in a window whose configuration is ") + QTest::currentDataTag(), 2 * patience / 1000);
    QVERIFY(QFile::remove(m_tree.configPath()));
    if (fifo)
        QVERIFY(::mkfifo(QFile::encodeName(m_tree.configPath()).constData(), 0600) == 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_tree.configPath()));
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    const QList<QPushButton *> buttons = bar()->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.constFirst()->text(), QStringLiteral("配置错误!"));
    QVERIFY2(logLines().filter(QStringLiteral("module log: ERROR CJsonReader error: ")).size() == 1,
             qPrintable(logLines().join(QLatin1Char('\n'))));
    QCOMPARE(cell("diagnostics", 0, 1), QStringLiteral("error"));
    QVERIFY2(cell("diagnostics", 0, 2).contains(QStringLiteral("is not a regular file")), qPrintable(cell("diagnostics", 0, 2)));
    QVERIFY2(m_window->findChild<QLabel *>(QStringLiteral("status"))->text().contains(QStringLiteral("cannot be read")),
             qPrintable(m_window->findChild<QLabel *>(QStringLiteral("status"))->text()));

    // A file in its place again is seen as ever.
    QVERIFY(QFile::remove(m_tree.configPath()));
    rewrite(config);
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 2);
}

// A missing file and three ways of having nothing in it. All four count as a new bar; only the
// first also lacks the folders.
void PreviewWindowTest::aNewBarStartsInDesignAndIsMadeOnSave_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no file, no folder") << false << QByteArray();
    QTest::newRow("an empty file") << true << QByteArray();
    QTest::newRow("white space") << true << QByteArray("\n\n");
    QTest::newRow("an empty object") << true << QByteArray("{}\n");
}

// Follows a new bar from the first window to its first Save. Up to Save neither the file nor any
// folder may be made, so that an author who only looks leaves no trace; Save then makes what is
// missing.
void PreviewWindowTest::aNewBarStartsInDesignAndIsMadeOnSave()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QTemporaryDir author;
    QVERIFY(author.isValid());
    // A site of its own, its folders not made yet; the module reads it through a link.
    m_authorFile = author.filePath(QStringLiteral("site/data/model/ButtonGroupWidget.json"));
    const QString images = author.filePath(QStringLiteral("site/data/back_pixmap"));
    if (exists) {
        QVERIFY(QDir().mkpath(QFileInfo(m_authorFile).absolutePath()));
        m_tree.writeFile(m_authorFile, content);
    }
    QVERIFY(QFile::remove(m_tree.configPath()));
    // In the first row the link points to a file that does not exist yet. Making such a link is
    // allowed, and it starts to work when Save makes the file.
    QVERIFY(QFile::link(m_authorFile, m_tree.configPath()));
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_authorFile, images, m_tree.configPath()}, false);
    testModels();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // No click on the check box came before: with no entries to show, the window has turned Design
    // on by itself.
    QVERIFY(m_window->findChild<QCheckBox *>(QStringLiteral("design"))->isChecked());
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("designpanel"))->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QVERIFY2(m_window->findChild<QLabel *>(QStringLiteral("status"))->text().startsWith(QStringLiteral("A new bar: Add")),
             qPrintable(m_window->findChild<QLabel *>(QStringLiteral("status"))->text()));
    QVERIFY(!m_window->isWindowModified());

    auto *add = m_window->findChild<QPushButton *>(QStringLiteral("add"));
    QVERIFY(add->isEnabled());
    add->click();
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), 1);
    QCOMPARE(bar()->findChildren<QPushButton *>().constFirst()->text(), QStringLiteral("New button"));
    // Nothing is written before Save.
    QCOMPARE(QFileInfo::exists(m_authorFile), exists);
    QCOMPARE(QFileInfo::exists(images), false);

    QString label;
    QString diff;
    answerNextDialog([&](QWidget *dialog) {
        diff = dialog->findChild<QPlainTextEdit *>(QStringLiteral("diff"))->toPlainText();
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        // The note about a new file may stand in any label of the dialog, so their texts are
        // joined and searched as one.
        for (const QLabel *l : labels)
            label += l->text();
        qobject_cast<QDialog *>(dialog)->accept();
    });
    QVERIFY(m_window->findChild<DesignPanel *>()->save());
    QVERIFY2(diff.contains(QStringLiteral("+")) && diff.contains(QStringLiteral("\"New button\"")), qPrintable(diff));
    QCOMPARE(label.contains(QStringLiteral("is made with these lines")), !exists);
    const QByteArray saved = authorFile();
    QJsonParseError error{};
    const QJsonObject top = QJsonDocument::fromJson(saved, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, saved.constData());
    // Just the entry that was added: no separator or other member may slip into a new file.
    QCOMPARE(top.keys(), QStringList{QStringLiteral("1")});
    // A new site gets its image folder with the file; the module reads the file again.
    QCOMPARE(QFileInfo(images).isDir(), !exists);
    QVERIFY(!m_window->isWindowModified());
    QTRY_COMPARE_WITH_TIMEOUT(bar()->findChildren<QPushButton *>().constFirst()->text(), QStringLiteral("New button"), patience);
    QVERIFY(QFileInfo(m_tree.configPath()).isSymLink());
}

// What the others write, and whether it comes before or after the first entry is added here. In
// the last row there is an unsaved design when their file appears, so Save has to bring the two
// together.
void PreviewWindowTest::aNewFileMadeMeanwhileIsSavedAsAnyOther_data()
{
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<bool>("designFirst");
    const QByteArray bar = R"({"5": {"name": "Theirs", "opt": 1, "icon": "green.png", "data": "theirs"}})";
    QTest::newRow("a bar, before the design") << bar << false;
    QTest::newRow("an empty file, before the design") << QByteArray() << false;
    QTest::newRow("a bar, during the design") << bar << true;
}

// The window was opened on a file that did not exist. Once somebody else makes it, Save must treat
// it as any other file: their entry is kept beside the new one, and nothing of it is overwritten.
void PreviewWindowTest::aNewFileMadeMeanwhileIsSavedAsAnyOther()
{
    QFETCH(QByteArray, theirs);
    QFETCH(bool, designFirst);
    QTemporaryDir author;
    QVERIFY(author.isValid());
    // A new bar's file, not made yet; someone else makes it while the window is open
    // (another window's Save, "new", an editor).
    m_authorFile = author.filePath(QStringLiteral("ButtonGroupWidget.json"));
    QVERIFY(QFile::remove(m_tree.configPath()));
    QVERIFY(QFile::link(m_authorFile, m_tree.configPath()));
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_authorFile, m_tree.imageDir(), m_tree.configPath()}, false);
    testModels();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->findChild<QCheckBox *>(QStringLiteral("design"))->isChecked());
    auto *add = m_window->findChild<QPushButton *>(QStringLiteral("add"));
    if (designFirst)
        add->click();
    // From here on, "reloaded: " can come only from the file written next.
    m_out.clear();
    m_tree.writeFile(m_authorFile, theirs);
    QTRY_VERIFY_WITH_TIMEOUT(m_out.contains(QStringLiteral("reloaded: ")), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    if (!designFirst)
        add->click();
    QVERIFY(m_window->isWindowModified());

    // The diff is agreed to; a question about the change on disk, if any, is answered by
    // making the design again on the file as it is now.
    QStringList asked;
    // How many dialogs follow depends on the row, so this answer arms itself again before it
    // closes the one at hand. It refers to locals of this function; the one left over at the end
    // must meet no dialog, and cleanup() deletes it.
    std::function<void(QWidget *)> answer = [&](QWidget *dialog) {
        asked << dialog->objectName();
        answerNextDialog(answer);
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *button : buttons) {
                // The two buttons that carry on with saving. A box with neither is dismissed and
                // recorded in the list, so the message of a failed save shows what was asked.
                if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Apply my changes…") || button->text() == QStringLiteral("OK")) {
                    button->click();
                    return;
                }
            }
            DialogAnswer::dismiss(box);
            return;
        }
        qobject_cast<QDialog *>(dialog)->accept();
    };
    answerNextDialog(answer);
    const bool saved = m_window->findChild<DesignPanel *>()->save();
    const QString state = m_window->findChild<QLabel *>(QStringLiteral("designstate"))->text();
    QVERIFY2(saved, qPrintable(asked.join(QStringLiteral(", ")) + QStringLiteral(": ") + state));
    const QByteArray written = authorFile();
    QVERIFY2(written.contains("\"New button\""), written.constData());
    // Their entry must be in the saved file exactly when they wrote one; the row with the empty
    // file has none to keep.
    QCOMPARE(written.contains("\"Theirs\""), !theirs.isEmpty());
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(!asked.contains(QStringLiteral("unsaved")));
}

void PreviewWindowTest::aFileWhoseFolderIsMadeMeanwhileIsFollowed_data()
{
    QTest::addColumn<bool>("thereFirst");
    QTest::newRow("a new bar's folders made, then its file") << false;
    QTest::newRow("the file's folder removed and made again") << true;
}

// A file can be watched only while it exists, and so can its folder. The window must notice a file
// that appears below folders that were not there either, at first or after they were removed.
void PreviewWindowTest::aFileWhoseFolderIsMadeMeanwhileIsFollowed()
{
    QFETCH(bool, thereFirst);
    QTemporaryDir author;
    QVERIFY(author.isValid());
    const QString folder = author.filePath(QStringLiteral("site/data/model"));
    m_authorFile = folder + QStringLiteral("/ButtonGroupWidget.json");
    if (thereFirst) {
        QVERIFY(QDir().mkpath(folder));
        m_tree.writeFile(m_authorFile, config);
    }
    QVERIFY(QFile::remove(m_tree.configPath()));
    QVERIFY(QFile::link(m_authorFile, m_tree.configPath()));
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_authorFile, m_tree.imageDir(), m_tree.configPath()}, false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    if (thereFirst) {
        m_out.clear();
        // Removes the folder two levels above the file's own, so the file and the folders right
        // around it vanish together.
        QVERIFY(QDir(author.filePath(QStringLiteral("site"))).removeRecursively());
        // The removal must have been seen before the folders are made again. Otherwise both could
        // be taken for one change, and the test would not show that the window still watches when
        // nothing is left at the path.
        QTRY_VERIFY_WITH_TIMEOUT(m_out.contains(QStringLiteral("reloaded: ")), patience);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    }
    m_out.clear();
    // As a checkout or a copy of a site makes them: the folders, then the file.
    QVERIFY(QDir().mkpath(folder));
    // The caption changes from Trends to "Made again", so the bar shows for certain that the new
    // file was read. The payload displays/trends is in lower case and does not match.
    m_tree.writeFile(m_authorFile, QByteArray(config).replace("Trends", "Made again"));
    QTRY_VERIFY_WITH_TIMEOUT(m_out.contains(QStringLiteral("reloaded: ")), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QTRY_COMPARE_WITH_TIMEOUT(bar()->findChildren<QPushButton *>().value(0)->text(), QStringLiteral("Made again"), patience);
}

// Asks for the activation and waits until it has happened, as a window system may take its time.
// Keys sent earlier could find no widget with the focus.
void PreviewWindowTest::activateWindow()
{
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// The first column is the tab that holds the table. Shift+Tab is sent as Key_Backtab with Shift
// held, which is how Qt delivers it.
void PreviewWindowTest::tabLeavesTheTables_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("tab from the buttons") << 0 << "buttons" << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("shift+tab from the buttons") << 0 << "buttons" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    QTest::newRow("ctrl+tab from the buttons") << 0 << "buttons" << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    QTest::newRow("tab from the findings") << 1 << "diagnostics" << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("shift+tab from the findings") << 1 << "diagnostics" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
}

// By default a table view uses Tab to go from cell to cell, which would trap a keyboard user in a
// long table. Here one key must be enough to leave it.
void PreviewWindowTest::tabLeavesTheTables()
{
    QFETCH(int, tab);
    QFETCH(QString, table);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    activateWindow();
    m_window->findChild<QTabWidget *>(QStringLiteral("tabs"))->setCurrentIndex(tab);
    auto *view = m_window->findChild<QTableView *>(table);
    view->setFocus(Qt::TabFocusReason);
    // A current cell in the first row gives the view somewhere to move to, so that a view still
    // using Tab for its cells would keep the focus and fail the test.
    view->setCurrentIndex(view->model()->index(0, 0));
    QCOMPARE(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(QApplication::focusWidget());
    // The focus may be neither on the table nor on a part inside it, such as its viewport or a
    // header.
    QVERIFY2(QApplication::focusWidget() != view && !view->isAncestorOf(QApplication::focusWidget()),
             qPrintable(QApplication::focusWidget()->objectName()));
}

void PreviewWindowTest::tabGoesRoundTheWindow_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("tab") << true;
    QTest::newRow("shift+tab") << false;
}

// Starts at the first button of the bar and tabs until it is back there. The list of names shows
// in a failure how far the round came.
void PreviewWindowTest::tabGoesRoundTheWindow()
{
    QFETCH(bool, forward);
    activateWindow();
    QPushButton *first = bar()->findChildren<QPushButton *>().constFirst();
    first->setFocus(Qt::TabFocusReason);
    const QWidget *area = m_window->findChild<QScrollArea *>(QStringLiteral("bararea"));
    QStringList visited;
    // Every stop once, and back: no stop keeps the focus, and the area around the bar is none.
    for (int i = 0; i < 40 && (visited.isEmpty() || QApplication::focusWidget() != first); ++i) {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != focused);
        // The scroll area can take the focus as a widget of its own; as a stop it would be one on
        // which no key does anything an author wants.
        QVERIFY(QApplication::focusWidget() != area);
        visited << QApplication::focusWidget()->objectName();
    }
    QVERIFY2(QApplication::focusWidget() == first, qPrintable(visited.join(QLatin1Char(' '))));
    for (const char *name : {"buttons", "log", "editmode", "press"})
        QVERIFY2(visited.contains(QLatin1String(name)), qPrintable(visited.join(QLatin1Char(' '))));
}

void PreviewWindowTest::aFindingIsFollowedByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("space") << int(Qt::Key_Space);
}

// The same as the double click, by key: the current finding is about "3", and Return or Space must
// select that entry in the form and in the table. The text before it shows that nothing was
// selected, so the selection can come only from the key.
void PreviewWindowTest::aFindingIsFollowedByKeyboard()
{
    QFETCH(int, key);
    QTemporaryDir author;
    startDesign(author);
    activateWindow();
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("selected"))->text(),
             QStringLiteral("none: choose a button in the bar or a row of the table"));
    m_window->findChild<QTabWidget *>(QStringLiteral("tabs"))->setCurrentIndex(1);
    auto *findings = m_window->findChild<QTableView *>(QStringLiteral("diagnostics"));
    findings->setFocus(Qt::TabFocusReason);
    const QModelIndex finding = findings->model()->index(1, 2);
    QVERIFY(finding.data().toString().startsWith(QStringLiteral("\"3\".icon")));
    findings->setCurrentIndex(finding);
    QTest::keyClick(findings, Qt::Key(key));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("selected"))->text(), QStringLiteral("key \"3\""));
    auto *buttons = m_window->findChild<QTableView *>(QStringLiteral("buttons"));
    QCOMPARE(buttons->currentIndex().siblingAtColumn(BarTableModel::Key).data().toString(), QStringLiteral("3"));
}

// With 100 buttons, the ends of the bar are far outside the window. A button that gets the focus
// by End, Left or Home has to be scrolled in, or the user would not see what Return is going to
// press.
void PreviewWindowTest::aButtonReachedByKeyIsScrolledIntoView()
{
    QByteArray wide = "{";
    for (int i = 0; i < 100; ++i)
        wide += (i ? ", \"" : "\"") + QByteArray::number(1000 + i) + R"(": {"name": "A rather long caption", "opt": 1})";
    rewrite(wide + '}');
    activateWindow();
    const auto *area = m_window->findChild<QScrollArea *>(QStringLiteral("bararea"));
    const QList<QPushButton *> buttons = bar()->findChildren<QPushButton *>();
    // The button's rectangle, moved into the coordinates of the visible part, must lie in it as a
    // whole: a button cut off at the edge does not count.
    const auto inView = [area](const QWidget *button) {
        return area->viewport()->rect().contains(QRect(button->mapTo(area->viewport(), QPoint(0, 0)), button->size()));
    };
    buttons.constFirst()->setFocus(Qt::TabFocusReason);
    // Makes sure that the last button starts out of view, so that its being in view after End is
    // the work of the key.
    QVERIFY(!inView(buttons.constLast()));
    QTest::keyClick(buttons.constFirst(), Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), buttons.constLast());
    QVERIFY(inView(buttons.constLast()));
    QTest::keyClick(buttons.constLast(), Qt::Key_Left);
    QVERIFY(inView(buttons.at(buttons.size() - 2)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QVERIFY(inView(buttons.constFirst()));
}

// Checks that the key is told in the tooltip and that it opens the dialog. The dialog is rejected,
// so no copy is written.
void PreviewWindowTest::saveACopyHasItsKey()
{
    QTemporaryDir author;
    startDesign(author);
    activateWindow();
    const QString tip = m_window->findChild<QPushButton *>(QStringLiteral("saveas"))->toolTip();
    QVERIFY2(tip.endsWith(QStringLiteral("(Ctrl+Shift+S)")), qPrintable(tip));
    QString asked;
    answerNextDialog([&asked](QWidget *dialog) {
        asked = dialog->windowTitle();
        qobject_cast<QDialog *>(dialog)->reject();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(asked, QStringLiteral("Save a copy as"));
}

// Asks through the accessibility interface, as a screen reader does. A table or a text area has no
// caption of its own, so without a name set for it a reader could announce only its kind.
void PreviewWindowTest::theWindowAndItsPartsAreNamed()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QVERIFY(window->text(QAccessible::Name).contains(QStringLiteral("ButtonGroupWidget preview")));
    const QList<QPair<const char *, QString>> named{
        {"buttons", QStringLiteral("Buttons")},
        {"diagnostics", QStringLiteral("Checker findings")},
        {"log", QStringLiteral("Log")},
        {"bararea", QStringLiteral("The bar as a host shows it")},
    };
    for (const auto &part : named) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_window->findChild<QWidget *>(QLatin1String(part.first)));
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), part.second);
    }
}

// The name of the diff includes the file's, so a listener knows what is about to be written. It is
// read while the dialog is open, and the dialog is then rejected.
void PreviewWindowTest::theSaveDialogsChangesAreNamed()
{
    QTemporaryDir author;
    startDesign(author);
    retypeFirstCaption(QStringLiteral("Mine"));
    QString name;
    answerNextDialog([&name](QWidget *dialog) {
        name = QAccessible::queryAccessibleInterface(dialog->findChild<QPlainTextEdit *>(QStringLiteral("diff")))->text(QAccessible::Name);
        qobject_cast<QDialog *>(dialog)->reject();
    });
    m_window->findChild<QPushButton *>(QStringLiteral("save"))->click();
    QCOMPARE(name, QStringLiteral("Changes to ButtonGroupWidget.json"));
}

void PreviewWindowTest::hiddenRowsAreReadable()
{
    // Relative luminance from 0 for black to 1 for white. The screen values are made linear first,
    // since they are not proportional to light, and green weighs most because the eye is most
    // sensitive to it.
    const auto luminance = [](const QColor &color) {
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        const double channels[] = {color.redF(), color.greenF(), color.blueF()};
        for (int i = 0; i < 3; ++i)
            sum += weights[i] * (channels[i] <= 0.04045 ? channels[i] / 12.92 : std::pow((channels[i] + 0.055) / 1.055, 2.4));
        return sum;
    };
    auto *view = m_window->findChild<QTableView *>(QStringLiteral("buttons"));
    const QAbstractItemModel *table = view->model();
    // The row is found by its key and not by a number, so the test does not depend on the order of
    // the table; -1 stands for not found.
    int hidden = -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->index(row, BarTableModel::Key).data().toString() == QLatin1String("2"))
            hidden = row;
    }
    QVERIFY(hidden >= 0);
    const QColor grey = table->index(hidden, BarTableModel::Key).data(Qt::ForegroundRole).value<QBrush>().color();
    const double text = luminance(grey);
    const double background = luminance(view->palette().color(QPalette::Base));
    // The lighter of the two goes on top, so the ratio is at least 1: black on white gives 1.05 /
    // 0.05 = 21, equal colours give 1. The bound of 4.5 is the usual one for normal text.
    const double contrast = (std::max(text, background) + 0.05) / (std::min(text, background) + 0.05);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    // Still told apart from a shown row.
    QVERIFY(grey != view->palette().color(QPalette::Text));
}

// A question is answered by keyboard too: each button has an Alt letter, no two the same,
// whatever words the platform theme gives the standard buttons.
void PreviewWindowTest::everyAnswerHasItsAltLetter()
{
    QTemporaryDir author;
    startDesign(author);
    m_window->findChild<QPushButton *>(QStringLiteral("add"))->click();
    QStringList letters;
    QStringList texts;
    answerNextDialog([&](QWidget *dialog) {
        const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            texts << button->text();
            // An & followed by something other than another & marks a letter; a doubled one stands
            // for the character itself. A button without a mark adds no letter, and the counts
            // below then differ.
            const int mark = button->text().indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            if (mark >= 0)
                letters << button->text().mid(mark + 1, 1).toLower();
        }
        qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Cancel)->click();
    });
    // Cancel was the answer, so close() must say that the window stays. That the lambda ran at all
    // shows in the three texts.
    QVERIFY(!m_window->close());
    QCOMPARE(texts.size(), 3);
    QCOMPARE(letters.size(), texts.size());
    // With two equal letters the list gets shorter than the list of texts, and the message then
    // shows all three.
    letters.removeDuplicates();
    QVERIFY2(letters.size() == texts.size(), qPrintable(texts.join(QLatin1Char(' '))));
}

// With the Chinese catalog installed, as the program installs it under LANG=zh_CN.UTF-8: the
// controls, the tables, Design's form, a question and the log speak Chinese. With
// BGW_SCREENSHOT set, the window is saved there as a picture too (the README's).
void PreviewWindowTest::theWindowSpeaksTheCatalogsLanguage()
{
    // Has to be installed before the window is made: the one from init() took its texts without
    // it. The pointer owns the translator, which Qt takes out of use when it is destroyed, so the
    // tests after this one see the usual texts again.
    std::unique_ptr<QTranslator> chinese(installKitCatalog(QStringLiteral("bgw-preview_zh_CN")));
    QVERIFY(chinese);
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_tree.configPath(), m_tree.imageDir(), m_tree.configPath()}, false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *design = m_window->findChild<QCheckBox *>(QStringLiteral("design"));
    QCOMPARE(design->text(), QStringLiteral("设计(&D)"));
    QCOMPARE(m_window->findChild<QTabWidget *>(QStringLiteral("tabs"))->tabText(0), QStringLiteral("按钮"));
    QCOMPARE(m_window->findChild<QTableView *>(QStringLiteral("buttons"))->model()->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral("标题"));
    QVERIFY2(logLines().contains(QStringLiteral("文件：") + m_tree.configPath()), qPrintable(logLines().join(QLatin1Char('\n'))));
    design->setChecked(true);
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(0), Qt::LeftButton);
    const QList<QLabel *> labels = m_window->findChildren<QLabel *>();
    // The label has no name to find it by, so all labels are searched for the text with its Alt
    // letter.
    const bool captionLabel = std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) { return label->text() == QStringLiteral("标题(&C)"); });
    QVERIFY(captionLabel);
    if (!qEnvironmentVariableIsEmpty("BGW_SCREENSHOT")) {
        m_window->resize(1000, 640);
        // Down to Design's commands: the text below them names this machine's paths.
        const QWidget *add = m_window->findChild<QPushButton *>(QStringLiteral("add"));
        // The lower edge of the Add button in coordinates of the window, and 8 pixels of air; the
        // picture ends there.
        const int bottom = add->mapTo(m_window.get(), QPoint(0, add->height())).y() + 8;
        QVERIFY(m_window->grab(QRect(0, 0, m_window->width(), bottom)).save(qEnvironmentVariable("BGW_SCREENSHOT")));
    }
    // An unsaved entry, so that close() has a reason to ask. This comes after the picture, which
    // shows the bar without it.
    m_window->findChild<QPushButton *>(QStringLiteral("add"))->click();
    QString title;
    QStringList answers;
    answerNextDialog([&](QWidget *dialog) {
        title = dialog->windowTitle();
        const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons)
            answers << button->text();
        qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Discard)->click();
    });
    QVERIFY(m_window->close());
    QCOMPARE(title, QStringLiteral("未保存的设计"));
    // The order of the buttons in a dialog depends on the platform theme. Sorted, the three texts
    // can be compared as one list.
    answers.sort();
    QCOMPARE(answers, (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("取消(&C)"), QStringLiteral("放弃(&D)")}));
}

// The host's width, typed in the field: each bar is laid out in exactly that width, scrolled
// where the window is narrower; 0 gives it the area's width again.
void PreviewWindowTest::theHostWidthLaysTheBarOut()
{
    auto *width = m_window->findChild<QSpinBox *>(QStringLiteral("hostwidth"));
    QVERIFY(width);
    auto *area = m_window->findChild<QScrollArea *>(QStringLiteral("bararea"));
    // One width meant to be less than the visible area and one meant to be more. The scroll bar
    // must have a range exactly when the bar is wider than the viewport, whichever of the two that
    // is.
    for (int pixels : {151, 2345}) {
        width->setValue(pixels);
        QCOMPARE(bar()->width(), pixels);
        QCOMPARE(area->horizontalScrollBar()->maximum() > 0, pixels > area->viewport()->width());
    }
    rewrite(R"({"1": {"name": "One", "opt": 1}, "2": {"name": "Two", "opt": 1}})");
    // A reload makes a new bar, and the width typed before it must apply to that one as well.
    QCOMPARE(bar()->width(), 2345);
    width->setValue(0);
    QCOMPARE(bar()->width(), area->viewport()->width());
}

// Ctrl+Z has two owners: the field while it has typing that is not confirmed, and the design after
// that. The test crosses the border both ways and checks field and bar after each key, because the
// two must not drift apart.
void PreviewWindowTest::fieldKeysUndoTheFieldThenTheDesign()
{
    QTemporaryDir author;
    startDesign(author);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(1), Qt::LeftButton);
    auto *caption = m_window->findChild<QLineEdit *>(QStringLiteral("caption"));
    caption->setFocus();
    // Puts the cursor at the end without selecting, so that the next letters are added to the
    // caption.
    caption->end(false);
    const auto shown = [this] { return bar()->findChildren<QPushButton *>().at(1)->text(); };

    // Typing not yet committed: Ctrl+Z takes back the field's own typing first.
    QTest::keyClicks(caption, QStringLiteral(" now"));
    // The bar follows each key even before Return. One Ctrl+Z then takes back the four characters
    // together, in the field and in the bar.
    QCOMPARE(shown(), QStringLiteral("Alarms now"));
    QTest::keyClick(caption, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(caption->text(), QStringLiteral("Alarms"));
    QCOMPARE(shown(), QStringLiteral("Alarms"));

    // Committed with Return, the focus still in the field: Ctrl+Z and Ctrl+Shift+Z are the design's.
    m_window->findChild<QPushButton *>(QStringLiteral("moveleft"))->click();
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Alarms"));
    caption->setFocus();
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("Alarm list"));
    QTest::keyClick(caption, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), caption);
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Alarm list"));
    // The ten letters typed over the caption are one step in the design: a single Ctrl+Z leads
    // from "Alarm list" to "Alarms". The next one undoes the move, which puts "Trends" first
    // again, and two redos bring both back in their order.
    QTest::keyClick(caption, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(caption->text(), QStringLiteral("Alarms"));
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Alarms"));
    // Once more: the move before it.
    QTest::keyClick(caption, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Trends"));
    QTest::keyClick(caption, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(caption, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("Alarm list"));

    // Ctrl+Del deletes a word of the caption; the entry stays.
    const int buttons = int(bar()->findChildren<QPushButton *>().size());
    caption->setFocus();
    caption->home(false);
    // With the cursor at the start, Ctrl+Del removes the word "Alarm" and the blank after it, and
    // "list" remains. The same key must not reach a command that removes the entry, so the number
    // of buttons is compared too.
    QTest::keyClick(caption, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(caption->text(), QStringLiteral("list"));
    QCOMPARE(bar()->findChildren<QPushButton *>().size(), buttons);
    QCOMPARE(bar()->findChildren<QPushButton *>().at(0)->text(), QStringLiteral("list"));
}

// The size in pixels, not the size of the file, decides how much memory an image takes once
// decoded. An image the module refuses counts as missing everywhere, even though the file exists.
void PreviewWindowTest::noImageTheModuleRefusesIsDecoded()
{
    // A few kilobytes that decode to 4097 x 4097 pixels: the bar, the table and Design's
    // lists read its header only, and leave it out.
    m_tree.writeLargeImage(QStringLiteral("bomb.png"), QSize(4097, 4097));
    QByteArray bombed(config);
    // The payload is part of the text searched for, as entry "2" names green.png too and must keep
    // it for the comparison further down.
    bombed.replace(R"("icon": "green.png", "data": "displays/trends")", R"("icon": "bomb.png", "data": "displays/trends")");
    QTemporaryDir author;
    startDesign(author, bombed);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QVERIFY(bar()->findChildren<QPushButton *>().at(0)->icon().isNull());
    const auto *view = m_window->findChild<QTableView *>(QStringLiteral("buttons"));
    QCOMPARE(cell("buttons", 0, 4), QStringLiteral("bomb.png (missing)"));
    QVERIFY(view->model()->index(0, 4).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The same image elsewhere still shows, as a thumbnail.
    const QIcon green = view->model()->index(1, 4).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!green.isNull());
    for (const char *name : {"icon", "separator"}) {
        const auto *images = m_window->findChild<QComboBox *>(QLatin1String(name));
        QVERIFY(images);
        // Not offered for choosing either, neither as an icon nor as a separator, while a usable
        // image in the same folder is.
        QCOMPARE(images->findData(QStringLiteral("bomb.png")), -1);
        QVERIFY(images->findData(QStringLiteral("green.png")) >= 0);
    }
}

// Two demands on the layout with Design open: its least size fits into the room, and selecting one
// entry or another does not shift what lies below the form. A button that moved away under the
// mouse would be easy to miss.
void PreviewWindowTest::theDesignWindowFitsASmallScreenAndHoldsStill()
{
    QTemporaryDir author;
    // Keys 1 to 5: the first entry has one neighbour, the middle ones two, so the hint on
    // the moves is one line or two.
    startDesign(author, R"({"1": {"name": "Overview of the whole plant"}, "2": {"name": "B"}, "3": {"name": "C"},
                            "4": {"name": "D"}, "5": {"name": "E"}})");
    // A 1024x768 screen, less a title bar and a panel.
    const QSize room(1024, 768 - 80);
    const QSize needed = m_window->minimumSizeHint();
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
    m_window->resize(room);
    auto *panel = m_window->findChild<DesignPanel *>();
    const QWidget *add = m_window->findChild<QWidget *>(QStringLiteral("add"));
    const QWidget *tabs = m_window->findChild<QWidget *>(QStringLiteral("tabs"));
    QMap<QString, QPoint> places;
    // The empty key comes last and selects nothing; its places are the measure for the other
    // three.
    for (const QString &key : {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QString()}) {
        panel->select(key);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Lets the layout settle after the selection, since a label with more text would move its
        // neighbours only when events are handled.
        QCoreApplication::processEvents();
        // Not a point on the screen: the pair holds two heights, that of the Add button as x and
        // that of the tabs as y, so that one comparison covers both.
        places.insert(key, QPoint(add->mapTo(m_window.get(), QPoint()).y(), tabs->mapTo(m_window.get(), QPoint()).y()));
    }
    QCOMPARE(places.value(QStringLiteral("1")), places.value(QString()));
    QCOMPARE(places.value(QStringLiteral("3")), places.value(QString()));
    QCOMPARE(places.value(QStringLiteral("5")), places.value(QString()));
}

// Choosing an image from elsewhere only makes a note of it. Save copies what the design still
// names by then, leaves out what was undone, and does not replace another image that has the same
// name in the folder.
void PreviewWindowTest::iconsFromAnotherFolderAreCopiedInOnSave()
{
    QTemporaryDir author;
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const auto image = [](const QString &path, const QColor &color) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(color);
        QVERIFY(picture.save(path));
    };
    image(elsewhere.filePath(QStringLiteral("blue.png")), Qt::blue);
    image(elsewhere.filePath(QStringLiteral("red.png")), Qt::red);
    // Another image under a name the folder has already.
    image(elsewhere.filePath(QStringLiteral("green.png")), Qt::darkGreen);
    // Run on the spot: it keeps the bytes of the folder's own green.png as they are before
    // anything is chosen, for the comparison at the end.
    const QByteArray folderGreen = [this] {
        QFile file(m_tree.imageDir() + QStringLiteral("/green.png"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    startDesign(author);
    m_window->findChild<DesignPanel *>()->select(QStringLiteral("1"));
    // Chooses files in the dialog and answers what follows. With a refusal the warning comes first
    // and then the question about copying; without one, just the question. Returns the text of the
    // warning, or an empty string if none was expected.
    const auto pick = [&](const QString &files, bool refusal) {
        QString refused;
        answerNextDialog([&, files, refusal](QWidget *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(chooser);
            chooser->setDirectory(elsewhere.path());
            chooser->selectFile(files);
            const auto ask = [this] {
                answerNextDialog([](QWidget *question) {
                    QCOMPARE(question->objectName(), QStringLiteral("copyimages"));
                    const QList<QPushButton *> choices = question->findChildren<QPushButton *>();
                    for (QPushButton *choice : choices) {
                        if (choice->text().remove(QLatin1Char('&')) == QLatin1String("Copy on Save"))
                            choice->click();
                    }
                });
            };
            if (refusal) {
                answerNextDialog([&, ask](QWidget *warning) {
                    refused = qobject_cast<QMessageBox *>(warning)->text();
                    // The question follows as soon as the warning is closed, so its answer must be
                    // armed before accept().
                    ask();
                    qobject_cast<QMessageBox *>(warning)->accept();
                });
            } else {
                ask();
            }
            qobject_cast<QDialog *>(dialog)->accept();
        });
        m_window->findChild<QPushButton *>(QStringLiteral("browseicon"))->click();
        return refused;
    };
    // Several names in quotes with blanks between them is how the file dialog takes more than one
    // file. The green.png chosen differs from the one in the folder, so blue.png alone is
    // accepted.
    const QString refused = pick(QStringLiteral("\"blue.png\" \"green.png\""), true);
    QVERIFY2(refused.contains(QStringLiteral("holds another green.png, which is not replaced")), qPrintable(refused));
    const DesignDocument *document = m_window->findChild<DesignPanel *>()->document();
    // Two chosen: a new entry for the one taken, which the next pick of one image changes.
    const auto iconOf = [document](const char *key) {
        return QJsonDocument::fromJson(document->text())
            .object()
            .value(QLatin1String(key))
            .toObject()
            .value(QStringLiteral("icon"))
            .toString();
    };
    // The new entry stands behind the selected "1" and got the key "10", which sorts between "1"
    // and "2".
    const auto icon = [&iconOf] { return iconOf("10"); };
    QCOMPARE(icon(), QStringLiteral("blue.png"));
    // Two files were chosen, so the selected entry keeps its icon even though just one of them was
    // accepted.
    QCOMPARE(iconOf("1"), QStringLiteral("green.png"));
    auto *icons = m_window->findChild<QComboBox *>(QStringLiteral("icon"));
    QCOMPARE(icons->itemText(icons->findData(QStringLiteral("blue.png"))), QStringLiteral("blue.png (copied in on Save)"));
    QVERIFY(!icons->itemIcon(icons->findData(QStringLiteral("blue.png"))).isNull());
    // Nothing is written before Save.
    QVERIFY(!QFileInfo::exists(m_tree.imageDir() + QStringLiteral("/blue.png")));

    // Red picked, then undone: only what the design names is copied.
    pick(QStringLiteral("\"red.png\""), false);
    QCOMPARE(icon(), QStringLiteral("red.png"));
    m_window->findChild<QPushButton *>(QStringLiteral("undo"))->click();
    QCOMPARE(icon(), QStringLiteral("blue.png"));

    QString copies;
    answerNextDialog([&copies](QWidget *dialog) {
        if (const auto *label = dialog->findChild<QLabel *>(QStringLiteral("copies")))
            copies = label->text();
        qobject_cast<QDialog *>(dialog)->accept();
    });
    QVERIFY(m_window->findChild<DesignPanel *>()->save());
    // The list in the dialog ends right after blue.png, so the undone red.png is not announced.
    // That it is not copied either is checked on disk below.
    QVERIFY2(copies.contains(QStringLiteral(": blue.png.")), qPrintable(copies));
    QFile copied(m_tree.imageDir() + QStringLiteral("/blue.png"));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QFile original(elsewhere.filePath(QStringLiteral("blue.png")));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), original.readAll());
    QVERIFY(!QFileInfo::exists(m_tree.imageDir() + QStringLiteral("/red.png")));
    QFile green(m_tree.imageDir() + QStringLiteral("/green.png"));
    QVERIFY(green.open(QIODevice::ReadOnly));
    QCOMPARE(green.readAll(), folderGreen);
    QVERIFY(authorFile().contains("\"icon\": \"blue.png\""));
}

// Before Save the image is not in the author's folder, yet the bar should show it, and the module
// looks in a single folder. The test follows the picture from where it waits to the folder it is
// copied to, and checks that the link to the author's folder is in place again at the end.
void PreviewWindowTest::anImageWaitingToBeCopiedInIsShownFromWhereItIs()
{
    QTemporaryDir author;
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(elsewhere.filePath(QStringLiteral("blue.png"))));
    // As in the preview's private tree: the module's image folder is a link to the author's.
    QVERIFY(author.isValid());
    const QString images = author.filePath(QStringLiteral("back_pixmap"));
    QVERIFY(QDir().mkpath(images));
    for (const char *name : {"green.png", "sep.png"})
        QVERIFY(QFile::copy(m_tree.imageDir() + QLatin1Char('/') + QLatin1String(name), images + QLatin1Char('/') + QLatin1String(name)));
    // The folder has to go before a link of the same name can take its place; the images the test
    // needs were copied to the author's folder just before.
    QVERIFY(QDir(m_tree.imageDir()).removeRecursively());
    QVERIFY(QFile::link(images, m_tree.imageDir()));
    startDesign(author, config, images);
    auto *panel = m_window->findChild<DesignPanel *>();
    panel->select(QStringLiteral("1"));
    answerNextDialog([&](QWidget *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->setDirectory(elsewhere.path());
        chooser->selectFile(QStringLiteral("blue.png"));
        answerNextDialog([](QWidget *question) {
            const QList<QPushButton *> choices = question->findChildren<QPushButton *>();
            for (QPushButton *choice : choices) {
                if (choice->text().remove(QLatin1Char('&')) == QLatin1String("Copy on Save"))
                    choice->click();
            }
        });
        qobject_cast<QDialog *>(dialog)->accept();
    });
    m_window->findChild<QPushButton *>(QStringLiteral("browseicon"))->click();
    QVERIFY(panel->document()->text().contains("\"icon\": \"blue.png\""));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    // Before Save: the bar shows the picture from where it waits, and the table says where it goes.
    const auto barIcon = [this] {
        const QIcon icon = bar()->findChild<QPushButton *>(QStringLiteral("1"))->icon();
        return icon.isNull() ? QColor() : icon.pixmap(QSize(8, 8)).toImage().pixelColor(4, 4);
    };
    QCOMPARE(barIcon(), QColor(Qt::blue));
    QCOMPARE(cell("buttons", 0, BarTableModel::Icon), QStringLiteral("blue.png (copied in on Save)"));
    const QString tip = m_window->findChild<QTableView *>(QStringLiteral("buttons"))
                            ->model()
                            ->index(0, BarTableModel::Icon)
                            .data(Qt::ToolTipRole)
                            .toString();
    // The tooltip has both ends of the copy: the file it comes from and the folder it goes to.
    QVERIFY2(tip.contains(elsewhere.filePath(QStringLiteral("blue.png"))) && tip.contains(images), qPrintable(tip));
    // Nothing written in the author's folder before Save.
    QVERIFY(!QFileInfo::exists(images + QStringLiteral("/blue.png")));

    // Saved: copied in, and named as any image of the folder.
    answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    QVERIFY(panel->save());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    auto *icons = m_window->findChild<QComboBox *>(QStringLiteral("icon"));
    QCOMPARE(icons->itemText(icons->findData(QStringLiteral("blue.png"))), QStringLiteral("blue.png"));
    QCOMPARE(cell("buttons", 0, BarTableModel::Icon), QStringLiteral("blue.png"));
    QCOMPARE(barIcon(), QColor(Qt::blue));
    // Nothing waits: the module reads the author's folder itself again.
    QCOMPARE(QFileInfo(m_tree.imageDir()).symLinkTarget(), images);
}

// Rows are counted from 0 and a drop lies between two rows. Dropping row 1 before row 1 or before
// row 2 leaves it where it is, so both must change nothing. Dropping row 0 at 3 puts it last and
// moves the others up by one key.
void PreviewWindowTest::aRowDraggedInTheButtonsTableMovesItsEntry_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("before");           // the row it is dropped before; 3: below the last
    QTest::addColumn<QStringList>("captions"); // under the keys "1", "2", "3" then
    QTest::newRow("the first below the last") << 0 << 3 << QStringList{"Reports", "Alarms", "Trends"};
    QTest::newRow("the last above the first") << 2 << 0 << QStringList{"Alarms", "Trends", "Reports"};
    QTest::newRow("onto its own place") << 1 << 1 << QStringList{"Trends", "Reports", "Alarms"};
    QTest::newRow("just below itself") << 1 << 2 << QStringList{"Trends", "Reports", "Alarms"};
}

// Speaks to the model as a view does during a drag: it takes the data of the row, asks whether it
// may be dropped, and drops it. No mouse is needed for that.
void PreviewWindowTest::aRowDraggedInTheButtonsTableMovesItsEntry()
{
    QFETCH(int, from);
    QFETCH(int, before);
    QFETCH(QStringList, captions);
    QTemporaryDir author;
    startDesign(author);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QAbstractItemModel *table = m_window->findChild<QTableView *>(QStringLiteral("buttons"))->model();
    const DesignDocument *document = m_window->findChild<DesignPanel *>()->document();
    const QByteArray start = document->text();
    std::unique_ptr<QMimeData> dragged(table->mimeData({table->index(from, 0)}));
    QVERIFY(dragged);
    QVERIFY(table->canDropMimeData(dragged.get(), Qt::MoveAction, before, 0, QModelIndex()));
    // The table moves no row itself: the design changes, and the table follows it.
    QVERIFY(!table->dropMimeData(dragged.get(), Qt::MoveAction, before, 0, QModelIndex()));
    const BarModel model = BarModel::fromText(document->text());
    // The keys stay as they are and the entries trade places under them, so the list of names in
    // key order is enough to see the move.
    QCOMPARE(model.entries.keys(), (QStringList{"1", "2", "3"}));
    QStringList now;
    for (const ButtonInfo &entry : model.entries)
        now << entry.name;
    QCOMPARE(now, captions);
    if (captions == QStringList{"Trends", "Reports", "Alarms"}) {
        // Compared as text: a drop on its own place must not even reformat the file.
        QCOMPARE(document->text(), start);
        return;
    }
    // One step.
    m_window->findChild<QPushButton *>(QStringLiteral("undo"))->click();
    QCOMPARE(document->text(), start);
    // Without Design, rows stay where they are.
    m_window->findChild<QCheckBox *>(QStringLiteral("design"))->click();
    QVERIFY(!table->canDropMimeData(dragged.get(), Qt::MoveAction, before, 0, QModelIndex()));
}

// New keys are made to sort behind the selected one: three images after "1" get "10", "11" and
// "12", all before "2"; after "2" they get "20" to "22"; after the last key "3" they go on with
// "4" and "5". The caption is the file name without its ending, and the first new entry is the
// selected one afterwards.
void PreviewWindowTest::browsingImagesSetsTheIconOrMakesAnEntryForEach_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("chosen");
    // The entries afterwards, key by key, as "key name icon".
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selectedAfter");

    QTest::newRow("one file: the selected entry's icon")
        << "2" << QStringList{"valves.png"} << QStringList{"1 Trends green.png", "2 Reports valves.png", "3 Alarms gone.png"} << "2";
    // Not in the order of their names, nor in the order the folder lists them.
    QTest::newRow("several: an entry each, in the order chosen, after the selected")
        << "1" << QStringList{"valves.png", "pumps.png", "alarms.png"}
        << QStringList{"1 Trends green.png",   "10 valves valves.png", "11 pumps pumps.png",
                       "12 alarms alarms.png", "2 Reports green.png",  "3 Alarms gone.png"}
        << "10";
    QTest::newRow("several after the last") << "3" << QStringList{"pumps.png", "valves.png"}
                                            << QStringList{"1 Trends green.png", "2 Reports green.png", "3 Alarms gone.png",
                                                           "4 pumps pumps.png", "5 valves valves.png"}
                                            << "4";
    // A file named like a key is a caption, never a key; one named like a caption is another
    // button of that name.
    QTest::newRow("names that are keys and captions already")
        << "2" << QStringList{"3.png", "Trends.png", "2.png"}
        << QStringList{"1 Trends green.png", "2 Reports green.png", "20 3 3.png", "21 Trends Trends.png", "22 2 2.png", "3 Alarms gone.png"}
        << "20";
}

// One file changes the selected entry, several make an entry each. The whole list of entries is
// compared, so an entry that moved or was renamed by mistake shows as well.
void PreviewWindowTest::browsingImagesSetsTheIconOrMakesAnEntryForEach()
{
    QFETCH(QString, selected);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, entries);
    QFETCH(QString, selectedAfter);
    QTemporaryDir author;
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    for (const QString &name : qAsConst(chosen)) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(elsewhere.filePath(name)));
    }
    startDesign(author);
    auto *panel = m_window->findChild<DesignPanel *>();
    panel->select(selected);
    const QByteArray before = panel->document()->text();
    // Set only when the button for copying was found and pressed; without it the test would pass
    // even if the question never came.
    bool copyAsked = false;
    answerNextDialog([&](QWidget *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->setDirectory(elsewhere.path());
        QStringList quotedNames;
        for (const QString &name : qAsConst(chosen))
            quotedNames << QLatin1Char('"') + name + QLatin1Char('"');
        // A single name can be given as it is, several go in quotes with a blank between them.
        chooser->selectFile(chosen.size() == 1 ? chosen.constFirst() : quotedNames.join(QLatin1Char(' ')));
        answerNextDialog([&](QWidget *question) {
            const QList<QPushButton *> choices = question->findChildren<QPushButton *>();
            for (QPushButton *choice : choices) {
                if (choice->text().remove(QLatin1Char('&')) == QLatin1String("Copy on Save")) {
                    copyAsked = true;
                    choice->click();
                }
            }
        });
        qobject_cast<QDialog *>(dialog)->accept();
    });
    m_window->findChild<QPushButton *>(QStringLiteral("browseicon"))->click();
    QVERIFY(copyAsked);
    const BarModel model = BarModel::fromText(panel->document()->text());
    QStringList got;
    for (auto it = model.entries.cbegin(); it != model.entries.cend(); ++it)
        got << it.key() + QLatin1Char(' ') + it->name + QLatin1Char(' ') + it->icon;
    QCOMPARE(got, entries);
    QCOMPARE(panel->document()->selectedKey(), selectedAfter);
    QVERIFY2(panel->state().contains(chosen.size() == 1 ? QStringLiteral("Save copies %1 into").arg(chosen.constFirst())
                                                        : QStringLiteral("Save copies %1 images into").arg(chosen.size())),
             qPrintable(panel->state()));
    // Text order is key order in the file as in the bar.
    const QString text = QString::fromUtf8(panel->document()->text());
    QStringList keys = model.entries.keys();
    // Sorts the keys by where each stands in the text and compares that with the key order. The
    // search includes the colon and the brace, so that a caption such as "3" or "2" is not taken
    // for a key.
    std::sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        return text.indexOf(QLatin1Char('"') + a + QStringLiteral("\": {")) < text.indexOf(QLatin1Char('"') + b + QStringLiteral("\": {"));
    });
    QCOMPARE(keys, model.entries.keys());
    // One step back to what it was.
    m_window->findChild<QPushButton *>(QStringLiteral("undo"))->click();
    QCOMPARE(panel->document()->text(), before);
}

// The images go with the copy: data/model/mine.json finds its images in data/back_pixmap, the
// folder beside model. The folder of the first file is not touched, because that file was not
// saved.
void PreviewWindowTest::saveACopyCopiesTheImagesBesideTheCopy()
{
    QTemporaryDir author;
    QTemporaryDir elsewhere;
    QTemporaryDir copyTree;
    QVERIFY(elsewhere.isValid() && copyTree.isValid());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(elsewhere.filePath(QStringLiteral("blue.png"))));
    startDesign(author);
    auto *panel = m_window->findChild<DesignPanel *>();
    panel->select(QStringLiteral("1"));
    answerNextDialog([&](QWidget *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->setDirectory(elsewhere.path());
        chooser->selectFile(QStringLiteral("blue.png"));
        answerNextDialog([](QWidget *question) {
            QCOMPARE(question->objectName(), QStringLiteral("copyimages"));
            const QList<QPushButton *> choices = question->findChildren<QPushButton *>();
            for (QPushButton *choice : choices) {
                if (choice->text().remove(QLatin1Char('&')) == QLatin1String("Copy on Save"))
                    choice->click();
            }
        });
        qobject_cast<QDialog *>(dialog)->accept();
    });
    m_window->findChild<QPushButton *>(QStringLiteral("browseicon"))->click();
    QVERIFY(panel->document()->text().contains("\"icon\": \"blue.png\""));
    // The copy stands as a module's file does: its images are in the folder beside its own.
    QVERIFY(QDir().mkpath(copyTree.filePath(QStringLiteral("data/model"))));
    const QString copy = copyTree.filePath(QStringLiteral("data/model/mine.json"));
    answerNextDialog([copy](QWidget *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(chooser);
        chooser->selectFile(copy);
        qobject_cast<QDialog *>(dialog)->accept();
    });
    QVERIFY(panel->saveCopy());
    QVERIFY(QFileInfo::exists(copyTree.filePath(QStringLiteral("data/back_pixmap/blue.png"))));
    // The first file's folder is not written.
    QVERIFY(!QFileInfo::exists(m_tree.imageDir() + QStringLiteral("/blue.png")));
    QVERIFY2(panel->state().contains(copyTree.filePath(QStringLiteral("data/back_pixmap"))), qPrintable(panel->state()));
}

// An unreadable path must not look like a missing file: the window would otherwise offer a new
// bar, and a Save could then go where something else stands.
void PreviewWindowTest::aFileThatCannotBeReadIsSaidSo()
{
    QTemporaryDir author;
    startDesign(author);
    // A folder in the file's place while Design is on: not a new bar, but a file unread.
    QVERIFY(QFile::remove(m_authorFile));
    // A folder of the same name exists but cannot be read as a file, and that holds for every
    // user, where taking away the read permission would not stop root.
    QVERIFY(QDir().mkdir(m_authorFile));
    const auto *status = m_window->findChild<QLabel *>(QStringLiteral("status"));
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(m_authorFile + QStringLiteral(" cannot be read: ")), patience);
    QVERIFY2(!status->text().contains(QStringLiteral("A new bar")), qPrintable(status->text()));
}

// Sends nine Tabs from the caption and compares all nine stops, so one that is added, left out or
// out of place shows at once.
void PreviewWindowTest::tabGoesThroughTheFormInOrder()
{
    QTemporaryDir author;
    startDesign(author);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->findChild<DesignPanel *>()->select(QStringLiteral("1"));
    // After a change too: each one makes a new bar, and the order with it.
    m_window->findChild<QCheckBox *>(QStringLiteral("shown"))->click();
    m_window->findChild<QWidget *>(QStringLiteral("caption"))->setFocus();
    QStringList reached;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(reached, (QStringList{"shown", "action", "payload", "icon", "browseicon", "separator", "add", "duplicate", "remove"}));
}

// Makes the application object and runs the slots. The generated file has to be included below
// because the classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(PreviewWindowTest)
#include "tst_previewwindow.moc"
