#pragma once

#include <QObject>

class QLineEdit;

// The design's keys in one of the form's text fields. Undo and Redo (Ctrl+Z, Ctrl+Shift+Z)
// act on the field's own typing while there is some since the field was last committed
// (Return, or leaving it), and on the design after that; Ctrl+Del and Ctrl+Backspace
// delete a word, as in any text field, instead of reaching the window's commands.
class FieldKeys : public QObject
{
    Q_OBJECT

public:
    explicit FieldKeys(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
};
