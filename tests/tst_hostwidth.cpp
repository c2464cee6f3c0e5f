// The bar the preview draws in a host's width is the bar a host of that width shows: the
// preview's screenshot beside a plain host window that loads the module with Qt's plugin
// loader, compared pixel row by pixel row.
#include "CPluginWidgetInterface.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

QProcessEnvironment headless()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return environment;
}

// The copy of a host file that runs beside this test, and so reads this test's data tree.
QString besideTest(int index)
{
    const QString built = QStringLiteral(BGW_HOST_FILES).split(QLatin1Char('|')).at(index);
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(built).fileName();
}

// Qt 6 blends a button's gradient a few levels apart in the preview's screenshot and in a
// pixmap; a bar laid out otherwise differs far more, by a caption, an icon or a frame.
bool samePixel(QRgb a, QRgb b)
{
    const auto near = [](int x, int y) { return std::abs(x - y) <= 16; };
    return near(qRed(a), qRed(b)) && near(qGreen(a), qGreen(b)) && near(qBlue(a), qBlue(b));
}

// "" when both images are the same; else the first row that differs and where.
QString firstDifference(const QImage &preview, const QImage &host)
{
    if (preview.size() != host.size())
        return QStringLiteral("the preview drew %1x%2, the host shows %3x%4")
            .arg(preview.width())
            .arg(preview.height())
            .arg(host.width())
            .arg(host.height());
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) {
            if (!samePixel(preview.pixel(x, y), host.pixel(x, y)))
                return QStringLiteral("row %1 differs from column %2: %3 in the preview, %4 in the host")
                    .arg(y)
                    .arg(x)
                    .arg(preview.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(host.pixel(x, y), 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

} // namespace

class HostWidthTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void previewInAWidthIsTheHostOfThatWidth_data();
    void previewInAWidthIsTheHostOfThatWidth();

private:
    // What a host window of that width, the bar placed across it, shows of the bar.
    QImage hostShows(int width, int height);

    TestDataTree m_tree;
    QTemporaryDir m_scratch;
    std::unique_ptr<QPluginLoader> m_loader;
    CPluginWidgetInterface *m_plugin = nullptr;
};

void HostWidthTest::initTestCase()
{
    QVERIFY(copyBesideTest(QStringLiteral(BGW_HOST_FILES).split(QLatin1Char('|'))));
    QVERIFY(m_scratch.isValid());
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("green.png"), QColor(0, 255, 0), QSize(16, 16));
    m_tree.writeImage(QStringLiteral("sep.png"), QColor(255, 0, 255), QSize(3, 30));
    // Captions of different lengths, so that a squeezed bar is not a scaled one.
    m_tree.writeConfig(R"({
        "separator": "sep.png",
        "1": {"name": "Trends", "used": 1, "opt": 1, "icon": "green.png", "data": "displays/trends"},
        "2": {"name": "Alarms of the second boiler", "used": 1, "opt": 2, "icon": "green.png", "data": "alarms/12_22"},
        "3": {"name": "Start", "used": 1, "opt": 3, "data": "echo hi"},
        "4": {"name": "Feed water and steam", "used": 1, "opt": 1, "icon": "green.png", "data": "displays/feed"}
    })");
    m_loader = std::make_unique<QPluginLoader>(besideTest(1));
    m_plugin = qobject_cast<CPluginWidgetInterface *>(m_loader->instance());
    QVERIFY2(m_plugin, qPrintable(m_loader->errorString()));
}

QImage HostWidthTest::hostShows(int width, int height)
{
    QWidget window;
    QWidget *bar = nullptr;
    QObject *object = nullptr;
    if (!m_plugin->createWidget(&window, false, &bar, &object, {}) || !bar)
        return QImage();
    // The host gives the bar its place, whatever the bar would ask for.
    window.resize(width, height);
    bar->setGeometry(0, 0, width, height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QImage();
    // Drawn as the screen shows it: the window's background, the bar's buttons over it.
    QPixmap pixmap(bar->size());
    pixmap.fill(window.palette().color(QPalette::Window));
    bar->render(&pixmap, QPoint(), QRegion(QRect(QPoint(), bar->size())), QWidget::DrawChildren);
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

void HostWidthTest::previewInAWidthIsTheHostOfThatWidth_data()
{
    QTest::addColumn<int>("width");
    // The bar asks for several hundred pixels: the first squeezes it, the last leaves room.
    QTest::newRow("narrower than the bar") << 180;
    QTest::newRow("about its own width") << 520;
    QTest::newRow("a wide host") << 1400;
}

void HostWidthTest::previewInAWidthIsTheHostOfThatWidth()
{
    QFETCH(int, width);
    const QString shot = m_scratch.filePath(QStringLiteral("bar-%1.png").arg(width));
    const ToolResult result = runTool(besideTest(0),
                                      {QStringLiteral("--host-width"), QString::number(width), QStringLiteral("--screenshot"), shot},
                                      m_scratch.path(), headless());
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QImage preview = QImage(shot).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!preview.isNull());
    QCOMPARE(preview.width(), width);
    const QImage host = hostShows(width, preview.height());
    QVERIFY(!host.isNull());
    const QString difference = firstDifference(preview, host);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(HostWidthTest)
#include "tst_hostwidth.moc"
