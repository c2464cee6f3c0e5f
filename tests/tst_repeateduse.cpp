// Many widgets and many loads of the module leave the live heap where it was.
// Under AddressSanitizer the heap figures are not kept; there LeakSanitizer, which runs
// at exit, proves the same.
#include "CPluginWidgetInterface.h"
#include "TestDataTree.h"

#include <QAccessible>
#include <QFile>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <malloc.h>

namespace {

const QString modulePath = QStringLiteral(BGW_MODULE_PATH);

bool moduleIsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libButtonGroupWidget.so");
}

qint64 liveHeap()
{
    return qint64(mallinfo2().uordblks);
}

bool makeAndDestroy(CPluginWidgetInterface *plugin, int count)
{
    for (int i = 0; i < count; ++i) {
        QWidget *widget = nullptr;
        QObject *object = nullptr;
        if (!plugin->createWidget(nullptr, i % 2 == 0, &widget, &object, {}) || !widget)
            return false;
        QMetaObject::invokeMethod(widget, "onButtonClicked", Q_ARG(int, i % 3));
        delete widget;
    }
    return true;
}

} // namespace

class RepeatedUseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void thousandWidgetsLeaveNoGrowth_data();
    void thousandWidgetsLeaveNoGrowth();
    void loadingTheModuleTenTimesLeavesNoGrowth();
    void accessibilityLeavesWithTheModule();

private:
    TestDataTree m_tree;
};

void RepeatedUseTest::initTestCase()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("i.png"));
}

void RepeatedUseTest::thousandWidgetsLeaveNoGrowth_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::newRow("bar") << QByteArray(R"({"separator": "i.png", "1": {"name": "A", "opt": 1, "icon": "i.png", "data": "a"},
        "2": {"name": "B", "opt": 2, "icon": "i.png", "data": "b2"}, "3": {"name": "C", "opt": 3, "icon": "i.png"}})");
    QTest::newRow("error bar") << QByteArray("{ not json");
}

void RepeatedUseTest::thousandWidgetsLeaveNoGrowth()
{
    QFETCH(QByteArray, config);
    m_tree.writeConfig(config);
    QPluginLoader loader(modulePath);
    loader.setLoadHints(QLibrary::LoadHints());
    auto *plugin = qobject_cast<CPluginWidgetInterface *>(loader.instance());
    QVERIFY2(plugin, qPrintable(loader.errorString()));

    // The first widgets fill Qt's caches (styles, fonts, image readers); they stay.
    QVERIFY(makeAndDestroy(plugin, 50));
    const qint64 before = liveHeap();
    QVERIFY(makeAndDestroy(plugin, 1000));
    const qint64 growth = liveHeap() - before;
    qInfo("live heap growth: %lld bytes", growth);
    // One widget holds several kilobytes: keeping even one in ten would show.
    QVERIFY2(growth < qint64(64) * 1024, qPrintable(QStringLiteral("live heap grew by %1 bytes").arg(growth)));
    QVERIFY(loader.unload());
}

void RepeatedUseTest::loadingTheModuleTenTimesLeavesNoGrowth()
{
    qint64 before = 0;
    for (int round = 0; round < 11; ++round) {
        if (round == 1)
            before = liveHeap();
        // Every other round logs its error, so the logger is set up anew after each unload.
        m_tree.writeConfig(round % 2 ? QByteArray("[") : QByteArray(R"({"1": {"name": "A", "opt": 1, "icon": "i.png"}})"));
        QPluginLoader loader(modulePath);
        // Qt's default hint keeps plugins mapped for the life of the process.
        loader.setLoadHints(QLibrary::LoadHints());
        QPointer<QObject> root = loader.instance();
        auto *plugin = qobject_cast<CPluginWidgetInterface *>(root.data());
        QVERIFY2(plugin, qPrintable(loader.errorString()));
        QVERIFY(makeAndDestroy(plugin, 5));
        // Unloading deletes the root object and unmaps the module.
        QVERIFY(loader.unload());
        QVERIFY(root.isNull());
        QVERIFY(!loader.isLoaded());
        QVERIFY(!moduleIsMapped());
    }
    const qint64 growth = liveHeap() - before;
    qInfo("live heap growth: %lld bytes", growth);
    QVERIFY2(growth < qint64(64) * 1024, qPrintable(QStringLiteral("live heap grew by %1 bytes").arg(growth)));
}

void RepeatedUseTest::accessibilityLeavesWithTheModule()
{
    m_tree.writeConfig(R"({"separator": "i.png", "1": {"name": "A", "opt": 1, "icon": "i.png"}, "2": {"name": "B", "opt": 1}})");
    QWidget hostWindow;
    auto *hostButton = new QPushButton(QStringLiteral("Host's own"), &hostWindow);
    hostButton->setCheckable(true);
    for (int round = 0; round < 2; ++round) {
        QPluginLoader loader(modulePath);
        loader.setLoadHints(QLibrary::LoadHints());
        auto *plugin = qobject_cast<CPluginWidgetInterface *>(loader.instance());
        QVERIFY2(plugin, qPrintable(loader.errorString()));
        QWidget *widget = nullptr;
        QObject *object = nullptr;
        QVERIFY(plugin->createWidget(nullptr, false, &widget, &object, {}));
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->role(), QAccessible::ToolBar);
        QCOMPARE(QAccessible::queryAccessibleInterface(widget->findChild<QPushButton *>())->role(), QAccessible::Button);
        delete widget;
        QVERIFY(loader.unload());
        QVERIFY(!moduleIsMapped());
        // Qt asks every factory for every object: one left behind would now run in unmapped
        // code. Other widgets keep Qt's own view.
        auto *later = new QPushButton(QStringLiteral("Made later"), &hostWindow);
        later->setCheckable(true);
        QCOMPARE(QAccessible::queryAccessibleInterface(later)->role(), QAccessible::CheckBox);
        QCOMPARE(QAccessible::queryAccessibleInterface(hostButton)->role(), QAccessible::CheckBox);
    }
}

QTEST_MAIN(RepeatedUseTest)
#include "tst_repeateduse.moc"
