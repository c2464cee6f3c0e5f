// libFuzzer target: arbitrary bytes as the configuration file. Each input is written to
// the place the module reads it from (this program's own data tree), so the whole real
// path runs: the reader opens and parses the file, the widget builds its bar, every
// button is pressed through onButtonClicked, the checked one is queried, and the widget
// is destroyed.
#include "CButtonGroupWidget.h"
#include "DataDirectory.h"
#include "FuzzDataTree.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <cstdint>
#include <cstdlib>

namespace {

QString configPath;

void buildAndPress(const char *data, size_t size)
{
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(data, qint64(size));
    file.close();

    CButtonGroupWidget widget(nullptr, false);
    const int buttons = widget.findChildren<QPushButton *>().size();
    for (int index = -1; index <= buttons; ++index)
        QMetaObject::invokeMethod(&widget, "onButtonClicked", Q_ARG(int, index));
    int checked = -1;
    QMetaObject::invokeMethod(&widget, "getCheckedButton", Q_RETURN_ARG(int, checked));
    if (checked < 0 || (checked > 0 && checked >= buttons))
        std::abort();
}


} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    runInOwnFuzzTree(*argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run; Qt wants exactly one.
    static QApplication app(*argc, *argv);

    prepareFuzzDataTree();
    configPath = DataDirectory::configFilePath();

    // Qt's first bar fills caches that live for the process (fonts, style, image readers):
    // filled here, they are not taken for the first input's leaks.
    const char sample[] = R"({"1": {"name": "Warm-up", "opt": 1, "icon": "i.png"}, "separator": "i.png"})";
    buildAndPress(sample, sizeof(sample) - 1);
    const char broken[] = "{";
    buildAndPress(broken, sizeof(broken) - 1);
    return 0;
}


extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    buildAndPress(reinterpret_cast<const char *>(data), size);
    return 0;
}
