#pragma once

// libFuzzer's -jobs and -workers run several processes of one program, and the module finds
// its data beside the running program: so each process first moves into a tree of its own,
// <tmp>/bgw-fuzz-XXXXXX/bin/<arch>/, by running again from a link there (same pid, same
// arguments). The tree is removed when the process exits. Call it first, before Qt starts.
void runInOwnFuzzTree(char **argv);

// The fuzz targets' data directory, <program dir>/../../data with "model" and "back_pixmap"
// and an icon i.png, where the module looks for its configuration; the platform logger
// formats its records but writes none. Aborts when the tree cannot be made.
void prepareFuzzDataTree();
