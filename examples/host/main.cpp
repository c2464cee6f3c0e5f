// Loads the module as a host does, makes a bar, listens to its three signals by name,
// presses a button and prints what it heard. The module reads its data two levels above
// this program's folder, so run it from <prefix>/bin/<arch>/ of an installed tree.
#include <CPluginWidgetInterface.h>

#include <QApplication>
#include <QPluginLoader>
#include <QTextStream>
#include <QWidget>

class Listener : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void graph(const QString &objName, const QString &graph) { heard("onGraphClicked", objName, graph); }
    void navigation(const QString &objName, const QString &node) { heard("onNavigationClicked", objName, node); }
    void program(const QString &objName, const QString &program) { heard("onExternClicked", objName, program); }

private:
    static void heard(const char *signal, const QString &objName, const QString &payload)
    {
        QTextStream(stdout) << signal << ' ' << objName << ' ' << payload << '\n';
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    QPluginLoader loader(QStringLiteral(EXAMPLE_MODULE));
    auto *plugin = qobject_cast<CPluginWidgetInterface *>(loader.instance());
    if (!plugin) {
        err << "example-host: cannot use " << loader.fileName() << ": " << loader.errorString() << '\n';
        return 1;
    }
    QWidget window;
    QWidget *bar = nullptr;
    QObject *object = nullptr;
    plugin->createWidget(&window, /*editMode=*/false, &bar, &object, {});

    Listener listener;
    QObject::connect(bar, SIGNAL(onGraphClicked(QString,QString)), &listener, SLOT(graph(QString,QString)));
    QObject::connect(bar, SIGNAL(onNavigationClicked(QString,QString)), &listener, SLOT(navigation(QString,QString)));
    QObject::connect(bar, SIGNAL(onExternClicked(QString,QString)), &listener, SLOT(program(QString,QString)));

    const int index = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    QMetaObject::invokeMethod(bar, "onButtonClicked", Q_ARG(int, index));
    int checked = -1;
    QMetaObject::invokeMethod(bar, "getCheckedButton", Q_RETURN_ARG(int, checked));
    QTextStream(stdout) << "checked " << checked << '\n';
    // Bars go before the module may be unloaded.
    delete bar;
    return 0;
}

#include "main.moc"
