// Loads the module as a host does, makes a bar, listens to its three signals by name,
// presses a button and prints what it heard. The module reads its data two levels above
// the folder of the running program, so this program sits in <prefix>/bin/<arch>/ of an
// installed tree, beside the module; the folder it is started from does not matter.
#include <ButtonGroupWidget/CPluginWidgetInterface.h>

#include <QApplication>
#include <QJsonObject>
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
    // The path as given: the loader's fileName() is empty when there is no such file.
    const QString modulePath = QCoreApplication::applicationDirPath() + QStringLiteral("/" EXAMPLE_MODULE_NAME);
    QPluginLoader loader(modulePath);
    // The module's version is in its metadata, readable before the module is loaded. Where
    // there is none, loading says why: no such file, not a plugin, built for another Qt.
    const QString version = loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("version")).toString();
    if (version.isEmpty() && !loader.load()) {
        err << "example-host: cannot use " << modulePath << ": " << loader.errorString() << '\n';
        return 1;
    }
    if (version.section(QLatin1Char('.'), 0, 0).toInt() != BUTTONGROUPWIDGET_VERSION_MAJOR) {
        err << "example-host: " << modulePath << " is version " << (version.isEmpty() ? QStringLiteral("unknown") : version)
            << ", and this host is built for " << BUTTONGROUPWIDGET_VERSION_STR << '\n';
        return 1;
    }
    QTextStream(stdout) << "module " << version << '\n';
    auto *plugin = qobject_cast<CPluginWidgetInterface *>(loader.instance());
    if (!plugin) {
        err << "example-host: cannot use " << modulePath << ": " << loader.errorString() << '\n';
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
