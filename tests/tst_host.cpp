// A host as hosts are written against the module: its own copy of the interface
// declaration, frozen as hosts compiled it (not the project's header), and the module
// loaded with QLibrary before Qt's plugin loader, as hosts that probe a file first do.
#include "TestDataTree.h"

#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVector>
#include <QWidget>
#include <QtPlugin>

#include <memory>

// The host's declaration. Its virtual functions, their order and their signatures are what
// hosts in the field were compiled with: the module must keep matching it.
class CPluginWidgetInterface
{
public:
    virtual ~CPluginWidgetInterface() {}
    virtual bool createWidget(QWidget *parent, bool editMode, QWidget **widget, QObject **object,
                              QVector<void *> args) = 0;
    virtual void release() = 0;
};
Q_DECLARE_INTERFACE(CPluginWidgetInterface, "ovra.PluginWidgetInterface/1.0")

namespace {

const QString modulePath = QStringLiteral(BGW_MODULE_PATH);

} // namespace

class HostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void libraryFirstThenPluginLoader();
    void createWidget_data();
    void createWidget();
    void releaseLeavesRootAndWidgetsAlive();

private:
    TestDataTree m_tree;
    QLibrary m_library{modulePath};
    std::unique_ptr<QPluginLoader> m_loader;
    CPluginWidgetInterface *m_plugin = nullptr;
};

void HostTest::initTestCase()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("i.png"));
    m_tree.writeConfig(R"({"1": {"name": "One", "opt": 1, "icon": "i.png", "data": "d1"},
                           "2": {"name": "Two", "opt": 2, "icon": "i.png", "data": "n2"}})");
}

void HostTest::libraryFirstThenPluginLoader()
{
    // Loaded as a plain library first, the module is asked for its metadata through the
    // exported entry point rather than read from the file.
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    QVERIFY(m_library.resolve("qt_plugin_instance"));
    m_loader = std::make_unique<QPluginLoader>(modulePath);
    QObject *root = m_loader->instance();
    QVERIFY2(root, qPrintable(m_loader->errorString()));
    m_plugin = qobject_cast<CPluginWidgetInterface *>(root);
    QVERIFY(m_plugin);
}

void HostTest::createWidget_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<int>("emitted");
    QTest::newRow("top level") << false << false << 1;
    QTest::newRow("with parent") << false << true << 1;
    QTest::newRow("edit mode") << true << true << 0;
}

void HostTest::createWidget()
{
    QFETCH(bool, editMode);
    QFETCH(bool, withParent);
    QFETCH(int, emitted);
    QVERIFY(m_plugin);
    QWidget parent;
    QWidget *widget = nullptr;
    QObject *object = nullptr;
    const QVector<void *> args{reinterpret_cast<void *>(quintptr(0x1234))}; // NOLINT(performance-no-int-to-ptr): a marker the plugin must not read
    QVERIFY(m_plugin->createWidget(withParent ? &parent : nullptr, editMode, &widget, &object, args));
    QScopedPointer<QWidget> owned(withParent ? nullptr : widget);
    QVERIFY(widget);
    QCOMPARE(object, static_cast<QObject *>(widget));
    QCOMPARE(widget->parentWidget(), withParent ? &parent : nullptr);
    QCOMPARE(widget->metaObject()->className(), "CButtonGroupWidget");
    QCOMPARE(widget->findChildren<QPushButton *>().size(), 2);

    QSignalSpy graph(widget, SIGNAL(onGraphClicked(QString, QString)));
    QVERIFY(QMetaObject::invokeMethod(widget, "onButtonClicked", Q_ARG(int, 0)));
    QCOMPARE(graph.size(), emitted);
    if (emitted)
        QCOMPARE(graph.first(), (QVariantList{QStringLiteral("One"), QStringLiteral("d1")}));
}

void HostTest::releaseLeavesRootAndWidgetsAlive()
{
    QVERIFY(m_plugin);
    const QPointer<QObject> root = m_loader->instance();
    QWidget parent;
    QWidget *made = nullptr;
    QObject *object = nullptr;
    QVERIFY(m_plugin->createWidget(&parent, false, &made, &object, {}));
    const QPointer<QWidget> widget = made;

    m_plugin->release();
    m_plugin->release();
    // Whatever release might have scheduled runs now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QTest::qWait(10);

    QVERIFY(root);
    QVERIFY(widget);
    QCOMPARE(widget->findChildren<QPushButton *>().size(), 2);
    QCOMPARE(m_loader->instance(), root.data());
}

QTEST_MAIN(HostTest)
#include "tst_host.moc"
