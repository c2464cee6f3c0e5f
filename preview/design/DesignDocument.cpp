#include "DesignDocument.h"

#include "CheckedFile.h"
#include "ConfigEditor.h"
#include "ConfigFile.h"
#include "TextChange.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A few seconds after the last change: often enough to lose little, seldom enough to cost nothing.
constexpr int recoveryDelayMs = 2000;

} // namespace

DesignDocument::DesignDocument(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
    m_new = !QFileInfo::exists(m_file) && !QFileInfo(m_file).isSymLink();
    m_loaded = ConfigFile::read(m_file);
    m_text = m_loaded;
    m_recoveryDelay.setSingleShot(true);
    m_recoveryDelay.setInterval(recoveryDelayMs);
    connect(&m_recoveryDelay, &QTimer::timeout, this, &DesignDocument::writeRecovery);
}

DesignDocument::~DesignDocument()
{
    // A design that is still unsaved is on its way to the recovery file: finish that.
    if (m_recoveryDelay.isActive())
        writeRecovery();
}

bool DesignDocument::parses() const
{
    if (m_text.trimmed().isEmpty())
        return true;
    QJsonParseError error{};
    return QJsonDocument::fromJson(m_text, &error).isObject() && error.error == QJsonParseError::NoError;
}

void DesignDocument::select(const QString &key)
{
    if (key != m_key)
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
    const QString run = QStringLiteral("%1 %2 %3").arg(m_typingRun).arg(field, m_key);
    return push(what, edit, m_key, run, error);
}

bool DesignDocument::push(const QString &what, const std::function<bool(ConfigEditor &)> &edit, const QString &keyAfter,
                          const QString &run, QString *error)
{
    ConfigEditor editor(m_text);
    if (!edit(editor)) {
        *error = editor.error();
        return false;
    }
    if (editor.text() == m_text) {
        // Nothing to undo: only the selection follows.
        if (keyAfter != m_key)
            select(keyAfter);
        return true;
    }
    m_undo.push(new TextChange(this, what, m_text, editor.text(), m_key, keyAfter, edit, run));
    return true;
}

void DesignDocument::setText(const QByteArray &text, const QString &key)
{
    m_text = text;
    m_key = key;
    if (isModified())
        m_recoveryDelay.start();
    else
        dropRecovery();
    if (isModified() != m_wasModified) {
        m_wasModified = isModified();
        Q_EMIT modifiedChanged(m_wasModified);
    }
    Q_EMIT textChanged();
}

DesignDocument::Reread DesignDocument::reread()
{
    if (m_new && !QFileInfo::exists(m_file))
        return Reread::Unchanged;
    if (!QFileInfo::exists(m_file))
        return isModified() ? Reread::DesignKept : Reread::Missing;
    const QByteArray onDisk = ConfigFile::read(m_file);
    // The file's own text is unchanged (the image folder changed, say): the design and its
    // undo steps stay.
    if (onDisk == m_loaded)
        return Reread::Unchanged;
    if (isModified())
        return Reread::DesignKept;
    m_loaded = onDisk;
    m_undo.clear();
    setText(onDisk, m_key);
    return Reread::Taken;
}

bool DesignDocument::changedOnDisk() const
{
    if (m_new)
        return QFileInfo::exists(m_file) || QFileInfo(m_file).isSymLink();
    return ConfigFile::read(m_file) != m_loaded;
}

void DesignDocument::discard()
{
    m_new = !QFileInfo::exists(m_file) && !QFileInfo(m_file).isSymLink();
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
        m_loaded = m_text;
        m_undo.setClean();
        setText(m_text, m_key);
    }
    Q_EMIT saved();
    return written;
}

bool DesignDocument::saveCopy(const QString &path, QString *error)
{
    return CheckedFile::write(path, m_text, error);
}

QString DesignDocument::recoveryPath() const
{
    const QByteArray key = QFileInfo(m_file).absoluteFilePath().toUtf8();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery/")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) + QStringLiteral(".json");
}

QByteArray DesignDocument::recovered() const
{
    QByteArray text;
    QString ignored;
    if (!ConfigFile::read(recoveryPath(), &text, &ignored) || text == m_loaded)
        return QByteArray();
    return text;
}

void DesignDocument::restore(const QByteArray &text)
{
    endTyping();
    m_undo.push(new TextChange(this, QStringLiteral("restoring the unsaved design"), m_text, text, m_key, m_key, nullptr));
}

void DesignDocument::dropRecovery()
{
    m_recoveryDelay.stop();
    QFile::remove(recoveryPath());
}

void DesignDocument::writeRecovery()
{
    if (!isModified())
        return;
    const QString path = recoveryPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Only this user may read it: a design may name internal programs and nodes.
    if (file.open(QIODevice::WriteOnly) && file.write(m_text) == m_text.size()
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) && file.commit())
        Q_EMIT recoveryWritten();
}
