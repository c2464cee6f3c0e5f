#pragma once

// The fuzz targets' data directory, <program dir>/../../data with "model" and "back_pixmap"
// and an icon i.png, where the module looks for its configuration; the platform logger
// formats its records but writes none. Aborts when the tree cannot be made.
void prepareFuzzDataTree();
