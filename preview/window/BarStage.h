#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class PreviewHost;
class QPushButton;
class QScrollArea;
class QWidget;

// Where the window shows the bar: a scroll area that holds one bar at a time, made by the
// host. A new bar is made where it is shown, laid out before it is shown and painted with one
// request for all its buttons; the old one can leave the area at once and be deleted once the
// new one is painted, so that deleting thousands of buttons is no part of what the author
// waits for.
class BarStage : public QObject
{
    Q_OBJECT

public:
    explicit BarStage(PreviewHost &host, QObject *parent = nullptr);
    ~BarStage() override;

    // The scroll area, for the window's layout.
    QScrollArea *area() const { return m_area; }
    QWidget *bar() const { return m_bar.data(); }

    // How the bar shown now goes when a new one takes its place.
    enum class OldBar { DeleteNow, DeleteOncePainted };
    // A new bar from the host in place of the one shown, with the same button checked.
    // Returns its buttons.
    QList<QPushButton *> replace(bool editMode, OldBar old);
    // Each bar from now on is laid out in width pixels, as a host of that width lays it out
    // (squeezed where it is narrower than the bar, scrolled where the window is narrower);
    // 0: as wide as the bar asks, or the area is.
    void setHostWidth(int width);
    int hostWidth() const { return m_hostWidth; }

Q_SIGNALS:
    // The bar shown now and its buttons are painted.
    void painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The new bar's widgets ask to be painted with the bar's one request.
    void foldUpdates();

    PreviewHost &m_host;
    QScrollArea *m_area;
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_oldBar; // out of the area, deleted once the new bar is painted
    bool m_foldingUpdates = false;
    int m_hostWidth = 0;
};
