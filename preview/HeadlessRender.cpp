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
    // In the host's width, the bar is placed in a window as a host places it: a bar that is a
    // window of its own keeps its buttons at their own widths and cuts the last ones off, where
    // a host squeezes them all.
    const std::unique_ptr<QWidget> hostWindow = options.hostWidth > 0 ? std::make_unique<QWidget>() : nullptr;
    QWidget *made = host.createBar(hostWindow.get(), options.editMode);
    const std::unique_ptr<QWidget> ownBar(hostWindow ? nullptr : made);
    if (hostWindow) {
        const QRect place(0, 0, options.hostWidth, qMax(made->sizeHint().height(), 48));
        hostWindow->resize(place.size());
        made->setGeometry(place);
    }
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
