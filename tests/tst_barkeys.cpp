// Seeded random sequences of what an operator's keyboard and a host do to a bar, in the three
// kinds of window a host puts one in, against a small model of the bar: which widget has the
// focus, which button is checked and is the bar's Tab stop, and what the host heard. Keys
// come with modifiers, held with the repeats an X server sends (a release and a press of the
// same moment, which Qt flags as repeats only when it sees the press queued in time), or with
// their releases lost. The model's rule: only Space, plain Return or Enter and a caption's Alt
// letter press, each once per press of the key. A failure prints the seed and the steps.
#include "CButtonGroupWidget.h"
#include "TestDataTree.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

namespace {

// One button, as both the configuration and the model see it. initTestCase() writes these fields
// out as JSON and heardOf() works out from the same fields what a press must signal, so the bar
// and the expectation start from one source.
struct Entry
{
    const char *caption;
    // The values 1, 2 and 3 each choose one of the host's three signals. With another value, such
    // as the 0 of Reports, a press still checks the button but signals nothing.
    int opt;
    const char *data;
    int mnemonic; // the caption's Alt letter, or 0
};

// The index here is the button's number everywhere below: its place in the bar, in the list of
// widgets and in the model's arrays. The bar takes its entries in the text order of their keys, so
// the keys 1 to 5 keep this order, while a tenth entry's key "10" would land between "1" and "2".
const Entry entries[] = {
    {"&Overview", 1, "displays/overview", Qt::Key_O},
    {"&Alarms", 2, "alarms/2", Qt::Key_A},
    {"&Logbook", 3, "logbook --new-entry", Qt::Key_L},
    {"Trends", 1, "displays/trends", 0},
    {"&Reports", 0, "reports", Qt::Key_R},
};
constexpr int buttonCount = int(std::size(entries));

// What the host hears of a press of button i, if anything.
QString heardOf(int i)
{
    // The text has the same form as the lines of Host::heard(), so the two can be compared as they
    // are. The caption goes out raw, with its ampersand: button 1 gives "onNavigationClicked
    // &Alarms alarms/0".
    const Entry &entry = entries[i];
    switch (entry.opt) {
    case 1:
        return QStringLiteral("onGraphClicked %1 %2").arg(QLatin1String(entry.caption), QLatin1String(entry.data));
    case 2:
        // Every 2 in the data becomes 0, not just the first or the last.
        return QStringLiteral("onNavigationClicked %1 %2")
            .arg(QLatin1String(entry.caption), QString::fromLatin1(entry.data).replace(QLatin1Char('2'), QLatin1Char('0')));
    case 3:
        return QStringLiteral("onExternClicked %1 %2").arg(QLatin1String(entry.caption), QLatin1String(entry.data));
    default:
        // A null string tells press() that there is nothing to expect on the host's side.
        return QString();
    }
}

// The host's own shortcuts, on keys the bar's buttons have without the modifier.
struct HostShortcut
{
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *name;
};
const HostShortcut hostShortcuts[] = {
    {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
    {Qt::Key_Return, Qt::ControlModifier, "Ctrl+Return"},
    {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
};

// Only an exact match of the modifiers counts: Ctrl+Right is a shortcut, Ctrl+Shift+Right is not.
// The pointer leads into the static table, and null means that the key goes on to the focused
// widget.
const HostShortcut *hostShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    for (const HostShortcut &shortcut : hostShortcuts) {
        if (shortcut.key == key && shortcut.modifiers == modifiers)
            return &shortcut;
    }
    return nullptr;
}

// The model does not count these as keys held on the bar: a tap of Shift in the middle of a held
// Space must not make the next Space look like a new press.
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// For the list of steps in a failure. The keypad mark is taken out of the sequence and added as a
// word, so Enter with its keypad modifier reads "Enter(keypad)".
QString keyText(int key, Qt::KeyboardModifiers modifiers)
{
    return QKeySequence(int(modifiers & ~Qt::KeypadModifier) | key).toString(QKeySequence::PortableText)
           + ((modifiers & Qt::KeypadModifier) ? QStringLiteral("(keypad)") : QString());
}

// The bar as the operator and the host should find it.
struct Model
{
    static constexpr int edit = -1; // the host's line edit has the focus

    int focus = edit;
    int checked = -1;
    // This stays a button's index even when no button can take the focus; the stop then rests
    // where it last was until settle() finds a better one.
    int tabStop = 0;
    // The initialisers count five buttons by hand. A sixth entry would make the array longer and
    // start out as false, that is, disabled.
    bool enabled[buttonCount] = {true, true, true, true, true};
    bool shown[buttonCount] = {true, true, true, true, true};
    // Zero stands for no key here and in released.
    int held = 0;     // the key pressed last on the bar and not released since
    int released = 0; // the key released last on the bar, while none other was pressed
    QStringList heard;
    QStringList triggered;

    bool able(int i) const { return enabled[i] && shown[i]; }

    // The check moves even when the host hears nothing, and a press of the checked button signals
    // again while leaving it checked.
    void press(int i)
    {
        checked = i;
        const QString what = heardOf(i);
        if (!what.isEmpty())
            heard << what;
    }

    void focusTo(int i)
    {
        // An arrow at the end of the bar leaves the focus where it is, and the key then still
        // counts as held. Only a real move forgets the keys, because the newly focused widget has
        // not seen them go down.
        if (i == focus)
            return;
        focus = i;
        held = 0;
        released = 0;
        // Moving to the line edit leaves the stop on the button that had the focus last, so that
        // Tab comes back to it.
        if (i != edit)
            tabStop = i;
    }

    // The stop moves only when its button can take the focus no more.
    void settle()
    {
        if (able(tabStop))
            return;
        // With the stop on a disabled button 2 and button 4 checked, the stop goes to 4. With
        // nothing checked, or the checked button disabled or hidden too, the first able button
        // gets it.
        if (checked >= 0 && able(checked)) {
            tabStop = checked;
            return;
        }
        for (int i = 0; i < buttonCount; ++i) {
            if (able(i)) {
                tabStop = i;
                return;
            }
        }
    }

    // Finds the nearest able button from the given place in the direction of step, without
    // wrapping round. With button 2 disabled, along(1, 1) gives 3. Home and End start just outside
    // the bar, at -1 and at buttonCount, so that the first or last button is itself tried.
    int along(int from, int step) const
    {
        for (int i = from + step; i >= 0 && i < buttonCount; i += step) {
            if (able(i))
                return i;
        }
        // Nothing was found on the way: an arrow stays on its button, and a search from outside
        // the bar leaves the focus alone.
        return from < 0 || from >= buttonCount ? focus : from;
    }

    // A disabled or hidden button loses its letter. The 0 of a caption without a mnemonic matches
    // nothing, since the only caller asks for keys from A to Z.
    int mnemonicButton(int key) const
    {
        for (int i = 0; i < buttonCount; ++i) {
            if (entries[i].mnemonic == key && able(i))
                return i;
        }
        return -1;
    }

    // sameMoment: the press comes at the moment of the release before it.
    void keyPress(int key, Qt::KeyboardModifiers modifiers, bool flagged, bool sameMoment)
    {
        // Taken before anything below moves the focus: the question is which widget got the key.
        const bool onBar = focus != edit;
        // Must be worked out before held is overwritten two lines on, or every press would look
        // like its own repeat. A repeat shows in one of three ways: Qt's flag, the same key still
        // down, or the same key released at this very moment. A Space held from 1150 gives an
        // unflagged release and press, both at 1683, and the third test catches that press.
        const bool repeat = flagged || (onBar && held != 0 && key == held) || (onBar && sameMoment && key == released);
        if (onBar && !isModifierKey(key)) {
            held = key;
            released = 0;
        }
        // Keypad keys count as plain, because Enter carries that modifier by nature.
        const bool plain = (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
        // The host's shortcuts come before the bar, but after held was set, since the bar sees the
        // key go by even when a shortcut takes it. Repeats are not filtered here: a QAction
        // repeats by default, so Ctrl+Right held for 3 repeats fires 4 times.
        if (const HostShortcut *shortcut = hostShortcut(key, modifiers)) {
            triggered << QLatin1String(shortcut->name);
            return;
        }
        // Alt letters work from the line edit as well, so this does not ask where the focus is.
        // The press leaves the focus where it was, and a letter without an able button, such as Z,
        // does nothing.
        if (modifiers == Qt::AltModifier && key >= Qt::Key_A && key <= Qt::Key_Z) {
            const int target = mnemonicButton(key);
            if (target >= 0 && !repeat)
                press(target);
            return;
        }
        // Handled ahead of the test for plain keys, because Backtab arrives with Shift, which that
        // test would turn away.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // Two Tab stops: the line edit and the bar's.
            if (focus != edit)
                focusTo(edit);
            else if (able(tabStop))
                focusTo(tabStop);
            return;
        }
        // In the line edit the remaining keys mean nothing to the bar, and on the bar a key with a
        // modifier belongs to the host.
        if (!onBar || !plain)
            return;
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            focusTo(along(focus, -1));
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusTo(along(focus, 1));
            break;
        case Qt::Key_Home:
            focusTo(along(-1, 1));
            break;
        case Qt::Key_End:
            focusTo(along(buttonCount, -1));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Only presses are limited to one for each time the key goes down; a held arrow keeps
            // moving through the cases above.
            if (!repeat)
                press(focus);
            break;
        default:
            break;
        }
    }

    void keyRelease(int key, bool flagged)
    {
        // A release of another key says nothing about the held one, and after a move of the focus
        // held is 0, so the release of the arrow that caused the move is ignored. A flagged
        // release belongs to a key that is still down.
        if (focus == edit || flagged || key != held)
            return;
        held = 0;
        // Remembered so that a press of the same key at the same moment is known for a repeat.
        released = key;
    }

    // The host disables or hides button i: the focus goes on to the next Tab stop, the line edit.
    void lose(int i)
    {
        if (focus == i)
            focusTo(edit);
        // The caller has already marked the button as disabled or hidden. Its stop is given up
        // here, after focusTo(), which leaves the stop alone when the line edit takes over.
        settle();
    }
};

// QSignalSpy takes signals in the form that the SIGNAL macro makes.
const char *const graphSignal = SIGNAL(onGraphClicked(QString, QString));
const char *const navigationSignal = SIGNAL(onNavigationClicked(QString, QString));
const char *const externSignal = SIGNAL(onExternClicked(QString, QString));

// A host's window with a line edit above the bar, and the host's shortcuts.
class Host
{
public:
    // In a dialog or a plain widget the edit and the bar sit straight in the window, in a main
    // window they sit in its central widget. The window owns them all. An unknown kind gives a
    // plain widget.
    explicit Host(const QString &kind)
    {
        QWidget *content = nullptr;
        if (kind == QLatin1String("dialog")) {
            m_window = std::make_unique<QDialog>();
            content = m_window.get();
        } else if (kind == QLatin1String("main window")) {
            auto main = std::make_unique<QMainWindow>();
            content = new QWidget;
            main->setCentralWidget(content);
            m_window = std::move(main);
        } else {
            m_window = std::make_unique<QWidget>();
            content = m_window.get();
        }
        auto *layout = new QVBoxLayout(content);
        m_edit = new QLineEdit;
        layout->addWidget(m_edit);
        m_bar = new CButtonGroupWidget(content, false);
        layout->addWidget(m_bar);
        for (const HostShortcut &shortcut : hostShortcuts) {
            auto *action = new QAction(m_window.get());
            action->setShortcut(QKeySequence(int(shortcut.modifiers) | shortcut.key));
            const QString name = QLatin1String(shortcut.name);
            // The name is copied into the lambda, since the loop's variables are gone when the
            // shortcut fires. The captured this is why a Host must not be copied.
            QObject::connect(action, &QAction::triggered, m_window.get(), [this, name] { triggered << name; });
            m_window->addAction(action);
        }
        // The order of this list must match the names in heard(), which pairs them by index.
        for (const char *signal : {graphSignal, navigationSignal, externSignal})
            m_spies.emplace_back(std::make_unique<QSignalSpy>(m_bar, signal));
        m_window->resize(700, 120);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
    }
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;

    bool ready() const { return QTest::qWaitForWindowActive(m_window.get()); }
    QList<QPushButton *> buttons() const { return m_bar->findChildren<QPushButton *>(); }
    QLineEdit *edit() const { return m_edit; }
    CButtonGroupWidget *bar() const { return m_bar; }

    QStringList heard()
    {
        // In the order of emission: every spy has its share, and each press emits once.
        QStringList lines;
        const char *names[] = {"onGraphClicked", "onNavigationClicked", "onExternClicked"};
        for (size_t i = 0; i < m_spies.size(); ++i) {
            for (const QList<QVariant> &arguments : qAsConst(*m_spies[i]))
                lines << QString::fromLatin1(names[i]) + QLatin1Char(' ') + arguments.at(0).toString() + QLatin1Char(' ')
                             + arguments.at(1).toString();
            // Emptied on each call, so the next call returns only what came after this one.
            m_spies[i]->clear();
        }
        return lines;
    }

    // Filled by the actions' lambdas and cleared by the test after each comparison. Declared
    // before the window, it is destroyed after it.
    QStringList triggered;

private:
    // The window owns the edit and the bar, to which the two raw pointers below only refer. The
    // spies are declared last and so are gone before the bar they watch.
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_edit = nullptr;
    CButtonGroupWidget *m_bar = nullptr;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace

// One configuration is written once, and then sequences() runs for each pair of host window and
// seed, 18 rows in all, with a new window, bar and model for each row.
class BarKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sequences_data();
    void sequences();

private:
    TestDataTree m_tree;
};

void BarKeysTest::initTestCase()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("icon.png"));
    QJsonObject top;
    for (int i = 0; i < buttonCount; ++i) {
        // The entries say nothing about "used", and the file names no separator; sequences() still
        // expects a button for every entry.
        top.insert(QString::number(i + 1), QJsonObject{{QStringLiteral("name"), QLatin1String(entries[i].caption)},
                                                       {QStringLiteral("opt"), entries[i].opt},
                                                       {QStringLiteral("icon"), QStringLiteral("icon.png")},
                                                       {QStringLiteral("data"), QLatin1String(entries[i].data)}});
    }
    m_tree.writeConfig(QJsonDocument(top).toJson());
}

void BarKeysTest::sequences_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<quint32>("seed");
    // A row is fixed by its host and seed alone, so a failing row can be run again by its name and
    // takes the same steps.
    for (const char *host : {"widget", "dialog", "main window"}) {
        for (quint32 seed : {1U, 2U, 3U, 5U, 8U, 13U})
            QTest::newRow(qPrintable(QStringLiteral("%1, seed %2").arg(QLatin1String(host)).arg(seed))) << QString::fromLatin1(host) << seed;
    }
}

// Each round picks one action at random, does it to the real window, applies it to the model and
// then compares focus, check, Tab stop, signals and shortcuts. Actions are drawn from the model's
// state, which is sound only because the previous round showed that the bar agreed with it.
void BarKeysTest::sequences()
{
    QFETCH(QString, host);
    QFETCH(quint32, seed);
    Host window(host);
    QVERIFY(window.ready());
    const QList<QPushButton *> buttons = window.buttons();
    QCOMPARE(buttons.size(), buttonCount);
    // The model starts out with the line edit in focus, so the window must too.
    window.edit()->setFocus(Qt::OtherFocusReason);
    Model model;
    // All choices are drawn from this one generator. A draw added, removed or moved changes every
    // later step of every seed.
    QRandomGenerator random(seed);
    QStringList steps;

    const auto widgetOf = [&](int i) -> QWidget * { return i == Model::edit ? static_cast<QWidget *>(window.edit()) : buttons.at(i); };
    const auto nameOf = [](int i) { return i == Model::edit ? QStringLiteral("the line edit") : QStringLiteral("button %1").arg(i); };
    // The X server's clock, in milliseconds: a hand's keys never share a moment, a repeat's
    // release and press do.
    ulong now = 1000;
    // Holds 0 when the last event was a press, so that only a press directly after a release can
    // share its moment.
    int lastReleased = 0;
    ulong lastReleasedAt = 0;
    const auto send = [&](bool press, int key, Qt::KeyboardModifiers modifiers, bool flagged, ulong at) {
        // Events go to whatever has the focus now, not where the key went down: the release of an
        // arrow reaches the button that the arrow moved to.
        QWidget *to = QApplication::focusWidget();
        QVERIFY(to);
        QString text;
        if (key == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::ControlModifier))
            text = QChar(key - Qt::Key_A + 'a');
        // As QTest sends a key, with the moment it happened.
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text, flagged);
        event.setTimestamp(at);
        // A window system's events are spontaneous, and sendEvent() would clear that mark. So the
        // event is marked by hand and given to notify() directly.
        QSpontaneKeyEvent::setSpontaneous(&event);
        // A press is first offered to the shortcuts, and when one of them takes it, no key press
        // is delivered. Releases are delivered in any case.
        if (!press || !qt_sendShortcutOverrideEvent(to, at, key, modifiers, text, flagged))
            QApplication::instance()->notify(to, &event);
        if (press)
            model.keyPress(key, modifiers, flagged, key == lastReleased && at == lastReleasedAt);
        else
            model.keyRelease(key, flagged);
        // Updated only after the model has compared this event with the one before it.
        lastReleased = press ? 0 : key;
        lastReleasedAt = at;
    };
    const auto tap = [&](int key, Qt::KeyboardModifiers modifiers) {
        // Each += moves the clock and passes on the new time, so the first tap presses at 1150 and
        // releases at 1210.
        send(true, key, modifiers, false, now += 150);
        send(false, key, modifiers, false, now += 60);
    };
    const auto randomButton = [&](bool onlyAble) {
        QList<int> candidates;
        for (int i = 0; i < buttonCount; ++i) {
            if (!onlyAble || model.able(i))
                candidates << i;
        }
        // Without onlyAble the list holds every button. The answer -1 therefore means that no
        // button is both enabled and shown, and no random number is drawn then.
        return candidates.isEmpty() ? -1 : candidates.at(int(random.bounded(quint32(candidates.size()))));
    };
    // A key and its modifiers, from those the focused widget's kind can take without
    // handling of its own that the model does not know (a line edit takes Ctrl+Right).
    const auto randomKey = [&](int *key, Qt::KeyboardModifiers *modifiers) {
        // Key_X stands for the keys that do nothing on the bar, as Z does among the Alt letters
        // below.
        const int barKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                               Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_X};
        const int letters[] = {Qt::Key_O, Qt::Key_A, Qt::Key_L, Qt::Key_R, Qt::Key_Z};
        const Qt::KeyboardModifiers modifierSets[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier,
                                                      Qt::ControlModifier | Qt::ShiftModifier, Qt::KeypadModifier};
        // Of ten draws, two give an Alt letter, one a host shortcut and seven a bar key, half of
        // those without a modifier.
        const quint32 kind = random.bounded(10U);
        if (kind < 2) {
            *key = letters[random.bounded(quint32(std::size(letters)))];
            *modifiers = Qt::AltModifier;
        } else if (kind < 3) {
            const HostShortcut &shortcut = hostShortcuts[random.bounded(quint32(std::size(hostShortcuts)))];
            *key = shortcut.key;
            *modifiers = shortcut.modifiers;
        } else {
            *key = barKeys[random.bounded(quint32(std::size(barKeys)))];
            *modifiers = random.bounded(2U) ? Qt::NoModifier : modifierSets[random.bounded(quint32(std::size(modifierSets)))];
            if (*key == Qt::Key_Enter)
                *modifiers |= Qt::KeypadModifier;
        }
        if (model.focus == Model::edit) {
            // Keys a line edit leaves alone: Return, Space, letters, Alt letters, Ctrl+Return.
            const bool leftAlone = (*modifiers == Qt::AltModifier) || (*key == Qt::Key_Return && *modifiers == Qt::ControlModifier)
                                   || ((*key == Qt::Key_Return || *key == Qt::Key_Enter || *key == Qt::Key_Space || *key == Qt::Key_X)
                                       && (*modifiers & ~Qt::KeypadModifier) == Qt::NoModifier);
            // Anything else is swapped for a plain Return. Ctrl+Right, for example, would move the
            // line edit's cursor and not reach the host's shortcut.
            if (!leftAlone) {
                *key = Qt::Key_Return;
                *modifiers = Qt::NoModifier;
            }
        }
    };

    for (int step = 0; step < 160; ++step) {
        // The limits below are shares of a hundred: 35 taps, 20 held keys, 5 lost releases, 5
        // modifier taps, 7 Tabs, and the remaining 28 split between the mouse and the host's own
        // calls.
        const quint32 what = random.bounded(100U);
        QString done;
        if (what < 35) {
            int key = 0;
            Qt::KeyboardModifiers modifiers;
            randomKey(&key, &modifiers);
            done = QStringLiteral("tap %1").arg(keyText(key, modifiers));
            tap(key, modifiers);
        } else if (what < 55) {
            int key = 0;
            Qt::KeyboardModifiers modifiers;
            randomKey(&key, &modifiers);
            // How an X server's repeats reach the bar: flagged by Qt, unflagged, or with the
            // releases lost. Unflagged repeats of an Alt letter are told apart only where the
            // bar sees the keys.
            const char *const ways[] = {"flagged", "unflagged", "releases lost"};
            const bool seen = !(model.focus == Model::edit && modifiers == Qt::AltModifier);
            const int way = seen ? int(random.bounded(3U)) : 0;
            const int repeats = 1 + int(random.bounded(6U));
            done = QStringLiteral("hold %1 for %2 repeats, %3").arg(keyText(key, modifiers)).arg(repeats).arg(QLatin1String(ways[way]));
            send(true, key, modifiers, false, now += 150);
            // The pause before the first repeat; the rest follow every 33 ms. A key pressed at
            // 1150 repeats at 1683, 1716 and so on.
            now += 500;
            for (int i = 0; i < repeats; ++i) {
                now += 33;
                // The release has the same time as the press after it, and that alone marks an
                // unflagged repeat. With the releases lost, the model goes by the key still being
                // held.
                if (way != 2)
                    send(false, key, modifiers, way == 0, now);
                send(true, key, modifiers, way == 0, now);
            }
            // The real release is never flagged and ends the hold in all three ways. Its own later
            // time keeps the next key from sharing its moment.
            send(false, key, modifiers, false, now += 20);
        } else if (what < 60) {
            int key = 0;
            Qt::KeyboardModifiers modifiers;
            randomKey(&key, &modifiers);
            done = QStringLiteral("press %1, its release lost").arg(keyText(key, modifiers));
            // The key stays held in the model. If the focus does not move, the next press of the
            // same key on the bar counts as a repeat, and only the release after that frees it.
            send(true, key, modifiers, false, now += 150);
        } else if (what < 65) {
            const std::pair<int, const char *> modifierKeys[] = {
                {Qt::Key_Shift, "Shift"}, {Qt::Key_Control, "Ctrl"}, {Qt::Key_Alt, "Alt"}, {Qt::Key_Meta, "Meta"}};
            const auto [key, name] = modifierKeys[random.bounded(quint32(std::size(modifierKeys)))];
            done = QStringLiteral("tap %1").arg(QLatin1String(name));
            tap(key, Qt::NoModifier);
        } else if (what < 72) {
            const bool back = random.bounded(2U);
            done = back ? QStringLiteral("shift+tab") : QStringLiteral("tab");
            tap(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (what < 78) {
            // The answer -1 is also Model::edit, so the line edit takes the focus when no button
            // can.
            const int i = random.bounded(3U) ? randomButton(true) : Model::edit;
            if (i == Model::edit || i >= 0) {
                done = QStringLiteral("host focuses %1").arg(nameOf(i));
                widgetOf(i)->setFocus(Qt::OtherFocusReason);
                model.focusTo(i);
            }
        } else if (what < 82) {
            const int i = randomButton(false);
            done = QStringLiteral("host checks button %1").arg(i);
            QVERIFY(QMetaObject::invokeMethod(window.bar(), "setCheckedButton", Q_ARG(int, i)));
            // Only the check moves: the host is told nothing, and the focus and the Tab stop stay
            // put.
            model.checked = i;
        } else if (what < 85) {
            // Any button will do, even a disabled or hidden one, since the host's own call is
            // expected to work on those too.
            const int i = randomButton(false);
            done = QStringLiteral("host presses button %1").arg(i);
            QVERIFY(QMetaObject::invokeMethod(window.bar(), "onButtonClicked", Q_ARG(int, i)));
            model.press(i);
        } else if (what < 90) {
            const int i = randomButton(true);
            if (i >= 0) {
                done = QStringLiteral("click button %1").arg(i);
                QTest::mouseClick(buttons.at(i), Qt::LeftButton);
                // A click also takes the focus, and with it the Tab stop, unlike a press by Alt
                // letter or by the host.
                model.focusTo(i);
                model.press(i);
            }
        } else if (what < 95) {
            const int i = randomButton(false);
            const bool enable = !model.enabled[i];
            done = QStringLiteral("host %1 button %2").arg(enable ? QStringLiteral("enables") : QStringLiteral("disables")).arg(i);
            buttons.at(i)->setEnabled(enable);
            model.enabled[i] = enable;
            // An enabled button changes nothing unless the stop rests on a button that cannot take
            // the focus; then settle() can give it a new place.
            if (enable)
                model.settle();
            else
                model.lose(i);
        } else {
            const int i = randomButton(false);
            const bool show = !model.shown[i];
            done = QStringLiteral("host %1 button %2").arg(show ? QStringLiteral("shows") : QStringLiteral("hides")).arg(i);
            buttons.at(i)->setVisible(show);
            model.shown[i] = show;
            if (show)
                model.settle();
            else
                model.lose(i);
        }
        // The action found no button to work on and nothing changed, so there is nothing to
        // compare.
        if (done.isEmpty())
            continue;
        steps << done;
        // A QVERIFY that fails inside send() leaves only the lambda. This ends the row and adds
        // the steps to the report.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("%1, seed %2: steps: %3").arg(host).arg(seed).arg(steps.join(QStringLiteral("; ")))));

        // What the operator and the host see now.
        QStringList wrong;
        if (QApplication::focusWidget() != widgetOf(model.focus))
            wrong << QStringLiteral("the focus is on %1, not %2")
                         .arg(QApplication::focusWidget() ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) + QLatin1Char(' ')
                                                                + QString::number(int(buttons.indexOf(qobject_cast<QPushButton *>(QApplication::focusWidget()))))
                                                          : QStringLiteral("nothing"),
                              nameOf(model.focus));
        for (int i = 0; i < buttonCount; ++i) {
            if (buttons.at(i)->isChecked() != (i == model.checked))
                wrong << QStringLiteral("button %1 is %2checked").arg(i).arg(buttons.at(i)->isChecked() ? QString() : QStringLiteral("not "));
        }
        // Exactly one button may be a Tab stop, which is checked by comparing text: "2" passes for
        // stop 2, while "1, 2" or an empty list fails. Disabled and hidden buttons are looked at
        // as well.
        QString stops;
        for (int i = 0; i < buttonCount; ++i) {
            if (buttons.at(i)->focusPolicy() & Qt::TabFocus)
                stops += (stops.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(i);
        }
        if (stops != QString::number(model.tabStop))
            wrong << QStringLiteral("the Tab stops are buttons [%1], not button %2").arg(stops).arg(model.tabStop);
        const QStringList heard = window.heard();
        if (heard != model.heard)
            wrong << QStringLiteral("the host heard %1, not %2").arg(heard.join(QStringLiteral(" | ")), model.heard.join(QStringLiteral(" | ")));
        if (window.triggered != model.triggered)
            wrong << QStringLiteral("the host's shortcuts fired %1, not %2").arg(window.triggered.join(QLatin1Char(',')), model.triggered.join(QLatin1Char(',')));
        // The next step is compared with its own signals and shortcuts only.
        model.heard.clear();
        model.triggered.clear();
        window.triggered.clear();
        if (!wrong.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1, seed %2, after %3: %4\nsteps: %5")
                                 .arg(host).arg(seed).arg(done, wrong.join(QStringLiteral("; ")), steps.join(QStringLiteral("; ")))));
    }
}

QTEST_MAIN(BarKeysTest)
#include "tst_barkeys.moc"
