#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

// How long the author waits for a new bar: from a change of the file, or from the key or the
// click that made an edit in Design, until the bar is painted, in wall time and in this
// thread's processor time. Told in a line of its own for tools that measure the preview; the
// window shows none of it.
class ReloadClock : public QObject
{
    Q_OBJECT

public:
    // sinceFileChange: milliseconds since the file's change that the watcher told last.
    ReloadClock(std::function<qint64()> sinceFileChange, std::function<void(const QString &)> tell);
    ~ReloadClock() override;

    // A reload of the file begins.
    void reloadBegins();
    // An edit of the design begins: what the author waits for from here on, or from the key
    // or the click being handled, which began it.
    void editBegins();
    // The edit, or the text change told, left the design's text as the bar shows it.
    void editUnchanged();
    // The design's text changed: a new bar follows.
    void designChanged();
    // The new bar is painted: the times since what it follows are told.
    void painted();

protected:
    // Notes when each key or click arrives, before any widget handles it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<qint64()> m_sinceFileChange;
    std::function<void(const QString &)> m_tell;
    bool m_reloading = false;
    bool m_designing = false; // a design change waits to be painted
    bool m_editTimed = false; // the clock runs from the start of an edit of the document
    QElapsedTimer m_sinceDesignChange;
    qint64 m_settled = 0; // from the change to the start of the reload
    double m_processorAtChange = 0; // the processor time at the start of the reload or design change
    // The key or click being handled now, and when it arrived.
    bool m_inInput = false;
    QElapsedTimer m_sinceInput;
    double m_processorAtInput = 0;
};
