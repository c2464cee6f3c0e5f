#pragma once

// bgw-preview schema [OUTPUT]: the configuration's JSON Schema, for editors.
namespace SchemaCommand {

int run(int argc, char *argv[]);

} // namespace SchemaCommand
