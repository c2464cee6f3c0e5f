#pragma once

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

class DesignDocument;

// One change of a design: the text and the selected entry before and after it. The
// keystrokes of one typing run (one field of one entry, until the field is left) are one step.
class TextChange : public QUndoCommand
{
public:
    // run names the typing run the change belongs to; empty for a change of its own.
    TextChange(DesignDocument *document, const QString &what, QByteArray before, QByteArray after, QString keyBefore,
               QString keyAfter, QString run = QString());

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    QString keyAfter() const { return m_keyAfter; }
    QByteArray before() const { return m_before; }
    QByteArray after() const { return m_after; }

private:
    DesignDocument *m_document;
    QByteArray m_before;
    QByteArray m_after;
    QString m_keyBefore;
    QString m_keyAfter;
    QString m_run;
};
