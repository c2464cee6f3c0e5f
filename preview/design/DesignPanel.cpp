/*
 * Shows the selected entry of a DesignDocument in form fields and turns what is done in the fields
 * and buttons into edits of that document. Control runs in a circle: a widget's signal makes a
 * lambda on a ConfigEditor, change() or typeMember() hands it to the document, and the document's
 * textChanged() leads back to showSelection(), which fills the fields again. The fields are a view
 * and not the design itself, so they are filled again after a refused edit too. Saving and
 * reloading go through SaveFlow, whose messages end in the same status line.
 */
#include "DesignPanel.h"

#include "BarModel.h"
#include "ButtonInfoSchema.h"
#include "ConfigEditor.h"
#include "DesignDocument.h"
#include "DesignMerge.h"
#include "EntryKey.h"
#include "FieldKeys.h"
#include "Quoted.h"
#include "ImageFile.h"
#include "SameFile.h"
#include "SaveFlow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVector>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The button has no parent yet; createLayout() puts it into the panel's layout, which gives it its
// parent and so its owner.
QPushButton *button(const QString &text, const QString &name, const QString &tip)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

QString keys(const QKeySequence &sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

// The actions as an author thinks of them; the signal each emits is the item's tooltip.
struct ActionName
{
    qint32 opt;
    const char *text;
};
// The texts are only marked for translation here and looked up with tr() in createFields(), since
// a constexpr table is made before a translation can be installed.
constexpr ActionName actionNames[] = {
    {0, QT_TRANSLATE_NOOP("DesignPanel", "Nothing")},
    {ButtonInfoSchema::OpenGraph, QT_TRANSLATE_NOOP("DesignPanel", "Open a display")},
    {ButtonInfoSchema::GoToNavigationNode, QT_TRANSLATE_NOOP("DesignPanel", "Go to a navigation node")},
    {ButtonInfoSchema::StartExternProgram, QT_TRANSLATE_NOOP("DesignPanel", "Start a program")},
};

// A copy of an entry's members, each value as written in JSON, in the member table's order
// and then the others'.
QByteArray copyOf(const QJsonObject &entry)
{
    // Works on the entry's JSON and not on a ButtonInfo, so that members outside the table go into
    // the copy as well. The second loop adds those that the first one did not list.
    QStringList order;
    for (const ButtonInfoSchema::Field &field : ButtonInfoSchema::fields) {
        if (entry.contains(field.member))
            order << QString(field.member);
    }
    for (auto member = entry.constBegin(); member != entry.constEnd(); ++member) {
        if (!order.contains(member.key()))
            order << member.key();
    }
    QByteArray members;
    for (const QString &name : qAsConst(order)) {
        // QJsonDocument writes an array or an object but no lone value, so the value is wrapped in
        // an array and the brackets are cut off again: 5 becomes [5] and then 5.
        const QByteArray wrapped = QJsonDocument(QJsonArray{entry.value(name)}).toJson(QJsonDocument::Compact);
        members += (members.isEmpty() ? "" : ", ") + ConfigEditor::jsonString(name) + ": " + wrapped.mid(1, wrapped.size() - 2);
    }
    return '{' + members + '}';
}

} // namespace

DesignPanel::DesignPanel(DesignDocument *document, const QDir &imageDir, QWidget *parent)
    : QGroupBox(tr("Design"), parent)
    , m_document(document)
    , m_imageDir(imageDir)
    , m_saving(new SaveFlow(document, imageDir, this))
    , m_selected(new QLabel)
    , m_caption(new QLineEdit)
    , m_shown(new QCheckBox(tr("S&hown")))
    , m_action(new QComboBox)
    , m_payload(new QLineEdit)
    , m_icon(new QComboBox)
    , m_separator(new QComboBox)
    , m_moves(new QLabel)
    , m_add(button(tr("&Add"), QStringLiteral("add"), QString()))
    , m_duplicate(button(tr("Duplicate"), QStringLiteral("duplicate"), QString()))
    , m_left(button(tr("Move le&ft"), QStringLiteral("moveleft"), QString()))
    , m_right(button(tr("Move ri&ght"), QStringLiteral("moveright"), QString()))
    , m_remove(button(tr("Re&move"), QStringLiteral("remove"), QString()))
    , m_undo(button(tr("&Undo"), QStringLiteral("undo"), QString()))
    , m_redo(button(tr("Red&o"), QStringLiteral("redo"), QString()))
    , m_save(button(tr("Sa&ve…"), QStringLiteral("save"), QString()))
    , m_saveCopy(button(tr("Save a cop&y…"), QStringLiteral("saveas"), QString()))
    , m_reload(button(tr("Re&load"), QStringLiteral("reloadfile"),
                      tr("Reads the file as it is on disk; asks before it drops an unsaved design")))
    , m_browse(button(tr("&Browse…"), QStringLiteral("browseicon"),
                      tr("Picks icons from any folder; those from outside the image folder are copied "
                         "into it when you save")))
    , m_state(new QLabel)
{
    setObjectName(QStringLiteral("designpanel"));
    createFields();
    createUndo();
    createCommands();
    createLayout();
    connectFields();
    connectCommands();
    // Comes last, because it ends in showSelection(), which sets the fields and buttons to the
    // document's present state and needs the widgets complete.
    fillImages();
}

void DesignPanel::createFields()
{
    m_selected->setObjectName(QStringLiteral("selected"));
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setToolTip(tr("\"name\": the caption, and the first argument of the signal"));
    m_shown->setObjectName(QStringLiteral("shown"));
    m_shown->setToolTip(tr("\"used\": 2 hides the entry"));
    m_action->setObjectName(QStringLiteral("action"));
    m_action->setToolTip(tr("\"opt\": what a press does"));
    for (const ActionName &name : actionNames) {
        // The number goes in as the item's data, so that later lookups go by "opt" and not by the
        // row or the translated text.
        m_action->addItem(tr(name.text), name.opt);
        const char *signal = ButtonInfoSchema::signalName(name.opt);
        m_action->setItemData(m_action->count() - 1,
                              signal ? tr("emits %1 (\"opt\": %2)").arg(QLatin1String(signal)).arg(name.opt)
                                     : tr("emits nothing (\"opt\": 0)"),
                              Qt::ToolTipRole);
    }
    m_payload->setObjectName(QStringLiteral("payload"));
    m_payload->setToolTip(tr("\"data\": the second argument of the signal"));
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setToolTip(tr("\"icon\": an image of the image folder ") + m_imageDir.absolutePath());
    m_icon->setIconSize(QSize(24, 24));
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setToolTip(tr("\"separator\": the image between neighbouring buttons"));
    m_separator->setIconSize(QSize(24, 24));
    m_moves->setObjectName(QStringLiteral("moves"));
    m_moves->setWordWrap(true);
    // Room for two lines whatever the hint says: the form does not jump as it wraps.
    m_moves->setFixedHeight(2 * m_moves->fontMetrics().lineSpacing());
    m_state->setObjectName(QStringLiteral("designstate"));
    m_state->setWordWrap(true);
    // Keeps the height of one line while there is no message, so that the panel does not grow when
    // the first one comes.
    m_state->setMinimumHeight(m_state->fontMetrics().lineSpacing());
}

void DesignPanel::createUndo()
{
    // The stack's own actions carry the standard keys for the whole window while Design is
    // shown; the buttons are their faces.
    QUndoStack *stack = m_document->undoStack();
    QAction *undoAction = stack->createUndoAction(this);
    QAction *redoAction = stack->createRedoAction(this);
    // Every binding of the platform: without a desktop's theme Redo's first one is Ctrl+Y,
    // and Ctrl+Shift+Z would reach nothing.
    undoAction->setShortcuts(QKeySequence::Undo);
    redoAction->setShortcuts(QKeySequence::Redo);
    for (QAction *action : {undoAction, redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // The stack's signals come only when its state changes, so the buttons need a state to start
    // from, that of an empty stack.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    connect(stack, &QUndoStack::canUndoChanged, m_undo, &QWidget::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, m_redo, &QWidget::setEnabled);
    connect(stack, &QUndoStack::undoTextChanged, m_undo, [this](const QString &text) {
        m_undo->setToolTip(tr("Undo %1 (%2)").arg(text, keys(QKeySequence::Undo)));
    });
    connect(stack, &QUndoStack::redoTextChanged, m_redo, [this](const QString &text) {
        m_redo->setToolTip(tr("Redo %1 (%2)").arg(text, keys(QKeySequence::Redo)));
    });
    // An undo or a redo ends a typing run: what is typed next is a step of its own.
    for (QAction *action : {undoAction, redoAction})
        connect(action, &QAction::triggered, m_document, &DesignDocument::endTyping);
    // Slots run in the order they were connected, so the typing run has ended by the time undo()
    // or redo() below changes the text.
    connect(m_undo, &QPushButton::clicked, m_document, &DesignDocument::endTyping);
    connect(m_redo, &QPushButton::clicked, m_document, &DesignDocument::endTyping);
    connect(m_undo, &QPushButton::clicked, stack, &QUndoStack::undo);
    connect(m_redo, &QPushButton::clicked, stack, &QUndoStack::redo);
}

void DesignPanel::createCommands()
{
    // The other commands' keys, each named in its button's tooltip.
    const struct
    {
        QPushButton *button;
        QKeySequence keys;
        const char *tip;
    } commands[] = {
        {m_add, QKeySequence(QStringLiteral("Ctrl+N")), QT_TR_NOOP("Adds an entry after the selected one, or at the end")},
        {m_duplicate, QKeySequence(QStringLiteral("Ctrl+D")), QT_TR_NOOP("Adds a copy of the selected entry after it")},
        {m_remove, QKeySequence(QStringLiteral("Ctrl+Del")), QT_TR_NOOP("Removes the entry from the file")},
        {m_left, QKeySequence(QStringLiteral("Alt+Left")), nullptr},
        {m_right, QKeySequence(QStringLiteral("Alt+Right")), nullptr},
        {m_save, QKeySequence::Save, QT_TR_NOOP("Shows what changes, then writes the file")},
        // Named, not QKeySequence::SaveAs: that is empty on an X session without a desktop theme.
        {m_saveCopy, QKeySequence(QStringLiteral("Ctrl+Shift+S")), QT_TR_NOOP("Writes the designed bar to another file")},
    };
    for (const auto &command : commands) {
        auto *action = new QAction(command.button->text().remove(QLatin1Char('&')), this);
        action->setShortcut(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QPushButton *target = command.button;
        // The key clicks the button instead of calling the command, so a disabled button blocks
        // its key as well: click() does nothing on it.
        connect(action, &QAction::triggered, target, &QPushButton::click);
        addAction(action);
        // Kept as a property because showSelection() writes several of these tooltips anew and
        // needs the keys again.
        target->setProperty("keys", keys(command.keys));
        // The two move buttons have no fixed tip: theirs names the two keys that trade entries, so
        // showSelection() makes it for each selection.
        if (command.tip)
            target->setToolTip(tr("%1 (%2)", "a command's tip and its keys").arg(tr(command.tip), keys(command.keys)));
    }
    m_saving->setSaveKeys(m_save->property("keys").toString());
}

void DesignPanel::createLayout()
{
    // Two columns, so that the window with Design fits a 1024x768 screen.
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    left->addRow(tr("Entry"), m_selected);
    // The buddy makes the label's mnemonic lead to the field. The icon's row is built by hand
    // further down, as it holds two widgets and the label's buddy has to be the list.
    const auto row = [](QFormLayout *form, const QString &label, QWidget *field) {
        auto *name = new QLabel(label);
        name->setBuddy(field);
        form->addRow(name, field);
    };
    row(left, tr("&Caption"), m_caption);
    left->addRow(QString(), m_shown);
    row(left, tr("Ac&tion"), m_action);
    row(right, tr("&Payload"), m_payload);
    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(m_icon, 1);
    iconRow->addWidget(m_browse);
    auto *iconName = new QLabel(tr("Ico&n"));
    iconName->setBuddy(m_icon);
    right->addRow(iconName, iconRow);
    row(right, tr("&Separator"), m_separator);
    auto *form = new QHBoxLayout;
    form->addLayout(left, 1);
    form->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_duplicate, m_remove, m_left, m_right, m_undo, m_redo, m_save, m_saveCopy, m_reload})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_moves);
    layout->addLayout(buttons);
    layout->addWidget(m_state);
    // The Tab order follows the form, then the buttons from left to right.
    QWidget *previous = m_caption;
    for (QWidget *next : std::initializer_list<QWidget *>{m_shown, m_action, m_payload, m_icon, m_browse, m_separator, m_add, m_duplicate,
                                                          m_remove, m_left, m_right, m_undo, m_redo, m_save, m_saveCopy, m_reload}) {
        // setTabOrder() needs both widgets in the same window, so this has to follow the layouts,
        // which put them all into the panel.
        setTabOrder(previous, next);
        previous = next;
    }
}

// For fields that change in one go, such as the box and the lists. The value has to be JSON
// already: a text comes quoted and escaped, a number as its digits. The selection stays on the
// same key.
void DesignPanel::setMember(const char *name, const QByteArray &json)
{
    const QString key = m_document->selectedKey();
    change(QStringLiteral("%1 of %2").arg(QLatin1String(name), quoted(key)),
           [=](ConfigEditor &e) { return e.setMember(key, QLatin1String(name), json); }, key);
}

void DesignPanel::typeMember(const char *name, const QString &text)
{
    // What is typed is the design at once (the bar, the mark, Save, Close and the recovery
    // file see it); the keystrokes until the field is left are one undo step.
    const QString key = m_document->selectedKey();
    // The text is escaped here, so a quotation mark or a backslash typed into the field stays part
    // of the value and does not end the JSON string.
    const QByteArray json = ConfigEditor::jsonString(text);
    QString error;
    // Goes to type() and not through change(), which ends the typing run and would make each
    // letter an undo step.
    if (!m_document->type(QLatin1String(name), QStringLiteral("%1 of %2").arg(QLatin1String(name), quoted(key)),
                          [=](ConfigEditor &e) { return e.setMember(key, QLatin1String(name), json); }, &error)) {
        setState(tr("Not changed: ") + error + QLatin1Char('.'));
        // The field shows the design, as after any change refused.
        showSelection();
        return;
    }
    setState(m_document->isModified() ? tr("Not saved.") : QString());
}

void DesignPanel::connectFields()
{
    // textEdited() comes from the user's typing and not from setText(), so showSelection() can
    // fill the fields without causing an edit.
    connect(m_caption, &QLineEdit::textEdited, this, [this](const QString &text) { typeMember("name", text); });
    connect(m_payload, &QLineEdit::textEdited, this, [this](const QString &text) { typeMember("data", text); });
    for (QLineEdit *field : {m_caption, m_payload}) {
        // Return or the loss of focus ends the run, so what is typed after coming back to the
        // field is an undo step of its own.
        connect(field, &QLineEdit::editingFinished, m_document, &DesignDocument::endTyping);
        new FieldKeys(field);
    }
    // Unlike the other fields' signals, toggled() also comes when showSelection() sets the box.
    // Without the test of m_showing, going from a hidden entry to a shown one would write "used"
    // in an entry that was merely chosen.
    connect(m_shown, &QCheckBox::toggled, this, [this](bool shown) {
        if (!m_showing)
            setMember("used", shown ? "1" : "2");
    });
    // activated() comes from a choice by the user, not from setCurrentIndex(), so showing an entry
    // does not write to it.
    connect(m_action, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        setMember("opt", QByteArray::number(m_action->itemData(index).toInt()));
    });
    // The file name is taken from the item's data, because its text can carry an addition such as
    // (missing). The item (none) has an empty name and so clears the icon.
    connect(m_icon, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        setMember("icon", ConfigEditor::jsonString(m_icon->itemData(index).toString()));
    });
    connect(m_separator, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        const QByteArray json = ConfigEditor::jsonString(m_separator->itemData(index).toString());
        change(tr("the separator"), [=](ConfigEditor &e) { return e.setSeparator(json); }, m_document->selectedKey());
    });
    connect(m_document, &DesignDocument::textChanged, this, &DesignPanel::showSelection);
    connect(m_document, &DesignDocument::copiesChanged, this, &DesignPanel::fillImages);
}

void DesignPanel::connectCommands()
{
    connect(m_browse, &QPushButton::clicked, this, &DesignPanel::browseImages);
    connect(m_add, &QPushButton::clicked, this, &DesignPanel::addEntry);
    connect(m_duplicate, &QPushButton::clicked, this, &DesignPanel::duplicateEntry);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const QString key = m_document->selectedKey();
        // Found before the entry goes, while it still has neighbours. The selection passes to the
        // one on the right, else to the one on the left, and with neither it becomes empty.
        const QString next = neighbour(+1).isEmpty() ? neighbour(-1) : neighbour(+1);
        change(QStringLiteral("removing %1").arg(quoted(key)), [=](ConfigEditor &e) { return e.removeEntry(key); }, next);
    });
    for (const int direction : {-1, +1}) {
        connect(direction < 0 ? m_left : m_right, &QPushButton::clicked, this, [this, direction] {
            const QString key = m_document->selectedKey();
            // The selection goes along with the entry: with A under 1 and B under 2, moving A
            // right puts B under 1 and A under 2, and 2 is selected. showSelection() disables the
            // button where there is no neighbour, so other is a key here.
            const QString other = neighbour(direction);
            // The entries trade places and the keys stay: a file in key order stays in it.
            change(QStringLiteral("moving %1").arg(quoted(key)), [=](ConfigEditor &e) { return e.swapEntries(key, other); }, other);
        });
    }
    connect(m_save, &QPushButton::clicked, this, [this] { (void)save(); });
    connect(m_saveCopy, &QPushButton::clicked, this, [this] { (void)saveCopy(); });
    connect(m_reload, &QPushButton::clicked, this, [this] { (void)reloadFile(); });
    // SaveFlow's messages reach the status line by this signal; save(), saveCopy() and
    // reloadFile() just pass its result on.
    connect(m_saving, &SaveFlow::told, this, &DesignPanel::setState);
}

QWidget *DesignPanel::firstControl() const
{
    return m_caption;
}

QList<QWidget *> DesignPanel::landmarks() const
{
    return {m_caption, m_left, m_right, m_add, m_undo, m_save};
}

// The way for whole steps, as typeMember() is for keystrokes. A refused edit brings no
// textChanged(), so the fields are filled again from here; otherwise a list would go on showing a
// value that the design did not take.
void DesignPanel::change(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter)
{
    QString error;
    if (!m_document->change(what, edit, keyAfter, &error)) {
        setState(tr("Not changed: ") + error + QLatin1Char('.'));
        showSelection();
        return;
    }
    // An edit can lead back to the text as loaded, so the document is asked whether it is modified
    // now.
    setState(m_document->isModified() ? tr("Not saved.") : QString());
}

void DesignPanel::setState(const QString &text)
{
    m_state->setText(text);
}

QString DesignPanel::state() const
{
    return m_state->text();
}

void DesignPanel::select(const QString &key)
{
    m_document->select(key);
}

void DesignPanel::reread()
{
    // Done whatever the file's state turns out to be, since the image folder can change while the
    // configuration does not.
    fillImages();
    const QString file = m_document->file();
    switch (m_document->reread()) {
    case DesignDocument::Reread::Unchanged:
        showSelection();
        break;
    // The document has sent the new text through textChanged() already, so the fields are up to
    // date and just the old message has to go.
    case DesignDocument::Reread::Taken:
        setState(QString());
        break;
    case DesignDocument::Reread::DesignKept:
        setState(tr("%1 changed on disk; your design is kept: Save offers to make your changes again on it.").arg(file));
        break;
    case DesignDocument::Reread::Missing:
        setState(tr("%1 is missing.").arg(file));
        break;
    }
}

void DesignPanel::fillImages()
{
    // Thumbnails only, each decoded once for both lists, of the images the module would show:
    // a small file that decodes to gigabytes is left out unread.
    QVector<QPair<QString, QIcon>> shown;
    const QStringList images = m_imageDir.entryList(QDir::Files, QDir::Name);
    for (const QString &image : images) {
        const ImageFile::Image thumbnail = ImageFile::thumbnail(m_imageDir.absoluteFilePath(image), QSize(64, 64));
        if (!thumbnail.images.isEmpty())
            shown.append({image, QIcon(QPixmap::fromImage(thumbnail.images.constFirst()))});
    }
    // Images from elsewhere that Save copies in, unless the folder has them by now.
    const QMap<QString, QString> &copies = m_document->copies();
    for (auto copy = copies.cbegin(); copy != copies.cend(); ++copy) {
        // The folder's own image is in the list already. A second row of the same name would be
        // out of reach for findData(), which stops at the first.
        if (images.contains(copy.key()))
            continue;
        const ImageFile::Image thumbnail = ImageFile::thumbnail(copy.value(), QSize(64, 64));
        if (!thumbnail.images.isEmpty())
            shown.append({copy.key(), QIcon(QPixmap::fromImage(thumbnail.images.constFirst()))});
    }
    for (QComboBox *list : {m_icon, m_separator}) {
        // clear() and the first item added both change the current index. The signals are held
        // back until the list is complete, and showSelection() then picks the row again.
        const QSignalBlocker blocker(list);
        list->clear();
        // An empty icon or separator finds this row in showSelection(), so it is shown as none and
        // not as a missing image.
        list->addItem(QStringLiteral("(none)"), QString());
        for (const auto &image : qAsConst(shown)) {
            const bool copied = copies.contains(image.first) && !images.contains(image.first);
            list->addItem(image.second, copied ? image.first + tr(" (copied in on Save)") : image.first, image.first);
            if (copied)
                list->setItemData(list->count() - 1,
                                  tr("%1; Save copies it into %2").arg(copies.value(image.first), m_imageDir.absolutePath()),
                                  Qt::ToolTipRole);
        }
    }
    showSelection();
}

QString DesignPanel::neighbour(int direction) const
{
    // A button moves past its neighbours in the bar; a hidden entry, which has no place
    // there, past its neighbours among all entries, as the Buttons table lists them.
    const BarModel &model = m_document->model();
    QStringList keys = model.entries.keys();
    // With entries 1, 2 and 3 of which 2 is hidden, the right neighbour of 1 is 3, because 2 has
    // no button. If 2 itself is selected, all entries count and its neighbours are 1 and 3.
    if (model.entries.value(m_document->selectedKey()).used != ButtonInfoSchema::hiddenUsed) {
        keys.clear();
        for (const BarButton &button : model.buttons)
            keys << button.key;
    }
    const int at = int(keys.indexOf(m_document->selectedKey()));
    const int other = at + direction;
    // A key that is not in the list gives -1, which has to be ruled out by itself: with direction
    // +1 it would otherwise lead to entry 0. Past either end the result is a null string, which
    // callers take as no neighbour.
    return at >= 0 && other >= 0 && other < keys.size() ? keys.at(other) : QString();
}

void DesignPanel::addEntry()
{
    // After the selected entry, else at the end, under a key that sorts there as the module
    // sorts keys (as text: "10" comes before "2").
    const QStringList keys = m_document->model().entries.keys();
    const QString selected = m_document->selectedKey();
    const bool afterSelected = keys.contains(selected);
    // The place of the entry to come after. With keys 1, 10, 2 and 10 selected it is 1, so the new
    // key lies between 10 and 2. With no selection it is 2, the last, and there is no next. In an
    // empty bar it is -1 and both pointers are null.
    const int at = afterSelected ? int(keys.indexOf(selected)) : int(keys.size()) - 1;
    // Both pointers lead into keys, a list of its own and not part of the model, so *previous and
    // *next can still be read for the message after change() has replaced the model.
    const QString *previous = at >= 0 ? &keys.at(at) : nullptr;
    const QString *next = at + 1 < keys.size() ? &keys.at(at + 1) : nullptr;
    const QString key = EntryKey::between(previous, next);
    if (key.isNull()) {
        setState(tr("Not added: no short key sorts between %1 and %2; rename one of them.")
                     .arg(quoted(*previous), quoted(*next)));
        return;
    }
    // No icon and no payload yet: the checker names both until they are chosen.
    const QByteArray entry = R"({"name": "New button", "used": 1, "opt": 1, "icon": "", "data": ""})";
    change(QStringLiteral("adding %1").arg(quoted(key)),
           [=](ConfigEditor &e) { return afterSelected ? e.addEntryAfter(selected, key, entry) : e.addEntry(key, entry); }, key);
    // change() returns nothing. If the selection did not arrive at the new key, the edit was
    // refused, and the reason is in the status line already.
    if (m_document->selectedKey() != key)
        return;
    // Takes the place of the message that change() has just set.
    setState(previous ? tr("Added the key %1 after %2%3, where the module puts it.")
                            .arg(quoted(key), quoted(*previous),
                                 next ? tr(" and before %1").arg(quoted(*next)) : QString())
                      : tr("Added the key %1.").arg(quoted(key)));
    // The caption comes first: typing names the new button.
    m_caption->setFocus(Qt::OtherFocusReason);
    m_caption->selectAll();
}

// position counts the gaps in the list of all entries with the moved one still in it. With keys 1,
// 2, 3, 4 and the entry of 1 dropped at 3, to is 2: the entry ends under key 3, and those that
// were under 2 and 3 are now under 1 and 2.
void DesignPanel::moveEntry(const QString &key, int position)
{
    const QStringList keys = m_document->model().entries.keys();
    const int from = int(keys.indexOf(key));
    // Dropped below itself, it stands where it was dropped, one place up.
    const int to = position > from ? position - 1 : position;
    // A drop just before or just after the entry itself gives to equal to from and makes no undo
    // step. An unknown key or a place outside the list is ignored as well.
    if (from < 0 || to < 0 || to >= keys.size() || to == from)
        return;
    const int step = to > from ? 1 : -1;
    change(
        tr("moving %1").arg(quoted(key)),
        [=](ConfigEditor &e) {
            // Neighbours trade places one after the other, because a single trade between the two
            // ends would upset the order of the entries in between. If one trade is refused the
            // whole edit is: the document takes the editor's text only when the function returns
            // true.
            for (int at = from; at != to; at += step) {
                if (!e.swapEntries(keys.at(at), keys.at(at + step)))
                    return false;
            }
            return true;
        },
        keys.at(to));
}

void DesignPanel::duplicateEntry()
{
    // A copy right after the entry, under the next key that sorts there as the module sorts
    // keys, as Add makes one.
    const BarModel &model = m_document->model();
    const QString key = m_document->selectedKey();
    const auto entry = model.entries.constFind(key);
    if (entry == model.entries.cend())
        return;
    // The entries are in key order, so the one that follows is the upper bound for the copy's key.
    // The last entry has none, and the null pointer leaves that side open.
    const auto following = std::next(entry);
    // Points into the model's own map, so it can be used just up to change(), which has the model
    // parsed anew.
    const QString *next = following == model.entries.cend() ? nullptr : &following.key();
    const QString copy = EntryKey::between(&key, next);
    if (copy.isNull()) {
        setState(tr("Not duplicated: no short key sorts between %1 and %2; rename one of them.").arg(quoted(key), quoted(*next)));
        return;
    }
    // The entry's own JSON is preferred, since it still has the members that the field table does
    // not know. A value that is no object leaves the parsed entry to copy from.
    const QJsonValue written = model.top.value(key);
    const QByteArray json = written.isObject() ? copyOf(written.toObject()) : DesignMerge::entryJson(entry.value());
    change(
        tr("duplicating %1").arg(quoted(key)), [=](ConfigEditor &e) { return e.addEntryAfter(key, copy, json); }, copy);
    if (m_document->selectedKey() == copy)
        setState(tr("Added %1, a copy of %2, after it.").arg(quoted(copy), quoted(key)));
}

void DesignPanel::showSelection()
{
    // Marks the whole refill, so that the box's toggled() is not taken for an edit. It is cleared
    // at the end. A return added in between would have to clear it too, or ticking the box would
    // no longer change anything.
    m_showing = true;
    const BarModel &model = m_document->model();
    const QString key = m_document->selectedKey();
    const bool parses = m_document->parses();
    const bool selected = parses && model.entries.contains(key);
    // With no entry selected, value() gives a default ButtonInfo, so the fields do not go on
    // showing the entry chosen before.
    const ButtonInfo info = model.entries.value(key);
    m_selected->setText(!parses ? tr("none: the file does not parse; fix it in an editor first")
                        : selected ? tr("key %1").arg(quoted(key))
                                   : tr("none: choose a button in the bar or a row of the table"));
    for (QWidget *field : std::initializer_list<QWidget *>{m_caption, m_shown, m_action, m_payload, m_icon, m_duplicate, m_remove})
        field->setEnabled(selected);
    // Nothing can be changed or saved in a file that does not parse: say why, where it shows.
    const QString unparsable = tr("The file does not parse: fix it in an editor first");
    // These two need no selected entry, just a text that can be edited.
    for (QPushButton *command : {m_add, m_save}) {
        command->setEnabled(parses);
        if (!parses)
            command->setToolTip(unparsable);
    }
    m_separator->setEnabled(parses);
    if (parses) {
        // Written again on each call, because the loop above replaces both tips while the file
        // does not parse.
        m_add->setToolTip(tr("Adds an entry after the selected one, or at the end (%1)").arg(m_add->property("keys").toString()));
        m_save->setToolTip(tr("Shows what changes, then writes the file (%1)").arg(m_save->property("keys").toString()));
    }
    // A field being typed in already holds the text: setting it again would move the cursor
    // and empty the field's own undo.
    if (m_caption->text() != info.name)
        m_caption->setText(info.name);
    m_shown->setChecked(info.used != ButtonInfoSchema::hiddenUsed);
    // An "opt" that the table does not have gets a row showing its number, since without one the
    // list would have no current row. The row stays in the list, and the search before it keeps a
    // second visit from adding it twice.
    if (m_action->findData(info.opt) < 0)
        m_action->addItem(tr("Nothing (\"opt\": %1)").arg(info.opt), info.opt);
    m_action->setCurrentIndex(m_action->findData(info.opt));
    if (m_payload->text() != info.data)
        m_payload->setText(info.data);
    // An entry can name an image that neither the folder nor the waiting copies have. It is shown
    // as missing, while the item's data keeps the plain name. The next fillImages() clears such
    // rows.
    if (m_icon->findData(info.icon) < 0)
        m_icon->addItem(info.icon + QStringLiteral(" (missing)"), info.icon);
    m_icon->setCurrentIndex(m_icon->findData(info.icon));
    if (m_separator->findData(model.separator) < 0)
        m_separator->addItem(model.separator + QStringLiteral(" (missing)"), model.separator);
    m_separator->setCurrentIndex(m_separator->findData(model.separator));

    // The keys are the buttons' object names: a move trades the entries, the keys stay.
    QStringList moves;
    for (const int direction : {-1, +1}) {
        // Empty at either end of the row and without a selection; the move button is then
        // disabled, and its key with it.
        const QString other = selected ? neighbour(direction) : QString();
        QPushButton *move = direction < 0 ? m_left : m_right;
        move->setEnabled(!other.isEmpty());
        move->setToolTip(other.isEmpty() ? QString()
                                         : tr("Trades the entries under %1 and %2 (%3)")
                                               .arg(quoted(key), quoted(other), move->property("keys").toString()));
        if (!other.isEmpty())
            moves << tr("%1 trades the entries under the keys %2 and %3")
                         .arg(direction < 0 ? tr("Move left") : tr("Move right"), quoted(key), quoted(other));
    }
    m_moves->setText(moves.isEmpty() ? QString()
                                     : moves.join(QStringLiteral("; "))
                         + tr(". The keys stay where they are: they are the buttons' object names."));
    m_showing = false;
}

void DesignPanel::browseImages()
{
    QString start = m_browsed;
    if (start.isEmpty())
        start = m_imageDir.exists() ? m_imageDir.absolutePath() : QFileInfo(m_document->file()).absolutePath();
    // The folder used last can be gone by now, so the path is climbed to the nearest folder that
    // exists: /a/b/c without b leads to /a. The last test ends the climb at the root, which is its
    // own parent.
    while (!start.isEmpty() && !QFileInfo(start).isDir() && start != QFileInfo(start).absolutePath())
        start = QFileInfo(start).absolutePath();
    QFileDialog dialog(this, tr("Icons from a file"), start,
                       tr("Images (*.png *.jpg *.jpeg *.bmp *.gif *.svg *.xpm *.ico);;All files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // Qt's own dialog lists a folder in the background; a platform's dialog has no such model.
    if (const auto *listing = dialog.findChild<QFileSystemModel *>())
        connect(listing, &QFileSystemModel::directoryLoaded, this, &DesignPanel::imagesListed);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList picked = dialog.selectedFiles();
    if (picked.isEmpty())
        return;
    // The next Browse… starts here, even if the images picked now are refused below.
    m_browsed = QFileInfo(picked.constFirst()).absolutePath();
    // Links are resolved on both sides of the comparison below, so the image folder is recognised
    // when it was reached by another path. It is empty when the folder does not exist, and then no
    // pick counts as lying in it.
    const QString folder = m_imageDir.exists() ? m_imageDir.canonicalPath() : QString();
    QStringList names;   // usable as they are, or once copied
    QMap<QString, QString> toCopy;
    QStringList copyNames;
    QStringList refused;
    // A picked file is refused, used as it is, or noted for copying. It is used as it is when it
    // lies in the image folder or when the folder holds the same bytes under the same name.
    for (const QString &path : picked) {
        const QFileInfo file(path);
        const QString name = file.fileName();
        if (ImageFile::header(path).state != ImageFile::State::Readable) {
            refused << tr("%1 is no image the module shows").arg(path);
            continue;
        }
        if (!folder.isEmpty() && file.canonicalPath() == folder) {
            names << name;
            continue;
        }
        const QString there = m_imageDir.absoluteFilePath(name);
        // The source that already stands for this name, from this round first, else from the
        // document. If x.png is picked from two folders with different bytes, the first is taken
        // and the second refused, since both would become the same file.
        const QString pending = toCopy.value(name, m_document->copies().value(name));
        if (QFileInfo::exists(there)) {
            if (!SameFile::bytes(path, there)) {
                refused << tr("%1 holds another %2, which is not replaced: rename yours, or pick that one")
                               .arg(m_imageDir.absolutePath(), name);
                continue;
            }
        } else if (!pending.isEmpty() && QFileInfo(pending).canonicalFilePath() != file.canonicalFilePath()
                   && !SameFile::bytes(path, pending)) {
            refused << tr("another %1 (%2) is copied in already").arg(name, pending);
            continue;
        } else if (!toCopy.contains(name)) {
            // An image that already waits in the document is entered again too, with the path just
            // picked as its source.
            toCopy.insert(name, file.absoluteFilePath());
            copyNames << name;
        }
        names << name;
    }
    if (!refused.isEmpty())
        QMessageBox::warning(this, tr("Some images are not taken"), refused.join(QLatin1Char('\n')) + QLatin1Char('.'));
    if (!toCopy.isEmpty()) {
        QMessageBox question(QMessageBox::Question, tr("Copy into the image folder?"),
                             tr("The module shows only images in %1. Copy %2 there when you save?")
                                 .arg(m_imageDir.absolutePath(), copyNames.join(QStringLiteral(", "))),
                             QMessageBox::Cancel, this);
        question.setObjectName(QStringLiteral("copyimages"));
        QPushButton *copy = question.addButton(tr("C&opy on Save"), QMessageBox::AcceptRole);
        question.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
        question.setDefaultButton(copy);
        question.exec();
        // Cancel, or closing the box, gives up the whole choice, including images that needed no
        // copy.
        if (question.clickedButton() != copy)
            return;
        m_document->addCopies(toCopy);
    }
    if (names.isEmpty())
        return;
    // Where something is to be copied, addCopies() has refilled the lists already through
    // copiesChanged(). Without a copy it is done here, so that an image new in the folder since
    // the last filling is in the list before it is chosen.
    if (toCopy.isEmpty())
        fillImages();
    const auto count = [](const QStringList &images) {
        return images.size() == 1 ? images.constFirst() : tr("%n images", nullptr, int(images.size()));
    };
    const QString copying = toCopy.isEmpty() ? QString() : tr(" Save copies %1 into %2.").arg(count(copyNames), m_imageDir.absolutePath());
    // Several chosen make an entry each, even when only one of them is taken.
    if (picked.size() > 1) {
        addEntriesFor(names, copying);
        return;
    }
    // One image becomes the selected entry's icon.
    const QString key = m_document->selectedKey();
    if (m_document->model().entries.contains(key)) {
        const QByteArray json = ConfigEditor::jsonString(names.constFirst());
        change(tr("icon of %1").arg(quoted(key)), [=](ConfigEditor &e) { return e.setMember(key, QStringLiteral("icon"), json); },
               key);
    }
    setState(toCopy.isEmpty() ? tr("%1 in the lists.").arg(count(names))
                              : tr("%1 in the lists; Save copies %2 into %3.")
                                    .arg(count(names), count(copyNames), m_imageDir.absolutePath()));
}

void DesignPanel::addEntriesFor(const QStringList &images, const QString &copying)
{
    // After the selected entry, else at the end, in the order chosen, each under a key that
    // sorts there as the module sorts keys.
    const QStringList keys = m_document->model().entries.keys();
    const QString selected = m_document->selectedKey();
    const bool afterSelected = keys.contains(selected);
    const int at = afterSelected ? int(keys.indexOf(selected)) : int(keys.size()) - 1;
    // Stays the same for all the images, while previous becomes the key made last. The new keys so
    // follow one another inside the same gap, in the order the images were chosen.
    const QString next = at + 1 < keys.size() ? keys.at(at + 1) : QString();
    QString previous = at >= 0 ? keys.at(at) : QString();
    QVector<QPair<QString, QByteArray>> added;
    for (const QString &image : images) {
        const QString key = EntryKey::between(previous.isNull() ? nullptr : &previous, next.isNull() ? nullptr : &next);
        // The keys are all made before the text is touched, so when one cannot be made, no entry
        // is added at all.
        if (key.isNull()) {
            setState(tr("Not added: no short key sorts between %1 and %2; rename one of them.").arg(quoted(previous), quoted(next)));
            return;
        }
        // Named after its file; no payload yet, which the checker names until it is chosen.
        const QByteArray entry = "{\"name\": " + ConfigEditor::jsonString(QFileInfo(image).completeBaseName())
                               + ", \"used\": 1, \"opt\": 1, \"icon\": " + ConfigEditor::jsonString(image) + ", \"data\": \"\"}";
        added.append({key, entry});
        previous = key;
    }
    // constFirst() needs an entry to be there: browseImages() returns before the call when no name
    // is left.
    const QString first = added.constFirst().first;
    change(
        tr("adding %n entries", nullptr, int(added.size())),
        [=](ConfigEditor &e) {
            // Without a selection the first entry goes in with addEntry(), and from then on each
            // goes after the one just added. All of it is a single edit, so one undo removes the
            // whole group.
            QString after = afterSelected ? selected : QString();
            for (const auto &entry : added) {
                if (!(after.isNull() ? e.addEntry(entry.first, entry.second) : e.addEntryAfter(after, entry.first, entry.second)))
                    return false;
                after = entry.first;
            }
            return true;
        },
        first);
    if (m_document->selectedKey() != first)
        return;
    setState(tr("Added %n entries, one for each image, under the keys %1 to %2.", nullptr, int(added.size()))
                 .arg(quoted(first), quoted(added.constLast().first))
             + copying);
    // The first one's caption comes first: typing names its button.
    m_caption->setFocus(Qt::OtherFocusReason);
    m_caption->selectAll();
}

void DesignPanel::setOwnFile(const QString &why)
{
    // The reason is passed on even when it is empty; the status line is left as it is then.
    m_saving->setOwnFile(why);
    if (!why.isEmpty())
        setState(why + tr(" Save a copy… to design a file of your own."));
}

bool DesignPanel::save()
{
    return m_saving->save();
}

bool DesignPanel::saveCopy()
{
    return m_saving->saveCopy();
}

bool DesignPanel::reloadFile()
{
    return m_saving->reloadFile();
}
