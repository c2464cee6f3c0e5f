// The floors the tools benchmark compares with:
//   bgw-bench-bare cold PNG       a bare Qt program that builds the sample's bar in code (the
//                                 same buttons, icons and separators, no file) and renders
//                                 it to PNG, as the headless preview does: cold start's floor;
//   bgw-bench-bare serve SO       the module SO's own build of the file in its data tree, one
//                                 for each line read, after one build that is not timed,
//                                 printing the milliseconds from createWidget to the bar
//                                 rendered into a pixmap, and the processor milliseconds of
//                                 the same: a process that lives as long as the preview and
//                                 builds when its turn comes, as the preview reloads when its
//                                 turn comes; offscreen, never shown;
//   bgw-bench-bare shown SO       the same as serve, but each bar is built into a window on
//                                 the screen, shown and painted there, and the bar before it
//                                 deleted once the new one is painted, as a plain Qt program
//                                 replaces a bar it shows: reload's and Design's floor.
#include <CPluginWidgetInterface.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPluginLoader>
#include <QPushButton>
#include <QScrollArea>
#include <QTextStream>
#include <QTimer>

#include <cstring>
#include <ctime>
#include <utility>

namespace {

int cold(const QString &png)
{
    const QString images = QCoreApplication::applicationDirPath() + QStringLiteral("/../../data/back_pixmap/");
    const char *const buttons[][2] = {{"Overview", "overview.png"}, {"Trends", "trends.png"}, {"Alarms", "alarms.png"},
                                      {"Site map", "map.png"}, {"Logbook", "logbook.png"}};
    QWidget bar;
    auto *layout = new QHBoxLayout(&bar);
    auto *group = new QButtonGroup(&bar);
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            auto *separator = new QLabel;
            separator->setPixmap(QPixmap(images + QStringLiteral("separator.png")));
            layout->addWidget(separator);
        }
        auto *button = new QPushButton(QIcon(images + QLatin1String(buttons[i][1])), QString::fromUtf8(buttons[i][0]));
        button->setCheckable(true);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    bar.resize(bar.sizeHint().expandedTo(QSize(640, 48)));
    QPixmap pixmap(bar.size());
    bar.render(&pixmap);
    return pixmap.save(png) ? 0 : 1;
}

double processorMs()
{
    timespec now{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

CPluginWidgetInterface *loaded(QPluginLoader &loader, const QString &path)
{
    loader.setFileName(path);
    return qobject_cast<CPluginWidgetInterface *>(loader.instance());
}

// One build from createWidget to the bar painted: milliseconds, and processor milliseconds.
std::pair<double, double> build(CPluginWidgetInterface *plugin)
{
    QElapsedTimer timer;
    timer.start();
    const double processorAtStart = processorMs();
    QWidget *bar = nullptr;
    QObject *object = nullptr;
    plugin->createWidget(nullptr, false, &bar, &object, {});
    bar->resize(bar->sizeHint().expandedTo(QSize(640, 48)));
    QPixmap pixmap(bar->size().boundedTo(QSize(16384, 4096)));
    bar->render(&pixmap, QPoint(), QRegion(QRect(QPoint(), pixmap.size())));
    const std::pair<double, double> spent(double(timer.nsecsElapsed()) / 1e6, processorMs() - processorAtStart);
    delete bar;
    return spent;
}

// A window showing one bar at a time, as a Qt program shows a bar it replaces: the new bar is
// built into the window, laid out and shown, with one paint request for all of it, as the
// preview does; once it is painted the old one is deleted.
class ShownBar : public QObject
{
    Q_OBJECT

public:
    explicit ShownBar(CPluginWidgetInterface *plugin)
        : m_plugin(plugin)
    {
        m_window.resize(1280, 120);
        m_window.show();
    }

    // From createWidget to the new bar painted on the screen: milliseconds, and processor
    // milliseconds.
    std::pair<double, double> build()
    {
        QElapsedTimer timer;
        timer.start();
        const double processorAtStart = processorMs();
        QWidget *old = m_window.takeWidget();
        QWidget *bar = nullptr;
        QObject *object = nullptr;
        m_plugin->createWidget(m_window.viewport(), false, &bar, &object, {});
        bar->setMinimumHeight(48);
        // Laid out before it is shown: a layout of widgets on the screen moves each of them there.
        bar->resize(bar->sizeHint());
        if (QLayout *layout = bar->layout())
            layout->activate();
        bar->installEventFilter(this);
        m_window.setWidget(bar);
        bar->show();
        // One paint request for the whole bar: each widget shown asks for its own, and the
        // window compares each request with all its siblings (2 s at 10,000 entries).
        m_folding = bar;
        qApp->installEventFilter(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        qApp->removeEventFilter(this);
        m_folding = nullptr;
        bar->update();
        QEventLoop painted;
        m_painted = &painted;
        painted.exec();
        m_painted = nullptr;
        const std::pair<double, double> spent(double(timer.nsecsElapsed()) / 1e6, processorMs() - processorAtStart);
        delete old;
        return spent;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_folding)
            return event->type() == QEvent::UpdateLater && watched != m_folding && watched->isWidgetType()
                && m_folding->isAncestorOf(static_cast<QWidget *>(watched));
        // The bar's paint event comes before its buttons are painted and the window is put
        // on the screen: the paint is over once the event loop is back.
        if (event->type() == QEvent::Paint && m_painted) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, m_painted, &QEventLoop::quit);
        }
        return false;
    }

private:
    CPluginWidgetInterface *m_plugin;
    QScrollArea m_window;
    QEventLoop *m_painted = nullptr;
    QWidget *m_folding = nullptr;
};

// Builds when a line is read: offscreen with build, or shown in a window with ShownBar.
template <typename Build> int serveWith(Build build)
{
    QTextStream out(stdout);
    // The first build of a process pays for loading fonts, images and code, as the preview's
    // start does: it is not one of the timed ones.
    (void)build();
    out << "ready" << Qt::endl;
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        const auto spent = build();
        out << spent.first << ' ' << spent.second << Qt::endl;
    }
    return 0;
}

int serve(const QString &path, bool shown)
{
    QPluginLoader loader;
    CPluginWidgetInterface *plugin = loaded(loader, path);
    if (!plugin)
        return 1;
    if (!shown)
        return serveWith([plugin] { return build(plugin); });
    ShownBar bar(plugin);
    return serveWith([&bar] { return bar.build(); });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "cold") == 0)
        return cold(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && (std::strcmp(argv[1], "serve") == 0 || std::strcmp(argv[1], "shown") == 0))
        return serve(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[1], "shown") == 0);
    QTextStream(stderr) << "usage: bgw-bench-bare cold PNG | serve SO | shown SO\n";
    return 2;
}

#include "BareBar.moc"
