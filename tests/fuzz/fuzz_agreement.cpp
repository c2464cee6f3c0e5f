// Differential libFuzzer target: the checker's model of the bar against a real bar built by
// the module's own code from the same bytes. Any difference aborts with what differs.
#include "BarAgreement.h"
#include "FuzzDataTree.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    runInOwnFuzzTree(*argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);

    prepareFuzzDataTree();
    // Caches that live for the process are filled before the first input.
    if (!barDisagreement(R"({"1": {"name": "Warm-up", "opt": 2, "icon": "i.png"}, "separator": "i.png"})").isEmpty())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString difference = barDisagreement(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!difference.isEmpty()) {
        std::fprintf(stderr, "checker and module disagree: %s\n", difference.toUtf8().constData());
        std::abort();
    }
    return 0;
}
