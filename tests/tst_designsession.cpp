// A design session in the window, in this process on the offscreen platform: what the author
// types and does stays in the window, the file or a recovery file, whatever comes next.
#include "DesignDocument.h"
#include "DesignPanel.h"
#include "DialogAnswer.h"
#include "PreviewHost.h"
#include "PreviewWindow.h"
#include "TestDataTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUndoStack>
#include <QWindow>

#include <memory>

namespace {

const char config[] = R"({
    "1": {"name": "Trends", "opt": 1, "icon": "green.png", "data": "displays/trends"},
    "3": {"name": "Alarms", "opt": 2, "icon": "green.png", "data": "alarms/12"}
})";

// Only the bound for a loaded machine: every wait ends as soon as what it waits for comes.
constexpr int patience = 60000;

} // namespace

class DesignSessionTest : public QObject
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

private:
    void startWindow();
    QWidget *bar() const { return m_window->findChild<QWidget *>(QStringLiteral("bar")); }
    QString caption(int position) const { return bar()->findChildren<QPushButton *>().at(position)->text(); }
    template <typename T = QWidget> T *find(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }
    DesignDocument *document() const { return m_window->findChild<DesignPanel *>()->document(); }
    void click(const char *name) { find<QPushButton>(name)->click(); }
    // Selects the entry of the position'th button and types text into its caption, the
    // field keeping the focus.
    void typeCaption(int position, const QString &text);
    void answerNextDialog(const std::function<void(QWidget *)> &answer) { new DialogAnswer(answer, this); }
    // Answers the next message box with the button whose text is text, and keeps what it said.
    void answerWith(const QString &text, QString *said = nullptr);
    QByteArray authorFile() const;
    QString title() const { return m_window->windowHandle()->title(); }

    TestDataTree m_tree;
    QTemporaryDir m_dataHome;
    QTemporaryDir m_author;
    QString m_file;
    QString m_out;
    std::unique_ptr<QTextStream> m_stream;
    std::unique_ptr<PreviewHost> m_host;
    std::unique_ptr<PreviewWindow> m_window;
};

void DesignSessionTest::initTestCase()
{
    QVERIFY(m_dataHome.isValid());
    QVERIFY(m_author.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
}

void DesignSessionTest::init()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("green.png"), QColor(0, 255, 0));
    m_file = m_author.filePath(QStringLiteral("ButtonGroupWidget.json"));
    m_tree.writeFile(m_file, config);
    // As in the preview's private tree: the module reads a link to the author's file.
    QFile::remove(m_tree.configPath());
    QVERIFY(QFile::link(m_file, m_tree.configPath()));
    m_out.clear();
    m_stream = std::make_unique<QTextStream>(&m_out);
    m_host = std::make_unique<PreviewHost>(*m_stream);
    QString error;
    QVERIFY2(m_host->load(QStringLiteral(BGW_MODULE_PATH), &error), qPrintable(error));
    startWindow();
}

void DesignSessionTest::startWindow()
{
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_file, m_tree.imageDir(), m_tree.configPath()}, false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    find<QCheckBox>("design")->click();
    QVERIFY(find("designpanel")->isVisible());
}

void DesignSessionTest::cleanup()
{
    qDeleteAll(findChildren<DialogAnswer *>(QString(), Qt::FindDirectChildrenOnly));
    m_window.reset();
    m_host.reset();
}

void DesignSessionTest::typeCaption(int position, const QString &text)
{
    QTest::mouseClick(bar()->findChildren<QPushButton *>().at(position), Qt::LeftButton);
    auto *field = find<QLineEdit>("caption");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

void DesignSessionTest::answerWith(const QString &text, QString *said)
{
    answerNextDialog([text, said](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        if (said)
            *said = box->objectName() + QLatin1Char('\n') + box->text() + QLatin1Char('\n') + box->detailedText();
        const QList<QAbstractButton *> choices = box->buttons();
        for (QAbstractButton *choice : choices) {
            if (choice->text() == text) {
                choice->click();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button %1 in %2").arg(text, box->objectName())));
    });
}

QByteArray DesignSessionTest::authorFile() const
{
    QFile file(m_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
        answerNextDialog([&shown](QWidget *dialog) {
            shown = dialog->findChild<QPlainTextEdit *>(QStringLiteral("diff"))->toPlainText();
            qobject_cast<QDialog *>(dialog)->accept();
        });
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(shown.contains(QStringLiteral("\"Typed\"")), qPrintable(shown));
        QVERIFY(authorFile().contains("\"Typed\""));
        QVERIFY(!title().contains(QLatin1Char('*')));
    } else if (then == QLatin1String("close")) {
        QString asked;
        answerNextDialog([&](QWidget *dialog) {
            asked = dialog->objectName();
            answerNextDialog([](QWidget *diff) { qobject_cast<QDialog *>(diff)->accept(); });
            qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Save)->click();
        });
        QVERIFY(m_window->close());
        QCOMPARE(asked, QStringLiteral("unsaved"));
        QVERIFY(authorFile().contains("\"Typed\""));
    } else {
        QVERIFY(written.wait(patience));
        QFile recovery(document()->recoveryPath());
        QVERIFY(recovery.open(QIODevice::ReadOnly));
        QVERIFY(recovery.readAll().contains("Typed"));
    }
}

void DesignSessionTest::aTypingRunIsOneUndoStep()
{
    typeCaption(0, QStringLiteral("Abc"));
    QUndoStack *stack = document()->undoStack();
    QCOMPARE(stack->count(), 1);
    // Leaving the field ends the run: the next keystrokes are a step of their own.
    find<QLineEdit>("payload")->setFocus();
    QTest::keyClicks(find<QLineEdit>("payload"), QStringLiteral("/x"));
    QCOMPARE(stack->count(), 2);
    QTest::keyClicks(find<QLineEdit>("caption"), QStringLiteral("d"));
    QCOMPARE(stack->count(), 3);
    QCOMPARE(caption(0), QStringLiteral("Abcd"));
    stack->undo();
    QCOMPARE(caption(0), QStringLiteral("Abc"));
    QCOMPARE(find<QLineEdit>("caption")->text(), QStringLiteral("Abc"));
    stack->undo();
    QCOMPARE(find<QLineEdit>("payload")->text(), QStringLiteral("displays/trends"));
    stack->undo();
    QCOMPARE(caption(0), QStringLiteral("Trends"));
    QVERIFY(!document()->isModified());
    // Typed back to the text it had: no step at all.
    typeCaption(1, QStringLiteral("Alarms"));
    QCOMPARE(stack->index(), 0);
    QVERIFY(!title().contains(QLatin1Char('*')));
}

void DesignSessionTest::reloadWithAnUnsavedDesignAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("cancel keeps the design") << "Cancel" << false;
    QTest::newRow("reload and drop drops it") << "Reload and drop" << true;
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
    answerWith(answer, &said);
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
        QCOMPARE(bar()->findChildren<QPushButton *>().size(), 2);
        if (then == QLatin1String("retick"))
            find<QCheckBox>("design")->click();
    }
    QCOMPARE(m_window->isWindowModified(), marked);
    QCOMPARE(title().contains(QStringLiteral(".json* - ")), marked);
}

void DesignSessionTest::anImageChangeIsNoChangeOfTheFile()
{
    typeCaption(0, QStringLiteral("Mine"));
    const QPointer<QWidget> old = bar();
    m_tree.writeImage(QStringLiteral("blue.png"), QColor(0, 0, 255));
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), patience);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
    QVERIFY2(!find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), qPrintable(find<QLabel>("designstate")->text()));
    QVERIFY2(!find<QLabel>("status")->text().contains(QStringLiteral("changed on disk")), qPrintable(find<QLabel>("status")->text()));
    QVERIFY(!document()->changedOnDisk());
    QCOMPARE(caption(0), QStringLiteral("Mine"));
    answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    click("save");
    QVERIFY(authorFile().contains("\"Mine\""));
}

void DesignSessionTest::discardAfterAForeignWriteTakesTheFileAsItIsNow()
{
    typeCaption(0, QStringLiteral("Mine"));
    const QByteArray theirs = R"({"1": {"name": "Theirs", "opt": 1}, "2": {"name": "More", "opt": 1}})";
    m_tree.writeFile(m_file, theirs);
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("designstate")->text().contains(QStringLiteral("changed on disk")), patience);
    answerWith(QStringLiteral("Reload and drop"));
    click("reloadfile");
    QCOMPARE(document()->text(), theirs);
    QCOMPARE(caption(0), QStringLiteral("Theirs"));
    QVERIFY(!m_window->isWindowModified());
    // A later change saves over the text on disk now.
    typeCaption(1, QStringLiteral("Most"));
    answerNextDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
    click("save");
    QCOMPARE(authorFile(), QByteArray(theirs).replace("More", "Most"));
    QVERIFY(!document()->isModified());
}

QTEST_MAIN(DesignSessionTest)
#include "tst_designsession.moc"
