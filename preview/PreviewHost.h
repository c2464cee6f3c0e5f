#pragma once

#include <QObject>
#include <QPluginLoader>
#include <QPointer>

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
    bool load(const QString &modulePath, QString *error);
    QString modulePath() const;

    // A new bar from the module, its three signals connected to the log. The bar belongs to
    // parent, or to the caller when parent is null.
    QWidget *createBar(QWidget *parent, bool editMode);
    QWidget *bar() const;

    void press(int index);
    void check(int index);
    int query();

    // One line per button: position, id, key, caption, action and payload; with screen
    // coordinates when the bar is on a display.
    void printSummary(bool onScreen);
    bool saveScreenshot(const QString &path, qreal scale);

    void print(const QString &line);

Q_SIGNALS:
    void printed(const QString &line);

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
