/*
 * Goes through the designs that ended windows left for the document's file and asks about each
 * until one is restored. The document supplies the records and acts on the answers; the text on
 * disk is compared with a record's base to choose the wording and the diffs. A record that is
 * turned down is dropped at once and the next is asked about. The first one restored ends the
 * loop: Design mode goes on, the document takes the design, then its waiting images, and the
 * caller gets a status line.
 */
#include "RecoveryQuestion.h"

#include "ConfigFile.h"
#include "DesignDocument.h"
#include "DesignPanel.h"
#include "ReadProblem.h"
#include "RecoveryFile.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace RecoveryQuestion {

QString ask(DesignPanel &panel, QWidget *window, const std::function<void()> &designOn)
{
    DesignDocument *document = panel.document();
    const QString file = document->file();
    // A list of its own, so the index stays good while dropRecovered() works on the document's
    // records.
    const QVector<RecoveryFile::Record> records = document->recovered();
    const QByteArray onDisk = ConfigFile::read(file);
    const QString cannotRead = ReadProblem::of(file);
    for (int i = 0; i < records.size(); ++i) {
        const RecoveryFile::Record &record = records.at(i);
        // An earlier version's record does not say what the design began from.
        const bool changed = !record.early && RecoveryFile::digest(onDisk) != record.baseDigest();
        const QString when = record.written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Both values go in with one arg() call: a file named a%2.json keeps its name, where
        // chained calls would put the time into it.
        QString text = QCoreApplication::translate("RecoveryQuestion", "An earlier preview of %1 ended at %2 with a design that was not saved. Restore it?")
                           .arg(file, when);
        // An early record has no base to compare with, so its diff runs from the disk's text to
        // the design; any other shows the author's edits alone, base to design.
        QString details = record.early
            ? QCoreApplication::translate("RecoveryQuestion", "What the design changes in the file as it is now:\n")
                + QString::fromUtf8(ConfigFile::unifiedDiff(file, onDisk, record.design))
            : QCoreApplication::translate("RecoveryQuestion", "The design (begun %1):\n")
                    .arg(record.began.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                + QString::fromUtf8(ConfigFile::unifiedDiff(file, record.base, record.design));
        if (record.early)
            text += QCoreApplication::translate("RecoveryQuestion", " It was kept by an earlier version of this program in %1, which did not record what the "
                                   "file held when the design began: restored, it replaces the file's text as it is now, as "
                                   "the details show, once you save.")
                        .arg(document->recoveryFolder() + QLatin1Char('/') + record.name);
        if (!record.copies.isEmpty()) {
            details += QCoreApplication::translate("RecoveryQuestion", "\nCopied into the image folder on Save:");
            for (auto copy = record.copies.cbegin(); copy != record.copies.cend(); ++copy)
                details += QStringLiteral("\n  %1 from %2").arg(copy.key(), copy.value());
        }
        // Never true for an early record, whose changed is false. With the file unreadable there
        // is no text to compare, so the second diff is left out.
        if (changed && !cannotRead.isEmpty()) {
            text += QCoreApplication::translate("RecoveryQuestion", " The file cannot be read now (%1), so whether it changed since the design began is not "
                                   "known: restored, the design is kept apart from it.").arg(cannotRead);
        } else if (changed) {
            text += QCoreApplication::translate("RecoveryQuestion", " The file has changed since the design began: restored, the design is kept apart "
                                   "from it, and Save asks how to join the two.");
            details += QCoreApplication::translate("RecoveryQuestion", "\nChanged in the file since:\n")
                + QString::fromUtf8(ConfigFile::unifiedDiff(file, record.base, onDisk));
        }
        QMessageBox question(QMessageBox::Question, QCoreApplication::translate("RecoveryQuestion", "Restore the unsaved design?"), text, QMessageBox::NoButton,
                             window);
        question.setObjectName(QStringLiteral("recovery"));
        question.setDetailedText(details);
        QPushButton *restore = question.addButton(QCoreApplication::translate("RecoveryQuestion", "&Restore"), QMessageBox::AcceptRole);
        question.addButton(QCoreApplication::translate("RecoveryQuestion", "&Discard it"), QMessageBox::DestructiveRole);
        question.exec();
        // Any outcome but Restore drops the record. Neither button has the reject role, so Qt
        // finds no escape button and Esc does not answer by accident.
        if (question.clickedButton() != restore) {
            document->dropRecovered(record);
            continue;
        }
        designOn();
        document->restore(record);
        // Another window's design, if any, waits for the next start.
        for (int later = i + 1; later < records.size(); ++later)
            document->keepRecovered(records.at(later));
        const QStringList gone = document->restoreCopies(record.copies);
        // The brackets round the first choice matter: + binds tighter than ?:, so without them the
        // missing images would be named only when changed is false.
        QString status = (changed ? QCoreApplication::translate("RecoveryQuestion", "Restored the unsaved design; %1 changed since it began: Save asks how "
                                                   "to join them.").arg(file)
                                  : QCoreApplication::translate("RecoveryQuestion", "Restored the unsaved design; Save writes it to %1.").arg(file))
            + (gone.isEmpty() ? QString()
                              : QCoreApplication::translate("RecoveryQuestion", " Not to be found any more, so not copied in: %1; Browse… for them again.")
                                    .arg(gone.join(QStringLiteral(", "))));
        if (changed)
            panel.reread();
        return status;
    }
    // Reached with no records, or with each one discarded.
    return QString();
}

} // namespace RecoveryQuestion
