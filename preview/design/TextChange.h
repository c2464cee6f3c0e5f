#pragma once

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

class DesignDocument;

// One change of a design: the text and the selected entry before and after it.
class TextChange : public QUndoCommand
{
public:
    TextChange(DesignDocument *document, const QString &what, QByteArray before, QByteArray after, QString keyBefore,
               QString keyAfter);

    void redo() override;
    void undo() override;

private:
    DesignDocument *m_document;
    QByteArray m_before;
    QByteArray m_after;
    QString m_keyBefore;
    QString m_keyAfter;
};
