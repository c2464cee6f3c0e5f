#pragma once

#include <QObject>

#include <functional>

// Answers the next modal dialog from inside its own event loop, as soon as it is shown.
class DialogAnswer : public QObject
{
    Q_OBJECT

public:
    DialogAnswer(std::function<void(QWidget *)> answer, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(QWidget *)> m_answer;
};
