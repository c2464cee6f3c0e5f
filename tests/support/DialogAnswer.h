#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Answers the next modal dialog from inside its own event loop, as soon as it is shown.
class DialogAnswer : public QObject
{
    Q_OBJECT

public:
    DialogAnswer(std::function<void(QWidget *)> answer, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Ends a dialog that was not foreseen, whatever its buttons: a message box's last button
    // may be "Show Details…", which leaves it open and the test waiting.
    static void dismiss(QWidget *dialog);

private:
    std::function<void(QWidget *)> m_answer;
};
