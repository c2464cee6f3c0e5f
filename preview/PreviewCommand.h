#pragma once

#include <QString>

struct HostOptions;

// bgw-preview [options]: loads the module as a host does and shows its bar, in a window on
// a display or as a screenshot and a summary without one. The program's composition: the
// process set up, then the host, and the window or the headless render on it.
namespace PreviewCommand {

int run(int argc, char *argv[]);

// The command's name in its messages.
QString name();
// The module --module names, or the one beside the program.
QString modulePath(const HostOptions &options);

} // namespace PreviewCommand
