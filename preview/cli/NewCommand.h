#pragma once

// bgw-preview new DIR: lays out a site's folder as a host reads it, DIR/data/model with an
// empty configuration file and DIR/data/back_pixmap for its images, ready for Design.
namespace NewCommand {

int run(int argc, char *argv[]);

} // namespace NewCommand
