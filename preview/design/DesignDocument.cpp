/*
 * Holds one configuration text with its parsed model and makes changes through undo commands:
 * push() runs an edit on an editor of its own, and the command it pushes brings the new text back
 * through setText(). There the modified state, the design's start time and the recovery timer
 * follow the text. setTextOnly() skips all that and serves to lay a base before a later step. The
 * modified state compares m_text with m_loaded, so m_loaded has to be set before setText()
 * wherever both change.
 */
#include "DesignDocument.h"

#include "BarModel.h"
#include "ButtonInfoSchema.h"
#include "CheckedFile.h"
#include "ImageFile.h"
#include "ConfigEditor.h"
#include "ConfigFile.h"
#include "TextChange.h"

#include <QFileInfo>
#include <QSet>

namespace {

// A few seconds after the last change: often enough to lose little, seldom enough to cost nothing.
std::chrono::milliseconds recoveryDelay{2000};

} // namespace

DesignDocument::DesignDocument(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
    , m_recovery(file)
{
    takeExistence();
    m_loaded = ConfigFile::read(m_file);
    setTextOnly(m_loaded);
    m_recoveryDelay.setSingleShot(true);
    m_recoveryDelay.setInterval(recoveryDelay);
    connect(&m_recoveryDelay, &QTimer::timeout, this, &DesignDocument::writeRecovery);
}

void DesignDocument::setRecoveryDelay(std::chrono::milliseconds delay)
{
    recoveryDelay = delay;
}

DesignDocument::~DesignDocument()
{
    writePendingRecovery();
}

void DesignDocument::writePendingRecovery()
{
    // A design that is still unsaved is on its way to the recovery file: finish that.
    if (m_recoveryDelay.isActive()) {
        m_recoveryDelay.stop();
        writeRecovery();
    }
}

void DesignDocument::setTextOnly(const QByteArray &text)
{
    m_text = text;
    m_model = BarModel::fromText(m_text);
}

bool DesignDocument::parses() const
{
    // A document that parses is an object or an array: Qt parses no other value at the top.
    return m_text.trimmed().isEmpty() || (m_model.parsed() && !m_model.topIsArray);
}

void DesignDocument::addCopies(const QMap<QString, QString> &copies)
{
    for (auto copy = copies.cbegin(); copy != copies.cend(); ++copy)
        m_copies.insert(copy.key(), copy.value());
    copiesSet();
}

QStringList DesignDocument::restoreCopies(const QMap<QString, QString> &copies)
{
    QStringList gone;
    for (auto copy = copies.cbegin(); copy != copies.cend(); ++copy) {
        if (ImageFile::header(copy.value()).state != ImageFile::State::Readable) {
            gone << QStringLiteral("%1 (from %2)").arg(copy.key(), copy.value());
            continue;
        }
        m_copies.insert(copy.key(), copy.value());
    }
    copiesSet();
    return gone;
}

QStringList DesignDocument::namedCopies() const
{
    // The separator names an image too. A waiting image that the design names no more, after an
    // undo for instance, stays in m_copies and is only left out of this list.
    QSet<QString> named{m_model.separator};
    for (const ButtonInfo &info : m_model.entries)
        named.insert(info.icon);
    QStringList copies;
    for (auto copy = m_copies.cbegin(); copy != m_copies.cend(); ++copy) {
        if (named.contains(copy.key()))
            copies << copy.key();
    }
    return copies;
}

void DesignDocument::copiedIn(const QString &name)
{
    if (m_copies.remove(name) > 0)
        copiesSet();
}

void DesignDocument::copiesSet()
{
    // Waiting images alone do not make the design modified, so with the text as loaded no recovery
    // file is due.
    if (isModified())
        m_recoveryDelay.start();
    Q_EMIT copiesChanged();
}

void DesignDocument::select(const QString &key)
{
    // Choosing an entry, even the same one again, ends a typing run.
    endTyping();
    m_key = key;
    Q_EMIT textChanged();
}

bool DesignDocument::change(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter,
                            QString *error)
{
    endTyping();
    return push(what, edit, keyAfter, QString(), error);
}

bool DesignDocument::type(const QString &field, const QString &what, const std::function<bool(ConfigEditor &)> &edit,
                          QString *error)
{
    // Keystrokes with the same run string belong together: it holds the run's number, the field
    // and the key, such as "4 name 10". Once endTyping() has raised the number to 5, the next
    // keystroke in that field carries another string.
    const QString run = QStringLiteral("%1 %2 %3").arg(m_typingRun).arg(field, m_key);
    return push(what, edit, m_key, run, error);
}

bool DesignDocument::push(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter,
                          const QString &run, QString *error)
{
    Q_EMIT changing();
    ConfigEditor editor(m_text);
    if (!edit(editor)) {
        *error = editor.error();
        Q_EMIT unchanged();
        return false;
    }
    if (editor.text() == m_text) {
        // Nothing to undo: only the selection follows.
        if (keyAfter != m_key)
            select(keyAfter);
        Q_EMIT unchanged();
        return true;
    }
    // The step keeps both whole texts and both keys. QUndoStack::push() runs it at once, so the
    // new text is in place when this returns.
    m_undo.push(new TextChange(this, what, m_text, editor.text(), m_key, keyAfter, run));
    return true;
}

void DesignDocument::setText(const QByteArray &text, const QString &key)
{
    // The parse is saved when the text is the same: save(), saveCopy() and takeDisk() pass m_text
    // itself, just to bring the modified state and the recovery file in line with a new m_loaded.
    if (text != m_text)
        setTextOnly(text);
    m_key = key;
    // An undo back to the loaded text comes here as unmodified and drops the recovery file, so
    // that a later window is not offered a design the file holds already.
    if (isModified())
        m_recoveryDelay.start();
    else
        dropRecovery();
    // The signal goes out when the state flips, not at each keystroke. The start time is taken on
    // the flip to modified and cleared on the flip back, so further changes do not move it.
    if (isModified() != m_wasModified) {
        m_wasModified = isModified();
        if (m_wasModified && !m_began.isValid())
            m_began = QDateTime::currentDateTimeUtc();
        else if (!m_wasModified)
            m_began = QDateTime();
        Q_EMIT modifiedChanged(m_wasModified);
    }
    Q_EMIT textChanged();
}

DesignDocument::Reread DesignDocument::reread()
{
    // A bar that was not saved yet has no file to miss, so this comes before the test for a
    // missing one.
    if (m_new && !QFileInfo::exists(m_file))
        return Reread::Unchanged;
    if (!QFileInfo::exists(m_file))
        return isModified() ? Reread::DesignKept : Reread::Missing;
    const QByteArray onDisk = ConfigFile::read(m_file);
    // The file's own text is unchanged (the image folder changed, say): the design and its
    // undo steps stay. A new bar's file that someone made meanwhile, as empty as the window's,
    // is the file from now on, unless a design waits: Save then asks.
    if (onDisk == m_loaded) {
        if (!isModified())
            m_new = false;
        return Reread::Unchanged;
    }
    if (isModified())
        return Reread::DesignKept;
    m_new = false;
    // Set before setText(), which then finds the document unmodified. The undo steps go because
    // they lead back to texts of the old file.
    m_loaded = onDisk;
    m_undo.clear();
    setText(onDisk, m_key);
    return Reread::Taken;
}

bool DesignDocument::changedOnDisk() const
{
    // A new bar's file made meanwhile; or the file that a restored design was made from,
    // removed since.
    if (m_new)
        return ConfigFile::stands(m_file) || !m_loaded.isEmpty();
    return ConfigFile::read(m_file) != m_loaded;
}

void DesignDocument::takeExistence()
{
    m_new = !ConfigFile::stands(m_file);
}

void DesignDocument::discard()
{
    takeExistence();
    m_loaded = ConfigFile::read(m_file);
    m_undo.clear();
    setText(m_loaded, m_key);
    dropRecovery();
}

bool DesignDocument::save(QString *error)
{
    Q_EMIT aboutToSave();
    QStringList notes;
    const bool written = m_new ? ConfigFile::create(m_file, m_text, error) : ConfigFile::save(m_file, m_loaded, m_text, error, &notes);
    if (written) {
        m_new = false;
        // With m_loaded set first, setText() finds the design unmodified and removes its recovery
        // file. The undo steps stay, so undoing past the save makes the design modified again.
        m_loaded = m_text;
        m_undo.setClean();
        setText(m_text, m_key);
    }
    // Emitted after a failed write too, so that aboutToSave() has its counterpart either way.
    Q_EMIT saved();
    return written;
}

bool DesignDocument::saveCopy(const QString &path, QString *error)
{
    if (!CheckedFile::write(path, m_text, error))
        return false;
    endTyping();
    m_file = path;
    m_new = false;
    m_loaded = m_text;
    m_undo.setClean();
    m_recoveryDelay.stop();
    m_recovery.setFile(path);
    m_recoveryProblem.clear();
    // Sent once the path, the loaded text and the recovery file's name are the new ones, so that a
    // slot finds the document on its new file.
    Q_EMIT fileMoved(path);
    setText(m_text, m_key);
    return true;
}

QVector<RecoveryFile::Record> DesignDocument::recovered()
{
    QString problem;
    QVector<RecoveryFile::Record> records = m_recovery.orphans(&problem);
    if (!problem.isEmpty() && problem != m_recoveryProblem) {
        m_recoveryProblem = problem;
        Q_EMIT recoveryFailed(problem);
    }
    const QByteArray onDisk = ConfigFile::read(m_file);
    for (auto record = records.begin(); record != records.end();) {
        // A design the file holds now, or no design at all, has nothing to recover.
        if (record->design == onDisk || record->design == record->base) {
            m_recovery.drop(*record);
            record = records.erase(record);
        } else {
            ++record;
        }
    }
    return records;
}

void DesignDocument::restore(const RecoveryFile::Record &record)
{
    m_recovery.take(record);
    endTyping();
    if (!record.early && RecoveryFile::digest(ConfigFile::read(m_file)) != record.baseDigest()) {
        // Made from a text the file no longer holds: the design stays one of that text, so
        // that Save sees the change on disk and asks.
        m_undo.clear();
        // The base becomes both the loaded and the present text, so undoing the restore leads back
        // to an unmodified document, while changedOnDisk() still finds the file different.
        m_loaded = record.base;
        setTextOnly(record.base);
    }
    m_undo.push(new TextChange(this, tr("restoring the unsaved design"), m_text, record.design, m_key, m_key));
    if (record.began.isValid())
        m_began = record.began;
    if (record.early) {
        m_recoveryDelay.stop();
        if (writeRecovery())
            m_recovery.drop(record);
        else
            m_recovery.leave(record);
    }
}

void DesignDocument::dropRecovered(const RecoveryFile::Record &record)
{
    m_recovery.drop(record);
}

void DesignDocument::keepRecovered(const RecoveryFile::Record &record)
{
    m_recovery.leave(record);
}

void DesignDocument::dropRecovery()
{
    m_recoveryDelay.stop();
    m_recovery.remove();
}

bool DesignDocument::writeRecovery()
{
    if (!isModified())
        return false;
    RecoveryFile::Record record;
    record.file = m_file;
    record.base = m_loaded;
    record.design = m_text;
    record.began = m_began;
    record.copies = m_copies;
    QString problem;
    if (!m_recovery.write(record, &problem)) {
        if (problem != m_recoveryProblem) {
            m_recoveryProblem = problem;
            Q_EMIT recoveryFailed(problem);
        }
        return false;
    }
    m_recoveryProblem.clear();
    Q_EMIT recoveryWritten();
    return true;
}

void DesignDocument::takeJoined(const QByteArray &onDisk, const QByteArray &joined)
{
    endTyping();
    m_undo.clear();
    takeExistence();
    m_loaded = onDisk;
    if (joined == onDisk) {
        setText(onDisk, m_key);
        return;
    }
    // Lays the file's text as the present one without touching the recovery file; the step pushed
    // next leads from it to the joined text.
    setTextOnly(onDisk);
    m_undo.push(new TextChange(this, tr("your changes joined with the file's"), onDisk, joined, m_key, m_key));
}

void DesignDocument::takeDisk()
{
    takeExistence();
    m_loaded = ConfigFile::read(m_file);
    // The text is the same but what it is compared with has moved, so the modified state and the
    // recovery record's base follow here.
    setText(m_text, m_key);
}
