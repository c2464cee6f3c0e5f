// Building, rendering, pressing and querying a bar, against what Qt itself costs: the same
// buttons built directly in code, each distinct image decoded once for the bar (the floor) or
// once for the process (the shared floor, for bars that share their images), and the toolbar
// a Qt developer might use instead (the peer). Run: bgw-bench [--smoke] [Google Benchmark flags].
#include "CButtonGroupWidget.h"
#include "HeapMeter.h"
#include "LongRun.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>

namespace {

// The values travel as the second benchmark argument and index iconNames in printSummary, so they
// have to stay 0 and 1.
enum Icons { SharedIcon = 0, IconPerButton = 1 };

QString root()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
}

QString imageDir()
{
    return root() + QStringLiteral("/data/back_pixmap");
}

// With a shared icon the index is ignored; otherwise it is padded to four digits, so 7 gives
// icon0007.png. writeImages and the builders all take the name from here, which keeps the files
// and their users in step.
QString iconName(int i, int icons)
{
    return icons == SharedIcon ? QStringLiteral("shared.png") : QStringLiteral("icon%1.png").arg(i, 4, 10, QLatin1Char('0'));
}

void writeImages(int count)
{
    QDir().mkpath(imageDir());
    QDir().mkpath(root() + QStringLiteral("/data/model"));
    QImage icon(32, 32, QImage::Format_ARGB32);
    // Round -1 writes the shared icon, the rounds from 0 the numbered ones. The mask keeps the hue
    // within 0 to 255 whatever the count: icon 7 gets 259 & 255 = 3, and the shared one -37 & 255
    // = 219.
    for (int i = -1; i < count; ++i) {
        icon.fill(QColor::fromHsv((i * 37) & 255, 200, 200));
        icon.save(imageDir() + QLatin1Char('/') + (i < 0 ? iconName(0, SharedIcon) : iconName(i, IconPerButton)));
    }
    QImage separator(3, 32, QImage::Format_ARGB32);
    separator.fill(Qt::gray);
    separator.save(imageDir() + QStringLiteral("/separator.png"));
}

// The configuration ours reads for n shown entries.
void writeConfig(int n, int icons)
{
    // The object stays open here and is closed as the file is written; since each entry brings its
    // own leading comma, n = 0 still gives valid JSON.
    QByteArray json = "{\"separator\": \"separator.png\"";
    for (int i = 0; i < n; ++i) {
        // Keys are compared as text, so the padding to four digits keeps the entries in numeric
        // order: 0002 stands before 0010, where 2 would come after 10.
        json += ",\n\"" + QByteArray::number(i).rightJustified(4, '0') + "\": {\"name\": \"Display " + QByteArray::number(i)
                + "\", \"used\": 1, \"opt\": 1, \"icon\": \"" + iconName(i, icons).toUtf8() + "\", \"web\": 0, \"data\": \"displays/"
                + QByteArray::number(i) + "\", \"webData\": \"\"}";
    }
    QFile file(root() + QStringLiteral("/data/model/ButtonGroupWidget.json"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(json + "}");
}

// Takes no size: what gets built depends on the configuration last written, so writeConfig has to
// run first with the wanted n and icons.
std::unique_ptr<QWidget> buildOurs()
{
    return std::make_unique<CButtonGroupWidget>(nullptr, false);
}

// How often a floor decodes each distinct image: once for each bar, as a bar that shows the
// images it names does; or once for the process, as bars that share their images do. The
// second is Qt's own pixmap cache, which looks at the file each time and decodes it once.
enum class Decoded { PerBar, PerProcess };

// A floor bar's images: each distinct file decoded once for all the buttons and labels that
// name it, with one icon for all the buttons.
class FloorImages
{
public:
    explicit FloorImages(Decoded decoded)
        : m_decoded(decoded)
    {
    }

    QIcon icon(const QString &path) { return find(path).icon; }
    QPixmap pixmap(const QString &path) { return find(path).pixmap; }

private:
    struct Shown
    {
        QIcon icon;
        QPixmap pixmap;
    };

    const Shown &find(const QString &path)
    {
        const auto known = m_shown.constFind(path);
        if (known != m_shown.constEnd())
            return *known;
        const QPixmap pixmap = m_decoded == Decoded::PerProcess ? QPixmap(path) : QPixmap::fromImage(QImage(path));
        return *m_shown.insert(path, Shown{QIcon(pixmap), pixmap});
    }

    Decoded m_decoded;
    QHash<QString, Shown> m_shown;
};

// The same bar as a Qt developer writes it by hand, with nothing to read but the images.
std::unique_ptr<QWidget> buildFloor(int n, int icons, Decoded decoded)
{
    auto widget = std::make_unique<QWidget>();
    const QDir dir(imageDir());
    FloorImages images(decoded);
    auto *layout = new QHBoxLayout(widget.get());
    auto *group = new QButtonGroup(widget.get());
    QWidget *receiver = widget.get();
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            auto *label = new QLabel;
            label->setPixmap(images.pixmap(dir.absoluteFilePath(QStringLiteral("separator.png"))));
            layout->addWidget(label);
        }
        auto *button = new QPushButton(images.icon(dir.absoluteFilePath(iconName(i, icons))), QStringLiteral("Display %1").arg(i));
        button->setObjectName(QString::number(i).rightJustified(4, QLatin1Char('0')));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setCheckable(true);
        group->addButton(button, i);
        QObject::connect(button, &QPushButton::clicked, receiver, [] {});
        layout->addWidget(button);
    }
    layout->setContentsMargins(0, 0, 0, 0);
    return widget;
}

// Actions in a toolbar instead of buttons in a layout, with the group making them exclusive.
// Separators go before each action but the first, so the count is n - 1 as in the floor.
std::unique_ptr<QWidget> buildPeer(int n, int icons)
{
    auto toolbar = std::make_unique<QToolBar>();
    const QDir dir(imageDir());
    auto *group = new QActionGroup(toolbar.get());
    group->setExclusive(true);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            toolbar->addSeparator();
        QAction *action = toolbar->addAction(QIcon(dir.absoluteFilePath(iconName(i, icons))), QStringLiteral("Display %1").arg(i));
        action->setCheckable(true);
        group->addAction(action);
    }
    return toolbar;
}

// Ours reads what prepare() wrote; the others are built from n and icons alone: "floor"
// decodes each distinct image once for the bar, "shared" once for the process, and "peer" is a
// toolbar.
std::unique_ptr<QWidget> build(const std::string &kind, int n, int icons)
{
    if (kind == "ours")
        return buildOurs();
    if (kind == "floor")
        return buildFloor(n, icons, Decoded::PerBar);
    if (kind == "shared")
        return buildFloor(n, icons, Decoded::PerProcess);
    return buildPeer(n, icons);
}

// Kept apart from build so that callers can write the configuration before their clock starts; for
// the other kinds there is nothing to do.
void prepare(const std::string &kind, int n, int icons)
{
    if (kind == "ours")
        writeConfig(n, icons);
}

// Serves both the build and the render benchmarks. The arguments arrive in the order given to
// Args: size first, then the icon mode. The configuration is written once, before the loop, as
// every iteration reads the same one.
void BM_Build(benchmark::State &state, const std::string &kind, bool render)
{
    const int n = int(state.range(0));
    const int icons = int(state.range(1));
    prepare(kind, n, icons);
    for (auto _ : state) {
        std::unique_ptr<QWidget> widget = build(kind, n, icons);
        if (render) {
            // Gives each button 40 pixels but never less than 640 in all: 10 buttons get 640, 100
            // get 4000. pairedMedians uses the same formula, so the two measurements draw the same
            // size.
            widget->resize(std::max(640, n * 40), 48);
            benchmark::DoNotOptimize(widget->grab());
        }
        // Destroying the widget is kept off the clock; without the explicit reset it would happen
        // at the end of the iteration, with the timer running again.
        state.PauseTiming();
        widget.reset();
        state.ResumeTiming();
    }
}

// Times a call made by slot name through Qt's meta-object system, on one widget built before the
// loop. Only the name onButtonClicked is called with an argument, the last button's id; any other
// slot is called without one and has to return an int.
void BM_Host(benchmark::State &state, const char *slot)
{
    const int n = int(state.range(0));
    const int icons = int(state.range(1));
    writeConfig(n, icons);
    const auto widget = buildOurs();
    const bool press = std::strcmp(slot, "onButtonClicked") == 0;
    int checked = 0;
    for (auto _ : state) {
        if (press)
            QMetaObject::invokeMethod(widget.get(), slot, Q_ARG(int, n - 1));
        else
            QMetaObject::invokeMethod(widget.get(), slot, Q_RETURN_ARG(int, checked));
        benchmark::DoNotOptimize(checked);
    }
}

// Builds (and with render, renders) each kind in turn, round after round, and gives each
// kind's median in milliseconds. Taking turns cancels the drift of a busy machine that
// separate runs would put into the ratios.
std::map<std::string, double> pairedMedians(const std::vector<std::string> &kinds, int n, int icons, bool render)
{
    // Small bars are quick and noisy, so they get more rounds: 300 for n = 10, 30 for n = 100, and
    // the minimum of 7 for n = 1000, where the division gives 3. The inner max keeps n = 0 from
    // dividing by zero.
    const int rounds = std::max(7, 3000 / std::max(n, 1));
    std::map<std::string, std::vector<double>> samples;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string &kind : kinds) {
            // Every round writes the file anew, before the clock starts, so that the disk write is
            // not part of the sample.
            prepare(kind, n, icons);
            const auto start = std::chrono::steady_clock::now();
            std::unique_ptr<QWidget> widget = build(kind, n, icons);
            if (render) {
                widget->resize(std::max(640, n * 40), 48);
                benchmark::DoNotOptimize(widget->grab());
            }
            // The sample is taken while the widget still lives; its destruction at the end of the
            // scope is not timed.
            samples[kind].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::map<std::string, double> medians;
    for (auto &[kind, times] : samples) {
        // nth_element puts just the middle value in its place, which is all a median needs. With 7
        // samples that is index 3; with 300 it is index 150, the upper of the two middle ones.
        const auto middle = std::ptrdiff_t(times.size() / 2);
        std::nth_element(times.begin(), times.begin() + middle, times.end());
        medians[kind] = times[times.size() / 2];
    }
    return medians;
}

// Both figures are in bytes and relative to the heap just before the build. retained is signed
// because the heap can end up smaller than it began.
struct Heap
{
    std::size_t peak;
    long long retained; // what stays on the heap once the widget is gone
};

Heap measureHeap(const std::string &kind, int n, int icons)
{
    prepare(kind, n, icons);
    // One build first, so that Qt's process-wide caches are not charged to the widget.
    build(kind, n, icons).reset();
    const std::size_t before = HeapMeter::live();
    // Starting the peak from the current level keeps an earlier, higher mark out of the difference
    // taken below.
    HeapMeter::resetPeak();
    std::unique_ptr<QWidget> widget = build(kind, n, icons);
    const std::size_t peak = HeapMeter::peak() - before;
    widget.reset();
    return {peak, static_cast<long long>(HeapMeter::live()) - static_cast<long long>(before)};
}

// Keeps every run's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colour and its escape sequences are for a terminal only; output sent to a file or pipe gets
    // the plain table.
    RatioReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The median of the repetitions where there are several, else the one run.
        for (const Run &run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Function name and arguments alone make a key such as press/ours/100/0, the form
            // name() builds for the lookup. The run's full name would also carry a real-time
            // suffix and match nothing. The value is in the unit the benchmark was registered
            // with, milliseconds here.
            if ((single || median) && !run.error_occurred)
                times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        }
    }

    std::map<std::string, double> times;
};

std::string name(const std::string &what, const std::string &kind, int n, int icons)
{
    return what + "/" + kind + "/" + std::to_string(n) + "/" + std::to_string(icons);
}

void printSummary(const RatioReporter &reporter, const std::vector<int> &sizes)
{
    const auto time = [&](const std::string &key) {
        const auto found = reporter.times.find(key);
        return found == reporter.times.end() ? 0.0 : found->second;
    };
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const char *iconNames[] = {"shared", "one per button"};
    std::map<std::pair<int, int>, std::map<std::string, double>> builds;
    std::map<std::pair<int, int>, std::map<std::string, double>> renders;

    std::printf("\nBuilding and building plus first render, medians of paired rounds (ms); the floor decodes each\n"
                "distinct image once for the bar, the shared floor once for the process:\n");
    std::printf("%-15s %5s %8s %8s %8s %8s %9s %9s %9s %8s %8s %8s %9s %9s %10s %10s %9s %10s %10s\n", "icons", "N", "ours", "floor",
                "shared", "peer", "ours/flr", "ours/shr", "ours/peer", "render", "floor", "shared", "ours/flr", "ours/shr", "heap ours",
                "heap flr", "ours/flr", "kept ours", "kept flr");
    for (int icons : {SharedIcon, IconPerButton}) {
        for (int n : sizes) {
            auto &build = builds[{n, icons}] = pairedMedians({"ours", "floor", "shared", "peer"}, n, icons, false);
            auto &render = renders[{n, icons}] = pairedMedians({"ours", "floor", "shared"}, n, icons, true);
            const Heap ours = measureHeap("ours", n, icons);
            const Heap floor = measureHeap("floor", n, icons);
            std::printf("%-15s %5d %8.2f %8.2f %8.2f %8.2f %9.3f %9.3f %9.3f %8.2f %8.2f %8.2f %9.3f %9.3f %10zu %10zu %9.3f "
                        "%10lld %10lld\n",
                        iconNames[icons], n, build["ours"], build["floor"], build["shared"], build["peer"],
                        ratio(build["ours"], build["floor"]), ratio(build["ours"], build["shared"]), ratio(build["ours"], build["peer"]),
                        render["ours"], render["floor"], render["shared"], ratio(render["ours"], render["floor"]),
                        ratio(render["ours"], render["shared"]), ours.peak, floor.peak, ratio(double(ours.peak), double(floor.peak)),
                        ours.retained, floor.retained);
        }
    }

    std::printf("\nHost calls on ours, the last button (us): press = onButtonClicked(N-1), query = getCheckedButton()\n");
    for (int icons : {SharedIcon, IconPerButton}) {
        for (int n : sizes)
            std::printf("%-15s %5d   press %9.2f   query %9.3f\n", iconNames[icons], n,
                        time(name("press", "ours", n, icons)) * 1000, time(name("query", "ours", n, icons)) * 1000);
    }

    if (sizes.size() >= 3) {
        const int from = sizes[1];
        const int to = sizes[2];
        std::printf("\nGrowth from N=%d to N=%d (%.0f is linear):\n", from, to, double(to) / from);
        for (int icons : {SharedIcon, IconPerButton}) {
            std::printf("%-15s build ours %6.2f floor %6.2f   render ours %6.2f floor %6.2f   press %6.2f   query %6.2f\n",
                        iconNames[icons], ratio(builds[{to, icons}]["ours"], builds[{from, icons}]["ours"]),
                        ratio(builds[{to, icons}]["floor"], builds[{from, icons}]["floor"]),
                        ratio(renders[{to, icons}]["ours"], renders[{from, icons}]["ours"]),
                        ratio(renders[{to, icons}]["floor"], renders[{from, icons}]["floor"]),
                        ratio(time(name("press", "ours", to, icons)), time(name("press", "ours", from, icons))),
                        ratio(time(name("query", "ours", to, icons)), time(name("query", "ours", from, icons))));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char *> arguments(argv, argv + argc);
    // --smoke: the smallest size, once and briefly, to show the program still builds and runs.
    // --sizes=a,b,c: other sizes (the growth is printed from the second to the third).
    // --long-run: the heap of a host that makes bars for months, and many bars at once.
    static char shortRuns[] = "--benchmark_min_time=0.01";
    std::vector<int> sizes{10, 100, 1000};
    bool smoke = false;
    bool longRun = false;
    for (auto it = arguments.begin(); it != arguments.end();) {
        if (std::strcmp(*it, "--smoke") == 0) {
            sizes = {10};
            *it = shortRuns;
            smoke = true;
        } else if (std::strcmp(*it, "--long-run") == 0) {
            longRun = true;
            it = arguments.erase(it);
            continue;
        } else if (std::strncmp(*it, "--sizes=", 8) == 0) {
            sizes.clear();
            const QList<QByteArray> given = QByteArray(*it + 8).split(',');
            for (const QByteArray &size : given)
                sizes.push_back(size.toInt());
            it = arguments.erase(it);
            continue;
        }
        ++it;
    }
    int count = int(arguments.size());
    QApplication app(count, arguments.data());
    if (longRun) {
        runLongRun(smoke);
        return 0;
    }

    writeImages(sizes.back());
    // Qt's first widgets load fonts and the style; no benchmark should pay for that.
    prepare("ours", 10, SharedIcon);
    build("ours", 10, SharedIcon).reset();
    build("peer", 10, SharedIcon).reset();
    for (int icons : {SharedIcon, IconPerButton}) {
        for (int n : sizes) {
            for (const char *kind : {"ours", "floor", "shared", "peer"}) {
                benchmark::RegisterBenchmark(("build/" + std::string(kind)).c_str(), BM_Build, std::string(kind), false)
                    ->Args({n, icons})->Unit(benchmark::kMillisecond)->UseRealTime();
            }
            for (const char *kind : {"ours", "floor", "shared"})
                benchmark::RegisterBenchmark(("render/" + std::string(kind)).c_str(), BM_Build, std::string(kind), true)
                    ->Args({n, icons})->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark("press/ours", BM_Host, "onButtonClicked")
                ->Args({n, icons})->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark("query/ours", BM_Host, "getCheckedButton")
                ->Args({n, icons})->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter, sizes);
    benchmark::Shutdown();
    return 0;
}
