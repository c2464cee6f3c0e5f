/*
 * An application-wide event filter waits for the next modal dialog's Show event, takes itself out
 * and queues the answer, so that it runs from the dialog's own event loop.
 */
#include "DialogAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

DialogAnswer::DialogAnswer(std::function<void(QWidget *)> answer, QObject *parent)
    : QObject(parent)
    , m_answer(std::move(answer))
{
    qApp->installEventFilter(this);
}

bool DialogAnswer::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isModal())
        return false;
    qApp->removeEventFilter(this);
    QPointer<QDialog> shown(dialog);
    // Show arrives before exec() starts its loop, so a direct call would answer too early.
    QMetaObject::invokeMethod(
        dialog,
        [this, shown] {
            if (shown)
                m_answer(shown);
            deleteLater();
        },
        Qt::QueuedConnection);
    return false;
}

void DialogAnswer::dismiss(QWidget *dialog)
{
    if (auto *shown = qobject_cast<QDialog *>(dialog))
        shown->done(QDialog::Rejected);
}
