#pragma once

#include <QDir>
#include <QObject>
#include <QString>

class DesignDocument;
class QWidget;

// Design's Save, Save a copy and Reload: the questions in turn (a file a build lays back, a
// change on disk, the diff), the images waiting copied in before the file that names them,
// and one way to say that a save failed.
class SaveFlow : public QObject
{
    Q_OBJECT

public:
    // window: what the questions belong to.
    SaveFlow(DesignDocument *document, const QDir &imageDir, QWidget *window);

    // The file is one a build or an update lays back: why, asked on Save, which offers a copy.
    // Empty: the author's own file.
    void setOwnFile(const QString &why) { m_ownFile = why; }
    // Save's keys, named where Save a copy is pointed at the file itself.
    void setSaveKeys(const QString &keys) { m_saveKeys = keys; }

    // Save, after the diff is shown and confirmed; false when the design is not saved (the
    // author cancelled, or the save failed and said why).
    [[nodiscard]] bool save();
    // Writes the design to a file the author names, which the document designs from then on;
    // false when nothing was written.
    [[nodiscard]] bool saveCopy();
    // Reads the file as it is on disk, after a question naming what it drops when the design
    // is unsaved; false when the author kept the design.
    [[nodiscard]] bool reloadFile();

Q_SIGNALS:
    // What became of the design, for the form's state line.
    void told(const QString &state);

private:
    // The diff from before to after, and Save (or accept) or Cancel.
    bool confirm(const QString &title, const QString &what, const QByteArray &before, const QByteArray &after,
                 const QString &accept);
    // changedMeanwhile, when given, is set instead of a failure when another program's save,
    // waited for, changed the file.
    bool write(bool *changedMeanwhile = nullptr);
    // For a file a build lays back: a copy, Save there all the same, or nothing.
    enum class OwnFileAnswer { Copy, Here, Cancel };
    OwnFileAnswer askOwnFile();
    // Save when the file changed on disk: the design joined with the new text, or the file
    // overwritten, each after the diff; or elsewhere, or dropped.
    bool saveOverAChange();
    // The design joined with the file now, each member both changed chosen by the author.
    bool join();
    // Copies the waiting images that the design names into folder; false with why when one
    // cannot be copied.
    bool copyImages(const QDir &folder, QString *error);
    // The undo steps done, by name.
    QString steps() const;
    // The one way a save fails: "Not saved: error." in the form, and, unless the author
    // chose it, a message box that adds what became of the files. Always false.
    bool fail(const QString &error, const QString &afterwards = QString());

    DesignDocument *m_document;
    QDir m_imageDir;
    QWidget *m_window;
    QString m_ownFile;
    QString m_saveKeys;
};
