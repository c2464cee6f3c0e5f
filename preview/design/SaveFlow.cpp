#include "SaveFlow.h"

#include "ConfigFile.h"
#include "DataDirectory.h"
#include "DesignDocument.h"
#include "DesignMerge.h"
#include "MergeQuestion.h"
#include "RegularFile.h"
#include "SameFile.h"
#include "SaveWait.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The files a save writes in their folders: the file, and one in the image folder when images
// are copied there.
QStringList writtenBy(const QString &file, const QDir &imageDir, const QStringList &copies)
{
    QStringList files{file};
    if (!copies.isEmpty())
        files << imageDir.absoluteFilePath(copies.constFirst());
    return files;
}

} // namespace

SaveFlow::SaveFlow(DesignDocument *document, const QDir &imageDir, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_imageDir(imageDir)
    , m_window(window)
{
}

bool SaveFlow::fail(const QString &error, const QString &afterwards)
{
    Q_EMIT told(tr("Not saved: %1.").arg(error));
    if (!afterwards.isEmpty())
        QMessageBox::warning(m_window, tr("Not saved"), tr("%1. %2").arg(error, afterwards));
    return false;
}

bool SaveFlow::confirm(const QString &title, const QString &what, const QByteArray &before, const QByteArray &after,
                       const QString &accept)
{
    QDialog confirm(m_window);
    confirm.setObjectName(QStringLiteral("confirmsave"));
    confirm.setWindowTitle(title);
    const QString file = m_document->file();
    const QString tooWide = ConfigFile::tooWideToShow(before, after);
    auto *diff = new QPlainTextEdit(tooWide.isEmpty() ? QString::fromUtf8(ConfigFile::unifiedDiff(file, before, after)) : tooWide);
    diff->setObjectName(QStringLiteral("diff"));
    diff->setAccessibleName(tr("Changes to %1").arg(QFileInfo(file).fileName()));
    diff->setReadOnly(true);
    diff->setLineWrapMode(QPlainTextEdit::NoWrap);
    diff->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    // Each with its Alt letter, whatever the platform theme's own words.
    buttons->button(QDialogButtonBox::Save)->setText(accept.isEmpty() ? tr("&Save") : accept);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, &confirm, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &confirm, &QDialog::reject);
    auto *layout = new QVBoxLayout(&confirm);
    auto *label = new QLabel(what);
    label->setObjectName(QStringLiteral("what"));
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(diff);
    const QStringList copies = m_document->namedCopies();
    if (!copies.isEmpty()) {
        auto *images = new QLabel(tr("And these images are copied into %1: %2.")
                                      .arg(m_imageDir.absolutePath(), copies.join(QStringLiteral(", "))));
        images->setObjectName(QStringLiteral("copies"));
        images->setWordWrap(true);
        layout->addWidget(images);
    }
    layout->addWidget(buttons);
    confirm.resize(760, 420);
    return confirm.exec() == QDialog::Accepted;
}

bool SaveFlow::write(bool *changedMeanwhile)
{
    const QString file = m_document->file();
    QString error;
    // Another program's save is waited for here, the window alive; the writes below join
    // the writers' locks taken. A wait the author cancelled needs no message box.
    SaveWait wait(m_window);
    if (!wait.take(writtenBy(file, m_imageDir, m_document->namedCopies()), &error))
        return fail(error);
    // What that save wrote is not overwritten unasked: the caller asks, or it is told.
    if (wait.waited() && m_document->changedOnDisk()) {
        if (changedMeanwhile) {
            *changedMeanwhile = true;
            return false;
        }
        return fail(tr("%1 changed on disk while Save waited for the other save; Save again shows the change").arg(file),
                    tr("The file is as the other save left it."));
    }
    // A new bar's image folder is made with it, where the module looks for the images.
    const bool made = m_document->isNew();
    // Made as the file's folders are: no link another user put on the way is followed.
    QString why;
    if (made && !ConfigFile::makeFolders(m_imageDir.absolutePath(), &why))
        return fail(tr("cannot make the image folder %1: %2").arg(m_imageDir.absolutePath(), why),
                    tr("Nothing is written."));
    // The images first: the file saved never names one that is not there.
    if (!copyImages(m_imageDir, &error) || !m_document->save(&error))
        return fail(error, tr("The file is as it was."));
    Q_EMIT told(made ? tr("Made %1; its images go to %2.").arg(file, m_imageDir.absolutePath())
                     : tr("Saved %1.").arg(file));
    return true;
}

bool SaveFlow::copyImages(const QDir &folder, QString *error)
{
    const QStringList copies = m_document->namedCopies();
    if (copies.isEmpty())
        return true;
    QString why;
    if (!ConfigFile::makeFolders(folder.absolutePath(), &why)) {
        *error = tr("cannot make the image folder %1: %2").arg(folder.absolutePath(), why);
        return false;
    }
    for (const QString &name : copies) {
        const QString source = m_document->copies().value(name);
        const QString target = folder.absoluteFilePath(name);
        QByteArray bytes;
        QString problem;
        if (!RegularFile::read(source, &bytes, &problem)) {
            *error = tr("cannot copy %1: %2").arg(source, problem);
            return false;
        }
        // Made meanwhile: the same image is as good; another one is never replaced.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            if (!SameFile::bytes(source, target)) {
                *error = tr("%1 holds another %2 by now; it is not replaced").arg(folder.absolutePath(), name);
                return false;
            }
        } else if (!ConfigFile::create(target, bytes, &problem)) {
            *error = problem;
            return false;
        }
        m_document->copiedIn(name);
    }
    return true;
}

bool SaveFlow::join()
{
    const QString file = m_document->file();
    const DesignMerge merge(m_document->loaded(), m_document->text(), ConfigFile::read(file));
    if (!merge.joinable())
        return fail(tr("%1 or the design does not parse, so they cannot be joined member by member").arg(file),
                    tr("The file is as it was: Overwrite… or Save elsewhere… keeps your design."));
    QVector<bool> mine;
    if (!merge.conflicts().isEmpty()) {
        MergeQuestion question(file, merge.conflicts(), m_window);
        if (question.exec() != QDialog::Accepted)
            return false;
        mine = question.mine();
    }
    QByteArray joined;
    QString error;
    if (!merge.join(mine, &joined, &error))
        return fail(error, tr("The file is as it was."));
    if (joined == merge.theirs()) {
        // Every change of the author's given up, by the author: the file is the design now.
        m_document->takeJoined(merge.theirs(), joined);
        Q_EMIT told(tr("Your changes are given up for the file's; nothing to save."));
        return true;
    }
    const int theirs = int(std::count(mine.cbegin(), mine.cend(), false));
    const QString what = theirs == 0 ? tr("Your changes joined with %1 as it is now; these lines change:").arg(file)
                                     : tr("Your changes joined with %1 as it is now, %n of yours given up for the file's; "
                                          "these lines change:",
                                          nullptr, theirs)
                                           .arg(file);
    if (!confirm(tr("Save %1?").arg(QFileInfo(file).fileName()), what, merge.theirs(), joined, QString()))
        return false;
    m_document->takeJoined(merge.theirs(), joined);
    return !m_document->isModified() || write();
}

bool SaveFlow::saveOverAChange()
{
    const QString file = m_document->file();
    // Short answers: a message box is at most 800 pixels wide on a 1280 screen, and cuts longer ones.
    QMessageBox conflict(QMessageBox::Warning, tr("The file changed"),
                         tr("%1 changed on disk since it was loaded. It is not overwritten. Your changes can be "
                                        "joined with it, member by member, each member both changed chosen by you. Overwrite "
                                        "shows what it loses first; Reload drops your changes.")
                             .arg(file),
                         QMessageBox::Cancel, m_window);
    conflict.setObjectName(QStringLiteral("changed"));
    conflict.setDetailedText(tr("Changed on disk:\n")
                             + QString::fromUtf8(ConfigFile::unifiedDiff(file, m_document->loaded(), ConfigFile::read(file))));
    QPushButton *apply = conflict.addButton(tr("&Apply my changes…"), QMessageBox::AcceptRole);
    QPushButton *overwrite = conflict.addButton(tr("&Overwrite…"), QMessageBox::DestructiveRole);
    QPushButton *elsewhere = conflict.addButton(tr("Save &elsewhere…"), QMessageBox::ActionRole);
    QPushButton *reload = conflict.addButton(tr("&Reload"), QMessageBox::DestructiveRole);
    conflict.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
    conflict.setDefaultButton(apply);
    conflict.exec();
    if (conflict.clickedButton() == apply)
        return join();
    if (conflict.clickedButton() == overwrite) {
        const QByteArray onDisk = ConfigFile::read(file);
        if (!confirm(tr("Overwrite %1?").arg(QFileInfo(file).fileName()),
                     tr("%1 is replaced by your design: the lines marked - are lost, the change made on disk "
                                    "among them.")
                         .arg(file),
                     onDisk, m_document->text(), tr("&Overwrite")))
            return false;
        m_document->takeDisk();
        return !m_document->isModified() || write();
    }
    if (conflict.clickedButton() == reload)
        return reloadFile();
    return conflict.clickedButton() == elsewhere && saveCopy();
}

SaveFlow::OwnFileAnswer SaveFlow::askOwnFile()
{
    QMessageBox question(QMessageBox::Warning, tr("Save into a file the build lays back?"),
                         m_ownFile + tr(" Save a copy of the design elsewhere instead?"), QMessageBox::Cancel,
                         m_window);
    question.setObjectName(QStringLiteral("ownfile"));
    QPushButton *copy = question.addButton(tr("Save a co&py…"), QMessageBox::AcceptRole);
    QPushButton *here = question.addButton(tr("Save &here"), QMessageBox::DestructiveRole);
    question.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
    question.setDefaultButton(copy);
    question.exec();
    if (question.clickedButton() == copy)
        return OwnFileAnswer::Copy;
    return question.clickedButton() == here ? OwnFileAnswer::Here : OwnFileAnswer::Cancel;
}

bool SaveFlow::save()
{
    const QString file = m_document->file();
    if (!m_document->isModified()) {
        Q_EMIT told(tr("Nothing to save."));
        return true;
    }
    if (!m_ownFile.isEmpty()) {
        // A copy saved holds the design: the window designs the copy from then on.
        const OwnFileAnswer answer = askOwnFile();
        if (answer != OwnFileAnswer::Here)
            return answer == OwnFileAnswer::Copy && saveCopy();
    }
    if (m_document->changedOnDisk())
        return saveOverAChange();
    const QString what = m_document->isNew() ? tr("%1 is made with these lines:").arg(file)
                                             : tr("These lines of %1 change:").arg(file);
    if (!confirm(tr("Save %1?").arg(QFileInfo(file).fileName()), what, m_document->loaded(), m_document->text(), QString()))
        return false;
    bool changedMeanwhile = false;
    const bool written = write(&changedMeanwhile);
    // The other save that Save waited for changed the file: asked as any change on disk is.
    return changedMeanwhile ? saveOverAChange() : written;
}

bool SaveFlow::saveCopy()
{
    const QString file = m_document->file();
    // A file a build lays back has no place beside it for the author's own: the home folder.
    const QString start = m_ownFile.isEmpty() ? QFileInfo(file).absolutePath() : QDir::homePath();
    QFileDialog chooser(m_window, tr("Save a copy as"), start, tr("Configuration (*.json)"));
    chooser.setObjectName(QStringLiteral("savecopy"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(QStringLiteral("json"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return false;
    const QString path = chooser.selectedFiles().constFirst();
    // The file itself, under its own or another name: that is Save's, with its diff and its
    // check for a change on disk.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty() && real == QFileInfo(file).canonicalFilePath())
        return fail(tr("%1 is the file this window designs; Save… writes it").arg(path),
                    tr("Save… (%1) shows what changes first.").arg(m_saveKeys));
    QString error;
    // The images waiting go where the copy's module looks for them, beside the copy: never
    // into the first file's folder, which the author did not ask to write (for the sample,
    // the program's own tree).
    const QDir images(DataDirectory::imageDirBeside(path));
    // As on Save, another program's save is waited for with the window alive.
    SaveWait wait(m_window);
    if (!wait.take(writtenBy(path, images, m_document->namedCopies()), &error))
        return fail(error);
    // The images first, as on Save: the copy never names one that is not there.
    const QStringList copied = m_document->namedCopies();
    if (!copyImages(images, &error) || !m_document->saveCopy(path, &error))
        return fail(error, tr("The copy is not made."));
    Q_EMIT told(tr("Saved a copy as %1: this window designs it from now on; %2 is as it was.%3%4")
                    .arg(path, file, copied.isEmpty() ? QString() : tr(" Its images went to %1.").arg(images.absolutePath()),
                         m_ownFile.isEmpty() ? QString() : QLatin1Char(' ') + m_ownFile));
    return true;
}

QString SaveFlow::steps() const
{
    const QUndoStack *stack = m_document->undoStack();
    QStringList done;
    for (int i = 0; i < stack->index(); ++i)
        done << stack->text(i);
    return done.join(QStringLiteral("; "));
}

bool SaveFlow::reloadFile()
{
    const QString file = m_document->file();
    if (m_document->isModified()) {
        QMessageBox question(QMessageBox::Warning, tr("Reload and drop the design?"),
                             tr("Reloading reads %1 as it is on disk and drops the unsaved design (%2).")
                                 .arg(file, steps()),
                             QMessageBox::Cancel, m_window);
        question.setObjectName(QStringLiteral("reload"));
        question.setDetailedText(QString::fromUtf8(ConfigFile::unifiedDiff(file, m_document->loaded(), m_document->text())));
        QPushButton *drop = question.addButton(tr("&Reload and drop"), QMessageBox::DestructiveRole);
        question.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
        question.setDefaultButton(QMessageBox::Cancel);
        question.exec();
        if (question.clickedButton() != drop)
            return false;
    }
    m_document->discard();
    Q_EMIT told(tr("Reloaded %1.").arg(file));
    return true;
}
