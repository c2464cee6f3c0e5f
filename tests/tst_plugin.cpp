// A host's view of the module: only the file, Qt's plugin loader and the shared interface.
// This program does not link the widget code.
#include "CPluginWidgetInterface.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <log4cplus/appender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using QueryMetadata = QPluginMetaData (*)();
// In Qt 6 the entry point returns a small struct by value, and in Qt 5 a plain pointer. Both
// overloads reduce that to the block's address, so entryPointsAreStable() can compare two calls
// the same way under either Qt.
const char *metadataBlock(QueryMetadata query)
{
    return reinterpret_cast<const char *>(query().data);
}
#else
using QueryMetadata = const char *(*)();
const char *metadataBlock(QueryMetadata query)
{
    return query();
}
#endif
using Instance = QObject *(*)();

// Built before main() runs, so it is ready when PluginTest's m_loader is initialised from it.
const QString modulePath = QStringLiteral(BGW_MODULE_PATH);

// Keeps the text of each record it is handed, in order, so that a test can count and read what the
// module logged through log4cplus.
class RecordingAppender : public log4cplus::Appender
{
public:
    // destructorImpl() closes the appender through the virtual close(), so it has to run here,
    // while this class's part of the object still exists. In the base destructor it would be too
    // late.
    ~RecordingAppender() override { destructorImpl(); }
    void close() override {}

    QStringList records;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent &event) override
    {
        records << QString::fromStdString(event.getMessage());
    }
};

// Shared storage for keepQtMessage(): a Qt message handler is a plain function pointer and cannot
// capture a list of its own. The caller clears it before use, since it lives as long as the
// process.
QStringList &qtMessages()
{
    static QStringList messages;
    return messages;
}

// Runs on whichever thread logs, and the list has no lock. The one test that installs it waits for
// its worker thread to end before it reads the messages.
void keepQtMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    qtMessages() << message;
}

// A host that sets a level on a log4cplus logger before its first bar, and whose bar logs an
// ERROR record (its configuration is broken). It prints the levels it reads back.
int presetLevelHost(int argc, char *argv[], const char *preset)
{
    // The module makes widgets, so a QApplication has to exist before createWidget() is called.
    QApplication app(argc, argv);
    // Declared before the logger handles, so log4cplus is still set up whenever they are used and
    // when they are destroyed.
    const log4cplus::Initializer initializer;
    // A Logger is a handle: the level is set on the logger it names.
    log4cplus::Logger ovra = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("ovra"));
    log4cplus::Logger root = log4cplus::Logger::getRoot();
    // Any other word, such as "none", leaves both loggers as log4cplus made them.
    if (std::strcmp(preset, "ovra") == 0)
        ovra.setLogLevel(log4cplus::FATAL_LOG_LEVEL);
    else if (std::strcmp(preset, "root") == 0)
        root.setLogLevel(log4cplus::FATAL_LOG_LEVEL);
    // The module is loaded after the level is set. That order is what the calling test is about:
    // the module's own logging set-up meets a choice the host has already made.
    QPluginLoader loader(modulePath);
    auto *plugin = qobject_cast<CPluginWidgetInterface *>(loader.instance());
    // A status of its own for a module that could not be loaded or cast. aLevelTheHostSetIsKept()
    // accepts 0 only.
    if (!plugin)
        return 3;
    QWidget *bar = nullptr;
    // The last pointer may be null because createWidget() skips a null out-parameter. The result
    // is not looked at; bar then simply stays null, and deleting null does nothing.
    plugin->createWidget(nullptr, false, &bar, nullptr, {});
    delete bar;
    // getLogLevel() gives the logger's own level and not the one it inherits. With the preset
    // "root" the line is "ovra -1 root 50000": -1 is log4cplus's NOT_SET and 50000 its FATAL.
    std::printf("ovra %d root %d\n", ovra.getLogLevel(), root.getLogLevel());
    return 0;
}

} // namespace

// Qt Test runs the slots in the order declared here, and a slot ending in _data supplies the rows
// for the one it is named after. The tests share one loaded module and one configuration, so a
// test that changes either has to put it back before it returns.
class PluginTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void loaderReadsTheMetadata();
    void metadataCarriesTheModuleVersion();
    void rootObjectCastsToTheInterface();
    void entryPointsAreStable();
    void rootObjectIsRemadeAfterDeletion();
    void metaCast_data();
    void metaCast();
    void rootObjectHasNoMembersOfItsOwn();
    void createWidget_data();
    void createWidget();
    void createWidgetSkipsANullOutParameter_data();
    void createWidgetSkipsANullOutParameter();
    void widgetsAreIndependent();
    void releaseChangesNothing();

    void exportsOnlyTheEntryPoints();
    void qtPluginInfoReadsTheId();
    void aLevelTheHostSetIsKept_data();
    void aLevelTheHostSetIsKept();
    void aBarMadeOffTheGuiThreadIsSaidOnce();
    // Last: it unloads the module.
    void unloadAsTheGuideSays();

private:
    // Asks the loader on each call and keeps nothing: rootObjectIsRemadeAfterDeletion() deletes
    // the root object, and a stored pointer would dangle from then on.
    CPluginWidgetInterface *interface();

    TestDataTree m_tree;
    // Constructed with the path only; initTestCase() does the loading, where a failure can be
    // reported with the loader's error text.
    QPluginLoader m_loader{modulePath};
};

// If a check fails here, Qt Test runs none of the test functions, so they can rely on a loaded
// module.
void PluginTest::initTestCase()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("i.png"));
    // The later tests count on these two entries: two buttons, with "One" at index 0, whose opt 1
    // makes a press emit onGraphClicked. aLevelTheHostSetIsKept() writes the same text again after
    // it has broken the file.
    m_tree.writeConfig(R"({"1": {"name": "One", "opt": 1, "icon": "i.png"}, "2": {"name": "Two", "opt": 3}})");
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
}

CPluginWidgetInterface *PluginTest::interface()
{
    return qobject_cast<CPluginWidgetInterface *>(m_loader.instance());
}

// The metadata is what a host can read before it trusts the module with a cast. The version check
// masks off the lowest byte: a Qt 5.15.2 has QT_VERSION 0x050F02, and the value expected is
// 0x050F00.
void PluginTest::loaderReadsTheMetadata()
{
    const QJsonObject metaData = m_loader.metaData();
    // The id is compared with the literal text and then with the header's macro. A change to the
    // macro alone passes the second check and fails this one, and such a change would shut out
    // hosts built with the old id.
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(), QStringLiteral("ovra.PluginWidgetInterface/1.0"));
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(), QStringLiteral(CPluginWidgetInterface_iid));
    QCOMPARE(metaData.value(QStringLiteral("className")).toString(), QStringLiteral("CButtonGroupPluginWidget"));
    // Qt 5.15's moc records the major and minor version of the Qt it builds against (no
    // patch level), and "debug" for a debug Qt only.
    QCOMPARE(metaData.value(QStringLiteral("version")).toInt(), int(QT_VERSION & 0xFFFF00));
    QCOMPARE(metaData.value(QStringLiteral("debug")).toBool(), QLibraryInfo::isDebugBuild());
}

void PluginTest::metadataCarriesTheModuleVersion()
{
    // The build's one version, as the module's own metadata object and as the header's macros.
    const QJsonObject own = m_loader.metaData().value(QStringLiteral("MetaData")).toObject();
    // The whole object is compared, so an extra key in the module's metadata fails as well as a
    // wrong version.
    QCOMPARE(own, QJsonObject({{QStringLiteral("version"), QStringLiteral(BGW_VERSION)}}));
    QCOMPARE(QStringLiteral(BUTTONGROUPWIDGET_VERSION_STR), QStringLiteral(BGW_VERSION));
    const QStringList parts = QStringLiteral(BGW_VERSION).split(QLatin1Char('.'));
    // Has to come before the at(2) below, which needs three parts. A failed QCOMPARE returns from
    // the function.
    QCOMPARE(parts.size(), 3);
    // QT_VERSION_CHECK packs one byte per part: "1.2.3" would give 0x010203.
    QCOMPARE(BUTTONGROUPWIDGET_VERSION, QT_VERSION_CHECK(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()));
    QCOMPARE(BUTTONGROUPWIDGET_VERSION_MAJOR, parts.at(0).toInt());
    QCOMPARE(BUTTONGROUPWIDGET_VERSION_MINOR, parts.at(1).toInt());
    QCOMPARE(BUTTONGROUPWIDGET_VERSION_PATCH, parts.at(2).toInt());
}

void PluginTest::rootObjectCastsToTheInterface()
{
    QObject *root = m_loader.instance();
    QVERIFY(root);
    // The class is known here by name only, since the program does not link its code.
    QCOMPARE(root->metaObject()->className(), "CButtonGroupPluginWidget");
    QVERIFY(qobject_cast<CPluginWidgetInterface *>(root));
    // A second call hands back the same object and makes no new one.
    QCOMPARE(m_loader.instance(), root);
}

void PluginTest::entryPointsAreStable()
{
    // A second handle on a library that is already loaded: resolve() just looks the names up, and
    // the handle going out of scope does not unload the module.
    QLibrary library(modulePath);
    auto query = reinterpret_cast<QueryMetadata>(library.resolve(BGW_METADATA_ENTRY_POINT));
    auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
    QVERIFY2(query && instance, qPrintable(library.errorString()));

    const char *block = metadataBlock(query);
    QVERIFY(block);
    // Two calls have to give the same address, not merely equal contents.
    QCOMPARE(metadataBlock(query), block);

    QObject *root = instance();
    QVERIFY(root);
    QCOMPARE(instance(), root);
    // The raw entry point and Qt's loader share one root object. A host may therefore mix both
    // ways in.
    QCOMPARE(m_loader.instance(), root);
}

void PluginTest::rootObjectIsRemadeAfterDeletion()
{
    QLibrary library(modulePath);
    auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
    QVERIFY(instance);

    QWidget *widget = nullptr;
    QObject *object = nullptr;
    QVERIFY(interface()->createWidget(nullptr, false, &widget, &object, {}));
    // Owns the bar from here on. It has no parent and has to outlive the root object that made it,
    // which is deleted below.
    std::unique_ptr<QWidget> bar(widget);

    // A QPointer turns null when its object dies, so the checks can look at it after the delete
    // without touching freed memory.
    QPointer<QObject> first = instance();
    // Deleting through the interface destroys the whole root object.
    delete qobject_cast<CPluginWidgetInterface *>(first.data());
    QVERIFY(first.isNull());

    QPointer<QObject> second = instance();
    QVERIFY(!second.isNull());
    // The entry point keeps the object it remade and does not make another on each call.
    QCOMPARE(instance(), second.data());
    QVERIFY(qobject_cast<CPluginWidgetInterface *>(second.data()));
    // The widget made by the first root object is untouched.
    QCOMPARE(bar->findChildren<QPushButton *>().size(), 2);
}

// The third group matters as much as the others: a host built against another interface version
// has to get null, not a pointer to a class laid out differently.
void PluginTest::metaCast_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected"); // "interface", "object" or "null"

    QTest::newRow("interface name") << QByteArray("CPluginWidgetInterface") << "interface";
    // The interface answers to its C++ name and to its id alike; qobject_cast looks it up by the
    // id.
    QTest::newRow("interface id") << QByteArray("ovra.PluginWidgetInterface/1.0") << "interface";
    QTest::newRow("class name") << QByteArray("CButtonGroupPluginWidget") << "object";
    QTest::newRow("QObject") << QByteArray("QObject") << "object";
    QTest::newRow("other version") << QByteArray("ovra.PluginWidgetInterface/1.1") << "null";
    QTest::newRow("QWidget") << QByteArray("QWidget") << "null";
    QTest::newRow("case differs") << QByteArray("cbuttongrouppluginwidget") << "null";
    QTest::newRow("null name") << QByteArray() << "null";
}

void PluginTest::metaCast()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    QObject *root = m_loader.instance();
    // constData() on a null QByteArray points at an empty string, so the null row has to be turned
    // into a real null pointer by hand.
    void *cast = root->qt_metacast(name.isNull() ? nullptr : name.constData());
    // The interface is a base class beside QObject, so its address may differ from root's. The
    // expected value comes from qobject_cast, and the object rows compare with root itself.
    if (expected == QLatin1String("interface"))
        QCOMPARE(cast, static_cast<void *>(qobject_cast<CPluginWidgetInterface *>(root)));
    else if (expected == QLatin1String("object"))
        QCOMPARE(cast, static_cast<void *>(root));
    else
        QCOMPARE(cast, nullptr);
}

// The counts include inherited members, and each offset is the index at which the class's own
// begin. Equal values mean the class adds none; a single signal of its own would make
// methodCount() one more than methodOffset().
void PluginTest::rootObjectHasNoMembersOfItsOwn()
{
    const QMetaObject *meta = m_loader.instance()->metaObject();
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);
    QCOMPARE(meta->methodCount(), meta->methodOffset());
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    QCOMPARE(meta->enumeratorCount(), meta->enumeratorOffset());
    QCOMPARE(meta->classInfoCount(), meta->classInfoOffset());
}

void PluginTest::createWidget_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<int>("arguments");
    QTest::newRow("top-level") << false << false << 0;
    QTest::newRow("child") << true << false << 0;
    QTest::newRow("child in edit mode") << true << true << 0;
    QTest::newRow("with host arguments") << true << false << 3;
}

void PluginTest::createWidget()
{
    QFETCH(bool, withParent);
    QFETCH(bool, editMode);
    QFETCH(int, arguments);
    QWidget parent;
    // Three arguments become 0xdead0000, 0xdead0001 and 0xdead0002, which are not addresses of
    // anything the test owns.
    QVector<void *> args;
    for (int i = 0; i < arguments; ++i)
        args << reinterpret_cast<void *>(quintptr(0xdead0000 + i)); // NOLINT(performance-no-int-to-ptr): a marker the plugin must not read
    QWidget *widget = nullptr;
    QObject *object = nullptr;

    QVERIFY(interface()->createWidget(withParent ? &parent : nullptr, editMode, &widget, &object, args));
    // With a parent, the parent deletes the bar. Owning it here as well would delete it twice, so
    // the pointer is then left empty.
    std::unique_ptr<QWidget> owned(withParent ? nullptr : widget);
    QVERIFY(widget);
    QCOMPARE(object, static_cast<QObject *>(widget));
    QVERIFY(widget->inherits("CButtonGroupWidget"));
    QCOMPARE(widget->parentWidget(), withParent ? &parent : nullptr);
    QCOMPARE(widget->isWindow(), !withParent);
    // The mask keeps the window type and drops the hint flags. Qt turns a widget without a parent
    // into a Qt::Window by itself.
    QCOMPARE(widget->windowFlags() & Qt::WindowType_Mask, withParent ? Qt::Widget : Qt::Window);
    QCOMPARE(args.size(), arguments);

    // The bar is complete when the call returns, and it answers the host by name.
    const QList<QPushButton *> buttons = widget->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("One"));
    // The string form of the signal is needed because the widget's class is not linked. A
    // signature that does not match leaves the spy invalid, which the next line catches before a
    // count of 0 could be misread.
    QSignalSpy graph(widget, SIGNAL(onGraphClicked(QString, QString)));
    QVERIFY(graph.isValid());
    // Invoked by name on the same thread, so the slot has run and its signals have been counted
    // when the call returns.
    QVERIFY(QMetaObject::invokeMethod(widget, "onButtonClicked", Q_ARG(int, 0)));
    // In edit mode the press still checks the button, but no signal leaves the bar.
    QCOMPARE(graph.count(), editMode ? 0 : 1);
    QVERIFY(buttons.at(0)->isChecked());
}

void PluginTest::createWidgetSkipsANullOutParameter_data()
{
    QTest::addColumn<bool>("wantWidget");
    QTest::addColumn<bool>("wantObject");
    QTest::newRow("no QWidget out-parameter") << false << true;
    QTest::newRow("no QObject out-parameter") << true << false;
    QTest::newRow("neither") << false << false;
}

void PluginTest::createWidgetSkipsANullOutParameter()
{
    QFETCH(bool, wantWidget);
    QFETCH(bool, wantObject);
    // The parent gives the test a way to find the bar when neither out-parameter is passed, and it
    // deletes the bar at the end.
    QWidget parent;
    QWidget *widget = nullptr;
    QObject *object = nullptr;

    QVERIFY(interface()->createWidget(&parent, false, wantWidget ? &widget : nullptr, wantObject ? &object : nullptr, {}));
    // The bar is made all the same, and whichever out-parameter was given holds it.
    const QList<QWidget *> bars = parent.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(bars.size(), 1);
    QVERIFY(bars.first()->inherits("CButtonGroupWidget"));
    // A variable that was not passed has to keep its initial null.
    QCOMPARE(widget, wantWidget ? bars.first() : nullptr);
    QCOMPARE(object, wantObject ? static_cast<QObject *>(bars.first()) : nullptr);
    QCOMPARE(bars.first()->findChildren<QPushButton *>().size(), 2);
}

void PluginTest::widgetsAreIndependent()
{
    QWidget *first = nullptr;
    QWidget *second = nullptr;
    // Filled by both calls and not read: the test tells the bars apart by first and second.
    QObject *object = nullptr;
    QVERIFY(interface()->createWidget(nullptr, false, &first, &object, {}));
    QVERIFY(interface()->createWidget(nullptr, false, &second, &object, {}));
    QVERIFY(first && second && first != second);
    QPointer<QWidget> firstAlive = first;
    QPointer<QWidget> secondAlive = second;
    QPointer<QObject> root = m_loader.instance();

    delete first;
    QVERIFY(firstAlive.isNull());
    QVERIFY(!secondAlive.isNull());
    QVERIFY(!root.isNull());
    QCOMPARE(second->findChildren<QPushButton *>().size(), 2);
    // The survivor is made to change and report its state, which shows more than that its memory
    // is still there.
    QVERIFY(QMetaObject::invokeMethod(second, "setCheckedButton", Q_ARG(int, 1)));
    int checked = -1;
    QVERIFY(QMetaObject::invokeMethod(second, "getCheckedButton", Q_RETURN_ARG(int, checked)));
    QCOMPARE(checked, 1);
    delete second;
}

void PluginTest::releaseChangesNothing()
{
    QPointer<QObject> root = m_loader.instance();
    // Called once before any bar is made and three times after, so neither the first call nor a
    // repeated one may tear anything down.
    interface()->release();
    QWidget *widget = nullptr;
    QObject *object = nullptr;
    QVERIFY(interface()->createWidget(nullptr, false, &widget, &object, {}));
    QPointer<QWidget> alive = widget;
    for (int i = 0; i < 3; ++i)
        interface()->release();
    QVERIFY(!alive.isNull());
    QCOMPARE(widget->findChildren<QPushButton *>().size(), 2);
    QCOMPARE(m_loader.instance(), root.data());
    delete widget;
}

void PluginTest::exportsOnlyTheEntryPoints()
{
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    QVERIFY2(!nm.isEmpty(), "nm (binutils) is not installed");
    const ToolResult result = runTool(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"), modulePath});
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    QStringList symbols;
    // nm prints an address, a type letter and a name, as in "0000000000004a20 T
    // qt_plugin_instance". The last field is the name.
    for (const QString &line : result.out)
        symbols << line.split(QLatin1Char(' '), Qt::SkipEmptyParts).last();
    // Makes the comparison independent of the order nm prints in; the expected list below has to
    // be in sorted order too. Any further exported symbol makes it fail.
    symbols.sort();
    QCOMPARE(symbols, (QStringList{"qt_plugin_instance", BGW_METADATA_ENTRY_POINT}));
}

// Checks the id with Qt's own tool as well, which reads the file in a process apart from this one.
void PluginTest::qtPluginInfoReadsTheId()
{
    const QString tool = qtDirectory(QLibraryInfo::BinariesPath) + QStringLiteral("/qtplugininfo");
    QVERIFY2(QFile::exists(tool), "qtplugininfo (qttools5-dev-tools) is not installed");
    const ToolResult result = runTool(tool, {QStringLiteral("-p"), QStringLiteral("iid"), modulePath});
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out.size(), 1);
    QCOMPARE(result.out.first().trimmed(), QStringLiteral("IID \"ovra.PluginWidgetInterface/1.0\""));
}

void PluginTest::aLevelTheHostSetIsKept_data()
{
    QTest::addColumn<QString>("preset");
    // Whether the bar's ERROR record comes out. FATAL ranks above ERROR, so a logger held at FATAL
    // drops it.
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<int>("ovraLevel");
    QTest::addColumn<int>("rootLevel");
    // The stand-in's own set-up: its appender, log4cplus's levels.
    QTest::newRow("nothing set") << "none" << true << int(log4cplus::NOT_SET_LOG_LEVEL) << int(log4cplus::DEBUG_LOG_LEVEL);
    QTest::newRow("ovra at FATAL") << "ovra" << false << int(log4cplus::FATAL_LOG_LEVEL) << int(log4cplus::DEBUG_LOG_LEVEL);
    // The ovra logger keeps no level of its own here and takes root's, so its record is dropped
    // although its own level still reads as not set.
    QTest::newRow("root at FATAL") << "root" << false << int(log4cplus::NOT_SET_LOG_LEVEL) << int(log4cplus::FATAL_LOG_LEVEL);
}

// In a process of its own each: log4cplus is set up once per process.
void PluginTest::aLevelTheHostSetIsKept()
{
    QFETCH(QString, preset);
    QFETCH(bool, recorded);
    QFETCH(int, ovraLevel);
    QFETCH(int, rootLevel);
    m_tree.writeConfig("{ broken");
    // The test program starts itself; main() sees the option and acts as the host instead of
    // running the tests.
    const ToolResult host = runTool(QCoreApplication::applicationFilePath(), {QStringLiteral("--preset-level"), preset});
    // Restored before the first check, because a failed check returns at once and later tests need
    // the two buttons.
    m_tree.writeConfig(R"({"1": {"name": "One", "opt": 1, "icon": "i.png"}, "2": {"name": "Two", "opt": 3}})");
    QVERIFY2(host.finished && host.exitCode == 0, qPrintable(host.err));
    QCOMPARE(host.err.contains(QLatin1String("CJsonReader error")), recorded);
    QCOMPARE(host.out, QStringList{QStringLiteral("ovra %1 root %2").arg(ovraLevel).arg(rootLevel)});
}

void PluginTest::aBarMadeOffTheGuiThreadIsSaidOnce()
{
    // The shared pointer below owns the appender. This raw one only reaches its records, and it
    // stays valid after removeAppender() because the shared pointer lives to the end of the
    // function.
    auto *recording = new RecordingAppender;
    const log4cplus::SharedAppenderPtr appender(recording);
    log4cplus::Logger ovra = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("ovra"));
    ovra.addAppender(appender);
    qtMessages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepQtMessage);
    // Fetched on the GUI thread, so that a root object still to be made would belong to this
    // thread and not to the worker.
    CPluginWidgetInterface *plugin = interface();
    std::unique_ptr<QThread> worker(QThread::create([plugin] {
        // Two attempts, yet one record is expected: the message is given once and not once per
        // bar.
        for (int i = 0; i < 2; ++i) {
            QWidget *bar = nullptr;
            plugin->createWidget(nullptr, false, &bar, nullptr, {});
            delete bar;
        }
    }));
    worker->start();
    // Once wait() has returned true the worker has ended, so the records and messages can be read
    // without a lock.
    QVERIFY(worker->wait(60000));
    qInstallMessageHandler(previous);
    ovra.removeAppender(appender);
    QCOMPARE(recording->records.size(), 1);
    const QString record = recording->records.constFirst();
    QVERIFY2(record.contains(QLatin1String("GUI thread")), qPrintable(record));
    // Qt warns with "Cannot filter events for objects in a different thread" when an event filter
    // is installed across threads. No such message may appear.
    for (const QString &message : qAsConst(qtMessages()))
        QVERIFY2(!message.contains(QLatin1String("filter"), Qt::CaseInsensitive), qPrintable(message));
}

// What the integrators' guide says of unloading: bars made before keep working, the old root
// object is gone, and a new instance() makes a new one whose bars work.
void PluginTest::unloadAsTheGuideSays()
{
    // This test's own loader goes first, so that the unload below is the module's last.
    QVERIFY(m_loader.unload());
    QPluginLoader loader(modulePath);
    // With this hint unload() leaves the library's code in memory. Without it the bar made below
    // would have no code left to run after the unload.
    QVERIFY(loader.loadHints().testFlag(QLibrary::PreventUnloadHint));
    QPointer<QObject> root = loader.instance();
    auto *plugin = qobject_cast<CPluginWidgetInterface *>(root);
    QVERIFY(plugin);
    QWidget *made = nullptr;
    QVERIFY(plugin->createWidget(nullptr, false, &made, nullptr, {}));
    const std::unique_ptr<QWidget> before(made);

    QVERIFY(loader.unload());
    // unload() deletes the root object, and the QPointer shows it.
    QVERIFY2(root.isNull(), "the root object outlived the unload");
    QSignalSpy heard(before.get(), SIGNAL(onGraphClicked(QString, QString)));
    QVERIFY(QMetaObject::invokeMethod(before.get(), "onButtonClicked", Q_ARG(int, 0)));
    QCOMPARE(heard.count(), 1);

    // instance() on an unloaded loader loads the module again first.
    const QPointer<QObject> again = loader.instance();
    auto *newPlugin = qobject_cast<CPluginWidgetInterface *>(again);
    QVERIFY(newPlugin);
    QWidget *after = nullptr;
    QVERIFY(newPlugin->createWidget(nullptr, false, &after, nullptr, {}));
    const std::unique_ptr<QWidget> owned(after);
    QSignalSpy heardAfter(after, SIGNAL(onGraphClicked(QString, QString)));
    QVERIFY(QMetaObject::invokeMethod(after, "onButtonClicked", Q_ARG(int, 0)));
    QCOMPARE(heardAfter.count(), 1);
    // Leaves the shared loader loaded, as initTestCase() did.
    QVERIFY(m_loader.load());
}

int main(int argc, char *argv[])
{
    // Decided before any QApplication exists, because presetLevelHost() makes its own and a
    // process may have just one. It is given an argc of 1, so Qt does not see the option.
    if (argc == 3 && std::strcmp(argv[1], "--preset-level") == 0)
        return presetLevelHost(1, argv, argv[2]);
    QApplication app(argc, argv);
    PluginTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plugin.moc"
