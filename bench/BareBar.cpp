// The floors the tools benchmark compares with, on the offscreen platform:
//   bgw-bench-bare cold PNG       a bare Qt program that builds the sample's bar in code (the
//                                 same buttons, icons and separators, no file) and renders
//                                 it to PNG, as the headless preview does: cold start's floor;
//   bgw-bench-bare module SO COUNT the module SO's own build of the file in its data tree, made
//                                 COUNT times, printing the median milliseconds from
//                                 createWidget to the bar painted, and the median processor
//                                 milliseconds of the same: back-to-back builds, each on the
//                                 caches and the memory the one before left;
//   bgw-bench-bare serve SO       the same build, one for each line read, after one build
//                                 that is not timed: a process that lives as long as the
//                                 preview and builds when its turn comes, as the preview
//                                 reloads when its turn comes. Reload's floor.
#include <CPluginWidgetInterface.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPluginLoader>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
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

int module(const QString &path, int count)
{
    QPluginLoader loader;
    CPluginWidgetInterface *plugin = loaded(loader, path);
    if (!plugin)
        return 1;
    std::vector<double> times;
    std::vector<double> processor;
    for (int i = 0; i < count; ++i) {
        const auto spent = build(plugin);
        times.push_back(spent.first);
        processor.push_back(spent.second);
    }
    QTextStream(stdout) << median(times) << ' ' << median(processor) << '\n';
    return 0;
}

int serve(const QString &path)
{
    QPluginLoader loader;
    CPluginWidgetInterface *plugin = loaded(loader, path);
    if (!plugin)
        return 1;
    QTextStream out(stdout);
    // The first build of a process pays for loading fonts, images and code, as the preview's
    // start does: it is not one of the timed ones.
    (void)build(plugin);
    out << "ready" << Qt::endl;
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        const auto spent = build(plugin);
        out << spent.first << ' ' << spent.second << Qt::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "cold") == 0)
        return cold(QString::fromLocal8Bit(argv[2]));
    bool counted = false;
    const int count = argc == 4 ? QByteArray(argv[3]).toInt(&counted) : 0;
    if (argc == 4 && std::strcmp(argv[1], "module") == 0 && counted && count > 0)
        return module(QString::fromLocal8Bit(argv[2]), count);
    if (argc == 3 && std::strcmp(argv[1], "serve") == 0)
        return serve(QString::fromLocal8Bit(argv[2]));
    QTextStream(stderr) << "usage: bgw-bench-bare cold PNG | module SO COUNT | serve SO\n";
    return 2;
}
