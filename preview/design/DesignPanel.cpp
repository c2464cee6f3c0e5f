#include "DesignPanel.h"

#include "BarModel.h"
#include "ButtonInfoSchema.h"
#include "ConfigEditor.h"
#include "ConfigFile.h"
#include "Quoted.h"
#include "RegularFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QUndoCommand>
#include <QVBoxLayout>

class TextChange : public QUndoCommand
{
public:
    TextChange(DesignPanel *panel, const QString &what, QByteArray before, QByteArray after, QString keyBefore, QString keyAfter)
        : QUndoCommand(what)
        , m_panel(panel)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_keyBefore(std::move(keyBefore))
        , m_keyAfter(std::move(keyAfter))
    {
    }

    void redo() override { m_panel->setText(m_after, m_keyAfter); }
    void undo() override { m_panel->setText(m_before, m_keyBefore); }

private:
    DesignPanel *m_panel;
    QByteArray m_before;
    QByteArray m_after;
    QString m_keyBefore;
    QString m_keyAfter;
};

namespace {

QPushButton *button(const QString &text, const QString &name, const QString &tip)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

} // namespace

DesignPanel::DesignPanel(const QString &file, const QDir &imageDir, QWidget *parent)
    : QGroupBox(QStringLiteral("Design"), parent)
    , m_file(file)
    , m_imageDir(imageDir)
    , m_selected(new QLabel)
    , m_caption(new QLineEdit)
    , m_shown(new QCheckBox(QStringLiteral("Shown")))
    , m_action(new QComboBox)
    , m_payload(new QLineEdit)
    , m_icon(new QComboBox)
    , m_moves(new QLabel)
    , m_left(button(QStringLiteral("Move left"), QStringLiteral("moveleft"), QString()))
    , m_right(button(QStringLiteral("Move right"), QStringLiteral("moveright"), QString()))
    , m_remove(button(QStringLiteral("Remove"), QStringLiteral("remove"), QStringLiteral("Removes the entry from the file")))
    , m_state(new QLabel)
{
    setObjectName(QStringLiteral("designpanel"));
    m_selected->setObjectName(QStringLiteral("selected"));
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setToolTip(QStringLiteral("\"name\": the caption, and the first argument of the signal"));
    m_shown->setObjectName(QStringLiteral("shown"));
    m_shown->setToolTip(QStringLiteral("\"used\": 2 hides the entry"));
    m_action->setObjectName(QStringLiteral("action"));
    m_action->setToolTip(QStringLiteral("\"opt\": the signal a press emits"));
    m_action->addItem(QStringLiteral("none (0)"), 0);
    for (int opt = ButtonInfoSchema::OpenGraph; opt <= ButtonInfoSchema::StartExternProgram; ++opt)
        m_action->addItem(QStringLiteral("%1 (%2)").arg(QLatin1String(ButtonInfoSchema::signalName(opt))).arg(opt), opt);
    m_payload->setObjectName(QStringLiteral("payload"));
    m_payload->setToolTip(QStringLiteral("\"data\": the second argument of the signal"));
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setToolTip(QStringLiteral("\"icon\": an image of the image folder ") + imageDir.absolutePath());
    m_icon->setIconSize(QSize(24, 24));
    m_moves->setObjectName(QStringLiteral("moves"));
    m_moves->setWordWrap(true);
    m_state->setObjectName(QStringLiteral("designstate"));
    m_state->setWordWrap(true);

    auto *add = button(QStringLiteral("Add"), QStringLiteral("add"), QStringLiteral("Adds an entry under the next free key"));
    auto *undo = button(QStringLiteral("Undo"), QStringLiteral("undo"), QString());
    auto *redo = button(QStringLiteral("Redo"), QStringLiteral("redo"), QString());
    auto *saveButton = button(QStringLiteral("Save…"), QStringLiteral("save"),
                              QStringLiteral("Shows what changes, then writes the file"));
    auto *saveAsButton = button(QStringLiteral("Save a copy…"), QStringLiteral("saveas"),
                                QStringLiteral("Writes the designed bar to another file"));
    // The stack's own actions carry the standard keys (Ctrl+Z, Ctrl+Shift+Z) for the whole
    // window while Design is shown; the buttons are their faces.
    QAction *undoAction = m_undo.createUndoAction(this);
    QAction *redoAction = m_undo.createRedoAction(this);
    undoAction->setShortcut(QKeySequence::Undo);
    redoAction->setShortcut(QKeySequence::Redo);
    for (QAction *action : {undoAction, redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    undo->setEnabled(false);
    redo->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Entry"), m_selected);
    form->addRow(QStringLiteral("&Caption"), m_caption);
    form->addRow(QString(), m_shown);
    form->addRow(QStringLiteral("&Action"), m_action);
    form->addRow(QStringLiteral("&Payload"), m_payload);
    form->addRow(QStringLiteral("&Icon"), m_icon);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add, m_remove, m_left, m_right, undo, redo, saveButton, saveAsButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_moves);
    layout->addLayout(buttons);
    layout->addWidget(m_state);

    fillImages();

    connect(&m_undo, &QUndoStack::canUndoChanged, undo, &QWidget::setEnabled);
    connect(&m_undo, &QUndoStack::canRedoChanged, redo, &QWidget::setEnabled);
    connect(&m_undo, &QUndoStack::undoTextChanged, undo, [undo](const QString &text) {
        undo->setToolTip(QStringLiteral("Undo ") + text + QStringLiteral(" (") + QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText) + QLatin1Char(')'));
    });
    connect(&m_undo, &QUndoStack::redoTextChanged, redo, [redo](const QString &text) {
        redo->setToolTip(QStringLiteral("Redo ") + text + QStringLiteral(" (") + QKeySequence(QKeySequence::Redo).toString(QKeySequence::NativeText) + QLatin1Char(')'));
    });
    connect(undo, &QPushButton::clicked, &m_undo, &QUndoStack::undo);
    connect(redo, &QPushButton::clicked, &m_undo, &QUndoStack::redo);
    connect(saveButton, &QPushButton::clicked, this, &DesignPanel::save);
    connect(saveAsButton, &QPushButton::clicked, this, &DesignPanel::saveAs);

    const auto member = [this](const char *name, const QByteArray &json) {
        change(QStringLiteral("%1 of %2").arg(QLatin1String(name), quoted(m_key)),
               [=](ConfigEditor &e) { return e.setMember(m_key, QLatin1String(name), json); }, m_key);
    };
    connect(m_caption, &QLineEdit::editingFinished, this, [=] {
        if (!m_showing && m_caption->isModified())
            member("name", ConfigEditor::jsonString(m_caption->text()));
        m_caption->setModified(false);
    });
    connect(m_payload, &QLineEdit::editingFinished, this, [=] {
        if (!m_showing && m_payload->isModified())
            member("data", ConfigEditor::jsonString(m_payload->text()));
        m_payload->setModified(false);
    });
    connect(m_shown, &QCheckBox::toggled, this, [=](bool shown) {
        if (!m_showing)
            member("used", shown ? "1" : "2");
    });
    connect(m_action, QOverload<int>::of(&QComboBox::activated), this, [=](int index) {
        member("opt", QByteArray::number(m_action->itemData(index).toInt()));
    });
    connect(m_icon, QOverload<int>::of(&QComboBox::activated), this, [=](int index) {
        member("icon", ConfigEditor::jsonString(m_icon->itemData(index).toString()));
    });
    connect(add, &QPushButton::clicked, this, [this] {
        const BarModel model = BarModel::fromText(m_text);
        int next = 1;
        for (auto key = model.entries.keyBegin(); key != model.entries.keyEnd(); ++key)
            next = qMax(next, key->toInt() + 1);
        const QString key = QString::number(next);
        const QString icon = m_icon->count() > 1 ? m_icon->itemData(1).toString() : QString();
        const QByteArray entry = R"({"name": "New button", "used": 1, "opt": 1, "icon": )" + ConfigEditor::jsonString(icon)
            + R"(, "data": ""})";
        change(QStringLiteral("adding %1").arg(quoted(key)), [=](ConfigEditor &e) { return e.addEntry(key, entry); }, key);
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const QString key = m_key;
        const QString next = neighbour(+1).isEmpty() ? neighbour(-1) : neighbour(+1);
        change(QStringLiteral("removing %1").arg(quoted(key)), [=](ConfigEditor &e) { return e.removeEntry(key); }, next);
    });
    for (const int direction : {-1, +1}) {
        connect(direction < 0 ? m_left : m_right, &QPushButton::clicked, this, [this, direction] {
            const QString key = m_key;
            const QString other = neighbour(direction);
            change(QStringLiteral("moving %1").arg(quoted(key)), [=](ConfigEditor &e) { return e.swapKeys(key, other); }, other);
        });
    }
    reread();
}

void DesignPanel::change(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter)
{
    ConfigEditor editor(m_text);
    if (!edit(editor)) {
        m_state->setText(QStringLiteral("Not changed: ") + editor.error() + QLatin1Char('.'));
        showSelection();
        return;
    }
    m_undo.push(new TextChange(this, what, m_text, editor.text(), m_key, keyAfter));
}

void DesignPanel::setText(const QByteArray &text, const QString &key)
{
    m_text = text;
    m_key = key;
    m_state->setText(isModified() ? QStringLiteral("Not saved.") : QString());
    showSelection();
    Q_EMIT textChanged();
}

void DesignPanel::select(const QString &key)
{
    m_key = key;
    showSelection();
}

void DesignPanel::reread()
{
    fillImages();
    const QByteArray onDisk = ConfigFile::read(m_file);
    // The file's own text is unchanged (the image folder changed, say): the design and its
    // undo history stay.
    if (onDisk == m_loaded) {
        showSelection();
        return;
    }
    if (isModified()) {
        m_state->setText(QStringLiteral("%1 changed on disk. Your changes are kept; Save asks what to do.").arg(m_file));
        return;
    }
    m_loaded = onDisk;
    m_text = onDisk;
    m_undo.clear();
    showSelection();
}

void DesignPanel::fillImages()
{
    const QSignalBlocker blocker(m_icon);
    m_icon->clear();
    m_icon->addItem(QStringLiteral("(none)"), QString());
    const QStringList images = m_imageDir.entryList(QDir::Files, QDir::Name);
    for (const QString &image : images) {
        const QString path = m_imageDir.absoluteFilePath(image);
        if (RegularFile::is(path) && QImageReader(path).canRead())
            m_icon->addItem(QIcon(path), image, image);
    }
}

QString DesignPanel::neighbour(int direction) const
{
    const BarModel model = BarModel::fromText(m_text);
    for (int i = 0; i < model.buttons.size(); ++i) {
        if (model.buttons.at(i).key != m_key)
            continue;
        const int other = i + direction;
        return other >= 0 && other < model.buttons.size() ? model.buttons.at(other).key : QString();
    }
    return QString();
}

void DesignPanel::showSelection()
{
    m_showing = true;
    const BarModel model = BarModel::fromText(m_text);
    const bool selected = model.entries.contains(m_key);
    const ButtonInfo info = model.entries.value(m_key);
    m_selected->setText(selected ? QStringLiteral("key %1").arg(quoted(m_key))
                                 : QStringLiteral("none: click a button in the bar or a row of the table"));
    for (QWidget *field : std::initializer_list<QWidget *>{m_caption, m_shown, m_action, m_payload, m_icon, m_remove})
        field->setEnabled(selected);
    m_caption->setText(info.name);
    m_shown->setChecked(info.used != ButtonInfoSchema::hiddenUsed);
    const int action = m_action->findData(info.opt);
    if (action < 0)
        m_action->addItem(QStringLiteral("other (%1)").arg(info.opt), info.opt);
    m_action->setCurrentIndex(m_action->findData(info.opt));
    m_payload->setText(info.data);
    if (m_icon->findData(info.icon) < 0)
        m_icon->addItem(info.icon + QStringLiteral(" (missing)"), info.icon);
    m_icon->setCurrentIndex(m_icon->findData(info.icon));

    // The keys are the buttons' object names, and their order is the bar's: say what a move renames.
    QStringList moves;
    for (const int direction : {-1, +1}) {
        const QString other = neighbour(direction);
        QPushButton *move = direction < 0 ? m_left : m_right;
        move->setEnabled(!other.isEmpty());
        move->setToolTip(other.isEmpty() ? QString()
                                         : QStringLiteral("Gives %1 and %2 each other's key").arg(quoted(m_key), quoted(other)));
        if (!other.isEmpty())
            moves << QStringLiteral("%1 swaps the keys %2 and %3")
                         .arg(direction < 0 ? QStringLiteral("Move left") : QStringLiteral("Move right"), quoted(m_key), quoted(other));
    }
    m_moves->setText(moves.isEmpty() ? QString()
                                     : moves.join(QStringLiteral("; ")) + QStringLiteral(". The keys are the buttons' object names."));
    m_showing = false;
}

void DesignPanel::save()
{
    if (!isModified()) {
        m_state->setText(QStringLiteral("Nothing to save."));
        return;
    }
    if (ConfigFile::read(m_file) != m_loaded) {
        QMessageBox conflict(QMessageBox::Warning, QStringLiteral("The file changed"),
                             QStringLiteral("%1 changed on disk since it was loaded. It is not overwritten.").arg(m_file),
                             QMessageBox::Cancel, this);
        QPushButton *reload = conflict.addButton(QStringLiteral("Reload it (drop my changes)"), QMessageBox::DestructiveRole);
        QPushButton *elsewhere = conflict.addButton(QStringLiteral("Save elsewhere…"), QMessageBox::AcceptRole);
        conflict.exec();
        if (conflict.clickedButton() == reload)
            reloadFromDisk();
        else if (conflict.clickedButton() == elsewhere)
            saveAs();
        return;
    }

    QDialog confirm(this);
    confirm.setObjectName(QStringLiteral("confirmsave"));
    confirm.setWindowTitle(QStringLiteral("Save %1?").arg(QFileInfo(m_file).fileName()));
    auto *diff = new QPlainTextEdit(QString::fromUtf8(ConfigFile::unifiedDiff(m_file, m_loaded, m_text)));
    diff->setObjectName(QStringLiteral("diff"));
    diff->setReadOnly(true);
    diff->setLineWrapMode(QPlainTextEdit::NoWrap);
    diff->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &confirm, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &confirm, &QDialog::reject);
    auto *layout = new QVBoxLayout(&confirm);
    layout->addWidget(new QLabel(QStringLiteral("These lines of %1 change:").arg(m_file)));
    layout->addWidget(diff);
    layout->addWidget(buttons);
    confirm.resize(760, 420);
    if (confirm.exec() != QDialog::Accepted)
        return;

    QString error;
    Q_EMIT aboutToSave();
    const bool written = ConfigFile::save(m_file, m_loaded, m_text, &error);
    if (written) {
        m_loaded = m_text;
        m_undo.setClean();
        m_state->setText(QStringLiteral("Saved %1.").arg(m_file));
    }
    Q_EMIT saved();
    if (!written) {
        m_state->setText(QStringLiteral("Not saved: ") + error + QLatin1Char('.'));
        QMessageBox::warning(this, QStringLiteral("Not saved"), error + QStringLiteral(". The file is as it was."));
    }
}

void DesignPanel::saveAs()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save a copy as"), QFileInfo(m_file).absolutePath(),
                                                      QStringLiteral("Configuration (*.json)"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_text) != m_text.size() || !file.commit()) {
        QMessageBox::warning(this, QStringLiteral("Not saved"), QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return;
    }
    m_state->setText(QStringLiteral("Saved a copy as %1; this window still designs %2.").arg(path, m_file));
}

void DesignPanel::reloadFromDisk()
{
    m_loaded = ConfigFile::read(m_file);
    m_undo.clear();
    setText(m_loaded, m_key);
}
