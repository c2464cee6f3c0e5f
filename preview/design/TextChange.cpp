#include "TextChange.h"

#include "DesignDocument.h"

TextChange::TextChange(DesignDocument *document, const QString &what, QByteArray before, QByteArray after, QString keyBefore,
                       QString keyAfter)
    : QUndoCommand(what)
    , m_document(document)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_keyBefore(std::move(keyBefore))
    , m_keyAfter(std::move(keyAfter))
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
