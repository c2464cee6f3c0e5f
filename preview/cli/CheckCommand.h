#pragma once

// bgw-preview check [PATH... | --config FILE] [--images DIR] [--format text|json|sarif|junit]:
// what the module would default, drop or not find in configuration files, and in the sites
// below folders. Needs neither a display nor the module.
namespace CheckCommand {

int run(int argc, char *argv[]);

} // namespace CheckCommand
