#include "HeadlessRender.h"

#include "BarSummary.h"
#include "CommandLine.h"
#include "DataDirectory.h"
#include "HostOptions.h"
#include "PreviewCommand.h"
#include "PreviewHost.h"

#include <QTextStream>
#include <QWidget>

#include <memory>

namespace HeadlessRender {

int run(PreviewHost &host, const HostOptions &options)
{
    std::unique_ptr<QWidget> bar(host.createBar(nullptr, options.editMode));
    // In the host's width, squeezed as the host's layout squeezes it.
    if (options.hostWidth > 0)
        bar->resize(options.hostWidth, qMax(bar->sizeHint().height(), 48));
    BarSummary::print(host, DataDirectory::configFilePath(), BarSummary::Detail::Buttons);
    for (int index : qAsConst(options.presses))
        host.press(index);
    host.query();
    const QString path = !options.screenshot.isEmpty() ? options.screenshot : QStringLiteral("bgw-preview.png");
    QString error;
    if (!host.saveScreenshot(path, options.scale, &error)) {
        QTextStream(stderr) << PreviewCommand::name() << ": " << error << '\n';
        return CommandLine::Failed;
    }
    return CommandLine::Success;
}

} // namespace HeadlessRender
