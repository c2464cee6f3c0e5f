#pragma once

struct HostOptions;

// An author's own file (--config, --images): the copy of this program in a private tree of
// its own reads it, and this run waits for that copy.
namespace PrivateTreeStart {

// The copy's exit status; 2 with a message on stderr for a file that cannot be previewed or a
// tree that cannot be made.
int run(int argc, char *argv[], const HostOptions &options);

} // namespace PrivateTreeStart
