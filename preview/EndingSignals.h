#pragma once

class PreviewWindow;

// Ctrl+C, a kill, the terminal closed: the program ends without a close, so nothing asks.
// An unsaved design goes to its recovery file first (a change's own goes there only a
// moment after it), then the signal ends the program as before.
namespace EndingSignals {

// For SIGINT, SIGTERM and SIGHUP, from now on while window lives.
void keepDesign(PreviewWindow &window);

} // namespace EndingSignals
