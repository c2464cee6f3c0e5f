#pragma once

// bgw-preview edit FILE OPERATION...: changes a configuration file from the command line,
// for scripts and bulk changes, as the smallest edit of the author's own text.
namespace EditCommand {

int run(int argc, char *argv[]);

} // namespace EditCommand
