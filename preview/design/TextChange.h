#pragma once

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

#include <functional>

class ConfigEditor;
class DesignDocument;

// One change of a design: the text and the selected entry before and after it, and the
// engine's edit that made it, so that it can be made again on another text. The keystrokes
// of one typing run (one field of one entry, until the field is left) are one step.
class TextChange : public QUndoCommand
{
public:
    using Edit = std::function<bool(ConfigEditor &)>;

    // run names the typing run the change belongs to; empty for a change of its own.
    TextChange(DesignDocument *document, const QString &what, QByteArray before, QByteArray after, QString keyBefore,
               QString keyAfter, Edit edit, QString run = QString());

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    // The edit, made on another text; null for a change that is no edit (a restored design).
    const Edit &edit() const { return m_edit; }
    QString keyAfter() const { return m_keyAfter; }
    QByteArray before() const { return m_before; }
    QByteArray after() const { return m_after; }

private:
    DesignDocument *m_document;
    QByteArray m_before;
    QByteArray m_after;
    QString m_keyBefore;
    QString m_keyAfter;
    Edit m_edit;
    QString m_run;
};
