#pragma once

// bgw-preview check [FILE | --config FILE] [--images DIR] [--format text|json]: what the
// module would default, drop or not find in a configuration file. Needs neither a display
// nor the module.
namespace CheckCommand {

int run(int argc, char *argv[]);

} // namespace CheckCommand
