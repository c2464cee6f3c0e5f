// Seeded random sequences of what an author does in one Design window (typing without
// leaving the field, undo, add, remove, move, reload, save, close, a kill and a restart, a
// foreign write, an image added, a second window), each step checked against a small model
// of the author's work: what the author did is in the window, in the file or in a recovery
// file, unless a question that named it was answered to drop it. A failure prints the seed
// and the steps.
#include "BarModel.h"
#include "ConfigEditor.h"
#include "DesignDocument.h"
#include "DesignPanel.h"
#include "PreviewHost.h"
#include "PreviewWindow.h"
#include "TestDataTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUndoStack>
#include <QWindow>

#include <memory>

namespace {

// The three entries share opt and icon but differ in data, so two of them with the same caption
// are still not alike, and a swap of them remains a change of the document.
const char config[] = R"({
    "1": {"name": "One", "opt": 1, "icon": "green.png", "data": "one"},
    "2": {"name": "Two", "opt": 1, "icon": "green.png", "data": "two"},
    "3": {"name": "Three", "opt": 1, "icon": "green.png", "data": "three"}
})";

// In milliseconds, and only an upper bound: each wait that uses it ends as soon as its condition
// holds, so a large value costs time only in a run that is about to fail.
constexpr int patience = 60000;

using Captions = QMap<QString, QString>;

// Everything is compared by this reduction, key to name. Other members are dropped, so a wrong
// icon or data value goes unseen in the comparisons made with it. The map is sorted by key as text
// ("10" before "2").
Captions captionsOf(const QByteArray &text)
{
    Captions captions;
    const BarModel model = BarModel::fromText(text);
    for (auto entry = model.entries.cbegin(); entry != model.entries.cend(); ++entry)
        captions.insert(entry.key(), entry.value().name);
    return captions;
}

// For failure messages: the three entries of the config print as {1=One 2=Two 3=Three}, and an
// empty design as {}.
QString shown(const Captions &captions)
{
    QStringList parts;
    for (auto entry = captions.cbegin(); entry != captions.cend(); ++entry)
        parts << entry.key() + QLatin1Char('=') + entry.value();
    return QLatin1Char('{') + parts.join(QLatin1Char(' ')) + QLatin1Char('}');
}

// The design joined with the file, entry by entry as Design joins them member by member
// (the sequences change captions only): what one side changed joins; what both changed to
// different values, or one removed and the other changed, is a conflict, taken as chosen.
Captions joined(const Captions &base, const Captions &mine, const Captions &theirs, bool takeMine, int *conflicts)
{
    // Starting from the file's side means that what only the file changed or added is already
    // right; the loop below only has to carry over what the design did.
    Captions result = theirs;
    QStringList keys;
    // The keys of all three sides are needed: an entry removed on one side, or added on one side,
    // is found only in the others.
    for (const Captions *side : {&base, &mine, &theirs}) {
        for (auto key = side->keyBegin(); key != side->keyEnd(); ++key) {
            if (!keys.contains(*key))
                keys << *key;
        }
    }
    for (const QString &key : qAsConst(keys)) {
        const bool inBase = base.contains(key);
        const bool inMine = mine.contains(key);
        const bool inTheirs = theirs.contains(key);
        if (!inMine) {
            // The design removed the entry and the file changed it. With base One, mine gone and
            // theirs Foreign1 this counts one conflict; takeMine removes the entry, otherwise
            // Foreign1 stays. The count is added to, not set, so the caller starts it at zero.
            if (inBase && inTheirs && theirs.value(key) != base.value(key)) {
                ++*conflicts;
                if (takeMine)
                    result.remove(key);
            } else if (inBase) {
                // Removed in the design and untouched in the file: the removal wins without a
                // question. An entry that is in neither the base nor the design was added on disk
                // and stays.
                result.remove(key);
            }
            continue;
        }
        if (!inTheirs) {
            // Removed on disk: the design's entry stays where the design added it, or changed
            // it and the author keeps that.
            const bool changed = inBase && mine.value(key) != base.value(key);
            if (changed)
                ++*conflicts;
            // An entry the design left unchanged is not put back, so the removal on disk stands.
            // One that is new in the design has no counterpart on disk and is kept without being a
            // conflict.
            if (!inBase || (changed && takeMine))
                result.insert(key, mine.value(key));
            continue;
        }
        const QString was = base.value(key);
        const QString now = theirs.value(key);
        const QString ours = mine.value(key);
        // Either the design did not touch the caption, and the file's value stands, or both sides
        // arrived at the same caption, which is no conflict even when both changed it.
        if ((inBase && ours == was) || ours == now)
            continue;
        // Both sides can have added the same key with different captions. There is no base value
        // to compare with then, and value() would give an empty string, so the missing base alone
        // makes it a conflict. With base One, mine A and theirs One there is none, and A is taken.
        const bool conflict = !inBase || now != was;
        if (conflict)
            ++*conflicts;
        if (!conflict || takeMine)
            result[key] = ours;
    }
    return result;
}

// One thing the author did, as it means for the entries.
struct Op
{
    enum Kind { Name, Add, Remove, Swap, Restore } kind = Name;
    QString key;
    QString other; // the caption for Name and Add, the other key for Swap
    Captions from;  // Restore: what the design began from and what it was
    Captions to;
};

// Holds the whole design after the step and not a difference, so undo and redo in the model are
// nothing but a move of the index.
struct Step
{
    Captions after;
    Op op;
    QString run; // the typing run, empty for a step of its own
};

// The unsaved design of a window that was ended without closing. As long as it is in the model's
// list, check() demands a recovery file that holds it.
struct Orphan
{
    Captions base;
    Captions design;
    QString file; // designed
};

// The author's work as it should be.
struct Model
{
    Captions file;
    Captions loaded; // what the window last read or wrote
    Captions base;   // what the first undo step was made on: a save moves loaded, not this
    QVector<Step> undo;
    int index = 0;
    int clean = 0;
    int run = 0;
    QString selected;
    QVector<Orphan> orphans;
    // The files the window left for a copy, and what they hold.
    QMap<QString, Captions> left;

    // With index 2 the design is undo.at(1).after; with index 0 nothing is in effect and the base
    // is the design.
    Captions design() const { return index > 0 ? undo.at(index - 1).after : base; }
    Captions before() const { return index > 1 ? undo.at(index - 2).after : base; }
    // Used when the window reads its file anew: the undo history goes, both starting points become
    // the given text, and a new run number keeps later typing apart from earlier typing. The file,
    // the orphans and the files left behind are not touched, so the caller updates those itself.
    void reset(const Captions &text)
    {
        loaded = text;
        base = text;
        undo.clear();
        index = clean = 0;
        ++run;
    }
    void push(const Op &op, const Captions &after, const QString &typing = QString())
    {
        // Typing joins the last step only within the same run. It must not do so at the clean
        // index: changing that step in place would alter the saved state while the index still
        // says it is clean.
        if (!typing.isEmpty() && index > 0 && index != clean && undo.at(index - 1).run == typing) {
            // Typing back to what was there before the run leaves nothing to undo, so the step
            // itself goes, with whatever could be redone after it. With three steps and index 2,
            // remove(1, 2) leaves one step and index 1.
            if (after == before()) {
                undo.remove(index - 1, undo.size() - index + 1);
                --index;
            } else {
                undo.resize(index);
                undo[index - 1].after = after;
                undo[index - 1].op = op;
            }
            return;
        }
        // Retyping One over One makes no step. This holds for typing only: a swap of two entries
        // with equal captions leaves the captions as they were and is still recorded, since their
        // other members can differ.
        if (!typing.isEmpty() && after == design())
            return;
        // A new step cuts off everything that could have been redone.
        undo.resize(index);
        undo.append({after, op, typing});
        ++index;
    }
};

// Answers every question of a step as the step's policy says, and keeps what was asked.
class Responder : public QObject
{
    Q_OBJECT

public:
    // The value is not a button for every dialog: a file dialog takes a path, the conflicts
    // question the object name of a radio button, and a plain dialog the word accept. It has to be
    // set before the action that raises the question.
    QMap<QString, QString> policy; // dialog object name: the button to press
    // In the order asked. Besides the object names it holds "conflicts 2" for a conflicts question
    // with two conflicts, and an "unanswered" entry for a message box without a matching button.
    QStringList asked;

    Responder() { qApp->installEventFilter(this); }
    ~Responder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() != QEvent::Show || !dialog || !dialog->isModal())
            return false;
        // At the Show event the dialog is not yet waiting for an answer, so the answer is queued.
        // The dialog can be gone by the time it is delivered, which the guarded pointer tells.
        QPointer<QDialog> shownDialog(dialog);
        QMetaObject::invokeMethod(
            this, [this, shownDialog] { if (shownDialog) answer(shownDialog); }, Qt::QueuedConnection);
        // The event is only watched, not consumed; returning true would keep the dialog from
        // handling its own show.
        return false;
    }

private:
    void answer(QDialog *dialog)
    {
        const QString name = dialog->objectName();
        asked << name;
        const QString choice = policy.value(name);
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // A file dialog without a path in the policy falls through to the plain dialogs below and
        // is rejected there.
        if (auto *chooser = qobject_cast<QFileDialog *>(dialog); chooser && !choice.isEmpty()) {
            chooser->selectFile(choice);
            dialog->accept();
            return;
        }
        if (name == QLatin1String("conflicts")) {
            // Each conflict chosen alike, then joined; or the question cancelled.
            const QList<QRadioButton *> sides = dialog->findChildren<QRadioButton *>(choice);
            // Recorded beside the bare name so that the test can compare the number of conflicts
            // shown with the number the model counted. It is noted before the answer, so a
            // cancelled question counts too.
            asked << QStringLiteral("conflicts %1").arg(dialog->findChildren<QGroupBox *>(QStringLiteral("conflict")).size());
            // With no radio button of the chosen name there is nothing to choose, and joining
            // would leave the conflicts undecided; the question is cancelled instead.
            if (choice == QLatin1String("Cancel") || sides.isEmpty()) {
                dialog->reject();
                return;
            }
            for (QRadioButton *side : sides)
                side->click();
            dialog->findChild<QPushButton *>(QStringLiteral("join"))->click();
            return;
        }
        // A plain dialog without a policy is rejected, and unlike a message box it adds no
        // "unanswered" entry.
        if (!box) {
            if (choice == QLatin1String("accept"))
                dialog->accept();
            else
                dialog->reject();
            return;
        }
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons) {
            // The ampersand that marks a button's shortcut is taken out of a copy of its text, so
            // "&Save" matches Save. Cancel also matches by role, whatever the button is called.
            if (button->text().remove(QLatin1Char('&')) == choice || (choice == QLatin1String("Cancel") && box->buttonRole(button) == QMessageBox::RejectRole)) {
                button->click();
                return;
            }
        }
        // Not foreseen: the step fails, and the question is answered so that it can.
        asked << QStringLiteral("unanswered ") + name;
        // Ended, not its last button clicked: that may be "Show Details…", which leaves it open.
        box->done(QDialog::Rejected);
    }
};

} // namespace

class DesignSequencesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sequences_data();
    void sequences();
    void cleanup();

private:
    void start();
    void kill();
    // Looked up on each call, since kill() and start() replace the window and its document. It
    // needs a window, so it must not be called between the two.
    DesignDocument *document() const { return m_window->findChild<DesignPanel *>()->document(); }
    // Not to be kept across steps: the window replaces its bar when the images change.
    QWidget *bar() const { return m_window->findChild<QWidget *>(QStringLiteral("bar")); }
    // Unlike a mouse click, click() does not move the focus, so a command can come while the
    // caption field still has it. A disabled button ignores the call, which makes undo with
    // nothing to undo harmless.
    void click(const char *name) { m_window->findChild<QPushButton *>(QLatin1String(name))->click(); }
    QByteArray onDisk() const;
    void writeFile(const QByteArray &text) { m_tree.writeFile(m_file, text); }
    // The designs in the recovery files on disk.
    QVector<Captions> records() const;
    QString check(const Model &model) const;
    // Waits until the window's design is in its recovery file.
    bool waitForRecord();

    // The order of the members matters: the stream writes into m_out and the window is built on
    // the host, so each is declared after what it uses and is destroyed before it.
    TestDataTree m_tree;
    QTemporaryDir m_dataHome;
    QTemporaryDir m_author;
    // The file designed now. Saving a copy changes it in the middle of a sequence, so it is set
    // anew for each seed.
    QString m_file;
    QString m_out;
    QTextStream m_stream{&m_out};
    std::unique_ptr<PreviewHost> m_host;
    std::unique_ptr<PreviewWindow> m_window;
    std::unique_ptr<Responder> m_responder;
};

void DesignSequencesTest::initTestCase()
{
    QVERIFY(m_dataHome.isValid() && m_author.isValid());
    // The recovery files are looked for under the application's data folder. Moving that folder
    // into a temporary one keeps the test away from the user's own files, and it must happen
    // before the first window is made.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    m_file = m_author.filePath(QStringLiteral("ButtonGroupWidget.json"));
    // The tests wait for each recovery file: written a moment after the change, not seconds.
    DesignDocument::setRecoveryDelay(std::chrono::milliseconds(50));
}

void DesignSequencesTest::cleanup()
{
    // The window goes first, since it was given a reference to the host. The responder goes last,
    // so that it is there as long as a window could ask something.
    m_window.reset();
    m_host.reset();
    m_responder.reset();
}

void DesignSequencesTest::start()
{
    // The host must be loaded and the responder's policy filled in before this. A window still
    // held would live on until the new one was built, so callers that restart call kill() first.
    m_window = std::make_unique<PreviewWindow>(*m_host, PreviewWindow::Source{m_file, m_tree.imageDir(), m_tree.configPath()}, false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The restore question, if any, comes first.
    QCoreApplication::processEvents();
    // The click toggles the box, so it is done only when design mode is off; otherwise it would
    // end the mode the sequences need.
    auto *design = m_window->findChild<QCheckBox *>(QStringLiteral("design"));
    if (!design->isChecked())
        design->click();
}

void DesignSequencesTest::kill()
{
    // Destroying the window does not go through close(), so it gets no close event and has no
    // chance to ask about unsaved work, as when the process is killed.
    m_window.reset();
}

QByteArray DesignSequencesTest::onDisk() const
{
    // A file that cannot be opened reads as an empty text, and is then reported by the comparison
    // in check() and not here.
    QFile file(m_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVector<Captions> DesignSequencesTest::records() const
{
    QVector<Captions> found;
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery"));
    const QStringList names = folder.entryList({QStringLiteral("*.design")}, QDir::Files);
    for (const QString &name : names) {
        QFile record(folder.filePath(name));
        // The record is a JSON object whose "design" member is the whole design as text. The list
        // includes the record of a window still open, so callers ask whether a design is among
        // them and not whether the lists are equal.
        if (record.open(QIODevice::ReadOnly))
            found << captionsOf(QJsonDocument::fromJson(record.readAll()).object().value(QStringLiteral("design")).toString().toUtf8());
    }
    return found;
}

bool DesignSequencesTest::waitForRecord()
{
    const QString path = document()->recoveryPath();
    // The whole text is compared here, not just the captions, so a record that is older but has
    // the same captions is not taken for the current one.
    const QByteArray text = document()->text();
    QSignalSpy written(document(), &DesignDocument::recoveryWritten);
    const auto holds = [&] {
        QFile record(path);
        return record.open(QIODevice::ReadOnly)
            && QJsonDocument::fromJson(record.readAll()).object().value(QStringLiteral("design")).toString().toUtf8() == text;
    };
    // The record may have been written before this call, and then no further signal would come;
    // hence the look at the file first. After the signal it is read again, because the signal
    // alone does not say what was written.
    return holds() || (written.wait(patience) && holds());
}

// Gives an empty string when all is as expected, otherwise every difference found, so that one
// failure shows whether the window, the file and the records went wrong together.
QString DesignSequencesTest::check(const Model &model) const
{
    QStringList wrong;
    if (m_window) {
        const Captions window = captionsOf(document()->text());
        if (window != model.design())
            wrong << QStringLiteral("the window holds %1, the author did %2").arg(shown(window), shown(model.design()));
        // The bar shows the design.
        QStringList bar;
        // The expected captions come in key order, so this checks the order of the buttons as well
        // as their texts. An empty design is left out of the comparison.
        QStringList expected;
        const QList<QPushButton *> buttons = this->bar()->findChildren<QPushButton *>();
        for (const QPushButton *button : buttons)
            bar << button->text();
        const Captions design = model.design();
        for (const QString &caption : design)
            expected << caption;
        if (!model.design().isEmpty() && bar != expected)
            wrong << QStringLiteral("the bar shows %1").arg(bar.join(QLatin1Char(',')));
        // Checked in one direction only. The document can be modified while the captions are
        // equal, for instance after a swap of two entries both called A that differ in data.
        if (model.design() != model.loaded && !document()->isModified())
            wrong << QStringLiteral("the document says it is saved");
        if (m_window->isWindowModified() != document()->isModified())
            wrong << QStringLiteral("the title's mark is %1").arg(m_window->isWindowModified());
        // Catches typing that was split into several undo steps, or a command that left none, even
        // where the captions came out right.
        if (document()->undoStack()->index() != model.index)
            wrong << QStringLiteral("%1 undo steps, the author made %2").arg(document()->undoStack()->index()).arg(model.index);
    }
    // Read from disk and not from the window, so a save that the window only believes in is found.
    const Captions file = captionsOf(onDisk());
    if (file != model.file)
        wrong << QStringLiteral("the file holds %1, expected %2").arg(shown(file), shown(model.file));
    if (m_window && document()->file() != m_file)
        wrong << QStringLiteral("the window designs %1, not %2").arg(document()->file(), m_file);
    // A file left for a copy must stay as it was at that moment through all later saves.
    for (auto other = model.left.cbegin(); other != model.left.cend(); ++other) {
        QFile left(other.key());
        const Captions held = left.open(QIODevice::ReadOnly) ? captionsOf(left.readAll()) : Captions();
        if (held != other.value())
            wrong << QStringLiteral("%1, which the window left, holds %2, expected %3")
                         .arg(QFileInfo(other.key()).fileName(), shown(held), shown(other.value()));
    }
    const QVector<Captions> kept = records();
    // Only the presence of each design is required; further records do not matter. A design leaves
    // this list only when it was restored or when a question about it was answered with discard.
    for (const Orphan &orphan : model.orphans) {
        if (!kept.contains(orphan.design))
            wrong << QStringLiteral("no recovery file holds %1").arg(shown(orphan.design));
    }
    return wrong.join(QStringLiteral("; "));
}

void DesignSequencesTest::sequences_data()
{
    QTest::addColumn<quint32>("seed");
    // The build names the seeds, and makes a ctest entry of each.
    const QStringList seeds = QStringLiteral(BGW_SEQUENCE_SEEDS).split(QLatin1Char(','));
    // A row is named after its seed, "seed 7", so one sequence can be run alone. toUInt() gives 0
    // for text that is not a number.
    for (const QString &seed : seeds)
        QTest::newRow(qPrintable(QStringLiteral("seed ") + seed)) << seed.toUInt();
}

void DesignSequencesTest::sequences()
{
    QFETCH(quint32, seed);
    // Every choice below is drawn from this generator. A draw added or taken away shifts all later
    // ones, so a seed then stands for another sequence.
    QRandomGenerator random(seed);
    // Recovery files of an earlier seed would be offered to this one's first window, and the model
    // knows nothing of them.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
    m_file = m_author.filePath(QStringLiteral("ButtonGroupWidget.json"));
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("green.png"), QColor(0, 255, 0));
    writeFile(config);
    // QFile::link() does not replace an existing name, so what an earlier seed left there has to
    // go first. Through the link the config path and the designed file are one file.
    QFile::remove(m_tree.configPath());
    QVERIFY(QFile::link(m_file, m_tree.configPath()));
    m_host = std::make_unique<PreviewHost>(m_stream);
    QString error;
    QVERIFY2(m_host->load(QStringLiteral(BGW_MODULE_PATH), &error), qPrintable(error));
    // It must be there before the first window, since a question without an answer would hold up
    // the test inside start().
    m_responder = std::make_unique<Responder>();
    start();

    Model model;
    model.file = captionsOf(config);
    model.reset(model.file);
    QStringList steps;
    int foreign = 0;
    int copies = 0;
    // The ended windows' designs of the file designed now: what a new window is offered.
    const auto offered = [&] {
        QVector<int> found;
        for (int i = 0; i < model.orphans.size(); ++i) {
            if (model.orphans.at(i).file == m_file)
                found << i;
        }
        return found;
    };
    const auto discardOffered = [&] {
        const QVector<int> found = offered();
        // From the highest index down, so that removing one does not shift those still to be
        // removed: for 0 and 2, first 2, then 0.
        for (auto i = found.crbegin(); i != found.crend(); ++i)
            model.orphans.remove(*i);
    };
    // The list must not be empty; the callers that draw from the design or the file check that
    // first.
    const auto pick = [&random](const QStringList &from) { return from.at(random.bounded(int(from.size()))); };
    const auto keys = [&] { return model.design().keys(); };
    const auto select = [&](const QString &key) {
        const QList<QPushButton *> buttons = bar()->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (button->objectName() == key)
                QTest::mouseClick(button, Qt::LeftButton);
        }
        // A click in the bar takes the focus from the field: a typing run ends there.
        ++model.run;
        model.selected = key;
    };
    // Save as the author answers: the join or the overwrite when the file changed, each
    // conflict of the join chosen as side says (or the question cancelled: nothing is saved).
    // False when the question that named the conflicts was not the one asked.
    const auto saved = [&](const QString &conflict, const QString &side) {
        if (model.file != model.loaded) {
            if (conflict == QStringLiteral("Apply my changes…")) {
                int conflicts = 0;
                const Captions result = joined(model.loaded, model.design(), model.file, side == QLatin1String("mine"), &conflicts);
                // The trailing space picks out the entry with the number and not the bare name.
                // With no conflicts the join must not have asked at all, so the expected list is
                // then empty.
                const QStringList asked = m_responder->asked.filter(QStringLiteral("conflicts "));
                if (asked != (conflicts > 0 ? QStringList{QStringLiteral("conflicts %1").arg(conflicts)} : QStringList()))
                    return false;
                if (conflicts > 0 && side == QLatin1String("Cancel")) {
                    ++model.run;
                    return true;
                }
                // After a join the window starts from the file as it was found on disk, and the
                // join is one undo step on top of it. One undo therefore gives back the foreign
                // version, and the steps made before the join are gone.
                model.reset(model.file);
                if (result != model.file) {
                    model.undo.append({result, {Op::Restore, QString(), QString(), model.file, result}, QString()});
                    model.index = 1;
                }
            } else {
                model.loaded = model.file;
            }
        }
        // The save puts the design on disk, and the window then counts that as loaded. The undo
        // steps and their base stay, so undoing past a save is possible and makes the document
        // unsaved again.
        model.file = model.design();
        model.loaded = model.file;
        model.clean = model.index;
        ++model.run;
        return true;
    };
    const auto pickSide = [&] { return pick({QStringLiteral("mine"), QStringLiteral("theirs"), QStringLiteral("Cancel")}); };

    for (int n = 0; n < 30; ++n) {
        m_responder->asked.clear();
        m_responder->policy.clear();
        // Foreign writes and saves come twice as often: the joins they make are where work is lost.
        int action = int(random.bounded(20u));
        // 18 becomes 12, the foreign write, and 19 becomes 13, the save, so each has two chances
        // in twenty.
        if (action >= 18)
            action -= 6;
        QString step;
        if (action <= 3 && !keys().isEmpty()) {
            const QString key = pick(keys());
            // The step's number makes some captions new, such as Typed7. Without it the text can
            // equal the present caption, which tests typing that changes nothing.
            const QString text = pick({QStringLiteral("A"), QStringLiteral("Bb"), QStringLiteral("One"), QStringLiteral("Typed")})
                + (random.bounded(2u) ? QString::number(n) : QString());
            step = QStringLiteral("type %1 into %2").arg(text, key);
            select(key);
            auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("caption"));
            field->setFocus();
            // The typed text replaces the caption instead of being added to it, so the result does
            // not depend on where the cursor was.
            field->selectAll();
            QTest::keyClicks(field, text);
            Captions after = model.design();
            after[key] = text;
            // One push stands for all the keystrokes, which the window must gather into a single
            // undo step. select() has just begun a new run, so this text does not join the typing
            // of an earlier action.
            model.push({Op::Name, key, text, {}, {}}, after, QStringLiteral("%1 %2").arg(model.run).arg(key));
        } else if (action == 4) {
            step = QStringLiteral("leave the field");
            m_window->findChild<QCheckBox *>(QStringLiteral("editmode"))->setFocus();
            ++model.run;
        } else if (action == 5) {
            step = QStringLiteral("undo");
            click("undo");
            if (model.index > 0)
                --model.index;
            ++model.run;
        } else if (action == 6) {
            step = QStringLiteral("redo");
            click("redo");
            if (model.index < model.undo.size())
                ++model.index;
            ++model.run;
        } else if (action == 7) {
            step = QStringLiteral("add");
            const Captions before = model.design();
            click("add");
            // The window chooses the new key and caption, so they are read from it. The rest is
            // taken from the model, so a change the click made to any other entry still shows in
            // check().
            const Captions after = captionsOf(document()->text());
            QString added;
            for (auto entry = after.cbegin(); entry != after.cend(); ++entry) {
                if (!before.contains(entry.key()))
                    added = entry.key();
            }
            if (!added.isEmpty()) {
                Captions expected = before;
                expected.insert(added, after.value(added));
                model.push({Op::Add, added, after.value(added), {}, {}}, expected);
                model.selected = added;
            }
            ++model.run;
        } else if (action == 8 && keys().size() > 1) {
            const QString key = pick(keys());
            step = QStringLiteral("remove %1").arg(key);
            select(key);
            click("remove");
            Captions after = model.design();
            after.remove(key);
            model.push({Op::Remove, key, QString(), {}, {}}, after);
            model.selected = document()->selectedKey();
            ++model.run;
        } else if (action == 9 && keys().size() > 1) {
            const QStringList all = keys();
            // The last entry has no right neighbour and is not drawn: with three keys the result
            // is 0 or 1.
            const int at = int(random.bounded(int(all.size()) - 1));
            step = QStringLiteral("move %1 right").arg(all.at(at));
            select(all.at(at));
            const int before = document()->undoStack()->index();
            click("moveright");
            Captions after = model.design();
            // The keys keep their places and the captions trade: {1=One 2=Two} becomes {1=Two
            // 2=One}.
            std::swap(after[all.at(at)], after[all.at(at + 1)]);
            // Two entries alike in every member (two new ones) trade places without a change.
            const bool alike = after == model.design() && document()->undoStack()->index() == before
                && document()->text().count("New button") > 1;
            // Equal captions alone do not excuse a missing step; the window must also have made
            // none, and there must be two new buttons. Otherwise the swap is recorded, and check()
            // fails if the window has no step for it.
            if (!alike)
                model.push({Op::Swap, all.at(at), all.at(at + 1), {}, {}}, after);
            model.selected = all.at(at + 1);
            ++model.run;
        } else if (action == 10) {
            const bool drop = random.bounded(2u);
            step = drop ? QStringLiteral("reload, and drop") : QStringLiteral("reload, and cancel");
            m_responder->policy.insert(QStringLiteral("reload"), drop ? QStringLiteral("Reload and drop") : QStringLiteral("Cancel"));
            // Read before the click, because a reload clears it. An unmodified document is
            // reloaded whatever the drawn answer was.
            const bool modified = document()->isModified();
            click("reloadfile");
            if (!modified || drop)
                model.reset(model.file);
            else
                ++model.run;
        } else if (action == 11) {
            step = QStringLiteral("an image added or removed");
            // Becomes null when the window throws the old bar away, which is the sign that it
            // noticed the image; nothing else tells the test so.
            const QPointer<QWidget> old = bar();
            const QString image = m_tree.imageDir() + QStringLiteral("/extra.png");
            if (QFile::exists(image))
                QVERIFY(QFile::remove(image));
            else
                m_tree.writeImage(QStringLiteral("extra.png"), QColor(0, 0, 255));
            QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), patience);
            QTRY_VERIFY_WITH_TIMEOUT(m_window->isUpToDate(), patience);
            // The file read anew: with no unsaved design, a change made on disk meanwhile is taken.
            if (model.design() == model.loaded && model.file != model.loaded)
                model.reset(model.file);
            // With the file unchanged the label must not claim otherwise, since the author would
            // then be asked to join or overwrite for nothing.
            const QString state = m_window->findChild<QLabel *>(QStringLiteral("designstate"))->text();
            if (model.file == model.loaded && state.contains(QStringLiteral("changed on disk")))
                QFAIL(qPrintable(QStringLiteral("seed %1, an image change taken for a change of the file: %2").arg(seed).arg(steps.join(QStringLiteral(", ")))));
        } else if (action == 12) {
            step = QStringLiteral("a foreign write");
            ConfigEditor editor(onDisk());
            const QStringList onFile = model.file.keys();
            // Mostly a caption the design changed too, or an entry it removed: a conflict.
            QStringList touched;
            // A removed entry counts as touched as well: value() gives an empty string for it,
            // which differs from the caption loaded.
            const Captions design = model.design();
            for (const QString &key : onFile) {
                if (model.loaded.contains(key) && design.value(key) != model.loaded.value(key))
                    touched << key;
            }
            const QString caption = QStringLiteral("Foreign%1").arg(++foreign);
            // Two times in three a touched entry is taken when there is one. Otherwise it is an
            // existing entry or a new one in equal parts, and the existing one may be a touched
            // one too.
            if (!touched.isEmpty() && random.bounded(3u))
                QVERIFY(editor.setMember(pick(touched), QStringLiteral("name"), ConfigEditor::jsonString(caption)));
            else if (!onFile.isEmpty() && random.bounded(2u))
                QVERIFY(editor.setMember(pick(onFile), QStringLiteral("name"), ConfigEditor::jsonString(caption)));
            else
                QVERIFY(editor.addEntry(QStringLiteral("f%1").arg(foreign), R"({"name": ")" + caption.toUtf8() + R"(", "opt": 1})"));
            // Decides which outcome to wait for: an unsaved design must stay and the window must
            // say that the file changed, while one without changes must take in the new text.
            const bool modified = document()->isModified();
            writeFile(editor.text());
            model.file = captionsOf(editor.text());
            if (modified) {
                QTRY_VERIFY_WITH_TIMEOUT(document()->changedOnDisk()
                                             && m_window->findChild<QLabel *>(QStringLiteral("designstate"))->text().contains(QStringLiteral("changed on disk")),
                                         patience);
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(document()->text(), editor.text(), patience);
                model.reset(model.file);
            }
        } else if (action == 13) {
            const QString conflict = random.bounded(2u) ? QStringLiteral("Apply my changes…") : QStringLiteral("Overwrite…");
            const QString side = pickSide();
            step = QStringLiteral("save (%1, %2)").arg(conflict, side);
            m_responder->policy.insert(QStringLiteral("changed"), conflict);
            m_responder->policy.insert(QStringLiteral("conflicts"), side);
            m_responder->policy.insert(QStringLiteral("confirmsave"), QStringLiteral("accept"));
            // The save clears the mark, so it is read first. With nothing unsaved the model's file
            // and design stay as they are.
            const bool modified = document()->isModified();
            click("save");
            if (modified && !saved(conflict, side))
                QFAIL(qPrintable(QStringLiteral("seed %1, the join asked %2: %3").arg(seed).arg(m_responder->asked.join(QLatin1Char(',')), steps.join(QStringLiteral(", ")))));
            ++model.run;
        } else if (action == 14) {
            const QString answer = pick({QStringLiteral("Cancel"), QStringLiteral("Discard"), QStringLiteral("Save")});
            const QString side = pickSide();
            step = QStringLiteral("close, and %1 (%2)").arg(answer, side);
            m_responder->policy.insert(QStringLiteral("unsaved"), answer);
            m_responder->policy.insert(QStringLiteral("changed"), QStringLiteral("Apply my changes…"));
            m_responder->policy.insert(QStringLiteral("conflicts"), side);
            m_responder->policy.insert(QStringLiteral("confirmsave"), QStringLiteral("accept"));
            // Read before close(), for a save on the way out clears it. It decides whether a
            // question was due at all.
            const bool modified = document()->isModified();
            const bool closed = m_window->close();
            ++model.run;
            if (modified && !m_responder->asked.contains(QStringLiteral("unsaved")))
                QFAIL(qPrintable(QStringLiteral("seed %1, closing with an unsaved design asked nothing: %2").arg(seed).arg(steps.join(QStringLiteral(", ")))));
            // A join cancelled saves nothing, and the window stays.
            const bool joinCancelled = modified && answer == QLatin1String("Save") && model.file != model.loaded
                && side == QLatin1String("Cancel") && m_responder->asked.contains(QStringLiteral("conflicts"));
            // This comes after joinCancelled was worked out, since saved() makes the file and the
            // loaded text equal and the difference could no longer be seen.
            if (modified && answer == QLatin1String("Save") && !saved(QStringLiteral("Apply my changes…"), side))
                QFAIL(qPrintable(QStringLiteral("seed %1, the join asked %2: %3").arg(seed).arg(m_responder->asked.join(QLatin1Char(',')), steps.join(QStringLiteral(", ")))));
            // An unmodified window must close. A modified one must close after Discard or a
            // completed Save, and stay after Cancel or a cancelled join.
            if (closed != (!modified || (answer != QLatin1String("Cancel") && !joinCancelled)))
                QFAIL(qPrintable(QStringLiteral("seed %1, close answered %2 %3: %4").arg(seed).arg(answer, closed ? QStringLiteral("closed") : QStringLiteral("stayed"), steps.join(QStringLiteral(", ")))));
            if (closed) {
                kill();
                m_responder->policy.insert(QStringLiteral("recovery"), QStringLiteral("Discard it"));
                // The new window may be offered designs of windows killed earlier; the policy just
                // set discards them, so the model drops them too. The model then starts from the
                // file, which after Discard is without the unsaved changes.
                start();
                discardOffered();
                model.reset(model.file);
            }
        } else if (action == 15) {
            const bool restore = random.bounded(2u);
            step = restore ? QStringLiteral("kill, restart and restore") : QStringLiteral("kill, restart and discard");
            if (document()->isModified()) {
                // The record is written with a delay, so a kill right after a change would come
                // before it, and the model would expect a design that was not yet on disk.
                QVERIFY(waitForRecord());
                model.orphans.append({model.loaded, model.design(), m_file});
            }
            kill();
            m_responder->policy.insert(QStringLiteral("recovery"), restore ? QStringLiteral("Restore") : QStringLiteral("Discard it"));
            start();
            model.reset(model.file);
            const Captions now = captionsOf(document()->text());
            if (restore && !offered().isEmpty()) {
                // The newest record is offered first; which one it was the window shows.
                int taken = -1;
                const QVector<int> candidates = offered();
                for (const int i : candidates) {
                    if (model.orphans.at(i).design == now)
                        taken = i;
                }
                if (taken < 0)
                    QFAIL(qPrintable(QStringLiteral("seed %1, restored %2, no design of the author's: %3").arg(seed).arg(shown(now), steps.join(QStringLiteral(", ")))));
                // Only the restored design leaves the list. Others of the same file were not
                // answered for, and check() goes on asking for their records.
                const Orphan orphan = model.orphans.takeAt(taken);
                // The file changed after that window had read it. The restored design keeps its
                // own starting point, so a later save sees a changed file and joins against what
                // the design really began from.
                if (orphan.base != model.file) {
                    model.loaded = orphan.base;
                    model.base = orphan.base;
                }
                // The restored design is one undo step over its base while the clean index stays
                // 0, so it counts as unsaved and undo leads back to the base.
                model.undo.append({orphan.design, {Op::Restore, QString(), QString(), orphan.base, orphan.design}, QString()});
                model.index = 1;
            } else {
                discardOffered();
            }
        } else if (action == 16) {
            step = QStringLiteral("a second window types and is killed");
            // Declared before the second window, which refers to it, so that it outlives the
            // window even when a check returns early.
            PreviewHost otherHost(m_stream);
            QVERIFY(otherHost.load(QStringLiteral(BGW_MODULE_PATH), &error));
            m_responder->policy.insert(QStringLiteral("recovery"), QStringLiteral("Discard it"));
            // The module in this process reads one file: the second window leaves it to the first.
            auto second = std::make_unique<PreviewWindow>(otherHost, PreviewWindow::Source{m_file, m_tree.imageDir(), m_file}, false);
            second->show();
            QVERIFY(QTest::qWaitForWindowExposed(second.get()));
            QCoreApplication::processEvents();
            // Every ended window's design it was offered was discarded, by the author's answer.
            discardOffered();
            second->findChild<QCheckBox *>(QStringLiteral("design"))->click();
            DesignDocument *other = second->findChild<DesignPanel *>()->document();
            const QList<QPushButton *> buttons = second->findChild<QWidget *>(QStringLiteral("bar"))->findChildren<QPushButton *>();
            if (!buttons.isEmpty()) {
                QTest::mouseClick(buttons.constFirst(), Qt::LeftButton);
                // Made before the typing, so that a record written while the keys are still being
                // sent is counted.
                QSignalSpy written(other, &DesignDocument::recoveryWritten);
                QTest::keyClicks(second->findChild<QLineEdit *>(QStringLiteral("caption")), QStringLiteral(" second"));
                QVERIFY(written.wait(patience));
                // Taken from the second window itself: it has just read the file, while the first
                // may still be on an older version, so the model's own loaded text would be the
                // wrong base.
                model.orphans.append({captionsOf(other->loaded()), captionsOf(other->text()), m_file});
            }
            second.reset();
        } else if (action == 17) {
            // As Save As: the window designs the copy from then on, and the file is left as it is.
            const QString copy = m_author.filePath(QStringLiteral("copy-%1-%2.json").arg(seed).arg(++copies));
            step = QStringLiteral("save a copy as %1").arg(QFileInfo(copy).fileName());
            m_responder->policy.insert(QStringLiteral("savecopy"), copy);
            click("saveas");
            // What is on disk is noted, not the design: the unsaved changes go to the copy, and a
            // foreign write in the old file must survive.
            model.left.insert(m_file, model.file);
            model.left.remove(copy);
            // From here on only designs of the copy count as offered. Those of the old file remain
            // in the list, and their recovery files must survive later discards.
            m_file = copy;
            model.file = model.design();
            model.loaded = model.file;
            model.clean = model.index;
            ++model.run;
        } else {
            // The drawn action was not possible with the present entries. The turn is used up
            // without a step or a check.
            continue;
        }
        steps << step;
        // Looked at before the model is compared, because a question nobody expected explains the
        // differences that follow from it.
        if (!m_responder->asked.filter(QStringLiteral("unanswered")).isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, %2 asked %3: %4").arg(seed).arg(step, m_responder->asked.join(QLatin1Char(',')), steps.join(QStringLiteral(", ")))));
        // Checked after every step that was carried out, so the step named in the failure is the
        // first after which something was wrong.
        const QString wrong = check(model);
        if (!wrong.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, after %2: %3\nsteps: %4").arg(seed).arg(step, wrong, steps.join(QStringLiteral(", ")))));
    }
}

// Makes the QApplication that the widgets and the responder's event filter need. The moc file is
// included below because classes with Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(DesignSequencesTest)
#include "tst_designsequences.moc"
