#pragma once

#include "BarSnapshot.h"

#include <QObject>
#include <QPluginLoader>
#include <QPointer>
#include <QSize>

class CPluginWidgetInterface;
class QTextStream;
class QWidget;

// A host for trying the module out. It knows the bar only as Qt does: the plugin
// interface, the widget's signals and slots by name, and the widgets among its children.
class PreviewHost : public QObject
{
    Q_OBJECT

public:
    explicit PreviewHost(QTextStream &out, QObject *parent = nullptr);

    // Loads the module and finds the plugin interface on its root object.
    [[nodiscard]] bool load(const QString &modulePath, QString *error);
    QString modulePath() const;

    // A new bar from the module, its three signals connected to the log. The bar belongs to
    // parent, or to the caller when parent is null.
    QWidget *createBar(QWidget *parent, bool editMode);
    QWidget *bar() const;

    // Host calls, each logged as it is made. They do nothing without a bar.
    void press(int index);
    void check(int index);
    int query();
    // The bar as it stands now; not logged.
    BarSnapshot snapshot() const;
    // The checked position, or -1 when no button is checked; not logged.
    int checkedPosition() const;
    int buttonCount() const;

    // The characters of the bar's captions that no installed font draws.
    QString undrawable() const;
    // The largest screenshot, in pixels: what is beyond it is not drawn.
    static constexpr QSize screenshotMaximum{16384, 4096};
    // error: why not, naming path.
    [[nodiscard]] bool saveScreenshot(const QString &path, qreal scale, QString *error);

    // A line on stdout.
    void print(const QString &line);
    // A line of the host's log: what the host hears and the calls it makes, on stdout too.
    void log(const QString &line);

Q_SIGNALS:
    void logged(const QString &line);

private Q_SLOTS:
    void navigationClicked(const QString &objName, const QString &naviNode);
    void graphClicked(const QString &objName, const QString &graph);
    void externClicked(const QString &objName, const QString &program);

private:
    QTextStream &m_out;
    QPluginLoader m_loader;
    CPluginWidgetInterface *m_plugin = nullptr;
    QPointer<QWidget> m_bar;
};
