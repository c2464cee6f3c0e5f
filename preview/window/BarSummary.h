#pragma once

#include <QString>

class PreviewHost;
struct BarModel;

// The lines that say what the bar shown is, for the author and for tools that read them:
// its buttons as the loaded module built them, and what each press sends as the checker
// reads the file the module read. The preview's own build reads no file as the module does.
namespace BarSummary {

// The bar's line only (buttons, hidden entries, separator), or that line and then one line
// per button.
enum class Detail { Bar, Buttons };

// file: the checker's model of the text the module read for the bar shown.
void print(PreviewHost &host, const BarModel &file, Detail detail);
// The same, with the file the module reads, read here as the module reads it.
void print(PreviewHost &host, const QString &moduleFile, Detail detail);

} // namespace BarSummary
