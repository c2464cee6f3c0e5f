#include "FieldKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

FieldKeys::FieldKeys(QLineEdit *field)
    : QObject(field)
    , m_field(field)
{
    // Committed, the typing is the design's: the field keeps no undo of its own for it.
    connect(field, &QLineEdit::editingFinished, this, [field] {
        const int cursor = field->cursorPosition();
        field->setText(field->text());
        field->setCursorPosition(cursor);
    });
    field->installEventFilter(this);
}

bool FieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::DeleteEndOfWord) || key->matches(QKeySequence::DeleteStartOfWord)) {
        // The field takes the key, so that no window shortcut on it fires.
        key->accept();
        return true;
    }
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->matches(QKeySequence::Redo);
    if (!undo && !redo)
        return false;
    if (undo ? m_field->isUndoAvailable() : m_field->isRedoAvailable())
        return false;
    // Left unaccepted and kept from the field, the key goes to the window's Undo or Redo.
    key->ignore();
    return true;
}
