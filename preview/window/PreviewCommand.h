#pragma once

// bgw-preview [options]: loads the module as a host does and shows its bar, in a window on
// a display or as a screenshot and a summary without one.
namespace PreviewCommand {

int run(int argc, char *argv[]);

} // namespace PreviewCommand
