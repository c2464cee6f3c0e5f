#include "TextChange.h"

#include "DesignDocument.h"

namespace {

// Every typing run shares the id; mergeWith tells the runs apart.
constexpr int typingId = 1;

} // namespace

TextChange::TextChange(DesignDocument *document, const QString &what, QByteArray before, QByteArray after, QString keyBefore,
                       QString keyAfter, QString run)
    : QUndoCommand(what)
    , m_document(document)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_keyBefore(std::move(keyBefore))
    , m_keyAfter(std::move(keyAfter))
    , m_run(std::move(run))
{
}

void TextChange::redo()
{
    m_document->setText(m_after, m_keyAfter);
}

void TextChange::undo()
{
    m_document->setText(m_before, m_keyBefore);
}

int TextChange::id() const
{
    return m_run.isEmpty() ? -1 : typingId;
}

bool TextChange::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TextChange *>(other);
    if (next->m_run != m_run || next->m_before != m_after)
        return false;
    // The run's last edit sets the field to all that was typed: it stands for the whole run.
    m_after = next->m_after;
    m_keyAfter = next->m_keyAfter;
    // Typed back to what it was: no step at all.
    setObsolete(m_after == m_before);
    return true;
}
